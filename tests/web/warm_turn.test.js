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
const { execFileSync } = require("child_process");
const { serveSite, launchBrowser, openGame, query, until, TouchScreen, toFirstWallOfLevel1 } = require("./harness");

const COUNTDOWN = [50, 30, 60, 24];
// As the first wall's comparison allows, for the two backends' edges and glyphs.
const LIMITS = { meanPerChannel: 1.5, far: 32, farShare: 0.01 };

const pictures = process.env.ESCAPE_WEB_PICTURES || "build-web/pictures";
let site, browser, page;

before(async () => {
  fs.mkdirSync(pictures, { recursive: true });
  execFileSync(path.resolve(process.env.ESCAPE_ROOM || "build/escape-room"), ["--script", path.join(__dirname, "level1_wall2.scn")], {
    cwd: pictures,
    stdio: "pipe",
  });
  site = await serveSite(process.env.ESCAPE_WEB_SITE || "build-web/site");
  browser = await launchBrowser();
  const context = await browser.newContext({ viewport: { width: 800, height: 480 }, deviceScaleFactor: 1, hasTouch: true });
  page = await openGame(context, site.url);
});

after(async () => {
  if (browser) await browser.close();
  if (site) await site.close();
});

function compare(a, b) {
  return page.evaluate(
    async ([first, second, far, [hx, hy, hw, hh]]) => {
      async function pixels(data) {
        const image = new Image();
        image.src = data;
        await image.decode();
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext("2d");
        context.drawImage(image, 0, 0);
        return context.getImageData(0, 0, image.width, image.height);
      }
      const one = await pixels(first), two = await pixels(second);
      if (one.width !== two.width || one.height !== two.height) return { size: [one.width, one.height, two.width, two.height] };
      let sum = 0, farPixels = 0, count = 0;
      for (let y = 0; y < one.height; y++) {
        for (let x = 0; x < one.width; x++) {
          if (x >= hx && x < hx + hw && y >= hy && y < hy + hh) continue;
          const i = (y * one.width + x) * 4;
          let most = 0;
          for (let c = 0; c < 3; c++) {
            const d = Math.abs(one.data[i + c] - two.data[i + c]);
            sum += d;
            most = Math.max(most, d);
          }
          if (most > far) farPixels++;
          count++;
        }
      }
      return { size: [one.width, one.height], mean: sum / (count * 3), farShare: farPixels / count };
    },
    ["data:image/png;base64," + a.toString("base64"), "data:image/png;base64," + b.toString("base64"), LIMITS.far, COUNTDOWN],
  );
}

test("the wall turned to after idling on the first matches the native picture of it", async () => {
  const touch = await TouchScreen.attach(page);
  await toFirstWallOfLevel1(page, touch);
  // Idle frames: time enough to keep the neighbouring walls' pictures ahead.
  await page.waitForTimeout(1500);
  await touch.tap("level.RightBtn");
  await until(page, "viewframe", "3", 2000);
  await page.waitForTimeout(200);
  const browserShot = await page.screenshot();
  fs.writeFileSync(path.join(pictures, "wall2-browser.png"), browserShot);
  const result = await compare(browserShot, fs.readFileSync(path.join(pictures, "wall2.png")));
  assert.deepEqual(result.size, [800, 480]);
  const summary = `mean ${result.mean.toFixed(2)} per channel, ${(result.farShare * 100).toFixed(2)}% of pixels beyond ${LIMITS.far}`;
  console.log(`second wall, browser against native: ${summary}`);
  assert.ok(result.mean <= LIMITS.meanPerChannel && result.farShare <= LIMITS.farShare, summary);
  assert.deepEqual(page.problems, []);
});
