// The picture's shape on a wide phone: stretched over the screen by default, or, at the
// player's choice (the small button in the corner), kept at the stage's own 5:3 between
// black bars, remembered by the browser for the next visit. Touch and the test hook follow
// whichever is chosen. ESCAPE_WEB_SITE names the built site (build-web/site).
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { serveSite, launchBrowser, PHONE, openGame, query, until, TouchScreen, INTERSTITIAL_CLOSE } = require("./harness");

let site, browser, context, page, touch;

before(async () => {
  site = await serveSite(process.env.ESCAPE_WEB_SITE || "build-web/site");
  browser = await launchBrowser();
  context = await browser.newContext(PHONE);
  page = await openGame(context, site.url);
  touch = await TouchScreen.attach(page);
});

after(async () => {
  if (browser) await browser.close();
  if (site) await site.close();
});

function stageBox(p = page) {
  return p.evaluate(() => {
    const canvas = document.getElementById("stage");
    const box = canvas.getBoundingClientRect();
    return {
      x: box.left, y: box.top, width: box.width, height: box.height, backing: [canvas.width, canvas.height],
      pressed: document.getElementById("shape").getAttribute("aria-pressed"),
    };
  });
}

async function tapShapeButton(p = page, t = touch) {
  const c = await p.evaluate(() => {
    const box = document.getElementById("shape").getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  });
  await t.tapAt(c);
}

test("the stage is stretched over the whole screen by default", async () => {
  const box = await stageBox();
  assert.deepEqual([box.x, box.y, box.width, box.height], [0, 0, PHONE.viewport.width, PHONE.viewport.height]);
  assert.equal(box.pressed, "false");
});

test("kept at its shape, the stage is centred between bars and drawn at its own size", async () => {
  await tapShapeButton();
  const height = PHONE.viewport.height, width = (height * 800) / 480;
  await page.waitForFunction(
    ([w, h]) => document.getElementById("stage").width === Math.round(w) && document.getElementById("stage").height === h,
    [width * PHONE.deviceScaleFactor, height * PHONE.deviceScaleFactor],
    { timeout: 3000 },
  );
  const box = await stageBox();
  assert.equal(box.pressed, "true");
  assert.ok(Math.abs(box.width - width) < 0.5 && box.height === height, JSON.stringify(box));
  assert.ok(Math.abs(box.x - (PHONE.viewport.width - width) / 2) < 0.5, JSON.stringify(box));
});

test("touch and the test hook follow the kept shape", async () => {
  await until(page, "interstitial", "showing", 12000);
  await touch.tapAt(await touch.stagePoint(INTERSTITIAL_CLOSE.x, INTERSTITIAL_CLOSE.y));
  await until(page, "hit play_btn", "play_btn", 6000);
  const box = await stageBox();
  const button = await page.evaluate(() => window.escapeRoom.rect("play_btn"));
  assert.ok(button.x > box.x && button.x + button.width < box.x + box.width, JSON.stringify({ button, box }));
  await touch.tap("play_btn");
  await until(page, "screen", "a3", 2000);
  assert.deepEqual(page.problems, []);
});

test("the choice is kept for the next visit, and stretching again is kept too", async () => {
  // One tab plays at a time: this visit ends first.
  await page.close();
  const again = await openGame(context, site.url);
  const againTouch = await TouchScreen.attach(again);
  assert.equal((await stageBox(again)).pressed, "true");
  await tapShapeButton(again, againTouch);
  const box = await stageBox(again);
  assert.deepEqual([box.width, box.height, box.pressed], [PHONE.viewport.width, PHONE.viewport.height, "false"]);
  await again.close();
  const third = await openGame(context, site.url);
  assert.equal((await stageBox(third)).pressed, "false");
  await third.close();
});
