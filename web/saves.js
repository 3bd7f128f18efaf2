// Saved games in the browser: /saves is IndexedDB (IDBFS). It is read back before the game
// starts, and written back each time the game replaced a record's file (the record store's
// files-changed hook calls persist). One copy runs at a time; a change during a copy asks
// for one more, so the last write always reaches IndexedDB.
// Plain JavaScript on purpose: this file goes through Emscripten's minifier.
Module.escapeSaves = {
  copying: false,
  again: false,
  // Whether a copy to IndexedDB is still under way or asked for: a page test waits for it
  // before it reloads, as a reload in the middle of a copy may lose it.
  pending: function () {
    return Module.escapeSaves.copying || Module.escapeSaves.again;
  },
  persist: function () {
    var saves = Module.escapeSaves;
    if (saves.copying) {
      saves.again = true;
      return;
    }
    saves.copying = true;
    FS.syncfs(false, function (error) {
      if (error) console.error("escape-room: saved games not written to IndexedDB: " + error);
      saves.copying = false;
      if (saves.again) {
        saves.again = false;
        saves.persist();
      }
    });
  }
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/saves");
  FS.mount(IDBFS, {}, "/saves");
  addRunDependency("saved games");
  FS.syncfs(true, function (error) {
    if (error) console.error("escape-room: saved games not read from IndexedDB: " + error);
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
