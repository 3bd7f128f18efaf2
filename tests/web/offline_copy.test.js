// The offline copy of a first visit: the service worker, registered once the first frame
// shows, fills its cache from what the page loaded, so the server is asked for no file
// twice; with the connection gone the game then starts again from that copy. The site is
// served as `make serve-web` serves it, revalidated caching and all (the suite's other
// files serve it uncached). ESCAPE_WEB_SITE names the built site (build-web/site).
"use strict";

const fs = require("fs");
const path = require("path");
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { serveSite, launchBrowser, PHONE, openGame, query, until } = require("./harness");

const root = process.env.ESCAPE_WEB_SITE || "build-web/site";
let site, browser, context, page;

// The files the worker keeps, as web/write_site.cmake lists them in sw.js.
function offlineFiles() {
  const worker = fs.readFileSync(path.join(root, "sw.js"), "utf8");
  return [...worker.matchAll(/"url": "([^"]+)"/g)].map((found) => found[1]);
}

before(async () => {
  site = await serveSite(root, { cacheControl: "no-cache" });
  browser = await launchBrowser();
  context = await browser.newContext(PHONE);
  page = await openGame(context, site.url);
});

after(async () => {
  if (browser) await browser.close();
  if (site) await site.close();
});

test("the worker's copy is filled from what the page loaded: no file is asked for twice", async () => {
  const expected = offlineFiles().length;
  assert.ok(expected > 5, `sw.js lists ${expected} files`);
  await page.waitForFunction(
    async (count) => {
      const registration = await navigator.serviceWorker.getRegistration();
      if (!registration || !registration.active || registration.active.state !== "activated") return false;
      if (!navigator.serviceWorker.controller) return false;
      const names = (await caches.keys()).filter((name) => name.startsWith("tarnwick-escape-"));
      if (names.length !== 1) return false;
      return (await (await caches.open(names[0])).keys()).length === count;
    },
    expected,
    { timeout: 20000, polling: 200 },
  );
  const twice = Object.entries(site.requests()).filter(([, count]) => count > 1);
  assert.deepEqual(twice, [], "asked for more than once: " + JSON.stringify(twice));
  // The game's own files came down once, with the page, and the copy has them.
  for (const file of ["/game.wasm", "/game.data", "/game.js"]) assert.equal(site.requests()[file], 1, file);
  assert.deepEqual(page.problems, []);
});

test("without a connection the game starts again from the offline copy", async () => {
  // A new visit, as a player's from the home screen. Chromium finds the worker for a new
  // navigation once it has stored the registration, a moment after it activated.
  await page.waitForTimeout(1000);
  await context.setOffline(true);
  await page.goto(site.url, { waitUntil: "commit" });
  await page.waitForFunction(() => window.escapeRoom && window.escapeRoom.firstFrameMs !== null, null, {
    timeout: 20000,
  });
  await until(page, "screen", "a1", 5000);
  await context.setOffline(false);
});
