// The page around the stage on a phone: the canvas's backing store is its CSS size times the
// device pixel ratio, sideways and upright alike, and an upright phone is asked to turn.
// ESCAPE_WEB_SITE names the built site (build-web/site).
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { serveSite, launchBrowser, PHONE, openGame } = require("./harness");

let site, browser;

before(async () => {
  site = await serveSite(process.env.ESCAPE_WEB_SITE || "build-web/site");
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (site) await site.close();
});

// What the page shows: the canvas's sizes and whether the turn-your-phone cover is up.
function layout(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("stage");
    const box = canvas.getBoundingClientRect();
    const turn = document.getElementById("turn");
    const cover = turn.getBoundingClientRect();
    // The cover is up when it is displayed over the whole viewport and it is what a tap there reaches.
    const shown =
      getComputedStyle(turn).display !== "none" &&
      cover.width >= innerWidth &&
      cover.height >= innerHeight &&
      turn.contains(document.elementFromPoint(innerWidth / 2, innerHeight / 2));
    return {
      css: [box.width, box.height],
      backing: [canvas.width, canvas.height],
      ratio: devicePixelRatio,
      viewport: [innerWidth, innerHeight],
      turn: shown,
      text: turn.textContent.trim(),
    };
  });
}

// The backing store follows the next frame after a change of size.
async function untilBacking(page, width, height) {
  await page.waitForFunction(
    ([w, h]) => {
      const canvas = document.getElementById("stage");
      return canvas.width === w && canvas.height === h;
    },
    [width, height],
    { timeout: 3000 },
  ).catch(() => {});
  return layout(page);
}

test("sideways and upright, the canvas's backing store is its CSS size times the pixel ratio", async () => {
  const cases = [
    { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
    { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
    { viewport: { width: 800, height: 480 }, deviceScaleFactor: 1 },
    { viewport: { width: 740, height: 360 }, deviceScaleFactor: 2.5 },
  ];
  for (const c of cases) {
    const context = await browser.newContext({ ...PHONE, ...c });
    try {
      const page = await openGame(context, site.url);
      const want = [Math.round(c.viewport.width * c.deviceScaleFactor), Math.round(c.viewport.height * c.deviceScaleFactor)];
      const seen = await untilBacking(page, want[0], want[1]);
      assert.deepEqual(seen.css, [c.viewport.width, c.viewport.height], `CSS size at ${JSON.stringify(c)}`);
      assert.equal(seen.ratio, c.deviceScaleFactor);
      assert.deepEqual(seen.backing, want, `backing store at ${JSON.stringify(c)}`);
    } finally {
      await context.close();
    }
  }
});

test("turning the phone upright shows the turn-your-phone cover, sideways again hides it", async () => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await openGame(context, site.url);
    let seen = await layout(page);
    assert.equal(seen.turn, false, "sideways: no cover");

    await page.setViewportSize({ width: 390, height: 844 });
    seen = await untilBacking(page, 390 * 3, 844 * 3);
    assert.equal(seen.turn, true, "upright: the cover is up");
    assert.match(seen.text, /turn your phone/i);
    assert.deepEqual(seen.backing, [390 * 3, 844 * 3], "the canvas follows the new size underneath");

    await page.setViewportSize({ width: 844, height: 390 });
    seen = await untilBacking(page, 844 * 3, 390 * 3);
    assert.equal(seen.turn, false, "sideways again: no cover");
    assert.deepEqual(seen.backing, [844 * 3, 390 * 3]);
    assert.deepEqual(page.problems, []);
  } finally {
    await context.close();
  }
});

test("a phone that starts upright shows the cover from the start", async () => {
  const context = await browser.newContext({ ...PHONE, viewport: { width: 390, height: 844 } });
  try {
    const page = await openGame(context, site.url);
    assert.equal((await layout(page)).turn, true);
  } finally {
    await context.close();
  }
});
