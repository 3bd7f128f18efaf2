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
