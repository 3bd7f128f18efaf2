// What the browser suite and the browser benchmark share: the site served on a free port of
// 127.0.0.1 (web/serve_site.js), Debian's Chromium through playwright-core, a phone's context,
// the page's test hook (window.escapeRoom) and real touch input through the DevTools protocol.
"use strict";

const fs = require("fs");
const path = require("path");
const { execFileSync } = require("child_process");
const { chromium } = require("playwright-core");
const { serveSite: serveCompressedSite } = require("../../web/serve_site");

// The site as `make serve-web` serves it, compressed copies and all, on a free port of the
// loopback address; nothing is cached between visits unless a test asks. Resolves to
// { url, close(), bytesSent() }.
function serveSite(root, options = {}) {
  return serveCompressedSite(root, { cacheControl: "no-store", ...options });
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  } catch (error) {
    throw new Error("no chromium on PATH: install Debian's chromium or set CHROMIUM");
  }
}

// Headless, with nothing of its own going to the network.
function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

// A phone held sideways: 844 by 390 CSS pixels at three device pixels each, touch only.
const PHONE = { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 };

// Opens the game and waits for its first frame. Page errors and the console's errors are
// gathered in page.problems, so a test can say the page ran clean.
async function openGame(context, url) {
  const page = await openPage(context, url);
  await waitFirstFrame(page);
  return page;
}

async function waitFirstFrame(page) {
  await page.waitForFunction(
    () => (window.escapeRoom && window.escapeRoom.firstFrameMs !== null) || !document.getElementById("failed").classList.contains("hidden"),
    null,
    { timeout: 20000 },
  );
  const failed = await page.evaluate(() => {
    const cover = document.getElementById("failed");
    return cover.classList.contains("hidden") ? null : cover.textContent;
  });
  if (failed) throw new Error(failed);
}

function query(page, text) {
  return page.evaluate((line) => window.escapeRoom.query(line), text);
}

// The runner's "until": polls the hook until QUERY answers VALUE, or fails saying what it was.
// A clip that is not there yet is waited for too.
async function until(page, text, value, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  let found;
  for (;;) {
    found = await query(page, text).catch((error) => `(${error.message.split("\n")[0]})`);
    if (String(found) === String(value)) return;
    if (Date.now() > deadline) throw new Error(`${text} is "${found}", expected "${value}" within ${timeoutMs} ms`);
    await page.waitForTimeout(50);
  }
}

// Real touches, dispatched as a phone's touch screen sends them, at page CSS pixels.
class TouchScreen {
  static async attach(page) {
    const touch = new TouchScreen(page, await page.context().newCDPSession(page));
    return touch;
  }

  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  start(p) {
    return this.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  }
  move(p) {
    return this.cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  }
  end() {
    return this.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  // Where a tap on PATH lands: the centre of the part of its bounds inside the stage, as
  // the scenario runner taps.
  async centreOf(path) {
    const c = await this.page.evaluate((p) => {
      const r = window.escapeRoom.rect(p);
      if (!r) return null;
      const stage = document.getElementById("stage").getBoundingClientRect();
      const left = Math.max(r.x, stage.left), right = Math.min(r.x + r.width, stage.right);
      const top = Math.max(r.y, stage.top), bottom = Math.min(r.y + r.height, stage.bottom);
      if (right > left && bottom > top) return { x: (left + right) / 2, y: (top + bottom) / 2 };
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    }, path);
    if (!c) throw new Error(`no clip at ${path}`);
    return c;
  }

  // A point of the 800 by 480 stage in page CSS pixels (for what has no clip: the ads' card).
  stagePoint(x, y) {
    return this.page.evaluate(([sx, sy]) => {
      const box = document.getElementById("stage").getBoundingClientRect();
      return { x: box.left + (sx * box.width) / 800, y: box.top + (sy * box.height) / 480 };
    }, [x, y]);
  }

  // Waits until PATH's clip lies on the stage and has kept its place for a few frames: a
  // picked item's icon flies to the panel first.
  async untilStill(path, timeoutMs = 3000) {
    const deadline = Date.now() + timeoutMs;
    let last = null, same = 0;
    while (same < 3) {
      if (Date.now() > deadline) throw new Error(`${path} did not come to rest on the stage within ${timeoutMs} ms`);
      await this.page.waitForTimeout(40);
      const now = await this.page.evaluate((p) => {
        const r = window.escapeRoom.rect(p);
        const stage = document.getElementById("stage").getBoundingClientRect();
        const inside = r && r.x >= stage.left && r.y >= stage.top && r.x + r.width <= stage.right && r.y + r.height <= stage.bottom;
        return inside ? JSON.stringify(r) : null;
      }, path);
      same = now !== null && now === last ? same + 1 : 0;
      last = now;
    }
  }

  async tapAt(p) {
    await this.start(p);
    await this.end();
  }

  async tap(path) {
    await this.tapAt(await this.centreOf(path));
  }

  // The runner's "drag": a finger down on the held item's icon, moved over the target in a
  // few steps, held there until the trailing drag proxy comes to rest, lifted.
  // An icon just picked up is still flying to the panel: the finger goes where it comes to rest.
  async drag(item, targetPath) {
    const icon = `level.PAN_MC.CONT_MC.md${item}`;
    await this.untilStill(icon);
    const from = await this.centreOf(icon);
    const to = await this.centreOf(targetPath);
    await this.start(from);
    const steps = 8;
    for (let i = 1; i <= steps; i++) {
      await this.move({ x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
      await this.page.waitForTimeout(16);
    }
    let last = null;
    for (let i = 0; i < 60; i++) {
      await this.page.waitForTimeout(50);
      if ((await query(this.page, "exists level.called")) !== "true") break;
      const now = (await query(this.page, "x level.called")) + "," + (await query(this.page, "y level.called"));
      if (now === last) break;
      last = now;
    }
    await this.end();
  }
}

// Loading screen, its interstitial closed by the card's own close button, the play page.
const INTERSTITIAL_CLOSE = { x: 800 - 56 + 22, y: 12 + 22 };

// From the loading screen's interstitial, closed by its close button, through the play page,
// the instructions and level select to level 1's start page, by touch.
async function toLevel1Page(page, touch) {
  await until(page, "interstitial", "showing", 12000);
  await touch.tapAt(await touch.stagePoint(INTERSTITIAL_CLOSE.x, INTERSTITIAL_CLOSE.y));
  await until(page, "hit play_btn", "play_btn", 6000);
  await touch.tap("play_btn");
  await until(page, "screen", "a3", 2000);
  await touch.tap("next_btns");
  await until(page, "screen", "a4", 2000);
  await touch.tap("L1");
  // The level page's doors take 3 s to open, as the native script waits.
  await page.waitForTimeout(3000);
}

// On from there into level 1's first wall.
async function toFirstWallOfLevel1(page, touch) {
  await toLevel1Page(page, touch);
  await until(page, "hit level.Play_level", "StartGameMc.MainGameMc1.Play_level", 8000);
  await touch.tap("level.Play_level");
  await until(page, "viewframe", "2", 2000);
}

// The game opened in a new context of `contextOptions`: the site served, Chromium, the game
// and touch attached. Made in before(), closed in after(); on a failure half-way it closes
// what it had started, so no browser outlives the file.
async function openGameIn(contextOptions, root) {
  const site = await serveSite(root);
  let browser;
  try {
    browser = await launchBrowser();
    const context = await browser.newContext(contextOptions);
    const page = await openGame(context, site.url);
    const touch = await TouchScreen.attach(page);
    return {
      site, browser, context, page, touch,
      async close() {
        await browser.close();
        await site.close();
      },
    };
  } catch (error) {
    if (browser) await browser.close();
    await site.close();
    throw error;
  }
}

// A test file's one phone.
function openPhoneGame(root = process.env.ESCAPE_WEB_SITE || "build-web/site") {
  return openGameIn(PHONE, root);
}

// The stage's own 800 by 480, a device pixel each: where the browser's picture compares
// pixel for pixel with the native runner's.
const STAGE_SIZED = { viewport: { width: 800, height: 480 }, deviceScaleFactor: 1, hasTouch: true };

// The native runner plays `scenario`, whose `shot` lines write into ESCAPE_WEB_PICTURES, then
// the game opens at the stage's own size to be compared with them. Gives what openPhoneGame
// gives, and `pictures`, the folder.
async function openGameBesideNative(scenario) {
  const pictures = process.env.ESCAPE_WEB_PICTURES || "build-web/pictures";
  fs.mkdirSync(pictures, { recursive: true });
  execFileSync(path.resolve(process.env.ESCAPE_ROOM || "build/escape-room"), ["--script", scenario, "--shots-dir", pictures], {
    stdio: "pipe",
  });
  return { pictures, ...(await openGameIn(STAGE_SIZED, process.env.ESCAPE_WEB_SITE || "build-web/site")) };
}

// A page of the game in `context`, opened and left to load: it may not get to play, as when
// another tab has the game.
async function openPage(context, url) {
  const page = await context.newPage();
  page.problems = [];
  page.on("pageerror", (error) => page.problems.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error" && !message.text().startsWith("Ignored attempt to cancel a touchmove"))
      page.problems.push(message.text());
  });
  await page.goto(url);
  return page;
}

// Whether the page's element `id` shows.
function shows(page, id) {
  return page.evaluate((which) => {
    const element = document.getElementById(which);
    return !!element && getComputedStyle(element).display !== "none";
  }, id);
}

// The saved record `name` as the page's IndexedDB holds it, parsed; null when it holds none.
function savedRecord(page, name) {
  return page.evaluate((record) => new Promise((resolve, reject) => {
    const open = indexedDB.open("/saves");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains("FILE_DATA")) {
        db.close();
        return resolve(null);
      }
      const get = db.transaction("FILE_DATA").objectStore("FILE_DATA").get(`/saves/${record}.json`);
      get.onsuccess = () => {
        db.close();
        resolve(get.result ? JSON.parse(new TextDecoder().decode(get.result.contents)) : null);
      };
      get.onerror = () => reject(get.error);
    };
  }), name);
}

// An init script after which every IndexedDB write of the page fails while the page's
// localStorage holds "test.refuse-writes": "abort" aborts the transaction, "quota" fails it as
// a full storage does (the transaction's error a QuotaExceededError). Reads go on working.
const REFUSE_WRITES = `(() => {
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode, options) {
    const made = transaction.call(this, stores, mode, options);
    const refusal = mode === "readwrite" && localStorage.getItem("test.refuse-writes");
    if (refusal === "quota") {
      Object.defineProperty(made, "error", { get: () => new DOMException("The quota has been exceeded.", "QuotaExceededError") });
    }
    if (refusal) queueMicrotask(() => made.abort());
    return made;
  };
})();`;

// Switches REFUSE_WRITES to `how` ("abort", "quota"), or off with null.
function refuseWrites(page, how) {
  return page.evaluate((refusal) => {
    if (refusal) localStorage.setItem("test.refuse-writes", refusal);
    else localStorage.removeItem("test.refuse-writes");
  }, how);
}

// Two PNG pictures compared in the page, whose browser decodes them: the mean absolute
// difference per channel, the share of pixels with a channel beyond `far`, the mean difference
// of the worst 32 by 32 tile (a small part left out stands out there, where edges drawn a little
// differently all over the picture do not add up) and a difference picture, each channel's
// difference four times brighter, as base64 PNG. Pixels inside `hide` ([x, y, w, h]) count for
// none of it.
function comparePictures(page, a, b, far, hide = [0, 0, 0, 0]) {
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
      if (one.width !== two.width || one.height !== two.height)
        return { size: [one.width, one.height, two.width, two.height] };
      const hidden = (x, y) => x >= hx && x < hx + hw && y >= hy && y < hy + hh;
      const diff = new ImageData(one.width, one.height);
      let sum = 0, farPixels = 0, count = 0;
      for (let y = 0; y < one.height; y++) {
        for (let x = 0; x < one.width; x++) {
          const i = (y * one.width + x) * 4;
          diff.data[i + 3] = 255;
          if (hidden(x, y)) continue;
          let most = 0;
          for (let c = 0; c < 3; c++) {
            const d = Math.abs(one.data[i + c] - two.data[i + c]);
            sum += d;
            most = Math.max(most, d);
            diff.data[i + c] = Math.min(255, d * 4);
          }
          if (most > far) farPixels++;
          count++;
        }
      }
      const tile = 32;
      let worstTile = 0;
      for (let ty = 0; ty < one.height; ty += tile) {
        for (let tx = 0; tx < one.width; tx += tile) {
          let tileSum = 0, n = 0;
          for (let y = ty; y < Math.min(ty + tile, one.height); y++) {
            for (let x = tx; x < Math.min(tx + tile, one.width); x++) {
              if (hidden(x, y)) continue;
              const i = (y * one.width + x) * 4;
              for (let c = 0; c < 3; c++) tileSum += Math.abs(one.data[i + c] - two.data[i + c]);
              n += 3;
            }
          }
          if (n > 0) worstTile = Math.max(worstTile, tileSum / n);
        }
      }
      const canvas = new OffscreenCanvas(one.width, one.height);
      canvas.getContext("2d").putImageData(diff, 0, 0);
      const blob = await canvas.convertToBlob({ type: "image/png" });
      const bytes = new Uint8Array(await blob.arrayBuffer());
      let binary = "";
      for (let i = 0; i < bytes.length; i++) binary += String.fromCharCode(bytes[i]);
      return { size: [one.width, one.height], mean: sum / (count * 3), farShare: farPixels / count, worstTile, diff: btoa(binary) };
    },
    [pngDataUrl(a), pngDataUrl(b), far, hide],
  );
}

function pngDataUrl(png) {
  return "data:image/png;base64," + png.toString("base64");
}

module.exports = { serveSite, launchBrowser, PHONE, openGame, openPage, shows, savedRecord, REFUSE_WRITES, refuseWrites, openPhoneGame, openGameBesideNative, waitFirstFrame, query, until, TouchScreen, INTERSTITIAL_CLOSE, toLevel1Page, toFirstWallOfLevel1, comparePictures, pngDataUrl };
