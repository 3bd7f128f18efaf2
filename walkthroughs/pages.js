// The walkthrough pages as HTML: a level's page (its video, then each step in words beside
// a still of the stage as the step leaves it) and the frame every page shares. A level's page
// opened at a step (level-3.html#step-14, as the game's hint opens it) is folded to that
// step by steps.js; each step carries its id and where the video shows it start for that.
"use strict";

const GAME = "Tarnwick Escape";
const LEVELS = [1, 2, 3];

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

function pageFrame({ title, current, body, script }) {
  const links = LEVELS.map((level) => ({ href: levelPageName(level), label: `Room ${level}` }))
    .concat([{ href: "privacy.html", label: "Privacy" }])
    .map(({ href, label }) => {
      const here = href === current ? ' aria-current="page"' : "";
      return `<a href="${escapeHtml(href)}"${here}>${escapeHtml(label)}</a>`;
    })
    .join("\n    ");
  return `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${escapeHtml(title)} · ${GAME}</title>
<link rel="stylesheet" href="style.css">${script ? `\n<script src="${escapeHtml(script)}" defer></script>` : ""}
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

module.exports = { LEVELS, escapeHtml, levelPage, levelPageName, pageFrame, stepId, stillName, videoName };
