// The walkthrough pages as HTML: a level's page (its video, then each step in words beside
// a still of the stage as the step leaves it) and the frame every page shares.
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

function pageFrame({ title, current, body }) {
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
<link rel="stylesheet" href="style.css">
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

function levelPage(level, steps) {
  const items = steps
    .map((step) => {
      const still = stillName(level, step);
      return `    <li value="${step.number}">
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
  return pageFrame({ title: `Room ${level} walkthrough`, current: levelPageName(level), body });
}

module.exports = { LEVELS, escapeHtml, levelPage, levelPageName, pageFrame, stillName, videoName };
