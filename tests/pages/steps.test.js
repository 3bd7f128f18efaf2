// The walkthrough generator's reading of a scenario into steps, the copy of it that takes a
// still at the end of each step, and the page's escaping of the steps' words.
"use strict";

const test = require("node:test");
const assert = require("node:assert");
const { readSteps, withShots } = require("../../walkthroughs/scenario_steps");
const { escapeHtml, levelPage } = require("../../walkthroughs/pages");

const SCENARIO = `# Level 9 from the start: a header, not a step.
# options: --ads fill --network up
tap play_btn
# Room 9 opens for the run.
tap L9

# 0. The <lid> & the "key": it's open;
# then turn the dial
# 12 times.
tap level.lid
# A note inside the step, not its text.
expect flag 1 == 1

# 3. The door.
tap level.door
`;

test("numbered comments start the steps, the comment lines below them continue the words", () => {
  const script = readSteps(SCENARIO);
  assert.deepStrictEqual(script.steps.map((s) => [s.number, s.text]), [
    [0, `The <lid> & the "key": it's open; then turn the dial 12 times.`],
    [3, "The door."],
  ]);
  assert.deepStrictEqual(script.options, ["--ads", "fill", "--network", "up"]);
  assert.deepStrictEqual(script.head.slice(-2), ["tap L9", ""]);
});

test("the copy takes a shot where each step ends and is otherwise the scenario unchanged", () => {
  const copy = withShots(readSteps(SCENARIO), (step) => `still${step.number}.png`);
  const lines = copy.split("\n");
  assert.deepStrictEqual(lines.slice(lines.indexOf("expect flag 1 == 1"), lines.indexOf("expect flag 1 == 1") + 4),
                         ["expect flag 1 == 1", "shot still0.png", "", "# 3. The door."]);
  assert.strictEqual(lines.filter((l) => l.startsWith("shot ")).length, 2);
  assert.ok(copy.endsWith("tap level.door\nshot still3.png\n"), copy);
  assert.strictEqual(lines.filter((l) => !l.startsWith("shot ")).join("\n"), SCENARIO);
});

test("steps must count up, so that no two stills share a name", () => {
  for (const numbers of [[1, 1], [2, 1]]) {
    const text = numbers.map((n) => `# ${n}. step\ntap x\n`).join("");
    assert.throws(() => readSteps(text), /must count up/);
  }
});

test("the page escapes the words and links the video and each step's still", () => {
  assert.strictEqual(escapeHtml(`<a href="x">'&'</a>`), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
  const page = levelPage(2, readSteps(SCENARIO).steps);
  assert.ok(page.includes("The &lt;lid&gt; &amp; the &quot;key&quot;: it&#39;s open;"), page);
  assert.ok(!page.includes("<lid>"));
  assert.ok(page.includes('<video src="level-2.webm"'));
  assert.ok(page.includes('<img src="level-2/step00.png"') && page.includes('<img src="level-2/step03.png"'));
});

test("each step's marks are probed where it ends and the clock where it starts; the scenario's own prints go", () => {
  const { withProbes } = require("../../walkthroughs/step_results");
  const counts = { flag: 2, taken: 1, complete: 1 };
  const copy = withProbes(readSteps(`${SCENARIO}print score\n`), counts, (step) => `still${step.number}.png`);
  const lines = copy.split("\n");
  const probes = ["print flag 1", "print flag 2", "print taken 1", "print complete 1"];
  const at = lines.indexOf("# 3. The door.");
  assert.deepStrictEqual(lines.slice(at, at + 3), ["# 3. The door.", "print clock", "tap level.door"]);
  assert.deepStrictEqual(lines.slice(at + 3, at + 8), ["shot still3.png", ...probes]);
  const first = lines.indexOf("# 12 times.");
  assert.strictEqual(lines[first + 1], "print clock", "after the step's words, not inside them");
  assert.ok(!lines.includes("print score"));
});

test("the table holds what each step adds, and where the video shows it start", () => {
  const { readResults, stepTable, stepTableText } = require("../../walkthroughs/step_results");
  const script = readSteps("# 1. a\ntap a\n# 2. b\ntap b\n# 3. door\ntap c\n");
  const counts = { flag: 3, taken: 2, complete: 1 };
  // clock, flags 1-3, taken 1-2, complete 1; the door's step ends on a reset level.
  const output = ["11049", "1", "0", "0", "0", "1", "0",
                  "12200", "1", "0", "1", "1", "1", "1",
                  "14599", "0", "0", "0", "0", "0", "0", "3 passed, 0 failed", ""].join("\n");
  const table = stepTable(2, readResults(output, script, counts));
  assert.deepStrictEqual(table, {
    level: 2,
    steps: [
      { step: 1, video: 11, flags: [1], taken: [2], complete: [] },
      { step: 2, video: 12.2, flags: [3], taken: [1], complete: [1] },
      { step: 3, video: 14.5, flags: [], taken: [], complete: [] },
    ],
  });
  assert.deepStrictEqual(JSON.parse(stepTableText(table)), table);
  assert.strictEqual(stepTableText(table).trimEnd().split("\n").length, 8, "a step a line");
  assert.throws(() => readResults(output.replace("3 passed, 0 failed", "2 passed, 1 failed"), script, counts), /did not pass/);
  assert.throws(() => readResults(output.replace("12200\n", ""), script, counts), /printed values/);
  assert.throws(() => readResults(output.replace("14599", "(no such state: clock)"), script, counts), /no time/);
});

test("each step of the page carries its id and its start in the video, and the page its script", () => {
  const steps = readSteps(SCENARIO).steps;
  const page = levelPage(2, steps, [{ step: 0, video: 11.3 }, { step: 3, video: 41 }]);
  assert.ok(page.includes('<li id="step-0" value="0" data-video="11.3">'), page);
  assert.ok(page.includes('<li id="step-3" value="3" data-video="41">'), page);
  assert.ok(page.includes('<script src="steps.js" defer></script>'));
});

test("a step's forwarding page moves on to the level's page at the step, by refresh and by link", () => {
  const { forwardingPage, forwardingPageName } = require("../../walkthroughs/pages");
  const step = readSteps(SCENARIO).steps[1];
  assert.strictEqual(forwardingPageName(2, step), "level-2/step-3.html");
  const page = forwardingPage(2, step);
  assert.ok(page.includes('<meta http-equiv="refresh" content="0; url=../level-2.html#step-3">'), page);
  assert.ok(page.includes('<a href="../level-2.html#step-3">'), page);
  assert.ok(page.includes('<link rel="stylesheet" href="../style.css">') && page.includes('<a href="../privacy.html">'), page);
  assert.ok(!page.includes("<script"), "no script: it forwards without one");
  assert.ok(!levelPage(2, [step]).includes("http-equiv"), "the level's page itself forwards nowhere");
});
