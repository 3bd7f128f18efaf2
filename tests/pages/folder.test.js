// The generated walkthrough folder (ESCAPE_PAGES_DIRS: one or more, separated by ":"): each
// level's page links its video and a still of every step of its scenario, marks each step
// with its id and its start in the video, and every address in every page and in the style
// sheet names a file inside the folder; beside the stills, each step has a page that forwards
// to the level's page at that step.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const { readSteps } = require("../../walkthroughs/scenario_steps");
const { LEVELS, escapeHtml, forwardingPageName, stillName } = require("../../walkthroughs/pages");

const folders = (process.env.ESCAPE_PAGES_DIRS || "").split(":").filter(Boolean);
const levelsDir = process.env.ESCAPE_LEVELS_DIR || path.join(__dirname, "..", "..", "levels");

function addresses(file) {
  const text = fs.readFileSync(file, "utf8");
  const pattern = file.endsWith(".css") ? /url\(\s*"?([^")]*)"?\s*\)/g : /\s(?:src|href|poster)="([^"]*)"/g;
  return [...text.matchAll(pattern)].map((m) => m[1].replace(/&amp;/g, "&"));
}

// The file an address of a page names, or why it names none inside the folder.
function resolveInside(folder, page, address) {
  if (/^[a-z][a-z0-9+.-]*:/i.test(address) || address.startsWith("/")) return { error: "not relative to the folder" };
  if (/[?#]/.test(address)) return { error: "has a query or fragment" };
  const file = path.resolve(path.dirname(page), decodeURIComponent(address));
  if (!fs.existsSync(file) || !fs.statSync(file).isFile()) return { error: "names no file" };
  const real = fs.realpathSync(file);
  const base = fs.realpathSync(folder) + path.sep;
  if (!real.startsWith(base)) return { error: "lies outside the folder" };
  return { file: real };
}

test("the walkthrough folders to check are given", () => {
  assert.ok(folders.length > 0, "ESCAPE_PAGES_DIRS names no folder");
});

for (const folder of folders) {
  test(`${folder}: every address in the pages and the style sheet is a file inside the folder`, () => {
    const pages = fs.readdirSync(folder).filter((name) => /\.(html|css)$/.test(name));
    assert.deepStrictEqual(pages.sort(), ["level-1.html", "level-2.html", "level-3.html", "privacy.html", "style.css"]);
    for (const name of pages) {
      const page = path.join(folder, name);
      const found = addresses(page);
      assert.ok(found.length > 0, `${name} links nothing`);
      for (const address of found) {
        const { error } = resolveInside(folder, page, address);
        assert.strictEqual(error, undefined, `${name}: "${address}" ${error}`);
      }
    }
  });

  for (const level of LEVELS) {
    test(`${folder}: level ${level}'s page shows its video and each step in words with its still`, () => {
      const page = fs.readFileSync(path.join(folder, `level-${level}.html`), "utf8");
      const steps = readSteps(fs.readFileSync(path.join(levelsDir, `level${level}`, "walkthrough.scn"), "utf8")).steps;
      assert.ok(steps.length > 0);
      const videos = [...page.matchAll(/<video src="([^"]*)"/g)].map((m) => m[1]);
      assert.deepStrictEqual(videos, [`level-${level}.webm`]);
      const video = fs.readFileSync(path.join(folder, videos[0]));
      assert.strictEqual(video.readUInt32BE(0), 0x1a45dfa3, "the video is no Matroska file");
      assert.ok(video.subarray(0, 64).includes("webm"), "the video is no WebM");

      const stills = [...page.matchAll(/<img src="([^"]*)"/g)].map((m) => m[1]);
      assert.deepStrictEqual(stills, steps.map((step) => stillName(level, step)));
      for (const still of stills) {
        assert.strictEqual(fs.readFileSync(path.join(folder, still)).subarray(1, 4).toString(), "PNG", still);
      }
      for (const step of steps) assert.ok(page.includes(escapeHtml(step.text)), `step ${step.number}'s words`);

      // Where the game's hint opens the page: each step by its id, with its start in the
      // video as the level's table (which the game reads) has it, folded by the pages' script.
      const table = JSON.parse(fs.readFileSync(path.join(levelsDir, `level${level}`, "walkthrough_steps.json"), "utf8"));
      const marked = [...page.matchAll(/<li id="step-(\d+)" value="\d+" data-video="([^"]*)">/g)]
        .map((m) => ({ step: Number(m[1]), video: Number(m[2]) }));
      assert.deepStrictEqual(marked, table.steps.map(({ step, video }) => ({ step, video })));
      assert.ok(page.includes('<script src="steps.js" defer></script>'));
      assert.ok(fs.readFileSync(path.join(folder, "steps.js"), "utf8").includes("#step-"));
    });

    // What the window opens for the hint, as the desktop's launcher would drop the step of
    // level-N.html#step-K: level-N/step-K.html, which forwards there by refresh and by link.
    test(`${folder}: each step of level ${level} has its page forwarding to the level's page at the step`, () => {
      const steps = readSteps(fs.readFileSync(path.join(levelsDir, `level${level}`, "walkthrough.scn"), "utf8")).steps;
      const levelPage = fs.readFileSync(path.join(folder, `level-${level}.html`), "utf8");
      const forwarding = fs.readdirSync(path.join(folder, `level-${level}`)).filter((name) => name.endsWith(".html"));
      assert.deepStrictEqual(forwarding.sort(), steps.map((step) => path.basename(forwardingPageName(level, step))).sort());
      for (const step of steps) {
        const name = forwardingPageName(level, step);
        assert.strictEqual(name, `level-${level}/step-${step.number}.html`);
        const file = path.join(folder, name);
        const text = fs.readFileSync(file, "utf8");
        const target = `../level-${level}.html#step-${step.number}`;
        const refresh = [...text.matchAll(/<meta http-equiv="refresh" content="0; url=([^"]*)">/g)].map((m) => m[1]);
        assert.deepStrictEqual(refresh, [target], `${name}'s refresh`);
        assert.ok(text.includes(`<a href="${target}">`), `${name} links its step`);
        assert.ok(levelPage.includes(`<li id="step-${step.number}"`), `level-${level}.html has no step ${step.number}`);
        assert.ok(text.includes('<link rel="stylesheet" href="../style.css">'), `${name}'s style sheet`);
        assert.match(text, new RegExp(`<title>Room ${level} walkthrough, step ${step.number} · `));
        for (const address of addresses(file)) {
          const [bare, fragment] = address.split("#");
          const { error } = resolveInside(folder, file, bare);
          assert.strictEqual(error, undefined, `${name}: "${address}" ${error}`);
          if (fragment !== undefined) assert.strictEqual(address, target, `${name} links only its own step`);
        }
      }
    });
  }
}
