// A copy of a saved game kept on the page's way out (localStorage) that is newer than what
// IndexedDB holds but is no saved game: set aside, and never taken over what was saved.
// ESCAPE_WEB_SITE names the built site (build-web/site).
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { openPhoneGame, waitFirstFrame, query, until, toFirstWallOfLevel1 } = require("./harness");

let game;

before(async () => {
  game = await openPhoneGame();
});

after(async () => {
  if (game) await game.close();
});

// Copies in localStorage, newer than what IndexedDB holds, that are no saved game.
const BAD_COPIES = [
  { name: "not JSON", text: "{\"GME_FRAME\": 3," },
  { name: "a JSON list", text: "[1, 2, 3]" },
  { name: "a record with a null", text: "{\"GME_FRAME\": null}" },
  { name: "larger than a record may be", text: `{"GME_FRAME": 4, "pad": "${"x".repeat(1 << 20)}"}` },
];

test("a copy kept on the way out that is not a saved game is set aside, never taken", async () => {
  const { page, touch } = game;
  await toFirstWallOfLevel1(page, touch);
  await touch.tap("level.Clip1.obj14_0");
  await until(page, "held", "14", 2000);
  await touch.tap("level.RightBtn");
  await until(page, "viewframe", "3", 2000);
  await touch.tap("level.HOME_BTN");
  await until(page, "visible level.HomeMc.hmeYesBtn", "true", 2000);
  await touch.tap("level.HomeMc.hmeYesBtn");
  await until(page, "screen", "a4", 3000);
  await page.waitForFunction(() => !window.escapeRoom.savesPending(), null, { timeout: 5000 });
  const saved = { frame: await query(page, "record 1 GME_FRAME"), held: await query(page, "record 1 GME_ARRAY") };
  assert.equal(saved.frame, "3");

  for (const bad of BAD_COPIES) {
    await page.evaluate((text) => {
      localStorage.setItem("escape-room.unsaved.Tarnwick-01", JSON.stringify({ time: Date.now() + 60000, text }));
    }, bad.text);
    await page.reload();
    await waitFirstFrame(page);
    assert.equal(await query(page, "record 1 GME_FRAME"), saved.frame, bad.name);
    assert.equal(await query(page, "record 1 GME_ARRAY"), saved.held, bad.name);
    const kept = await page.evaluate(() => ({
      unsaved: localStorage.getItem("escape-room.unsaved.Tarnwick-01"),
      aside: localStorage.getItem("escape-room.rejected.Tarnwick-01"),
    }));
    assert.equal(kept.unsaved, null, bad.name);
    assert.equal(JSON.parse(kept.aside).text, bad.text, bad.name);
  }
});
