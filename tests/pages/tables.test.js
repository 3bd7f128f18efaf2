// Each level's table of walkthrough steps, as the game reads it from the level's folder
// (levels/levelN/walkthrough_steps.json), is what playing the walkthrough gives now: the
// tables `make walkthroughs` wrote beside the pages (ESCAPE_WALKTHROUGH_STEPS_DIR). A change
// to a walkthrough, or to how long what it plays takes, leaves the committed table behind
// until `make walkthrough-steps` copies the new one.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const { LEVELS } = require("../../walkthroughs/pages");

const written = process.env.ESCAPE_WALKTHROUGH_STEPS_DIR;
const levels = process.env.ESCAPE_LEVELS_DIR || path.join(__dirname, "..", "..", "levels");

test("the folder of the tables the walkthroughs wrote is given", () => {
  assert.ok(written && fs.existsSync(written), `ESCAPE_WALKTHROUGH_STEPS_DIR (${written}) names no folder`);
});

for (const level of LEVELS) {
  test(`level ${level}'s committed table of steps is what its walkthrough plays`, () => {
    const name = path.join(`level${level}`, "walkthrough_steps.json");
    const committed = fs.readFileSync(path.join(levels, name), "utf8");
    const played = fs.readFileSync(path.join(written, name), "utf8");
    assert.deepStrictEqual(JSON.parse(committed), JSON.parse(played),
      `levels/${name} is not what playing the walkthrough gives: run \`make walkthrough-steps\` and commit it`);
    assert.strictEqual(committed, played, `levels/${name} is laid out otherwise: run \`make walkthrough-steps\``);
  });
}
