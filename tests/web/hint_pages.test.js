// The site's own pages behind the privacy link and the hint button: a tap on either opens a
// new page at the site's walkthroughs/ address, which loads, and the walkthrough page's video
// is served from the site too; the hint opens the page at the step the player has reached.
// ESCAPE_WEB_SITE names the built site (build-web/site).
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { openPhoneGame, until, INTERSTITIAL_CLOSE } = require("./harness");

// A level's walkthrough steps as the game reads them.
function steps(level) {
  const file = path.join(__dirname, "..", "..", "levels", `level${level}`, "walkthrough_steps.json");
  return JSON.parse(fs.readFileSync(file, "utf8")).steps;
}

let game, site, context, page, touch;

before(async () => {
  game = await openPhoneGame();
  ({ site, context, page, touch } = game);
});

after(async () => {
  if (game) await game.close();
});

// Taps PATH and gives the page it opened, loaded.
async function opened(path) {
  const [next] = await Promise.all([context.waitForEvent("page", { timeout: 5000 }), touch.tap(path)]);
  await next.waitForLoadState("load");
  return next;
}

test("the privacy link and the hint open the site's own pages", async () => {
  await until(page, "interstitial", "showing", 12000);
  await touch.tapAt(await touch.stagePoint(INTERSTITIAL_CLOSE.x, INTERSTITIAL_CLOSE.y));
  await until(page, "hit play_btn", "play_btn", 6000);
  await touch.tap("play_btn");
  await until(page, "screen", "a3", 2000);

  const privacy = await opened("PrivacyClip");
  assert.equal(privacy.url(), `${site.url}walkthroughs/privacy.html`);
  assert.match(await privacy.title(), /^Privacy/);
  await privacy.close();

  await touch.tap("next_btns");
  await until(page, "screen", "a4", 2000);
  await touch.tap("L1");
  await page.waitForTimeout(3000);
  await until(page, "hit level.Play_level", "StartGameMc.MainGameMc1.Play_level", 8000);
  await touch.tap("level.Play_level");
  await until(page, "viewframe", "2", 2000);

  // A fresh room: the page opens at its first step, where its video starts.
  const walkthrough = await opened("level.HINT_BTN");
  const first = steps(1)[0];
  assert.equal(walkthrough.url(), `${site.url}walkthroughs/level-1.html#step-${first.step}`);
  const video = await walkthrough.evaluate(async () => {
    const src = document.querySelector("video").src;
    return { src, status: (await fetch(src, { method: "HEAD" })).status };
  });
  assert.deepEqual(video, { src: `${site.url}walkthroughs/level-1.webm#t=${first.video}`, status: 200 });
  const current = await walkthrough.evaluate(() => document.querySelector(".steps li.current").id);
  assert.equal(current, `step-${first.step}`);
  await walkthrough.close();

  // Step 1 done (the matchbox and the envelope picked up, as the walkthrough does): step 2.
  await touch.tap("level.Clip1.obj14_0");
  await until(page, "taken 14", "1", 2000);
  await touch.tap("level.RightBtn");
  await until(page, "viewframe", "3", 2000);
  await touch.tap("level.Clip2.obj13_0");
  await until(page, "taken 13", "1", 2000);
  const next = await opened("level.HINT_BTN");
  assert.equal(next.url(), `${site.url}walkthroughs/level-1.html#step-${steps(1)[1].step}`);
  assert.equal(await next.evaluate(() => document.querySelector(".steps li.current").id), `step-${steps(1)[1].step}`);
});
