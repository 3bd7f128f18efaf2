// The wall the player turns to after looking at the first one: the browser keeps its pictures
// ahead while the page idles, and the turn must paint the same wall as the native runner
// draws (Cairo, nothing kept ahead). The countdown's text is left out of the comparison:
// the two clocks need not show the same second.
// ESCAPE_WEB_SITE names the built site, ESCAPE_ROOM the native game (build/escape-room).
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { openGameBesideNative, query, until, toFirstWallOfLevel1, comparePictures } = require("./harness");

const COUNTDOWN = [50, 30, 60, 24];
// As the first wall's comparison allows, for the two backends' edges and glyphs.
const LIMITS = { meanPerChannel: 1.5, far: 32, farShare: 0.01 };

let game, pictures, page, touch;

before(async () => {
  game = await openGameBesideNative(path.join(__dirname, "level1_wall2.scn"));
  ({ pictures, page, touch } = game);
});

after(async () => {
  if (game) await game.close();
});

test("the wall turned to after idling on the first matches the native picture of it", async () => {
  await toFirstWallOfLevel1(page, touch);
  // Idle frames: time enough to keep the neighbouring walls' pictures ahead.
  await page.waitForTimeout(1500);
  await touch.tap("level.RightBtn");
  await until(page, "viewframe", "3", 2000);
  await page.waitForTimeout(200);
  const browserShot = await page.screenshot();
  fs.writeFileSync(path.join(pictures, "wall2-browser.png"), browserShot);
  const result = await comparePictures(page, browserShot, fs.readFileSync(path.join(pictures, "wall2.png")), LIMITS.far, COUNTDOWN);
  assert.deepEqual(result.size, [800, 480]);
  const summary = `mean ${result.mean.toFixed(2)} per channel, ${(result.farShare * 100).toFixed(2)}% of pixels beyond ${LIMITS.far}`;
  console.log(`second wall, browser against native: ${summary}`);
  assert.ok(result.mean <= LIMITS.meanPerChannel && result.farShare <= LIMITS.farShare, summary);
  assert.deepEqual(page.problems, []);
});
