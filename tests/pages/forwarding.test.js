// A step's forwarding page opened by its file address, as the window hands it to the
// desktop's launcher (which would drop the fragment of level-3.html#step-K): headless
// Chromium moves on to the level's page at that step, which the pages' script folds there.
// ESCAPE_PAGES_DIR names the folder `make walkthroughs` wrote.
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { pathToFileURL } = require("url");
const { forwardingPageName } = require("../../walkthroughs/pages");
const { launchBrowser, PHONE } = require("../web/harness");

const folder = process.env.ESCAPE_PAGES_DIR;
const table = JSON.parse(fs.readFileSync(path.join(__dirname, "..", "..", "levels", "level3", "walkthrough_steps.json"), "utf8"));
// A step with steps done before it, so that the landing shows in the folding.
const step = table.steps[Math.floor(table.steps.length / 2)].step;

let browser;

before(async () => {
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
});

test("a forwarding page opened by file address lands on the level's page at its step", async () => {
  assert.ok(folder && fs.existsSync(folder), `ESCAPE_PAGES_DIR (${folder}) names no folder`);
  const forwarding = pathToFileURL(path.join(folder, forwardingPageName(3, { number: step })));
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(String(error)));
  const landing = pathToFileURL(path.join(folder, "level-3.html")).href + `#step-${step}`;
  await page.goto(forwarding.href);
  await page.waitForURL(landing, { timeout: 10000 });
  await page.waitForLoadState("load");

  const shown = await page.evaluate(() => {
    const current = document.querySelector(".steps > li.current");
    return current && {
      id: current.id,
      marked: current.getAttribute("aria-current"),
      inView: current.getBoundingClientRect().top < innerHeight,
      folded: document.querySelector(".steps > li.fold") !== null,
    };
  });
  assert.deepEqual(shown, { id: `step-${step}`, marked: "step", inView: true, folded: true });
  assert.deepEqual(problems, []);
  await context.close();
});
