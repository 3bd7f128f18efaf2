// The browser build's frame time on its busiest screen, in Debian's headless Chromium on a
// phone's viewport: level 1's inspection window with the envelope open and an item dragged
// over it, so that every frame draws. Each animation-frame callback (the game's step and
// picture) is timed with performance.now(), without and with 4x CPU throttling through the
// DevTools protocol; also the page's start to its first frame. Prints the numbers.
// Usage: node bench/web/frame-time.js [SITE]   (make bench-web)
"use strict";

const path = require("path");
const { serveSite, launchBrowser, PHONE, openGame, query, until, TouchScreen, toFirstWallOfLevel1 } = require(
  path.join(__dirname, "../../tests/web/harness"),
);

// Wraps requestAnimationFrame before the page's own scripts run, so each callback is timed.
function timeAnimationFrames() {
  window.frameTimes = [];
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) =>
    request((stamp) => {
      const start = performance.now();
      try {
        callback(stamp);
      } finally {
        window.frameTimes.push(performance.now() - start);
      }
    });
}

function stats(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `${sorted.length} frames: median ${at(0.5).toFixed(2)} ms, p95 ${at(0.95).toFixed(2)} ms, max ${sorted[sorted.length - 1].toFixed(2)} ms`;
}

async function main() {
  const site = await serveSite(process.argv[2] || "build-web/site");
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext(PHONE);
    await context.addInitScript(timeAnimationFrames);
    const page = await openGame(context, site.url);
    const firstFrame = await page.evaluate(() => window.escapeRoom.firstFrameMs);
    console.log(`page start to first frame: ${firstFrame.toFixed(0)} ms (844x390 CSS px at 3x)`);

    const touch = await TouchScreen.attach(page);
    await toFirstWallOfLevel1(page, touch);
    await touch.tap("level.Clip1.obj14_0");
    await touch.untilStill("level.PAN_MC.CONT_MC.md14");
    await touch.tap("level.RightBtn");
    await until(page, "viewframe", "3", 2000);
    await touch.tap("level.Clip2.obj13_0");
    await touch.untilStill("level.PAN_MC.CONT_MC.md13");
    // The envelope in the inspection window: a press and release on its icon.
    await touch.tap("level.PAN_MC.CONT_MC.md13");
    await until(page, "window", "a1", 3000);

    const cdp = await context.newCDPSession(page);
    for (const rate of [1, 4]) {
      await cdp.send("Emulation.setCPUThrottlingRate", { rate });
      const from = await touch.centreOf("level.PAN_MC.CONT_MC.md14");
      await touch.start(from);
      await page.waitForTimeout(200);
      await page.evaluate(() => (window.frameTimes = []));
      // Two seconds of a finger going round over the window: the proxy moves every frame.
      const started = Date.now();
      for (let i = 0; Date.now() - started < 2000; i++) {
        const a = (i / 30) * 2 * Math.PI;
        await touch.move({ x: 420 + 150 * Math.cos(a), y: 195 + 100 * Math.sin(a) });
        await page.waitForTimeout(16);
      }
      const times = await page.evaluate(() => window.frameTimes);
      const seconds = (Date.now() - started) / 1000;
      const dragged = await query(page, "frame level.called");
      await touch.move(from);
      await page.waitForTimeout(300);
      await touch.end();
      await page.waitForTimeout(300);
      console.log(
        `inspection window, item ${dragged} dragged over it, CPU throttling ${rate}x: ${stats(times)}, ` +
          `${(times.length / seconds).toFixed(1)} frames a second`,
      );
    }
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    if (page.problems.length) console.log(`page problems: ${page.problems.join("; ")}`);
  } finally {
    await browser.close();
    await site.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
