// The page script: sets up the game module (canvas, loading bar, messages), registers the
// service worker that makes the game start offline, and gives the page's other scripts,
// and the browser tests, `window.winery`:
//   winery.command({cmd: 'state'})  one command of the game's JSON-lines protocol, answered
//                                   at once (the same commands as `winery --headless`)
//   winery.started                  a promise kept at the first drawn frame
//   winery.loaded                   a promise kept when the loading screen has given way
//   winery.saved()                  a promise kept once every save write made so far is
//                                   in the browser's storage
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var bar = document.getElementById('loading-bar');
  var message = document.getElementById('loading-text');

  function when(name) {
    return new Promise(function (resolve) {
      window.addEventListener('winery:' + name, function () { resolve(); }, { once: true });
    });
  }
  var started = when('winery-first-frame');
  var loaded = when('winery-loaded');
  // One loading screen: the page's, from the first byte until the game's own start-up is
  // done (the game's loading window runs underneath it), then it fades into play.
  started.then(function () { if (bar) bar.style.width = '100%'; });
  loaded.then(function () { loading.classList.add('done'); });

  var call = null;
  function command(cmd) {
    if (!call) throw new Error('the game has not started');
    var answer = JSON.parse(call(typeof cmd === 'string' ? cmd : JSON.stringify(cmd)));
    return answer;
  }

  window.winery = {
    command: command,
    started: started,
    loaded: loaded,
    saved: function () {
      var start = command({ cmd: 'platform' }).save;
      return new Promise(function (resolve, reject) {
        (function poll() {
          var save = command({ cmd: 'platform' }).save;
          if (save.durable >= start.writes) return resolve(save);
          // A flush refused since the call: the writes stay in memory only.
          if (save.failedFlushes > start.failedFlushes) return reject(new Error(save.lastError));
          setTimeout(poll, 20);
        })();
      });
    }
  };

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      // "Downloading data... (12/345)" while the game's files arrive.
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m && bar) bar.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))) + '%';
    },
    onRuntimeInitialized: function () {
      call = Module.cwrap('winery_command', 'string', ['string']);
    },
    onAbort: function (what) {
      if (message) message.textContent = 'The game stopped: ' + what;
      loading.classList.remove('done');
    }
  };

  // The canvas takes the touches; the page itself never scrolls, zooms or selects.
  ['touchstart', 'touchmove', 'gesturestart', 'dblclick', 'contextmenu', 'selectstart'].forEach(function (type) {
    document.addEventListener(type, function (e) {
      if (type !== 'touchstart' || e.touches.length > 1 || e.target === canvas) e.preventDefault();
    }, { passive: false });
  });

  // The offline copy is made once the game runs: by then the browser holds every file
  // the page fetched, and the worker copies them from there instead of downloading again.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    loaded.then(function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('winery: no offline copy:', e);
      });
    });
  }
})();
