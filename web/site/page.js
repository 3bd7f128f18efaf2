// The page around the game: it hands the browser's events to the game module (the
// escape_* functions of web/browser_host.cpp), shows the loading, turn-your-phone, ended
// and failure states, lets one tab play at a time (play_lock.js), says when saved games are
// not being kept, keeps the screen awake when the game asks, and offers page tests
// window.escapeRoom.query(TEXT), rect(PATH), frameCalls() and framesShown(). Opened with ?record, the
// game records the session and the page hands it over: window.escapeRoom.recording() and a
// "Save recording" button below the stage, which downloads it. ?ads=unsupported|nofill|fill
// chooses the simulated advertising extension's mode, as the runner's --ads does (fill when
// not given). The game sleeps until it asks to be woken (wakeIn) or an input comes; the
// service worker is registered once the first frame shows and fills its offline copy from
// what the page has loaded.
// Plain JavaScript, loaded before the module (game.js), which reads Module from here.
(function () {
  "use strict";

  var canvas = null;
  var running = false;    // the game's main() has run
  var pointerId = null;   // the one pointer the stage listens to: the first one down
  var wakeLock = null;
  var wantAwake = false;
  var address = new URLSearchParams(location.search);
  var recording = address.has("record");
  var AD_MODES = { unsupported: 0, nofill: 1, fill: 2 };
  var adMode = AD_MODES.fill;
  if (address.has("ads")) {
    var asked = address.get("ads");
    if (Object.prototype.hasOwnProperty.call(AD_MODES, asked)) adMode = AD_MODES[asked];
    else console.warn("escape-room: ?ads=" + asked + " is not unsupported, nofill or fill; ads fill as usual");
  }
  // Set by the tab that stood aside for another and is asked to play again: it reloads, to
  // start from what the other tab saved, and asks for the game at once.
  var TAKE_OVER = "escape-room.take-over";

  // The game plays only while the page is shown, held sideways and this tab's; otherwise it
  // is deactivated, as a phone's app in the background, which saves the level in play.
  var reportedActive = true;   // what the game was last told; it starts active
  var hostStarted = false;     // the game's main() has made its host
  var pageGone = false;        // pagehide until pageshow
  var frozen = false;          // the browser's freeze until resume
  var movedAway = false;       // another tab plays now
  var upright = window.matchMedia("(orientation: portrait)");

  // The saved games are read once this tab plays (web/saves.js waits for it).
  var startPlaying;
  var playing = new Promise(function (resolve) { startPlaying = resolve; });

  function byId(id) { return document.getElementById(id); }
  function show(id, on) { byId(id).classList.toggle("hidden", !on); }

  // The game's wake-ups: at most one pending, at an animation frame so that what it draws
  // shows at once; a timer first when the game is due later.
  var wakeTimer = null;
  var wakeFrame = null;
  var frameCalls = 0;
  function runFrame() {
    wakeFrame = null;
    frameCalls++;
    Module._escape_frame();
  }
  function wakeIn(ms) {
    if (wakeTimer !== null) clearTimeout(wakeTimer);
    wakeTimer = null;
    if (ms < 0) {
      if (wakeFrame !== null) cancelAnimationFrame(wakeFrame);
      wakeFrame = null;
      return;
    }
    if (ms <= 0) {
      if (wakeFrame === null) wakeFrame = requestAnimationFrame(runFrame);
      return;
    }
    if (wakeFrame !== null) cancelAnimationFrame(wakeFrame);
    wakeFrame = null;
    wakeTimer = setTimeout(function () {
      wakeTimer = null;
      if (wakeFrame === null) wakeFrame = requestAnimationFrame(runFrame);
    }, ms);
  }

  function wakeNow() {
    if (running) wakeIn(0);
  }

  // The stage stretched over the whole screen, as authored for, or kept at its own shape
  // between black bars: the player's choice, kept in the browser's storage. The canvas
  // itself takes the stage's place, so touch, the test hook's rect and the picture's
  // backing store all follow it.
  var KEEP_SHAPE = "escape-room.keep-shape";
  function showShape(keep) {
    document.body.classList.toggle("keep-shape", keep);
    var button = byId("shape");
    button.setAttribute("aria-pressed", keep ? "true" : "false");
    button.title = keep ? "Stretch the picture to the screen" : "Keep the picture's shape";
    wakeNow();
  }
  function keptShape() {
    try { return localStorage.getItem(KEEP_SHAPE) === "1"; } catch (error) { return false; }
  }
  function toggleShape() {
    var keep = !document.body.classList.contains("keep-shape");
    try {
      if (keep) localStorage.setItem(KEEP_SHAPE, "1"); else localStorage.removeItem(KEEP_SHAPE);
    } catch (error) {
      // Kept for this visit only.
    }
    showShape(keep);
  }

  // The offline copy: the worker fills its cache from the HTTP cache, with what this page
  // loaded before its first frame, so no file comes down twice.
  function registerWorker() {
    if (!("serviceWorker" in navigator)) return;
    navigator.serviceWorker.register("sw.js").catch(function (error) {
      console.warn("escape-room: no offline copy: " + error);
    });
  }

  function call(name, types, args) {
    if (!running) return;
    Module.ccall(name, null, types, args);
  }

  function cssPoint(event) {
    var box = canvas.getBoundingClientRect();
    return [event.clientX - box.left, event.clientY - box.top];
  }

  // Pointer and touch alike; no page scrolling, zooming or text selection meanwhile.
  function onPointerDown(event) {
    event.preventDefault();
    if (pointerId !== null) return;
    pointerId = event.pointerId;
    if (canvas.setPointerCapture) canvas.setPointerCapture(event.pointerId);
    var p = cssPoint(event);
    call("escape_pointer", ["number", "number", "number"], [0, p[0], p[1]]);
  }
  function onPointerMove(event) {
    if (event.pointerId !== pointerId) return;
    event.preventDefault();
    var p = cssPoint(event);
    call("escape_pointer", ["number", "number", "number"], [1, p[0], p[1]]);
  }
  function onPointerUp(event) {
    if (event.pointerId !== pointerId) return;
    event.preventDefault();
    pointerId = null;
    var p = cssPoint(event);
    call("escape_pointer", ["number", "number", "number"], [2, p[0], p[1]]);
  }

  // The browser's back gesture lands on an entry of our own, which is put back each time.
  function onPopState() {
    history.pushState({ escapeRoom: true }, "");
    call("escape_back", [], []);
  }
  function onKeyDown(event) {
    if (event.key !== "Escape" || event.repeat) return;
    event.preventDefault();
    call("escape_back", [], []);
  }

  function updateActive() {
    var active = document.visibilityState === "visible" && !pageGone && !frozen && !movedAway && !upright.matches;
    if (!hostStarted || active === reportedActive) return;
    reportedActive = active;
    call("escape_visible", ["number"], [active ? 1 : 0]);
  }

  function onVisibility() {
    updateActive();
    if (document.visibilityState === "visible") requestWakeLock();
  }

  function showSavesNotice(problem) {
    var notice = byId("saves-notice").firstElementChild;
    if (problem) notice.textContent = problem === "quota"
      ? "Progress is not being saved: the browser's storage is full."
      : "Progress is not being saved: the browser's storage refused it.";
    show("saves-notice", !!problem);
  }

  // Another tab asked for the game: this one saves, waits for the copy to reach IndexedDB (a
  // little less than the other tab waits for an answer) and writes nothing more.
  function standAside() {
    movedAway = true;
    updateActive();
    var saved = Module.escapeSaves ? Module.escapeSaves.flushed(3000) : Promise.resolve();
    return saved.then(function () {
      if (Module.escapeSaves) Module.escapeSaves.close();
      showMoved();
    });
  }
  // The other tab took the game without waiting (this one did not answer in time): what
  // this one would save now could overwrite the other's.
  function taken() {
    if (Module.escapeSaves) Module.escapeSaves.close();
    movedAway = true;
    updateActive();
    showMoved();
  }
  function showMoved() {
    releaseWakeLock();
    show("saves-notice", false);
    show("moved", true);
  }
  function playHereAgain() {
    try { sessionStorage.setItem(TAKE_OVER, "1"); } catch (error) {}
    location.reload();
  }
  function askToPlayHere() {
    var button = byId("play-here");
    button.disabled = true;
    button.textContent = "Waiting for the other tab…";
    escapePlayLock.takeOver();
  }
  function startLock() {
    var takeOver = false;
    try {
      takeOver = sessionStorage.getItem(TAKE_OVER) === "1";
      sessionStorage.removeItem(TAKE_OVER);
    } catch (error) {}
    escapePlayLock.start({
      onPlaying: function () {
        show("elsewhere", false);
        startPlaying();
      },
      onBusy: function () {
        show("elsewhere", true);
        if (takeOver) askToPlayHere();
      },
      onStandAside: standAside,
      onTaken: taken,
    });
  }

  function requestWakeLock() {
    if (!wantAwake || wakeLock || !navigator.wakeLock || document.visibilityState !== "visible") return;
    navigator.wakeLock.request("screen").then(function (lock) {
      wakeLock = lock;
      // The browser lets go of it when the page is hidden; it is asked for again on return.
      lock.addEventListener("release", function () { wakeLock = null; });
      if (!wantAwake) releaseWakeLock();
    }, function () {});
  }
  function releaseWakeLock() {
    if (wakeLock) wakeLock.release();
    wakeLock = null;
  }

  function stageRect(path) {
    if (!running) return null;
    var stage = JSON.parse(Module.ccall("escape_stage_rect", "string", ["string"], [String(path)]));
    if (!stage) return null;
    var box = canvas.getBoundingClientRect();
    var sx = box.width / 800, sy = box.height / 480;
    return { x: box.left + stage.x * sx, y: box.top + stage.y * sy, width: stage.width * sx, height: stage.height * sy };
  }

  // The recording so far, ending with the checks of the state reached; null when the page
  // was not opened to record.
  function takeRecording() {
    if (!running) throw new Error("the game has not started");
    var text = Module.ccall("escape_recording", "string", [], []);
    return text === "" ? null : text;
  }

  function two(n) { return (n < 10 ? "0" : "") + n; }

  function saveRecording() {
    if (!running) return;
    var text = takeRecording();
    if (text === null) return;
    var now = new Date();
    var link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
    link.download = "escape-room-" + now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) + "-" +
      two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds()) + ".scn";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  window.escapeRoom = {
    firstFrameMs: null,
    ended: false,
    // The scenario runner's query words and answers: query("screen") gives "a2".
    query: function (text) {
      if (!running) throw new Error("the game has not started");
      var reply = JSON.parse(Module.ccall("escape_query", "string", ["string"], [String(text)]));
      if (reply.error !== undefined) throw new Error(reply.error);
      return reply.answer;
    },
    // A clip's bounds in the page's CSS pixels, or null when there is no such clip.
    rect: stageRect,
    recording: takeRecording,
    // Whether saved games are still being copied to IndexedDB.
    savesPending: function () {
      return !!(Module.escapeSaves && Module.escapeSaves.pending());
    },
    // Whether the game is deactivated by the page (hidden, upright, another tab's).
    deactivated: function () { return !reportedActive; },
    // How many times the game has been woken to step and draw, and how many pictures it drew.
    frameCalls: function () { return frameCalls; },
    framesShown: function () {
      return running ? Module.ccall("escape_pictures_shown", "number", [], []) : 0;
    }
  };

  window.Module = {
    // What the module calls on the page (EM_JS in browser_host.cpp).
    escapePage: {
      records: recording,
      adMode: adMode,
      wakeIn: wakeIn,
      playing: playing,
      savesFailing: showSavesNotice,
      firstFrame: function () {
        window.escapeRoom.firstFrameMs = performance.now();
        show("loading", false);
        registerWorker();
      },
      ended: function () {
        window.escapeRoom.ended = true;
        show("thanks", true);
      },
      failed: function (message) {
        byId("failed").textContent = "The game could not start: " + message;
        show("loading", false);
        show("failed", true);
      },
      keepAwake: function (on) {
        wantAwake = on;
        if (on) requestWakeLock(); else releaseWakeLock();
      }
    },
    onRuntimeInitialized: function () { running = true; },
    // After main: the game learns whether it starts hidden, upright or already moved away.
    postRun: [function () {
      hostStarted = true;
      updateActive();
    }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); }
  };

  function start() {
    canvas = byId("stage");
    showShape(keptShape());
    byId("shape").addEventListener("click", toggleShape);
    if (recording) {
      document.body.classList.add("recording");
      show("recorder", true);
      byId("save-recording").addEventListener("click", saveRecording);
    }
    canvas.addEventListener("pointerdown", onPointerDown);
    canvas.addEventListener("pointermove", onPointerMove);
    canvas.addEventListener("pointerup", onPointerUp);
    canvas.addEventListener("pointercancel", onPointerUp);
    canvas.addEventListener("contextmenu", function (event) { event.preventDefault(); });
    // What the browser changed of the canvas (its size, its lost pixels) shows at once,
    // though the game sleeps.
    canvas.addEventListener("contextrestored", wakeNow);
    window.addEventListener("resize", wakeNow);
    // Safari's pinch zoom ignores the viewport's user-scalable=no.
    document.addEventListener("gesturestart", function (event) { event.preventDefault(); });
    document.addEventListener("touchmove", function (event) {
      // A move the browser has already begun to scroll cannot be cancelled; asking only logs.
      if (event.cancelable) event.preventDefault();
    }, { passive: false });
    window.addEventListener("keydown", onKeyDown);
    document.addEventListener("visibilitychange", onVisibility);
    // Each way the page may go away deactivates the game, which saves what is in play.
    window.addEventListener("pagehide", function () { pageGone = true; updateActive(); });
    window.addEventListener("pageshow", function () { pageGone = false; updateActive(); });
    document.addEventListener("freeze", function () { frozen = true; updateActive(); });
    document.addEventListener("resume", function () { frozen = false; updateActive(); });
    if (upright.addEventListener) upright.addEventListener("change", updateActive);
    else upright.addListener(updateActive);
    byId("play-here").addEventListener("click", askToPlayHere);
    byId("play-here-again").addEventListener("click", playHereAgain);
    startLock();
    window.addEventListener("online", function () { call("escape_online", ["number"], [1]); });
    window.addEventListener("offline", function () { call("escape_online", ["number"], [0]); });
    history.pushState({ escapeRoom: true }, "");
    window.addEventListener("popstate", onPopState);
    // The tap that ended the game is followed by the browser's click on whatever is then
    // under it, which may be this button: only a press that began on the button counts.
    var again = byId("again"), armed = false;
    again.addEventListener("pointerdown", function () { armed = true; });
    again.addEventListener("click", function () { if (armed) location.reload(); });
  }

  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
})();
