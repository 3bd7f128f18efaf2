// A real touch on the bare wallpaper of level 1's first wall, in the phone's browser: the
// page draws the ripple of a tap that nothing takes where the finger landed, and a moment
// later that place shows the wall again, as before the touch.
// ESCAPE_WEB_SITE names the built site.
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { openPhoneGame, toFirstWallOfLevel1 } = require("./harness");

// Wallpaper above the shelf of the lockbox: no clip takes a tap there.
const WALLPAPER = { x: 560, y: 170 };
// The ripple reaches about 28 stage units from where it began.
const REACH = 30;

let game, page, touch;

before(async () => {
  game = await openPhoneGame();
  ({ page, touch } = game);
});

after(async () => {
  if (game) await game.close();
});

async function around(point) {
  const corner = await touch.stagePoint(point.x - REACH, point.y - REACH);
  const far = await touch.stagePoint(point.x + REACH, point.y + REACH);
  return { x: corner.x, y: corner.y, width: far.x - corner.x, height: far.y - corner.y };
}

test("a tap on nothing ripples where it landed, and the ripple goes", async () => {
  await toFirstWallOfLevel1(page, touch);
  const clip = await around(WALLPAPER);
  await page.waitForTimeout(300);
  const still = await page.screenshot({ clip });

  await touch.tapAt(await touch.stagePoint(WALLPAPER.x, WALLPAPER.y));
  // A few quick looks while it lasts: at least one of them shows it.
  let rippled = false;
  for (let i = 0; i < 4 && !rippled; i++) {
    rippled = !(await page.screenshot({ clip })).equals(still);
    await page.waitForTimeout(40);
  }
  assert.ok(rippled, "no ripple was drawn where the tap landed");

  await page.waitForTimeout(700);
  assert.ok((await page.screenshot({ clip })).equals(still), "the ripple left something behind");
  assert.deepEqual(page.problems, []);
});
