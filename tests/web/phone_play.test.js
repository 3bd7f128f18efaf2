// Level 1 on a phone held sideways, by real touches: the start through the interstitial's
// close button to the first wall, a zoom shot, a pick-up and its use by a drag; home and a
// reload, after which Continue brings back the same room; the connection lost and back; the
// phone held upright and turned back.
// One page goes through all of it in order, as a player would.
// ESCAPE_WEB_SITE names the built site (build-web/site).
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { openPhoneGame, waitFirstFrame, query, until, shows, PHONE, INTERSTITIAL_CLOSE } = require("./harness");

let game, site, context, page, touch;

before(async () => {
  game = await openPhoneGame();
  ({ site, context, page, touch } = game);
});

after(async () => {
  if (game) await game.close();
});

// From the loading screen to the level-select page; the interstitial that follows loading
// is closed by a tap on its card's close button.
async function startToLevelSelect() {
  assert.equal(await query(page, "screen"), "a1");
  await until(page, "interstitial", "showing", 12000);
  await touch.tapAt(await touch.stagePoint(INTERSTITIAL_CLOSE.x, INTERSTITIAL_CLOSE.y));
  await until(page, "interstitial", "none", 2000);
  await until(page, "screen", "a2", 4000);
  await until(page, "hit play_btn", "play_btn", 4000);
  await touch.tap("play_btn");
  await until(page, "screen", "a3", 2000);
  await touch.tap("next_btns");
  await until(page, "screen", "a4", 2000);
  await touch.tap("L1");
  await until(page, "controller", "1", 2000);
}

test("the start, the play page, the instructions, level select and level 1 by touch", async () => {
  await startToLevelSelect();
  await until(page, "visible level.Play_level", "true", 6000);
  await until(page, "hit level.Play_level", await hitPath("level.Play_level"), 6000);
  await touch.tap("level.Play_level");
  await until(page, "viewframe", "2", 2000);
  assert.equal(await query(page, "held"), "");
  assert.equal(await query(page, "visible level.RightBtn"), "true");
  assert.equal(await query(page, "visible level.LeftBtn"), "false");
});

// The level's clips in the root's dotted path, as "hit" answers.
async function hitPath(levelPath) {
  return "StartGameMc.MainGameMc1" + levelPath.slice("level".length);
}

test("a pick-up, a zoom shot and the item dragged onto its target with touch moves", async () => {
  await touch.tap("level.Clip1.obj14_0");
  assert.equal(await query(page, "taken 14"), "1");
  await until(page, "held", "14", 2000);
  await touch.untilStill("level.PAN_MC.CONT_MC.md14");
  await touch.tap("level.RightBtn");
  await until(page, "viewframe", "3", 2000);
  await touch.tap("level.Clip2.obj13_0");
  await until(page, "held", "13,14", 2000);
  await touch.untilStill("level.PAN_MC.CONT_MC.md13");

  await touch.tap("level.Clip2.m12");
  await until(page, "topcount", "12", 2000);
  assert.equal(await query(page, "visible level.DownBtn"), "true");
  assert.equal(await query(page, "visible level.RightBtn"), "false");
  await until(page, "input", "true", 3000);
  await touch.drag(14, "level.Clip2.m12.m12_1.hitMc");
  assert.equal(await query(page, "flag 13"), "1");
  assert.equal(await query(page, "held"), "13");
  await until(page, "label level.Clip2.m12.m12_1", "a5", 6000);
  assert.equal(await query(page, "flag 14"), "1");
  await until(page, "input", "true", 2000);
  await touch.tap("level.DownBtn");
  await until(page, "topcount", "0", 2000);
  assert.deepEqual(page.problems, []);
});

test("home, then a reload: Continue brings back the same wall, held items and flags", async () => {
  const before = {};
  for (const q of ["viewframe", "held", "flag 13", "flag 14", "taken 13", "taken 14"]) before[q] = await query(page, q);
  await touch.tap("level.HOME_BTN");
  await until(page, "visible level.HomeMc.hmeYesBtn", "true", 2000);
  await touch.tap("level.HomeMc.hmeYesBtn");
  await until(page, "screen", "a4", 3000);
  assert.equal(await query(page, "record 1 GME_ARRAY"), before.held);
  assert.equal(await query(page, "record 1 GME_FRAME"), before.viewframe);

  // The record is in IndexedDB once its copy there has ended: the reload reads it back.
  await page.waitForFunction(() => !window.escapeRoom.savesPending(), null, { timeout: 5000 });
  await page.reload();
  await waitFirstFrame(page);
  await startToLevelSelect();
  await until(page, "frame level.LOADBTN", "2", 6000);
  await until(page, "hit level.LOADBTN", await hitPath("level.LOADBTN"), 6000);
  await touch.tap("level.LOADBTN");
  await until(page, "viewframe", before.viewframe, 3000);
  for (const q of Object.keys(before)) assert.equal(await query(page, q), before[q], q);
});

test("going offline pauses play under the pop-up; coming back online takes it away", async () => {
  assert.equal(await query(page, "visible level.popUp"), "false");
  await context.setOffline(true);
  await until(page, "switch gameInterPause", "true", 2000);
  await until(page, "visible level.popUp", "true", 3000);
  await context.setOffline(false);
  await until(page, "visible level.popUp", "false", 2000);
  assert.equal(await query(page, "switch gameInterPause"), "false");
  // Play goes on: the score moves again.
  const score = Number(await query(page, "score"));
  await page.waitForTimeout(1200);
  assert.ok(Number(await query(page, "score")) > score, "the score moves after the connection is back");
  assert.deepEqual(page.problems, []);
});

test("held upright, play pauses under the turn-your-phone cover; turned back, it goes on", async () => {
  await page.setViewportSize({ width: PHONE.viewport.height, height: PHONE.viewport.width });
  await page.waitForFunction(() => window.escapeRoom.deactivated(), null, { timeout: 2000 });
  assert.equal(await shows(page, "turn"), true);
  const upright = { time: await query(page, "time"), score: await query(page, "score") };
  await page.waitForTimeout(2200);
  assert.equal(await query(page, "time"), upright.time, "the countdown stands still while upright");
  assert.equal(await query(page, "score"), upright.score, "the score stands still while upright");

  await page.setViewportSize(PHONE.viewport);
  await page.waitForFunction(() => !window.escapeRoom.deactivated(), null, { timeout: 2000 });
  assert.equal(await shows(page, "turn"), false);
  await page.waitForTimeout(2200);
  assert.ok(Number(await query(page, "time")) < Number(upright.time), "the countdown runs again once sideways");
  assert.deepEqual(page.problems, []);
});
