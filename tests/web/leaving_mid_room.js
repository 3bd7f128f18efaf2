// What the tests of a page that goes away in the middle of a room share: each case plays
// level 1 to a wall or a close-up, leaves without the home button (reloaded, or its tab
// closed) at once after the last move, and checks that Continue brings back the same wall,
// close-up, held list and flags. ESCAPE_WEB_SITE names the built site (build-web/site).
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const {
  serveSite, launchBrowser, PHONE, openGame, waitFirstFrame, query, until, TouchScreen, toFirstWallOfLevel1, toLevel1Page,
  REFUSE_WRITES, refuseWrites, shows,
} = require("./harness");

const SITE = process.env.ESCAPE_WEB_SITE || "build-web/site";
const STATE = ["viewframe", "topcount", "held", "flag 13", "flag 14", "taken 13", "taken 14"];

let site, browser;

before(async () => {
  site = await serveSite(SITE);
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (site) await site.close();
});

async function stateOf(page) {
  const state = {};
  for (const q of STATE) state[q] = await query(page, q);
  return state;
}

// Moves in level 1, each ending on what the case leaves the page at.
const MOVES = {
  // The first wall's item picked up: the page goes away while it still flies to the panel.
  async pickUpOnWall(page, touch) {
    await touch.tap("level.Clip1.obj14_0");
    await until(page, "held", "14", 2000);
  },
  // On to the second wall, its item picked up, its lock's close-up opened.
  async openCloseUp(page, touch) {
    await touch.tap("level.Clip1.obj14_0");
    await until(page, "held", "14", 2000);
    await touch.tap("level.RightBtn");
    await until(page, "viewframe", "3", 2000);
    await touch.tap("level.Clip2.obj13_0");
    await until(page, "held", "13,14", 2000);
    await touch.tap("level.Clip2.m12");
    await until(page, "topcount", "12", 2000);
  },
};

// The page goes away: reloaded, or its tab closed and the game opened in a new one.
const LEAVE = {
  async reload(context, page) {
    await page.reload();
    await waitFirstFrame(page);
    return page;
  },
  async close(context, page) {
    await page.close();
    return openGame(context, site.url);
  },
};

// Each case: { name, moves (a key of MOVES), leave (a key of LEAVE), refused (IndexedDB
// refuses every write meanwhile) }.
function testLeavingMidRoom(cases) {
  for (const c of cases) {
    test(`a page ${c.name}: Continue brings back the same room`, async () => {
      const context = await browser.newContext(PHONE);
      try {
        if (c.refused) await context.addInitScript(REFUSE_WRITES);
        let page = await openGame(context, site.url);
        if (c.refused) await refuseWrites(page, "abort");
        let touch = await TouchScreen.attach(page);
        await toFirstWallOfLevel1(page, touch);
        await MOVES[c.moves](page, touch);
        const left = await stateOf(page);

        page = await LEAVE[c.leave](context, page);
        touch = await TouchScreen.attach(page);
        await toLevel1Page(page, touch);
        await until(page, "frame level.LOADBTN", "2", 6000);
        await touch.tap("level.LOADBTN");
        await until(page, "viewframe", left.viewframe, 3000);
        await until(page, "topcount", left.topcount, 3000);
        assert.deepEqual(await stateOf(page), left);
        if (c.refused) {
          // Still only in localStorage: the page says so.
          assert.equal(await shows(page, "saves-notice"), true);
          assert.equal(await page.evaluate(() => window.escapeRoom.savesPending()), true);
        } else {
          assert.deepEqual(page.problems, []);
        }
      } finally {
        await context.close();
      }
    });
  }
}

module.exports = { testLeavingMidRoom };
