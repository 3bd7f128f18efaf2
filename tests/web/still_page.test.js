// A still page sleeps: on the instructions page and on a still wall the game is woken at
// most a couple of times a second (the countdown's tick, once a level plays), counted by the
// page's frame calls over three seconds; a tap wakes it at once. ESCAPE_WEB_SITE names the
// built site (build-web/site).
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { openPhoneGame, query, until, INTERSTITIAL_CLOSE } = require("./harness");

const WATCH_MS = 3000;
// At most two wake-ups a second; a wake-up due just as the watch begins or ends may fall in.
const MOST_WAKES = (2 * WATCH_MS) / 1000 + 1;

let game, page, touch;

before(async () => {
  game = await openPhoneGame();
  ({ page, touch } = game);
});

after(async () => {
  if (game) await game.close();
});

function frameCalls() {
  return page.evaluate(() => window.escapeRoom.frameCalls());
}

// Once what the last change set going has settled (ripples, a button's pressed look, the
// screens drawn ahead), the wake-ups over the watch.
async function wakesWhileStill() {
  await page.waitForTimeout(1500);
  const before = await frameCalls();
  await page.waitForTimeout(WATCH_MS);
  return (await frameCalls()) - before;
}

test("the instructions page sleeps", async () => {
  await until(page, "interstitial", "showing", 12000);
  await touch.tapAt(await touch.stagePoint(INTERSTITIAL_CLOSE.x, INTERSTITIAL_CLOSE.y));
  await until(page, "hit play_btn", "play_btn", 6000);
  await touch.tap("play_btn");
  await until(page, "screen", "a3", 2000);
  const wakes = await wakesWhileStill();
  assert.ok(wakes <= MOST_WAKES, `${wakes} wake-ups in ${WATCH_MS} ms on the instructions page`);
});

test("a tap wakes the sleeping page at once and is answered", async () => {
  const before = await frameCalls();
  await touch.tap("next_btns");
  await until(page, "screen", "a4", 1000);
  assert.ok((await frameCalls()) > before);
});

test("a still wall wakes for the countdown's tick only", async () => {
  await touch.tap("L1");
  await page.waitForTimeout(3000);
  await until(page, "hit level.Play_level", "StartGameMc.MainGameMc1.Play_level", 8000);
  await touch.tap("level.Play_level");
  await until(page, "viewframe", "2", 2000);
  const time = Number(await query(page, "time"));
  const wakes = await wakesWhileStill();
  assert.ok(wakes <= MOST_WAKES, `${wakes} wake-ups in ${WATCH_MS} ms on a still wall`);
  // Asleep between ticks, the countdown still runs on time.
  assert.ok(Number(await query(page, "time")) <= time - 3, "the countdown goes on while the page sleeps");
  assert.deepEqual(page.problems, []);
});
