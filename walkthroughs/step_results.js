// What each step of a walkthrough leaves in the level's state, and when it starts in the
// video: the scenario is played with the game clock printed as each step starts and every
// flag, pick-up mark and completion mark printed as it ends. The game reads the table that
// comes of it (levels/levelN/walkthrough_steps.json) to open the page at the step a player
// has reached: the first step whose additions the player does not all hold yet.
"use strict";

const { withStepLines } = require("./scenario_steps");

// The kinds of mark, as the runner's queries name them and the table's keys are.
const MARKS = ["flag", "taken", "complete"];
const KEYS = { flag: "flags", taken: "taken", complete: "complete" };

// How many of each mark a level has, from its tables (levels/levelN/tables.json).
function markCounts(tables) {
  const views = tables.views;
  if (!Number.isInteger(tables.flags) || !Number.isInteger(tables.items) || !Array.isArray(views) || views.length === 0)
    throw new Error("the level's tables name no flags, items or views");
  return { flag: tables.flags, taken: tables.items, complete: views[views.length - 1].spots[1] };
}

function probeLines(counts) {
  const lines = [];
  for (const mark of MARKS) for (let n = 1; n <= counts[mark]; n++) lines.push(`print ${mark} ${n}`);
  return lines;
}

// The scenario with the probes added, and a still (`shot shotFile(step)`) where each step
// ends. The scenario's own `print` and `dump` lines are left out, so that all it prints is
// the probes' values; they neither take time nor change the game.
function withProbes(script, counts, shotFile) {
  const printsNothing = (line) => !/^\s*(print|dump)(\s|$)/.test(line);
  const quiet = {
    head: script.head.filter(printsNothing),
    steps: script.steps.map((step) => ({ ...step, lines: step.lines.filter(printsNothing) })),
  };
  return withStepLines(quiet, {
    before: () => ["print clock"],
    after: (step) => [`shot ${shotFile(step)}`, ...probeLines(counts)],
  });
}

// The runner's output of that copy read back: for each step, the clock (ms) as it starts
// and the marks held (sorted numbers of each kind) as it ends.
function readResults(output, script, counts) {
  const lines = output.split("\n").filter((line) => line !== "");
  const summary = lines.pop();
  if (!/^\d+ passed, 0 failed$/.test(summary || "")) throw new Error(`the walkthrough did not pass:\n${output}`);
  const perStep = 1 + MARKS.reduce((sum, mark) => sum + counts[mark], 0);
  if (lines.length !== perStep * script.steps.length)
    throw new Error(`expected ${perStep} printed values a step (the clock and every mark), got ${lines.length} for ${script.steps.length} steps:\n${output}`);
  return script.steps.map((step, i) => {
    const values = lines.slice(i * perStep, (i + 1) * perStep);
    const clock = Number(values.shift());
    if (!Number.isInteger(clock) || clock < 0) throw new Error(`step ${step.number}: the clock printed no time`);
    const held = {};
    for (const mark of MARKS) {
      held[mark] = [];
      for (let n = 1; n <= counts[mark]; n++) {
        const value = values.shift();
        if (value !== "0" && value !== "1") throw new Error(`step ${step.number}: ${mark} ${n} is "${value}", not 0 or 1`);
        if (value === "1") held[mark].push(n);
      }
    }
    return { number: step.number, clockMs: clock, held };
  });
}

// The table: each step's number, where the video shows it start (seconds, a tenth at most
// early) and what its end holds that no step before it did. A mark that only goes from 0
// to 1 never leaves the set, so the test "all of it held now" stays true once true.
function stepTable(level, results) {
  const before = { flag: new Set(), taken: new Set(), complete: new Set() };
  const steps = results.map((result) => {
    const row = { step: result.number, video: Math.floor(result.clockMs / 100) / 10 };
    for (const mark of MARKS) {
      row[KEYS[mark]] = result.held[mark].filter((n) => !before[mark].has(n));
      for (const n of result.held[mark]) before[mark].add(n);
    }
    return row;
  });
  return { level, steps };
}

// The table as its file holds it: one step a line, so that a change reads as a diff of steps.
function stepTableText(table) {
  const rows = table.steps.map((row) => `    ${JSON.stringify(row)}`);
  return `{\n  "level": ${table.level},\n  "steps": [\n${rows.join(",\n")}\n  ]\n}\n`;
}

module.exports = { markCounts, withProbes, readResults, stepTable, stepTableText };
