// A walkthrough page of the site opened at a step, as the game's hint opens it, on a phone:
// the steps done are folded into one line that opens on a tap, the step is shown with its
// still, each later step waits behind "Show the next step", and the video starts where the
// step does (the time the level's table of steps gives). Without a step named, and without
// scripts, the page shows every step as it always has.
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { serveSite, launchBrowser, PHONE } = require("./harness");

const table = JSON.parse(fs.readFileSync(path.join(__dirname, "..", "..", "levels", "level3", "walkthrough_steps.json"), "utf8"));
const ids = table.steps.map((row) => `step-${row.step}`);
// A step with steps done before it and steps to come after it.
const at = Math.floor(table.steps.length / 2);
const step = table.steps[at];

let site, browser;

before(async () => {
  site = await serveSite(process.env.ESCAPE_WEB_SITE || "build-web/site");
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (site) await site.close();
});

async function openPage(fragment, options = {}) {
  const context = await browser.newContext({ ...PHONE, ...options });
  const page = await context.newPage();
  page.problems = [];
  page.on("pageerror", (error) => page.problems.push(String(error)));
  await page.goto(`${site.url}walkthroughs/level-3.html${fragment}`);
  await page.waitForLoadState("load");
  return page;
}

// The lines of the list of steps as the player sees them: each step's id, or the words of
// the button a line holds, for those shown.
function shownLines(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll(".steps > li")]
      .filter((line) => line.checkVisibility())
      .map((line) => line.id || line.textContent.trim()));
}

// Where the video starts, once it knows its length: its time and its address.
function videoStart(page) {
  return page.evaluate(async () => {
    const video = document.querySelector("video");
    if (video.readyState < 1) await new Promise((done) => video.addEventListener("loadedmetadata", done, { once: true }));
    return { time: video.currentTime, src: video.currentSrc, duration: video.duration };
  });
}

test("a page opened at a step folds what is done and what is to come, and its video starts at the step", async () => {
  const page = await openPage(`#step-${step.step}`);
  const done = ids.slice(0, at);
  const fold = `Steps ${table.steps[0].step} to ${table.steps[at - 1].step} are done: show them`;
  assert.deepEqual(await shownLines(page), [fold, `step-${step.step}`, "Show the next step"]);

  const still = await page.evaluate((id) => {
    const image = document.querySelector(`#${id} img`);
    return { loaded: image.complete && image.naturalWidth, inView: image.getBoundingClientRect().top < innerHeight };
  }, `step-${step.step}`);
  assert.deepEqual(still, { loaded: 800, inView: true });
  const foldLine = await page.evaluate(() => document.querySelector(".steps li.fold").getBoundingClientRect().top);
  assert.ok(foldLine >= 0 && foldLine < 100, `the line of the steps done is at the top of the screen (${foldLine})`);

  const video = await videoStart(page);
  assert.ok(video.src.endsWith(`/walkthroughs/level-3.webm#t=${step.video}`), video.src);
  assert.ok(Math.abs(video.time - step.video) < 0.05, `the video starts at ${video.time} s, not ${step.video} s`);
  assert.ok(video.duration > step.video);

  // Each tap shows one more step, until the last.
  await page.tap(".steps li.more button");
  assert.deepEqual(await shownLines(page), [fold, `step-${step.step}`, ids[at + 1], "Show the next step"]);
  for (let i = at + 2; i < ids.length; i++) await page.tap(".steps li.more button");
  assert.deepEqual(await shownLines(page), [fold, ...ids.slice(at)]);

  // The line of the steps done opens them where they were.
  await page.tap(".steps li.fold button");
  assert.deepEqual(await shownLines(page), ids);
  assert.ok(done.length > 0);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});

test("at the first step nothing is folded before it, at the last nothing waits after it", async () => {
  const first = await openPage(`#${ids[0]}`);
  assert.deepEqual(await shownLines(first), [ids[0], "Show the next step"]);
  await first.context().close();
  const last = await openPage(`#${ids[ids.length - 1]}`);
  const lines = await shownLines(last);
  assert.deepEqual(lines.slice(1), [ids[ids.length - 1]]);
  assert.match(lines[0], /^Steps \d+ to \d+ are done: show them$/);
  await last.context().close();
});

test("without a step named, or without scripts, every step is shown and the video starts at its beginning", async () => {
  for (const [fragment, options] of [["", {}], ["#step-99", {}], ["#video", {}], [`#step-${step.step}`, { javaScriptEnabled: false }]]) {
    const page = await openPage(fragment, options);
    assert.deepEqual(await shownLines(page), ids, `${fragment} ${JSON.stringify(options)}`);
    if (options.javaScriptEnabled !== false) {
      const video = await videoStart(page);
      assert.equal(video.time, 0, fragment);
      assert.ok(video.src.endsWith("/walkthroughs/level-3.webm"), video.src);
    }
    await page.context().close();
  }
});
