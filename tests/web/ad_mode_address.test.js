// The page's ?ads= chooses the simulated advertising extension's mode, as the runner's --ads
// does: unsupported shows no advert after loading, fill (the default) does, and any other
// word is ignored with a warning on the console. ESCAPE_WEB_SITE names the built site.
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { serveSite, launchBrowser, PHONE, openGame, query, until } = require("./harness");

let site, browser;

before(async () => {
  site = await serveSite(process.env.ESCAPE_WEB_SITE || "build-web/site");
  browser = await launchBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (site) await site.close();
});

// The game opened at ADDRESS (after the site's root), with the console's warnings.
async function open(address) {
  const context = await browser.newContext(PHONE);
  const warnings = [];
  context.on("console", (message) => {
    if (message.type() === "warning") warnings.push(message.text());
  });
  const page = await openGame(context, site.url + address);
  return { context, page, warnings };
}

const CASES = [
  { address: "?ads=unsupported", interstitial: false, warned: false },
  { address: "?ads=nofill", interstitial: false, warned: false },
  { address: "", interstitial: true, warned: false },
  { address: "?ads=fill", interstitial: true, warned: false },
  { address: "?ads=Fill", interstitial: true, warned: true },
];

for (const { address, interstitial, warned } of CASES) {
  test(`at "${address || "/"}" the loading screen is followed by ${interstitial ? "an" : "no"} advert`, async () => {
    const { context, page, warnings } = await open(address);
    try {
      // The play page follows loading straight away without an advert to close.
      if (interstitial) await until(page, "interstitial", "showing", 12000);
      else await until(page, "hit play_btn", "play_btn", 12000);
      assert.notEqual(await query(page, "interstitial"), interstitial ? "none" : "showing");
      const warning = warnings.some((text) => text.includes("?ads="));
      assert.equal(warning, warned, warnings.join("; "));
      assert.deepEqual(page.problems, []);
    } finally {
      await context.close();
    }
  });
}
