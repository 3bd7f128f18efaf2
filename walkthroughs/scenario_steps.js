// A level's walkthrough scenario read as the steps a player follows: a comment "# N. text"
// starts step N, the comment lines right below it go on with its text, and the step runs
// up to the comment of the next one (the last to the end of the script). What comes before
// the first step (starting the game, choosing the room) is the step-less head.
"use strict";

const STEP = /^#\s*(\d+)\.\s*(.*)$/;
const COMMENT = /^#\s?(.*)$/;
const OPTIONS = /^# options: (.*)$/;

function readSteps(text) {
  const lines = text.split("\n");
  if (lines.length && lines[lines.length - 1] === "") lines.pop();
  const head = [];
  const steps = [];
  const options = [];
  let step = null;
  let inStepComment = false;
  for (const line of lines) {
    const option = OPTIONS.exec(line);
    if (option) options.push(...option[1].split(/\s+/).filter(Boolean));
    const start = STEP.exec(line);
    if (start) {
      const number = Number(start[1]);
      if (step && number <= step.number) {
        throw new Error(`step ${number} follows step ${step.number}: the steps must count up`);
      }
      step = { number, text: start[2].trim(), lines: [line] };
      steps.push(step);
      inStepComment = true;
      continue;
    }
    const comment = COMMENT.exec(line);
    if (step && inStepComment && comment && !option) {
      step.text = `${step.text} ${comment[1].trim()}`.trim();
    } else {
      inStepComment = false;
    }
    (step ? step.lines : head).push(line);
  }
  return { head, steps, options };
}

// The script again with lines added to each step: before(step)'s lines at its start, right
// after its comment, and after(step)'s where it ends, before the blank lines that part it
// from the next. Lines added run no frame, so the copy plays as the scenario does.
function withStepLines(script, { before = () => [], after = () => [] }) {
  const out = [...script.head];
  for (const step of script.steps) {
    let start = 1;
    while (start < step.lines.length && COMMENT.test(step.lines[start]) && !OPTIONS.test(step.lines[start])) start += 1;
    let end = step.lines.length;
    while (end > start && step.lines[end - 1].trim() === "") end -= 1;
    out.push(...step.lines.slice(0, start), ...before(step), ...step.lines.slice(start, end), ...after(step),
             ...step.lines.slice(end));
  }
  return `${out.join("\n")}\n`;
}

// The script again with a line "shot FILE" at the end of each step, FILE as shotFile(step)
// names it, so a run writes the stage as each step leaves it.
function withShots(script, shotFile) {
  return withStepLines(script, { after: (step) => [`shot ${shotFile(step)}`] });
}

module.exports = { readSteps, withShots, withStepLines };
