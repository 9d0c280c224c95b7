// The page's side of the game module, merged in front of Emscripten's output (--pre-js).
// It gives the program its arguments from the page's query string, keeps the save folder
// /save in IndexedDB (loaded before main runs, written back after every store write, see
// engine/platform/web/WebPage.h), and asks the browser to keep that storage for good.

// "?ads=instant&log-level=info&dev" becomes --ads instant --log-level info --dev.
Module['arguments'] = Module['arguments'] || (function () {
  var args = [];
  if (typeof location === 'undefined') return args;
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (!/^[a-z-]+$/.test(key)) return;
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  return args;
})();

Module['preRun'] = (Module['preRun'] || []).concat([function() {
    // One tab owns the save: the first takes the page's lock on it and holds it while it is
    // open. A later tab finds it taken, plays on what was saved and saves nothing (the game
    // says so on screen), and once the owner is gone it starts again, reading the save the
    // owner left, as its owner.
    Module.wineryOwner = true;
    if (typeof navigator !== 'undefined' && navigator.locks && navigator.locks.request) {
        addRunDependency('winery-lock');
        navigator.locks
            .request(
                'winery-save', {ifAvailable: true},
                function(lock) {
                    Module.wineryOwner = !!lock;
                    removeRunDependency('winery-lock');
                    if (!lock) {
                        navigator.locks.request('winery-save', function() {
                            location.reload();
                            return new Promise(function() {});
                        });
                        return undefined;
                    }
                    return new Promise(function() {});  // held until the page goes
                })
            .catch(function(err) {
                console.error('winery: the save\'s lock cannot be taken:', err);
                removeRunDependency('winery-lock');
            });
    }
    // A page may lay out files before the game starts (the benchmarks seed a save there).
    if (typeof window !== 'undefined' && window.wineryPrepareFiles) window.wineryPrepareFiles(FS);
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('winery-save');
    FS.syncfs(true, function(err) {
        Module.winerySaveLoaded = !err;
        if (err) console.error('winery: the saved game cannot be read from this browser\'s storage:', err);
        removeRunDependency('winery-save');
    });
    if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().then(
            function(granted) { Module.wineryPersistent = granted; }, function() { Module.wineryPersistent = false; });
    }
}]);

// One flush at a time; writes that arrive meanwhile are taken by one more flush after it.
(function () {
  var flushing = false;
  var wanted = 0;
  var stamp = 0;
  // IndexedDB is updated for files whose modification time changed; two writes within one
  // millisecond would look alike, so every file gets a time later than the last flush's.
  function touchAll(dir) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      var st = FS.stat(path);
      if (FS.isDir(st.mode)) return touchAll(path);
      stamp = Math.max(Date.now(), stamp + 1);
      FS.utime(path, stamp, stamp);
    });
  }
  function run() {
    flushing = true;
    var generation = wanted;
    var error = '';
    try {
      touchAll('/save');
    } catch (e) {
      error = String(e);
    }
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) error = String(err && (err.message || err.name || err.errno) || err);
      Module.ccall('winery_save_flushed', null, ['number', 'string'], [generation, error]);
      if (wanted > generation) run();
    });
  }
  Module.wineryFlush = function(generation) {
      // A tab that does not own the save never writes it (the game asks for no flush then).
      if (Module.wineryOwner === false) return;
      // A save that could not be read is never overwritten by this run's fresh one.
      if (!Module.winerySaveLoaded) {
          Module.ccall(
              'winery_save_flushed', null, ['number', 'string'],
              [generation, 'the saved game could not be read from this browser\'s storage, so it is left untouched']);
          return;
      }
      wanted = Math.max(wanted, generation);
      if (!flushing) run();
  };
})();

// The screen stays on while the game is shown, when the game asks for it (the screen wake
// lock; the browser drops it whenever the page is hidden, so it is taken again on return).
(function () {
  var wanted = false;
  var lock = null;
  function take() {
    if (!wanted || lock || typeof navigator === 'undefined' || !navigator.wakeLock ||
        document.visibilityState !== 'visible') return;
    navigator.wakeLock.request('screen').then(function (l) {
      lock = l;
      l.addEventListener('release', function () { lock = null; });
    }, function () {});
  }
  Module.wineryKeepAwake = function (on) {
    wanted = !!on;
    if (wanted) take();
    else if (lock) lock.release();
  };
  if (typeof document !== 'undefined') document.addEventListener('visibilitychange', take);
})();
