// Saved games in the browser. The game's records are files in /saves, in the module's memory;
// what lasts is IndexedDB, in the database and store that IDBFS kept them in (one entry per
// file, keyed by its path), so that the saves of earlier builds are read where they are.
//
// Each time the game changed a record's file (the record store's files-changed hook calls
// persist with the record's name), that record alone is copied: its file put, or its entry
// deleted when the game removed the file itself; nothing else is touched, so a tab never
// overwrites or deletes what another tab saved. The copy is asynchronous and dies with the
// page, so each change is first kept synchronously in localStorage too; at the next start the
// newer of the two copies is taken, and the localStorage one is dropped once IndexedDB holds
// what it held. A failed copy is retried with a growing pause, and the page says meanwhile
// that progress is not being kept.
// Plain JavaScript on purpose: this file goes through Emscripten's minifier.
Module.escapeSaves = (function () {
  var DIR = "/saves";
  // Copies that IndexedDB may not hold yet, handed to the game at its start to be checked
  // as any record is before one replaces what IndexedDB held.
  var UNSAVED_DIR = "/saves-unsaved";
  var DB_NAME = "/saves", DB_VERSION = 21, STORE = "FILE_DATA";
  var COPY_PREFIX = "escape-room.unsaved.";
  var REJECTED_PREFIX = "escape-room.rejected.";
  var FILE_MODE = 33188;  // a regular file, rw-r--r--, as IDBFS stores it
  var RETRY_FIRST_MS = 500, RETRY_MOST_MS = 30000;

  var database = null;
  var dirty = {};          // record name -> the time of its latest change not yet in IndexedDB
  var copying = false;     // a transaction is under way
  var retryTimer = null;
  var retryMs = RETRY_FIRST_MS;
  var failing = false;
  var closed = false;      // this tab stood aside: another one saves now
  var flushWaiters = [];

  function isRecordName(name) { return /^[A-Za-z0-9_-]{1,64}$/.test(name); }
  function recordPath(name) { return DIR + "/" + name + ".json"; }
  function has(path) {
    try { return FS.isFile(FS.stat(path).mode); } catch (error) { return false; }
  }
  function report(problem) {
    if (Module.escapePage && Module.escapePage.savesFailing) Module.escapePage.savesFailing(problem);
  }

  function openDatabase() {
    return new Promise(function (resolve, reject) {
      if (database) return resolve(database);
      var request;
      try {
        request = indexedDB.open(DB_NAME, DB_VERSION);
      } catch (error) {
        return reject(error);
      }
      request.onupgradeneeded = function () {
        var db = request.result;
        var store = db.objectStoreNames.contains(STORE) ? request.transaction.objectStore(STORE) : db.createObjectStore(STORE);
        if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
      };
      request.onsuccess = function () {
        database = request.result;
        // Another page with a newer layout asks to upgrade: let it, and open again next time.
        database.onversionchange = function () { database.close(); database = null; };
        resolve(database);
      };
      request.onerror = function (event) {
        event.preventDefault();
        reject(request.error);
      };
    });
  }

  // Every file entry under /saves: path -> { time, contents }.
  function readDatabase() {
    return openDatabase().then(function (db) {
      return new Promise(function (resolve, reject) {
        var entries = {};
        var transaction = db.transaction([STORE], "readonly");
        var cursorRequest = transaction.objectStore(STORE).openCursor();
        cursorRequest.onsuccess = function () {
          var cursor = cursorRequest.result;
          if (!cursor) return;
          var path = String(cursor.key), entry = cursor.value;
          if (path.indexOf(DIR + "/") === 0 && entry && FS.isFile(entry.mode) && entry.contents)
            entries[path] = { time: new Date(entry.timestamp).getTime() || 0, contents: entry.contents };
          cursor.continue();
        };
        transaction.oncomplete = function () { resolve(entries); };
        transaction.onabort = function () { reject(transaction.error); };
      });
    });
  }

  function readCopy(key) {
    try {
      var copy = JSON.parse(localStorage.getItem(key));
      if (copy && typeof copy.time === "number" && (copy.removed === true || typeof copy.text === "string")) return copy;
    } catch (error) {}
    return null;
  }
  function copyKeys() {
    var keys = [];
    try {
      for (var i = 0; i < localStorage.length; i++) {
        var key = localStorage.key(i);
        if (key.indexOf(COPY_PREFIX) === 0) keys.push(key);
      }
    } catch (error) {}
    return keys;
  }
  function removeCopy(key) {
    try { localStorage.removeItem(key); } catch (error) {}
  }

  // The files as IndexedDB holds them; beside them, each localStorage copy newer than its
  // file, for the game to check and take.
  function fillFolder(entries) {
    FS.mkdir(DIR);
    FS.mkdir(UNSAVED_DIR);
    Object.keys(entries).forEach(function (path) {
      FS.writeFile(path, entries[path].contents);
    });
    copyKeys().forEach(function (key) {
      var name = key.slice(COPY_PREFIX.length), copy = readCopy(key);
      if (!isRecordName(name) || !copy) return removeCopy(key);
      var saved = entries[recordPath(name)];
      if (saved && saved.time >= copy.time) return removeCopy(key);
      if (copy.removed) {
        if (saved) FS.writeFile(UNSAVED_DIR + "/" + name + ".removed", "");
        else removeCopy(key);
      } else {
        FS.writeFile(UNSAVED_DIR + "/" + name + ".json", copy.text);
      }
    });
  }

  // The game found the copy unusable: it goes aside, for inspection, never offered again.
  function setAside(name) {
    var key = COPY_PREFIX + name;
    try {
      var text = localStorage.getItem(key);
      localStorage.removeItem(key);
      if (text !== null) localStorage.setItem(REJECTED_PREFIX + name, text);
    } catch (error) {}
  }

  // At once, synchronously: this much survives a page that goes away in the same moment.
  function keepCopy(name, time) {
    var path = recordPath(name);
    var copy = has(path) ? { time: time, text: FS.readFile(path, { encoding: "utf8" }) } : { time: time, removed: true };
    try {
      localStorage.setItem(COPY_PREFIX + name, JSON.stringify(copy));
    } catch (error) {
      console.warn("escape-room: no quick copy of " + name + ": " + error);
    }
  }

  // The files of one record as they are now: its own, and what the store put aside of it.
  function recordFiles(name) {
    var files = [recordPath(name)];
    var aside = name + ".rejected-";
    try {
      FS.readdir(DIR).forEach(function (file) {
        if (file.indexOf(aside) === 0) files.push(DIR + "/" + file);
      });
    } catch (error) {}
    return files;
  }

  function copyToDatabase() {
    if (copying || closed || retryTimer !== null) return;
    var names = Object.keys(dirty);
    if (names.length === 0) return settle();
    copying = true;
    var times = {};
    names.forEach(function (name) { times[name] = dirty[name]; });
    openDatabase().then(function (db) {
      return new Promise(function (resolve, reject) {
        var transaction = db.transaction([STORE], "readwrite");
        var store = transaction.objectStore(STORE);
        names.forEach(function (name) {
          recordFiles(name).forEach(function (path) {
            if (has(path)) {
              store.put({ timestamp: new Date(times[name]), mode: FILE_MODE, contents: FS.readFile(path) }, path);
            } else if (path === recordPath(name)) {
              // The game removed it itself (a new game, a finished level, a file put aside).
              store.delete(path);
            }
          });
        });
        transaction.oncomplete = function () { resolve(); };
        transaction.onabort = function () { reject(transaction.error || new Error("the write was aborted")); };
      });
    }).then(function () {
      copying = false;
      retryMs = RETRY_FIRST_MS;
      names.forEach(function (name) {
        if (dirty[name] !== times[name]) return;  // changed again meanwhile: copied next
        delete dirty[name];
        var copy = readCopy(COPY_PREFIX + name);
        if (copy && copy.time <= times[name]) removeCopy(COPY_PREFIX + name);
      });
      if (failing) {
        failing = false;
        report(null);
      }
      copyToDatabase();
    }, function (error) {
      copying = false;
      if (database && error && error.name === "InvalidStateError") database = null;  // closed under us
      if (!failing) console.warn("escape-room: saved games not written to IndexedDB: " + error);
      failing = true;
      report(error && error.name === "QuotaExceededError" ? "quota" : "refused");
      retryTimer = setTimeout(function () {
        retryTimer = null;
        copyToDatabase();
      }, retryMs);
      retryMs = Math.min(retryMs * 2, RETRY_MOST_MS);
    });
  }

  function settle() {
    var waiters = flushWaiters;
    flushWaiters = [];
    waiters.forEach(function (done) { done(); });
  }

  return {
    UNSAVED_DIR: UNSAVED_DIR,
    // Whether a record's change has not reached IndexedDB yet: a page test waits for it.
    pending: function () {
      return copying || Object.keys(dirty).length > 0;
    },
    failing: function () { return failing; },
    persist: function (name) {
      if (closed || !isRecordName(name)) return;
      // Strictly growing, so a change is never taken for one already copied.
      var time = Math.max(Date.now(), (dirty[name] || 0) + 1);
      dirty[name] = time;
      keepCopy(name, time);
      copyToDatabase();
    },
    setAside: setAside,
    // Resolves once every change so far is in IndexedDB, or after `withinMs` at most.
    flushed: function (withinMs) {
      return new Promise(function (resolve) {
        if (!Module.escapeSaves.pending()) return resolve();
        flushWaiters.push(resolve);
        setTimeout(resolve, withinMs);
      });
    },
    // Another tab plays from now on: nothing more is written from here.
    close: function () {
      closed = true;
      if (retryTimer !== null) clearTimeout(retryTimer);
      retryTimer = null;
    },
    load: function () {
      return readDatabase().catch(function (error) {
        console.warn("escape-room: saved games not read from IndexedDB: " + error);
        report("refused");
        failing = true;
        return {};
      }).then(fillFolder);
    }
  };
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The records are read only once this tab is the one that plays, and so after the tab that
  // played before it has saved.
  addRunDependency("saved games");
  var playing = Module.escapePage && Module.escapePage.playing ? Module.escapePage.playing : Promise.resolve();
  playing.then(function () { return Module.escapeSaves.load(); }).then(function () {
    removeRunDependency("saved games");
  }, function (error) {
    console.error("escape-room: saved games not prepared: " + error);
    removeRunDependency("saved games");
  });
  // The game measures and draws text from its first frame: its fonts come first.
  if (typeof EscapeCanvas !== "undefined" && EscapeCanvas.loadFonts) {
    addRunDependency("fonts");
    EscapeCanvas.loadFonts("fonts").then(function () {
      removeRunDependency("fonts");
    }, function (error) {
      console.error("escape-room: fonts not loaded: " + error);
      removeRunDependency("fonts");
    });
  }
});
