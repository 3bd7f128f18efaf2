// Two tabs of one browser, sharing one IndexedDB: one plays at a time. The second waits and
// writes nothing, even hidden; asked to play there, it makes the first save and stand aside,
// then continues from what the first saved; the first can take the game back the same way.
// A save copies its own record only, leaving what another tab saved meanwhile. A tab that
// does not answer has the game taken from it; one waiting gets it when the one that plays closes.
// ESCAPE_WEB_SITE names the built site (build-web/site).
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const {
  openPhoneGame, openPage, waitFirstFrame, query, until, shows, savedRecord, TouchScreen, toFirstWallOfLevel1, toLevel1Page,
} = require("./harness");

let game, first, second;

before(async () => {
  game = await openPhoneGame();
  first = { page: game.page, touch: game.touch };
});

after(async () => {
  if (game) await game.close();
});

function untilShows(page, id, timeout = 8000) {
  return page.waitForFunction((which) => getComputedStyle(document.getElementById(which)).display !== "none", id, { timeout });
}

// Hidden as a background tab is; the page's own visibilitychange handler runs.
function hide(page, hidden) {
  return page.evaluate((on) => {
    if (on) Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    else delete document.visibilityState;
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// From a tab that has just got the game: level 1's Continue.
async function continueLevel1(tab) {
  await toLevel1Page(tab.page, tab.touch);
  await until(tab.page, "frame level.LOADBTN", "2", 6000);
  await tab.touch.tap("level.LOADBTN");
}

test("a second tab waits without writing, then takes over from what the first saved", async () => {
  await toFirstWallOfLevel1(first.page, first.touch);
  await first.touch.tap("level.Clip1.obj14_0");
  await until(first.page, "held", "14", 2000);
  await first.touch.tap("level.RightBtn");
  await until(first.page, "viewframe", "3", 2000);

  const page = await openPage(game.context, game.site.url);
  second = { page, touch: await TouchScreen.attach(page) };
  await untilShows(page, "elsewhere");
  assert.equal(await page.locator("#elsewhere p").textContent(), "The game is open in another tab.");
  await hide(page, true);
  await page.waitForTimeout(500);
  assert.equal(await savedRecord(page, "Tarnwick-01"), null, "nothing saved yet, by either tab");
  assert.equal(await page.evaluate(() => window.escapeRoom.firstFrameMs), null, "the second tab does not play");
  await hide(page, false);

  await page.tap("#play-here");
  await untilShows(first.page, "moved");
  await waitFirstFrame(page);
  assert.equal((await savedRecord(page, "Tarnwick-01")).GME_FRAME, 3, "the first tab saved on standing aside");
  assert.equal(await shows(page, "elsewhere"), false);

  await continueLevel1(second);
  await until(page, "viewframe", "3", 3000);
  assert.equal(await query(page, "held"), "14");
  assert.equal(await query(page, "taken 14"), "1");
  await second.touch.tap("level.Clip2.obj13_0");
  await until(page, "held", "13,14", 2000);
  assert.deepEqual(page.problems, []);
});

test("the first tab takes the game back and continues from what the second saved", async () => {
  // The player comes back to the first tab: a tab behind another gets few animation frames.
  await first.page.bringToFront();
  await first.page.tap("#play-here-again");
  await untilShows(second.page, "moved");
  assert.equal(await second.page.locator("#moved p").textContent(), "The game moved to another tab.");
  await waitFirstFrame(first.page);
  first.touch = await TouchScreen.attach(first.page);
  await continueLevel1(first);
  await until(first.page, "viewframe", "3", 3000);
  assert.equal(await query(first.page, "held"), "13,14");
  assert.equal(await query(first.page, "taken 13"), "1");
  assert.deepEqual(first.page.problems, []);
  assert.deepEqual(second.page.problems, []);
});

test("a save writes its own record only: one another tab saved meanwhile stays", async () => {
  const page = first.page;
  const other = { GME_FRAME: 4, GME_ARRAY: [7] };
  // As another tab would have saved level 3 after this one read the saved games.
  await page.evaluate((record) => new Promise((resolve, reject) => {
    const open = indexedDB.open("/saves");
    open.onsuccess = () => {
      const transaction = open.result.transaction("FILE_DATA", "readwrite");
      transaction.objectStore("FILE_DATA").put(
        { timestamp: new Date(), mode: 33188, contents: new TextEncoder().encode(JSON.stringify(record)) },
        "/saves/Tarnwick-03.json");
      transaction.oncomplete = () => { open.result.close(); resolve(); };
      transaction.onabort = () => reject(transaction.error);
    };
    open.onerror = () => reject(open.error);
  }), other);

  await first.touch.tap("level.HOME_BTN");
  await until(page, "visible level.HomeMc.hmeYesBtn", "true", 2000);
  await first.touch.tap("level.HomeMc.hmeYesBtn");
  await until(page, "screen", "a4", 3000);
  await page.waitForFunction(() => !window.escapeRoom.savesPending(), null, { timeout: 5000 });
  assert.deepEqual((await savedRecord(page, "Tarnwick-01")).GME_ARRAY, [13, 14]);
  assert.deepEqual(await savedRecord(page, "Tarnwick-03"), other);
});

test("a tab that does not answer (its page stuck) has the game taken from it", async () => {
  // The first tab's page does not get to run for longer than the second waits for an answer.
  const stuck = first.page.evaluate(() => {
    const end = Date.now() + 7000;
    while (Date.now() < end);
  });
  let answered = false;
  stuck.then(() => { answered = true; });
  await second.page.bringToFront();
  await second.page.tap("#play-here-again");
  await waitFirstFrame(second.page);
  assert.equal(answered, false, "the second tab plays before the first could have answered");
  await stuck;
  await untilShows(first.page, "moved");
  second.touch = await TouchScreen.attach(second.page);
  await continueLevel1(second);
  await until(second.page, "viewframe", "3", 3000);
  assert.equal(await query(second.page, "held"), "13,14");
  assert.deepEqual(first.page.problems, []);
  assert.deepEqual(second.page.problems, []);
});

test("a tab waiting for the game gets it by itself once the tab that plays is closed", async () => {
  const third = await openPage(game.context, game.site.url);
  await untilShows(third, "elsewhere");
  await second.page.close();
  await waitFirstFrame(third);
  assert.equal(await shows(third, "elsewhere"), false);
  assert.deepEqual(third.problems, []);
});
