// Recording in the browser: a saved game made by touch, then the page opened again with
// ?record, the saved game continued by real touches, and the recording taken from the page
// (its hook and its download button) replayed in the scenario runner from a fresh data
// directory, every expect passing. ESCAPE_WEB_SITE names the built site (build-web/site),
// ESCAPE_ROOM the runner that replays (the native escape-room, or node with the runner built
// for it when ESCAPE_ROOM ends in .js).
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawnSync } = require("child_process");
const { serveSite, launchBrowser, PHONE, openGame, query, until, TouchScreen, toLevel1Page, toFirstWallOfLevel1 } = require("./harness");

let site, browser, context, work;

before(async () => {
  site = await serveSite(process.env.ESCAPE_WEB_SITE || "build-web/site");
  browser = await launchBrowser();
  context = await browser.newContext({ ...PHONE, acceptDownloads: true });
  work = fs.mkdtempSync(path.join(os.tmpdir(), "escape-recording-"));
});

after(async () => {
  if (browser) await browser.close();
  if (site) await site.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

// Plays a scenario in the runner with the options its header names: { status, output }.
function replay(text) {
  const script = path.join(work, `replay-${Date.now()}.scn`);
  fs.writeFileSync(script, text);
  const options = (text.match(/^# options: (.*)$/m) || [null, ""])[1].split(" ").filter(Boolean);
  const runner = process.env.ESCAPE_ROOM || "build/escape-room";
  const [command, args] = runner.endsWith(".js") ? [process.execPath, [runner]] : [runner, []];
  const run = spawnSync(command, [...args, "--script", script, ...options], { encoding: "utf8", timeout: 60000 });
  return { status: run.status, output: `${run.stdout}${run.stderr}` };
}

test("a session continued from a saved game, by touch, replays in the runner to the state it reached", async () => {
  // A saved game, made without recording: a pick-up on the first wall, then home.
  let page = await openGame(context, site.url);
  assert.equal(await page.evaluate(() => window.escapeRoom.recording()), null);
  assert.equal(await page.isVisible("#save-recording"), false);
  let touch = await TouchScreen.attach(page);
  await toFirstWallOfLevel1(page, touch);
  await touch.tap("level.Clip1.obj14_0");
  await until(page, "held", "14", 2000);
  await touch.untilStill("level.PAN_MC.CONT_MC.md14");
  await touch.tap("level.HOME_BTN");
  await until(page, "visible level.HomeMc.hmeYesBtn", "true", 2000);
  await touch.tap("level.HomeMc.hmeYesBtn");
  await until(page, "screen", "a4", 3000);
  await page.waitForFunction(() => !window.escapeRoom.savesPending(), null, { timeout: 5000 });
  assert.deepEqual(page.problems, []);
  await page.close();

  // Opened again to record: Continue, then on to the next wall.
  page = await openGame(context, site.url + "?record");
  touch = await TouchScreen.attach(page);
  assert.equal(await page.isVisible("#save-recording"), true);
  await toLevel1Page(page, touch);
  await until(page, "hit level.LOADBTN", "StartGameMc.MainGameMc1.LOADBTN", 8000);
  await touch.tap("level.LOADBTN");
  await until(page, "viewframe", "2", 3000);
  await until(page, "held", "14", 2000);
  await until(page, "input", "true", 3000);
  await touch.tap("level.RightBtn");
  await until(page, "viewframe", "3", 2000);

  const text = await page.evaluate(() => window.escapeRoom.recording());
  assert.match(text, /^# options: --ads fill --network up$/m);
  assert.match(text, /^saved 1 \{.*"GME_ARRAY":\[14(\.0)?\].*\}\nrestart$/m, text);
  assert.ok((text.match(/^(tapat|press) /gm) || []).length >= 6, text);  // the six touches above
  assert.match(text, /^expect screen == a5$/m, text);
  assert.match(text, /^expect viewframe == 3$/m, text);
  assert.match(text, /^expect held == 14$/m, text);

  // The download is the same session with one more checkpoint: the state when it was saved.
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save-recording")]);
  assert.match(download.suggestedFilename(), /^escape-room-\d{8}-\d{6}\.scn$/);
  const saved = fs.readFileSync(await download.path(), "utf8");
  assert.ok(saved.startsWith(text) && saved.length > text.length, saved);
  assert.match(saved.slice(text.length), /^(frames \d+\n)?expect quit == false\n/);
  assert.deepEqual(page.problems, []);

  const result = replay(saved);
  assert.equal(result.status, 0, result.output);
  assert.match(result.output, /^([1-9]\d*) passed, 0 failed$/m, result.output);
  // Without the saved game it carries, the same touches arrive somewhere else.
  const stray = replay(saved.replace(/^saved .*\n/gm, ""));
  assert.equal(stray.status, 1, stray.output);
});
