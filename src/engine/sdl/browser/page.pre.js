// Runs in the page before the game starts (linked in front of leapling.js).
//
// The saved state, best runs and device id live where SDL puts a program's data in a browser, /libsdl/<org>/<app>/,
// and that folder is kept in the browser's IndexedDB. It is read back before the game starts, and written out
// after every file the game replaces there (the game writes a file beside and renames it over the old one, so a
// rename is the end of a write) and when the page is hidden. Each write-out is one IndexedDB transaction, so a tab
// closed halfway leaves the old state or the new one, as a killed game leaves on a desktop.
//
// The page's address passes arguments: ?scene=Level1&stats runs as `leapling --scene Level1 --stats`.
(function () {
  const savedFolder = '/libsdl';
  const saving = {running: false, again: false, done: 0, failed: 0};

  function persist() {
    if (saving.running) {
      saving.again = true;
      return;
    }
    saving.running = true;
    FS.syncfs(false, function (error) {
      saving.running = false;
      if (error) {
        saving.failed++;
        err('leapling: the saved state cannot be kept in this browser: ' + error);
      } else {
        saving.done++;
      }
      if (saving.again) {
        saving.again = false;
        persist();
      }
    });
  }

  Module.arguments = Module.arguments || [];
  new URLSearchParams(window.location.search).forEach(function (value, name) {
    Module.arguments.push('--' + name);
    if (value !== '') Module.arguments.push(value);
  });

  Module.preRun = [].concat(Module.preRun || [], function () {
    FS.mkdir(savedFolder);
    FS.mount(IDBFS, {}, savedFolder);
    addRunDependency('saved-state');
    FS.syncfs(true, function (error) {
      if (error) err('leapling: the saved state cannot be read in this browser: ' + error);
      removeRunDependency('saved-state');
    });
    const rename = FS.rename;
    FS.rename = function (from, to) {
      rename.call(FS, from, to);
      if (to.startsWith(savedFolder + '/')) persist();
    };
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') persist();
    });
    window.addEventListener('pagehide', persist);
  });

  // What the page's tests and a curious player can ask the running game.
  Module.leapling = {
    // Plays an input script's text from the first frame of the next scene that loads (or, with reload, of the
    // active scene loaded again); "" or what is wrong with it.
    playScript: function (text, reload) {
      return Module.ccall('leapling_play_script', 'string', ['string', 'number'], [text, reload ? 1 : 0]);
    },
    scriptPlaying: function () { return Module.ccall('leapling_script_playing', 'number', [], []) !== 0; },
    // The game's state as the headless runner's report has it, with the named objects' fields.
    report: function (...objects) {
      return JSON.parse(Module.ccall('leapling_report', 'string', ['string'], [objects.join(',')]));
    },
    // The frame statistics so far, also written to the console.
    frameStats: function () { return Module.ccall('leapling_frame_stats', 'string', [], []); },
    // Write-outs of the saved state finished and failed; whether one is under way.
    saves: function () { return {done: saving.done, failed: saving.failed, running: saving.running || saving.again}; },
  };
})();
