// The page's canvases at a phone's 3x density stay within the window's budget rule: kept
// pictures, kept glows and the layers' canvases together hold at most three stage canvases'
// worth of pixels (never less than six screens at the stage's size), on top of the stage's
// own canvas, however much of level 1 the player walks through. Every canvas the module makes
// is counted (document.createElement, wrapped before the page's scripts run); the one it
// hands back is set to nothing, so what is left is what it holds.
// ESCAPE_WEB_SITE names the built site.
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { serveSite, launchBrowser, PHONE, openGame, query, until, TouchScreen, toFirstWallOfLevel1 } = require("./harness");

let site, browser, page, touch;

function countCanvases() {
  const made = [];
  window.escapeCanvasesMade = made;
  const create = Document.prototype.createElement;
  Document.prototype.createElement = function (name, options) {
    const element = create.call(this, name, options);
    if (String(name).toLowerCase() === "canvas") made.push(element);
    return element;
  };
}

before(async () => {
  site = await serveSite(process.env.ESCAPE_WEB_SITE || "build-web/site");
  browser = await launchBrowser();
  const context = await browser.newContext(PHONE);
  await context.addInitScript(countCanvases);
  page = await openGame(context, site.url);
  touch = await TouchScreen.attach(page);
});

after(async () => {
  if (browser) await browser.close();
  if (site) await site.close();
});

// The pixels of every canvas the module made, and the budget for them.
function canvasPixels() {
  return page.evaluate(() => {
    const stage = document.getElementById("stage");
    const held = window.escapeCanvasesMade.reduce((sum, canvas) => sum + canvas.width * canvas.height, 0);
    const budget = Math.max(3 * stage.width * stage.height, 6 * 800 * 480);
    return { held, budget, stage: [stage.width, stage.height] };
  });
}

test("layers and kept pictures at 3x fit three canvases' worth, wherever the player goes", async () => {
  const seen = [];
  const note = async (where) => {
    const now = await canvasPixels();
    seen.push(`${where}: ${(now.held / 1e6).toFixed(2)} Mpx`);
    return now;
  };
  await toFirstWallOfLevel1(page, touch);
  // Idle frames keep the neighbouring walls ahead.
  await page.waitForTimeout(1500);
  const first = await note("first wall");
  assert.deepEqual(first.stage, [2532, 1170]);
  await touch.tap("level.Clip1.obj14_0");
  await touch.untilStill("level.PAN_MC.CONT_MC.md14");
  // Round the room and back, each wall drawn and its neighbours kept ahead.
  for (const button of ["level.RightBtn", "level.RightBtn", "level.RightBtn", "level.LeftBtn", "level.LeftBtn"]) {
    if ((await query(page, `visible ${button}`)) !== "true") continue;
    const was = await query(page, "viewframe");
    await touch.tap(button);
    const deadline = Date.now() + 2000;
    while ((await query(page, "viewframe")) === was && Date.now() < deadline) await page.waitForTimeout(50);
    await page.waitForTimeout(800);
    await note(`wall ${await query(page, "viewframe")}`);
  }
  // Three walls right and two back: the second wall, where the envelope is.
  await until(page, "viewframe", "3", 2000);
  await touch.tap("level.Clip2.obj13_0");
  await touch.untilStill("level.PAN_MC.CONT_MC.md13");
  // The envelope in the inspection window, glowing, and an item dragged over it.
  await touch.tap("level.PAN_MC.CONT_MC.md13");
  await until(page, "window", "a1", 3000);
  await page.waitForTimeout(500);
  await note("inspection window");
  const from = await touch.centreOf("level.PAN_MC.CONT_MC.md14");
  await touch.start(from);
  for (let i = 0; i < 30; i++) {
    const a = (i / 30) * 2 * Math.PI;
    await touch.move({ x: 420 + 150 * Math.cos(a), y: 195 + 100 * Math.sin(a) });
    await page.waitForTimeout(16);
  }
  await touch.move(from);
  await touch.end();
  await page.waitForTimeout(500);
  const last = await note("after a drag");
  console.log(`canvas pixels besides the stage's, budget ${(last.budget / 1e6).toFixed(2)} Mpx: ${seen.join(", ")}`);
  for (const line of seen) {
    const held = Number(line.split(": ")[1].split(" ")[0]) * 1e6;
    assert.ok(held <= last.budget, `over the budget of ${(last.budget / 1e6).toFixed(2)} Mpx at ${line}`);
  }
  assert.deepEqual(page.problems, []);
});
