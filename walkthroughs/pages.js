// The walkthrough pages as HTML: a level's page (its video, then each step in words beside
// a still of the stage as the step leaves it) and the frame every page shares. A level's page
// opened at a step (level-3.html#step-14, as the game's hint opens it) is folded to that
// step by steps.js; each step carries its id and where the video shows it start for that.
// Beside its stills, each step has a page of its own that only forwards to the level's page
// at the step (level-3/step-14.html), which the window opens in its place: desktop
// launchers hand a file address on as a path, dropping its fragment.
"use strict";

const fs = require("fs");
const path = require("path");

const GAME = "Tarnwick Escape";
// The game's levels are its level folders (levels/levelN), in number order.
const LEVELS = fs
  .readdirSync(path.join(__dirname, "..", "levels"), { withFileTypes: true })
  .map((entry) => entry.isDirectory() && /^level([1-9][0-9]*)$/.exec(entry.name))
  .filter(Boolean)
  .map((match) => Number(match[1]))
  .sort((a, b) => a - b);

function escapeHtml(text) {
  return String(text).replace(/[&<>"']/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" })[c]);
}

function levelPageName(level) {
  return `level-${level}.html`;
}

function videoName(level) {
  return `level-${level}.webm`;
}

// A step's still, in a folder of the level's own: level-1/step01.png.
function stillName(level, step) {
  return `level-${level}/step${String(step.number).padStart(2, "0")}.png`;
}

function stepId(step) {
  return `step-${step.number}`;
}

// The page that forwards to a step, named as the window looks for it: the level page's
// name without ".html" as its folder, the step's id as its name.
function forwardingPageName(level, step) {
  return `level-${level}/${stepId(step)}.html`;
}

// `root`: the way from the page's folder up to the folder of the pages ("../" from a level's
// folder), before every address of the frame. `forwardTo`: where the page moves on at once.
function pageFrame({ title, current, body, script, root = "", forwardTo }) {
  const links = LEVELS.map((level) => ({ href: levelPageName(level), label: `Room ${level}` }))
    .concat([{ href: "privacy.html", label: "Privacy" }])
    .map(({ href, label }) => {
      const here = href === current ? ' aria-current="page"' : "";
      return `<a href="${escapeHtml(root + href)}"${here}>${escapeHtml(label)}</a>`;
    })
    .join("\n    ");
  const forward = forwardTo ? `\n<meta http-equiv="refresh" content="0; url=${escapeHtml(forwardTo)}">` : "";
  return `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">${forward}
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${escapeHtml(title)} · ${GAME}</title>
<link rel="stylesheet" href="${escapeHtml(root)}style.css">${script ? `\n<script src="${escapeHtml(root + script)}" defer></script>` : ""}
</head>
<body>
<div class="page">
  <nav>
    <span class="game">${GAME}</span>
    ${links}
  </nav>
${body}
</div>
</body>
</html>
`;
}

// `times`: the table's rows ({ step, video }), for each step's start in the video.
function levelPage(level, steps, times = []) {
  const videoAt = new Map(times.map((row) => [row.step, row.video]));
  const items = steps
    .map((step) => {
      const still = stillName(level, step);
      const at = videoAt.has(step.number) ? ` data-video="${videoAt.get(step.number)}"` : "";
      return `    <li id="${stepId(step)}" value="${step.number}"${at}>
      <p><b class="number">Step ${step.number}</b> ${escapeHtml(step.text)}</p>
      <img src="${escapeHtml(still)}" width="800" height="480" loading="lazy" alt="The room after step ${step.number}">
    </li>`;
    })
    .join("\n");
  const intro = level === 1
    ? "Room 1 is open from the start: on the room page tap Room 1, then Play."
    : `Room ${level} opens when you agree to watch a short video on the room page; then tap Room ${level}, and Play.`;
  const body = `  <main>
    <h1>Room ${level}: the way out</h1>
    <p class="lead">${escapeHtml(intro)} Every step below is one the video shows, with the room as it looks when the step is done.</p>
    <video src="${escapeHtml(videoName(level))}" width="800" height="480" controls playsinline preload="metadata"></video>
    <ol class="steps">
${items}
    </ol>
  </main>`;
  return pageFrame({ title: `Room ${level} walkthrough`, current: levelPageName(level), body, script: "steps.js" });
}

// A step's forwarding page: the refresh moves on to the level's page at the step, and the
// link does for a browser that refreshes nothing.
function forwardingPage(level, step) {
  const target = `../${levelPageName(level)}#${stepId(step)}`;
  const body = `  <main>
    <h1>Room ${level}: step ${step.number}</h1>
    <p class="lead"><a href="${escapeHtml(target)}">Open the walkthrough at step ${step.number}</a></p>
  </main>`;
  return pageFrame({ title: `Room ${level} walkthrough, step ${step.number}`, body, root: "../", forwardTo: target });
}

module.exports = {
  LEVELS, escapeHtml, forwardingPage, forwardingPageName, levelPage, levelPageName, pageFrame, stepId, stillName, videoName,
};
