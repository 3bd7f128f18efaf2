// A phone's visits to the site and the memory its page holds, in Debian's headless Chromium
// on a phone's viewport, the site served as `make serve-web` serves it (compressed copies,
// revalidated caching). For each link, throttled by the DevTools protocol's
// Network.emulateNetworkConditions (4G: 9 Mbit/s, 150 ms; slow 3G: 400 kbit/s, 400 ms):
// the first visit's bytes before the first frame (the page's and its service worker's
// responses, as the browser counts them), every byte the server sent for the visit, and the
// first frame's time; then the same for a second visit.
// Last, the renderer's resident memory (/proc) after a minute of play in rooms 1 and 3,
// against a blank page's. Prints the numbers; a benchmark, never a test.
// Usage: node bench/web/first-visit.js [SITE [visits|memory]]   (make bench-web: both)
"use strict";

const fs = require("fs");
const path = require("path");
const { serveSite } = require(path.join(__dirname, "../../web/serve_site"));
const { launchBrowser, PHONE, openGame, query, until, TouchScreen, INTERSTITIAL_CLOSE, toFirstWallOfLevel1 } = require(
  path.join(__dirname, "../../tests/web/harness"),
);

const LINKS = [
  { name: "4G", bitsPerSecond: 9e6, latencyMs: 150 },
  { name: "slow 3G", bitsPerSecond: 400e3, latencyMs: 400 },
];
const PLAY_MS = 60000;
const REWARD_COUNTDOWN_MS = 5500;

const kilobytes = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;

// The responses of the page and of its service worker, as the DevTools protocol reports them:
// bytes on the wire and when each finished, on the page's wall clock. The link's throttling
// is set on both (the worker, attached before it starts, would otherwise fetch unthrottled);
// each has a link of that speed to itself.
async function watchResponses(page, link) {
  const conditions = {
    offline: false,
    latency: link.latencyMs,
    downloadThroughput: link.bitsPerSecond / 8,
    uploadThroughput: link.bitsPerSecond / 8,
  };
  const cdp = await page.context().newCDPSession(page);
  const finished = [];
  let clockOffsetMs = null;
  const note = (method, params) => {
    if (method === "Network.requestWillBeSent" && clockOffsetMs === null)
      clockOffsetMs = params.wallTime * 1000 - params.timestamp * 1000;
    if (method === "Network.loadingFinished") finished.push({ at: params.timestamp * 1000, bytes: params.encodedDataLength });
  };
  cdp.on("Network.requestWillBeSent", (params) => note("Network.requestWillBeSent", params));
  cdp.on("Network.loadingFinished", (params) => note("Network.loadingFinished", params));
  // The worker's session is a child of the page's, spoken to through Target messages.
  let messageId = 1;
  const toWorker = (sessionId, method, params = {}) =>
    cdp.send("Target.sendMessageToTarget", { sessionId, message: JSON.stringify({ id: messageId++, method, params }) });
  cdp.on("Target.receivedMessageFromTarget", ({ message }) => {
    const { method, params } = JSON.parse(message);
    if (method) note(method, params);
  });
  cdp.on("Target.attachedToTarget", async ({ sessionId, targetInfo, waitingForDebugger }) => {
    if (targetInfo.type === "service_worker") {
      await toWorker(sessionId, "Network.enable");
      await toWorker(sessionId, "Network.emulateNetworkConditions", conditions);
    }
    if (waitingForDebugger) await toWorker(sessionId, "Runtime.runIfWaitingForDebugger");
  });
  await cdp.send("Target.setAutoAttach", { autoAttach: true, waitForDebuggerOnStart: true, flatten: false });
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", conditions);
  return {
    bytesUntil: (wallMs) =>
      finished.filter((response) => response.at + clockOffsetMs <= wallMs).reduce((sum, response) => sum + response.bytes, 0),
    reset: () => (finished.length = 0),
  };
}

// One visit on a page that has the link's throttling: its first frame, in ms from the start
// of navigation and on the wall clock.
async function visit(page, url) {
  await page.goto(url, { waitUntil: "commit" });
  await page.waitForFunction(() => window.escapeRoom && window.escapeRoom.firstFrameMs !== null, null, {
    timeout: 600000,
    polling: 50,
  });
  return page.evaluate(() => ({ ms: window.escapeRoom.firstFrameMs, wallMs: performance.timeOrigin + window.escapeRoom.firstFrameMs }));
}

// Until the server has sent nothing for a second and a half: the service worker's downloads
// are done.
async function settled(site) {
  let last = -1;
  while (site.bytesSent() !== last) {
    last = site.bytesSent();
    await new Promise((done) => setTimeout(done, 1500));
  }
  return last;
}

async function measureVisits(browser, root) {
  for (const link of LINKS) {
    const site = await serveSite(root, { cacheControl: "no-cache" });
    const context = await browser.newContext(PHONE);
    try {
      const page = await context.newPage();
      const responses = await watchResponses(page, link);
      const first = await visit(page, site.url);
      const beforeFrame = responses.bytesUntil(first.wallMs);
      await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
      const firstTotal = await settled(site);
      console.log(
        `${link.name}, first visit: first frame ${(first.ms / 1000).toFixed(2)} s, ${kilobytes(beforeFrame)} before it, ` +
          `${kilobytes(firstTotal)} sent by the server for the visit (service worker included)`,
      );
      responses.reset();
      const second = await visit(page, site.url);
      await page.waitForTimeout(500);
      const secondTotal = (await settled(site)) - firstTotal;
      console.log(
        `${link.name}, second visit: first frame ${(second.ms / 1000).toFixed(2)} s, ` +
          `${kilobytes(responses.bytesUntil(second.wallMs))} before it, ${kilobytes(secondTotal)} sent by the server for the visit`,
      );
    } finally {
      await context.close();
      await site.close();
    }
  }
}

// The processes below this one, by their parent in /proc/PID/stat.
function descendants(root) {
  const children = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch (error) {
      // gone meanwhile
    }
  }
  const found = [];
  const queue = [root];
  while (queue.length) {
    for (const child of children.get(queue.shift()) || []) {
      found.push(child);
      queue.push(child);
    }
  }
  return found;
}

// The largest renderer of this benchmark's browser: resident and peak resident, in MB.
function rendererMemory() {
  let largest = null;
  for (const pid of descendants(process.pid)) {
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("--type=renderer")) continue;
      const status = fs.readFileSync(`/proc/${pid}/status`, "utf8");
      const field = (name) => Number((status.match(new RegExp(`^${name}:\\s+(\\d+) kB`, "m")) || [0, 0])[1]) / 1024;
      const memory = { pid, residentMb: field("VmRSS"), peakMb: field("VmHWM") };
      if (!largest || memory.residentMb > largest.residentMb) largest = memory;
    } catch (error) {
      // gone meanwhile
    }
  }
  return largest;
}

// A minute of turning from wall to wall, now and then looking up, in the room on screen.
async function playAMinute(page, touch) {
  const turns = ["level.RightBtn", "level.RightBtn", "level.RightBtn", "level.LeftBtn", "level.LeftBtn", "level.LeftBtn"];
  const started = Date.now();
  for (let i = 0; Date.now() - started < PLAY_MS; i++) {
    const button = turns[i % turns.length];
    if ((await query(page, `visible ${button}`)) === "true") await touch.tap(button);
    else if ((await query(page, "visible level.DownBtn")) === "true") await touch.tap("level.DownBtn");
    await page.waitForTimeout(1200);
  }
}

async function toFirstWallOfLevel3(page, touch) {
  await until(page, "interstitial", "showing", 12000);
  await touch.tapAt(await touch.stagePoint(INTERSTITIAL_CLOSE.x, INTERSTITIAL_CLOSE.y));
  await until(page, "hit play_btn", "play_btn", 6000);
  await touch.tap("play_btn");
  await until(page, "screen", "a3", 2000);
  await touch.tap("next_btns");
  await until(page, "screen", "a4", 2000);
  // Room 3 is offered after an advert, as a first-time player sees it.
  await touch.tap("L3");
  await until(page, "hit level_ad.levelYes", "level_ad.levelYes", 3000);
  // The offer slides in: tapped once it is in place.
  await touch.untilStill("level_ad.levelYes");
  await touch.tap("level_ad.levelYes");
  // A rewarded advert: its close button (where the interstitial's is) shows after its countdown.
  await until(page, "rewarded", "showing", 6000);
  await page.waitForTimeout(REWARD_COUNTDOWN_MS);
  await touch.tapAt(await touch.stagePoint(INTERSTITIAL_CLOSE.x, INTERSTITIAL_CLOSE.y));
  await page.waitForTimeout(300);
  await touch.tap("L3");
  await page.waitForTimeout(3000);
  await until(page, "hit level.Play_level", "StartGameMc.MainGameMc3.Play_level", 8000);
  await touch.tap("level.Play_level");
  await until(page, "viewframe", "2", 2000);
}

async function measureMemory(browser, root) {
  const site = await serveSite(root);
  try {
    const blank = await browser.newContext(PHONE);
    const blankPage = await blank.newPage();
    await blankPage.goto("about:blank");
    await blankPage.waitForTimeout(1000);
    const empty = rendererMemory();
    await blank.close();
    console.log(`blank page: renderer ${empty.residentMb.toFixed(0)} MB resident`);
    for (const [room, toRoom] of [[1, toFirstWallOfLevel1], [3, toFirstWallOfLevel3]]) {
      const context = await browser.newContext(PHONE);
      try {
        const page = await openGame(context, site.url);
        const touch = await TouchScreen.attach(page);
        await toRoom(page, touch);
        await playAMinute(page, touch);
        await page.waitForTimeout(1000);
        const memory = rendererMemory();
        console.log(
          `room ${room} after a minute of play (844x390 at 3x): renderer ${memory.residentMb.toFixed(0)} MB resident, ` +
            `peak ${memory.peakMb.toFixed(0)} MB`,
        );
        if (page.problems.length) console.log(`page problems: ${page.problems.join("; ")}`);
      } finally {
        await context.close();
      }
    }
  } finally {
    await site.close();
  }
}

async function main() {
  const root = process.argv[2] || "build-web/site";
  // A third argument, "visits" or "memory", measures only that.
  const only = process.argv[3];
  const browser = await launchBrowser();
  try {
    if (only !== "memory") await measureVisits(browser, root);
    if (only !== "visits") await measureMemory(browser, root);
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
