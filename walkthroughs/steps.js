// A walkthrough page opened at a step (level-3.html#step-14, as the game's hint opens it
// for the step the player has reached): the steps before it fold into one line that opens
// on a tap, the step itself shows with its still, each later one waits behind "Show the next
// step", and the video starts where the step does. Without a step named, or without
// scripts, the page shows every step.
"use strict";

document.addEventListener("DOMContentLoaded", () => {
  const named = /^#step-(\d+)$/.exec(location.hash);
  const current = named && document.getElementById(`step-${named[1]}`);
  if (!current || !current.parentElement.classList.contains("steps")) return;
  const steps = Array.from(current.parentElement.children);
  const done = steps.slice(0, steps.indexOf(current));
  const later = steps.slice(steps.indexOf(current) + 1);

  // A list item holding one button, for the lines the folding adds between the steps.
  function buttonLine(className, words, onTap) {
    const line = document.createElement("li");
    line.className = className;
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = words;
    button.addEventListener("click", onTap);
    line.append(button);
    return line;
  }

  current.classList.add("current");
  current.setAttribute("aria-current", "step");
  current.querySelector("img").loading = "eager";

  if (done.length) {
    for (const step of done) step.hidden = true;
    const first = done[0].value, last = done[done.length - 1].value;
    const words = done.length === 1 ? `Step ${first} is done: show it` : `Steps ${first} to ${last} are done: show them`;
    const fold = buttonLine("fold", words, () => {
      for (const step of done) step.hidden = false;
      fold.remove();
    });
    current.before(fold);
  }

  if (later.length) {
    for (const step of later) step.hidden = true;
    const more = buttonLine("more", "Show the next step", () => {
      const next = later.shift();
      next.hidden = false;
      if (later.length) next.after(more);
      else more.remove();
    });
    current.after(more);
  }

  const video = document.querySelector("video");
  if (video && current.dataset.video) video.src = `${video.getAttribute("src")}#t=${current.dataset.video}`;
  // The browser keeps the step named in view as the page loads, leaving room above it for
  // the line of the steps done (the style sheet's scroll margin).
  current.scrollIntoView();
});
