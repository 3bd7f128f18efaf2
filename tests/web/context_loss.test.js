// A page whose 2D context the browser takes away and gives back: its canvas comes back blank
// and every kept picture and layer canvas with it. The game must draw the whole screen again
// at once, even on a screen that stands still, and the pictures it kept ahead must be drawn
// anew, not painted from canvases that are gone: the wall turned to next matches the native
// runner's picture of it. Headless Chromium offers no way to lose a 2D context (it draws them
// in software), so the canvas's own contextlost and contextrestored events are dispatched,
// and the canvas is blanked between them as a real loss leaves it.
// ESCAPE_WEB_SITE names the built site, ESCAPE_ROOM the native game (build/escape-room).
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { openGameBesideNative, until, toFirstWallOfLevel1, comparePictures } = require("./harness");

// The countdown's text is left out: a second may tick between two pictures.
const COUNTDOWN = [50, 30, 60, 24];
const LIMITS = { meanPerChannel: 1.5, far: 32, farShare: 0.01 };

let game, pictures, page, touch;

before(async () => {
  game = await openGameBesideNative(path.join(__dirname, "level1_wall2.scn"));
  ({ pictures, page, touch } = game);
});

after(async () => {
  if (game) await game.close();
});

function loseContext() {
  return page.evaluate(() => {
    const canvas = document.getElementById("stage");
    canvas.dispatchEvent(new Event("contextlost"));
    // A lost context's canvas shows nothing: blanked as the browser would.
    const width = canvas.width;
    canvas.width = 0;
    canvas.width = width;
  });
}

function restoreContext() {
  return page.evaluate(() => document.getElementById("stage").dispatchEvent(new Event("contextrestored")));
}

function summary(result) {
  return `mean ${result.mean.toFixed(2)} per channel, ${(result.farShare * 100).toFixed(2)}% of pixels beyond ${LIMITS.far}`;
}

test("a restored context draws the still screen again as it was, and kept pictures anew", async () => {
  await toFirstWallOfLevel1(page, touch);
  // Idle frames: time enough to keep the neighbouring walls' pictures ahead.
  await page.waitForTimeout(1500);
  const before = await page.screenshot();

  await loseContext();
  await page.waitForTimeout(300);
  const blank = await page.screenshot();
  const whileLost = await comparePictures(page, before, blank, LIMITS.far, COUNTDOWN);
  assert.ok(whileLost.farShare > 0.2, `the blanked canvas should differ from the wall: ${summary(whileLost)}`);

  await restoreContext();
  await page.waitForTimeout(300);
  const after = await page.screenshot();
  fs.writeFileSync(path.join(pictures, "wall1-restored.png"), after);
  const again = await comparePictures(page, before, after, LIMITS.far, COUNTDOWN);
  assert.deepEqual(again.size, [800, 480]);
  console.log(`first wall, before the loss against after the restore: ${summary(again)}`);
  assert.ok(again.mean <= LIMITS.meanPerChannel && again.farShare <= LIMITS.farShare, summary(again));

  // The neighbouring wall was kept ahead before the loss: drawn again, it is the native one.
  await touch.tap("level.RightBtn");
  await until(page, "viewframe", "3", 2000);
  await page.waitForTimeout(200);
  const turned = await page.screenshot();
  fs.writeFileSync(path.join(pictures, "wall2-restored.png"), turned);
  const native = await comparePictures(page, turned, fs.readFileSync(path.join(pictures, "wall2.png")), LIMITS.far, COUNTDOWN);
  console.log(`second wall after the restore, browser against native: ${summary(native)}`);
  assert.ok(native.mean <= LIMITS.meanPerChannel && native.farShare <= LIMITS.farShare, summary(native));
  assert.deepEqual(page.problems, []);
});
