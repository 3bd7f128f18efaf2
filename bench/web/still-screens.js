// What a still page costs in Debian's headless Chromium on a phone's viewport: on three
// still screens (the instructions page, level 1's first wall, and room 2's close-up 11 with
// the pendulum swinging behind it on the wall) the game's wake-ups and drawn pictures a
// second, counted by the page's hook, and the main thread's busy time a second, from the
// DevTools protocol's Performance.getMetrics (TaskDuration). Then the pictures shown a
// second while an item is dragged round in level 1 (unthrottled). Room 2 is reached by
// playing its walkthrough's lines by touch up to close-up 11. Prints the numbers; a
// benchmark, never a test.
// Usage: node bench/web/still-screens.js [SITE]   (make bench-web)
"use strict";

const fs = require("fs");
const path = require("path");
const { serveSite, launchBrowser, PHONE, openGame, query, until, TouchScreen, INTERSTITIAL_CLOSE } =
  require(path.join(__dirname, "../../tests/web/harness"));

const WATCH_MS = 5000;
const SETTLE_MS = 2500;
const REWARD_COUNTDOWN_MS = 5500;
const ROOM2_WALKTHROUGH = path.join(__dirname, "../../levels/level2/walkthrough.scn");

// Wake-ups, pictures and main-thread milliseconds a second over WATCH_MS of a still screen.
async function watchStill(page, cdp) {
  await page.waitForTimeout(SETTLE_MS);
  const busy = async () => {
    const { metrics } = await cdp.send("Performance.getMetrics");
    return metrics.find((m) => m.name === "TaskDuration").value * 1000;
  };
  const counts = () => page.evaluate(() => [window.escapeRoom.frameCalls(), window.escapeRoom.framesShown()]);
  const [wakes0, shown0] = await counts();
  const busy0 = await busy();
  const started = Date.now();
  await page.waitForTimeout(WATCH_MS);
  const [wakes1, shown1] = await counts();
  const busy1 = await busy();
  const seconds = (Date.now() - started) / 1000;
  return `${((wakes1 - wakes0) / seconds).toFixed(1)} wake-ups, ${((shown1 - shown0) / seconds).toFixed(1)} pictures ` +
    `and ${((busy1 - busy0) / seconds).toFixed(1)} ms of main-thread work a second`;
}

// The advert on screen closed by its card's close button, a rewarded one after its countdown.
async function closeAdvert(page, touch) {
  const deadline = Date.now() + 12000;
  for (;;) {
    if ((await query(page, "rewarded")) === "showing") {
      await page.waitForTimeout(REWARD_COUNTDOWN_MS);
      break;
    }
    if ((await query(page, "interstitial")) === "showing") break;
    if (Date.now() > deadline) throw new Error("no advert to close");
    await page.waitForTimeout(100);
  }
  await touch.tapAt(await touch.stagePoint(INTERSTITIAL_CLOSE.x, INTERSTITIAL_CLOSE.y));
  await page.waitForTimeout(300);
}

// The walkthrough's lines up to and with `last`, played by touch: taps once input is open
// and the clip is there, drags as the harness drags, waits and untils as written; the
// runner's checks (expect) are left to the runner.
async function playLines(page, touch, file, last) {
  for (const line of fs.readFileSync(file, "utf8").split("\n")) {
    const words = line.trim().split(/\s+/);
    if (words[0] === "wait") await page.waitForTimeout(Number(words[1]));
    else if (words[0] === "ad" && words[1] === "close") await closeAdvert(page, touch);
    else if (words[0] === "tap") {
      await until(page, `exists ${words[1]}`, "true", 8000);
      await until(page, "input", "true", 8000);
      await page.waitForTimeout(120);
      await touch.tap(words[1]);
    } else if (words[0] === "drag") {
      await until(page, "input", "true", 8000);
      await touch.drag(words[1], words[2]);
    } else if (words[0] === "until") {
      const within = words.indexOf("within");
      const [query, value] = words.slice(1, within).join(" ").split(" == ");
      await until(page, query, value, Number(words[within + 1]) + 4000);
    }
    if (line.trim() === last) return;
  }
  throw new Error(`${file} has no line "${last}"`);
}

async function measureDrag(page, touch) {
  await touch.tap("level.Clip1.obj14_0");
  await touch.untilStill("level.PAN_MC.CONT_MC.md14");
  const from = await touch.centreOf("level.PAN_MC.CONT_MC.md14");
  await touch.start(from);
  await page.waitForTimeout(200);
  const counts = () => page.evaluate(() => [window.escapeRoom.frameCalls(), window.escapeRoom.framesShown()]);
  const [wakes0, shown0] = await counts();
  const started = Date.now();
  for (let i = 0; Date.now() - started < 2000; i++) {
    const a = (i / 30) * 2 * Math.PI;
    await touch.move({ x: 420 + 150 * Math.cos(a), y: 195 + 100 * Math.sin(a) });
    await page.waitForTimeout(16);
  }
  const [wakes1, shown1] = await counts();
  const seconds = (Date.now() - started) / 1000;
  await touch.move(from);
  await page.waitForTimeout(300);
  await touch.end();
  return `${((shown1 - shown0) / seconds).toFixed(1)} pictures shown a second (${((wakes1 - wakes0) / seconds).toFixed(1)} wake-ups)`;
}

async function main() {
  const site = await serveSite(process.argv[2] || "build-web/site");
  const browser = await launchBrowser();
  try {
    for (const route of ["level 1", "room 2"]) {
      const context = await browser.newContext(PHONE);
      const page = await openGame(context, site.url);
      const touch = await TouchScreen.attach(page);
      const cdp = await context.newCDPSession(page);
      await cdp.send("Performance.enable");
      if (route === "level 1") {
        await until(page, "interstitial", "showing", 12000);
        await touch.tapAt(await touch.stagePoint(INTERSTITIAL_CLOSE.x, INTERSTITIAL_CLOSE.y));
        await until(page, "hit play_btn", "play_btn", 6000);
        await touch.tap("play_btn");
        await until(page, "screen", "a3", 2000);
        console.log(`instructions page: ${await watchStill(page, cdp)}`);
        await touch.tap("next_btns");
        await until(page, "screen", "a4", 2000);
        await touch.tap("L1");
        await page.waitForTimeout(3000);
        await until(page, "hit level.Play_level", "StartGameMc.MainGameMc1.Play_level", 8000);
        await touch.tap("level.Play_level");
        await until(page, "viewframe", "2", 2000);
        console.log(`level 1's first wall: ${await watchStill(page, cdp)}`);
        console.log(`an item dragged round level 1's first wall: ${await measureDrag(page, touch)}`);
      } else {
        await playLines(page, touch, ROOM2_WALKTHROUGH, "tap level.Clip2.m11");
        await until(page, "topcount", "11", 3000);
        console.log(`room 2's close-up 11, the pendulum swinging behind it: ${await watchStill(page, cdp)}`);
      }
      if (page.problems.length) console.log(`page problems: ${page.problems.join("; ")}`);
      await context.close();
    }
  } finally {
    await browser.close();
    await site.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
