// One tab plays at a time: the tab that plays holds a Web Lock, which the browser lets go of
// when that tab closes or is discarded. A tab that finds it taken waits in line for it and
// may ask for it at once (takeOver): the tab that plays is asked over a BroadcastChannel to
// save and stand aside, and when it does not answer in time (a frozen background tab) the
// lock is taken from it. The tab it was taken from learns so and plays no further.
// A tab that waits in line gets the game by itself once the tab that plays is closed.
// Without Web Locks (older browsers) every tab plays, as before.
// Plain JavaScript, loaded before page.js.
window.escapePlayLock = (function () {
  "use strict";

  var LOCK = "escape-room.play";
  var CHANNEL = "escape-room.play";
  // A tab that plays saves and lets go within this; beyond it the lock is taken from it.
  var ANSWER_MS = 4000;

  var supported = !!(navigator.locks && navigator.locks.request);
  var channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(CHANNEL) : null;
  var holding = false;
  var release = null;      // lets go of the held lock
  var inLine = null;       // aborts the request waiting in line
  var handlers = null;

  function granted(lock) {
    if (!lock) return null;
    holding = true;
    inLine = null;
    return new Promise(function (resolve) {
      release = resolve;
      handlers.onPlaying();
    });
  }

  // A request's promise ends when its lock is let go of, and rejects when the lock was taken
  // from this tab or the request left the line.
  function follow(promise, onFailure) {
    promise.then(null, function (error) {
      if (holding) {
        holding = false;
        release = null;
        handlers.onTaken();
      } else if (!error || error.name !== "AbortError") {
        onFailure(error);
      }
    });
  }

  function waitInLine() {
    inLine = typeof AbortController === "function" ? new AbortController() : null;
    follow(navigator.locks.request(LOCK, inLine ? { signal: inLine.signal } : {}, granted), function (error) {
      console.warn("escape-room: no play lock: " + error);
    });
  }

  function onMessage(event) {
    if (!holding || !event.data || event.data.type !== "stand-aside") return;
    Promise.resolve(handlers.onStandAside()).then(function () {
      var letGo = release;
      holding = false;
      release = null;
      if (letGo) letGo();
    });
  }

  return {
    // Plays at once when no other tab does; otherwise tells onBusy and waits in line.
    // handlers: onPlaying(), onBusy(), onStandAside() (a promise: saved), onTaken().
    start: function (given) {
      handlers = given;
      if (!supported) return handlers.onPlaying();
      if (channel) channel.addEventListener("message", onMessage);
      var answered = false;
      follow(navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
        answered = true;
        if (lock) return granted(lock);
        waitInLine();
        handlers.onBusy();
        return null;
      }), function (error) {
        if (answered) return;
        console.warn("escape-room: no play lock, playing anyway: " + error);
        supported = false;
        handlers.onPlaying();
      });
    },
    // Asks the tab that plays to save and stand aside; takes the lock if it does not.
    takeOver: function () {
      if (holding || !supported) return;
      if (channel) channel.postMessage({ type: "stand-aside" });
      setTimeout(function () {
        if (holding || !inLine) return;
        inLine.abort();
        inLine = null;
        follow(navigator.locks.request(LOCK, { steal: true }, granted), function (error) {
          console.warn("escape-room: the play lock could not be taken: " + error);
        });
      }, ANSWER_MS);
    }
  };
})();
