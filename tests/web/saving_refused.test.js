// IndexedDB refusing the saved games: every write aborted, then the storage quota exceeded.
// The page says that progress is not being saved while it is refused, keeps trying, and the
// first write that goes through carries the latest record; the notice then goes away.
// ESCAPE_WEB_SITE names the built site (build-web/site).
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const {
  serveSite, launchBrowser, PHONE, openGame, query, until, shows, savedRecord, TouchScreen, toFirstWallOfLevel1,
  REFUSE_WRITES, refuseWrites,
} = require("./harness");

const SITE = process.env.ESCAPE_WEB_SITE || "build-web/site";

let site, browser, context, page, touch;

before(async () => {
  site = await serveSite(SITE);
  browser = await launchBrowser();
  context = await browser.newContext(PHONE);
  await context.addInitScript(REFUSE_WRITES);
  page = await openGame(context, site.url);
  touch = await TouchScreen.attach(page);
  await toFirstWallOfLevel1(page, touch);
});

after(async () => {
  if (browser) await browser.close();
  if (site) await site.close();
});

async function home() {
  await touch.tap("level.HOME_BTN");
  await until(page, "visible level.HomeMc.hmeYesBtn", "true", 2000);
  await touch.tap("level.HomeMc.hmeYesBtn");
  await until(page, "screen", "a4", 3000);
}

async function continueLevel1() {
  await touch.tap("L1");
  await page.waitForTimeout(3000);
  await until(page, "frame level.LOADBTN", "2", 6000);
  await touch.tap("level.LOADBTN");
}

function notice() {
  return page.locator("#saves-notice").textContent();
}

// How the storage refuses, switched on and off again around a few saves.
const REFUSALS = [
  { name: "every write aborted", how: "abort", says: "Progress is not being saved: the browser's storage refused it." },
  { name: "the quota exceeded", how: "quota", says: "Progress is not being saved: the browser's storage is full." },
];

for (const refusal of REFUSALS) {
  test(`${refusal.name}: shown while refused, retried, and the latest record saved`, async () => {
    const wall = Number(await query(page, "viewframe"));
    const next = wall === 2 ? 3 : 2;
    await refuseWrites(page, refusal.how);
    await home();
    await page.waitForFunction(() => getComputedStyle(document.getElementById("saves-notice")).display !== "none", null, { timeout: 5000 });
    assert.equal(await notice(), refusal.says);
    assert.equal(await page.evaluate(() => window.escapeRoom.savesPending()), true);

    // Played on and saved again while still refused: the later record is the one to keep.
    await continueLevel1();
    await until(page, "viewframe", String(wall), 3000);
    await touch.tap(next === 3 ? "level.RightBtn" : "level.LeftBtn");
    await until(page, "viewframe", String(next), 2000);
    await home();
    assert.equal(await shows(page, "saves-notice"), true);

    await refuseWrites(page, null);
    await page.waitForFunction(() => !window.escapeRoom.savesPending(), null, { timeout: 20000 });
    assert.equal(await shows(page, "saves-notice"), false);
    assert.equal((await savedRecord(page, "Tarnwick-01")).GME_FRAME, next);
    await continueLevel1();
    await until(page, "viewframe", String(next), 3000);
  });
}
