#!/usr/bin/env node
// Writes the walkthrough pages into one folder: for each level its video, a page with the
// steps in words (the walkthrough scenario's numbered comments) and a still of each step's
// result (the runner's own `shot`, taken by a copy of the scenario with shots added), the
// privacy page, the style sheet, the pages' script and the fonts they name; in each level's
// folder, beside the stills, a page for each step that forwards to the level's page there
// (what the window opens, as launchers drop a file address's fragment). Beside them, in
// the --steps folder, each level's table of steps (what each leaves in the level's state,
// when it starts in the video), as levels/levelN/walkthrough_steps.json should hold it.
//
//   node walkthroughs/generate.js --runner build/escape-room --scenarios levels
//        --levels levels --video scripts/render-walkthrough-video.sh --fonts DIR
//        --out build/walkthroughs --steps build/walkthrough_steps
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFile } = require("child_process");
const { readSteps } = require("./scenario_steps");
const { markCounts, withProbes, readResults, stepTable, stepTableText } = require("./step_results");
const { LEVELS, forwardingPage, forwardingPageName, levelPage, levelPageName, pageFrame, stillName, videoName } = require("./pages");

const FONTS = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"];

function fail(message) {
  console.error(`walkthroughs: ${message}`);
  process.exit(1);
}

function readArguments(argv) {
  const names = ["runner", "scenarios", "levels", "video", "fonts", "out", "steps"];
  const args = {};
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, "");
    if (!names.includes(name) || i + 1 >= argv.length) fail(`usage: generate.js ${names.map((n) => `--${n} PATH`).join(" ")}`);
    args[name] = path.resolve(argv[i + 1]);
  }
  for (const name of names) if (!args[name]) fail(`--${name} is missing`);
  return args;
}

// Runs a program with its arguments as they are (no shell); rejects with its output.
function run(program, args, options = {}) {
  return new Promise((resolve, reject) => {
    execFile(program, args, { maxBuffer: 16 << 20, ...options }, (error, stdout, stderr) => {
      if (error) reject(new Error(`${path.basename(program)} ${args.join(" ")}: ${error.message}\n${stdout}${stderr}`));
      else resolve(stdout);
    });
  });
}

async function writeLevel(level, args) {
  const scenario = path.join(args.scenarios, `level${level}`, "walkthrough.scn");
  const script = readSteps(fs.readFileSync(scenario, "utf8"));
  if (script.steps.length === 0) throw new Error(`${scenario}: no numbered step comments ("# 1. ...")`);

  const tablesFile = path.join(args.levels, `level${level}`, "tables.json");
  const counts = markCounts(JSON.parse(fs.readFileSync(tablesFile, "utf8")));

  // The stills and each step's marks: the runner writes the stills inside the folder
  // --shots-dir names, by the relative names stillName gives.
  fs.rmSync(path.join(args.out, `level-${level}`), { recursive: true, force: true });
  fs.mkdirSync(path.join(args.out, `level-${level}`), { recursive: true });
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "walkthrough-"));
  let table;
  try {
    const withStills = path.join(scratch, `level${level}.scn`);
    fs.writeFileSync(withStills, withProbes(script, counts, (step) => stillName(level, step)));
    const output = await run(args.runner, ["--script", withStills, "--shots-dir", args.out, ...script.options]);
    if (!/ passed, 0 failed\s*$/.test(output) || /^warning/m.test(output)) {
      throw new Error(`${scenario} with its stills did not pass:\n${output}`);
    }
    table = stepTable(level, readResults(output, script, counts));
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  for (const step of script.steps) {
    if (!fs.existsSync(path.join(args.out, stillName(level, step)))) throw new Error(`no still of step ${step.number} of level ${level}`);
  }

  const video = path.join(args.out, videoName(level));
  fs.rmSync(video, { force: true });
  await run(args.video, [scenario, video, args.runner]);
  if (!fs.existsSync(video) || fs.statSync(video).size === 0) throw new Error(`${args.video} wrote no ${videoName(level)}`);

  const stepsFile = path.join(args.steps, `level${level}`, "walkthrough_steps.json");
  fs.mkdirSync(path.dirname(stepsFile), { recursive: true });
  fs.writeFileSync(stepsFile, stepTableText(table));

  for (const step of script.steps) fs.writeFileSync(path.join(args.out, forwardingPageName(level, step)), forwardingPage(level, step));
  // The page last: it exists only once everything it links does.
  fs.writeFileSync(path.join(args.out, levelPageName(level)), levelPage(level, script.steps, table.steps));
}

async function main() {
  const args = readArguments(process.argv.slice(2));
  if (!fs.existsSync(args.video)) {
    fail(`${args.video} is missing: the pages need it to render each level's video`);
  }
  fs.mkdirSync(path.join(args.out, "fonts"), { recursive: true });
  for (const font of FONTS) fs.copyFileSync(path.join(args.fonts, font), path.join(args.out, "fonts", font));
  for (const file of ["style.css", "steps.js"]) fs.copyFileSync(path.join(__dirname, file), path.join(args.out, file));
  const privacy = fs.readFileSync(path.join(__dirname, "privacy_text.html"), "utf8").replace(/^<!--[\s\S]*?-->\n/, "");
  fs.writeFileSync(path.join(args.out, "privacy.html"), pageFrame({ title: "Privacy", current: "privacy.html", body: privacy.trimEnd() }));

  const results = await Promise.allSettled(LEVELS.map((level) => writeLevel(level, args)));
  const failures = results.filter((r) => r.status === "rejected").map((r) => r.reason.message);
  if (failures.length) fail(failures.join("\n"));
}

main().catch((error) => fail(error.stack || String(error)));
