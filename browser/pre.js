// The page side of the browser build, run inside the program's module before it starts.
//  - The query string becomes the command line: ?autoplay=1&levels=3&seed=7&fresh=1 (and
//    ?trace=1 lets the bot print what it sees).
//  - /save holds the saved data; it is filled from IndexedDB before main runs, and every
//    committed write is copied back (Module.persistSaves, called by the program).
var SAVE_DIR = "/save";

Module["arguments"] = (function () {
  var args = ["--resources", "/Resources", "--data-dir", SAVE_DIR];
  var query = new URLSearchParams(typeof location === "undefined" ? "" : location.search);
  var number = /^[0-9]{1,9}$/;
  // The bot plays in fixed steps, as in headless runs: what it does does not hang on how fast the
  // machine draws.
  if (query.get("autoplay") === "1") args.push("--autoplay", "--fixed-delta");
  if (query.get("fresh") === "1") args.push("--fresh");
  ["levels", "seed", "frames"].forEach(function (name) {
    var value = query.get(name);
    if (value === null) return;
    if (!number.test(value)) {
      console.warn("ignoring ?" + name + "=" + value + ": not a whole number");
      return;
    }
    args.push("--" + name, value);
  });
  return args;
})();

Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  // ?trace=1: the bot prints what it sees once a second.
  if (new URLSearchParams(location.search).get("trace") === "1") ENV["ES_BOT_TRACE"] = "1";
  FS.mkdir(SAVE_DIR);
  FS.mount(IDBFS, {}, SAVE_DIR);
  addRunDependency("load saves");
  FS.syncfs(true, function (err) {
    if (err) console.error("saved data could not be read from the browser's storage: " + err);
    removeRunDependency("load saves");
  });
});

// One copy to IndexedDB at a time; writes made meanwhile are carried by one more copy after it.
// A copy lists the files first and reads them once the database answers, so a file that SQLite
// removed in between (its log, when the store closes) fails that copy: it is run again, on the
// files as they are then.
Module["savesInFlight"] = false;
Module["savesStored"] = 0;
var savesAgain = false;
var savesFailedInARow = 0;
Module["persistSaves"] = function () {
  if (Module["savesInFlight"]) {
    savesAgain = true;
    return;
  }
  Module["savesInFlight"] = true;
  FS.syncfs(false, function (err) {
    Module["savesInFlight"] = false;
    if (err) {
      if (++savesFailedInARow < 5) {
        savesAgain = true;
      } else {
        console.error("saved data could not be written to the browser's storage: " + err);
        savesFailedInARow = 0;
      }
    } else {
      savesFailedInARow = 0;
      Module["savesStored"]++;
    }
    if (savesAgain) {
      savesAgain = false;
      Module["persistSaves"]();
    }
  });
};

// The saved-data file as bytes, for the page's own checks.
Module["readSave"] = function (name) {
  var path = SAVE_DIR + "/" + String(name).replace(/[\/]/g, "");
  return FS.analyzePath(path).exists ? FS.readFile(path) : null;
};
