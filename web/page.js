// The page around the game: sizes it for a phone held upright, shows a loading bar while the
// wasm and the data come in, hands the game its command line, and wakes the sound at the
// first touch or click.
(function () {
  'use strict';
  var loading = document.getElementById('loading');
  var bar = document.getElementById('bar');
  var status = document.getElementById('status');
  var canvas = document.getElementById('canvas');
  var stage = document.getElementById('stage');

  // Portrait: the full height, at most 9:16 wide (a phone fills its screen; a desktop window
  // shows a phone-shaped game in the middle).
  var cssWidth = Math.max(64, Math.min(innerWidth, Math.round(innerHeight * 9 / 16)));
  var cssHeight = Math.max(64, innerHeight);
  stage.style.setProperty('--game-width', cssWidth + 'px');
  stage.style.setProperty('--game-height', cssHeight + 'px');
  // The game draws on the processor: sharp on a phone's dense screen, but no more pixels than
  // the desktop game's own 540x1170.
  var scale = Math.max(1, Math.min(window.devicePixelRatio || 1, 1170 / cssHeight));
  var pixelWidth = Math.min(4096, Math.round(cssWidth * scale));
  var pixelHeight = Math.min(4096, Math.round(cssHeight * scale));

  var query = new URLSearchParams(location.search);
  var lang = query.get('lang') || ((navigator.language || '').toLowerCase().indexOf('zh') === 0 ? 'zh' : 'en');
  var args = ['--save', '/save/save.db', '--size', pixelWidth + 'x' + pixelHeight, '--lang', lang];
  // A few of the game's own options may come in the address, for trying things out.
  ['ads', 'seed'].forEach(function (name) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  });
  if (query.has('debug-overlay')) args.push('--debug-overlay');

  var lastError = '';
  function fail(text) {
    loading.classList.remove('done');
    loading.classList.add('failed');
    status.textContent = text;
    window.gearyardFailed = text;
  }

  function showProgress(loaded, total) {
    var fraction = total > 0 ? Math.min(1, loaded / total) : 0;
    bar.style.width = (fraction * 100).toFixed(1) + '%';
    status.textContent = total > 0 ? 'Loading… ' + Math.round(fraction * 100) + ' %' : 'Loading…';
  }

  // Both big files, fetched here so that one bar shows their bytes.
  var files = ['gearyard.wasm', 'gearyard.data'];
  var loaded = [0, 0];
  var totals = [0, 0];
  function download(index) {
    return fetch(files[index]).then(function (response) {
      if (!response.ok) throw new Error(files[index] + ': HTTP ' + response.status);
      totals[index] = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader();
      var chunks = [];
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var whole = new Uint8Array(loaded[index]);
            var at = 0;
            chunks.forEach(function (chunk) {
              whole.set(chunk, at);
              at += chunk.length;
            });
            return whole.buffer;
          }
          chunks.push(step.value);
          loaded[index] += step.value.length;
          showProgress(loaded[0] + loaded[1], totals[0] + totals[1]);
          return pump();
        });
      }
      return pump();
    });
  }

  // Chrome lets sound start only from a gesture, and a touchstart is none: touchend and
  // pointerup are. Every later gesture asks again while the sound is still off.
  function wakeSound() {
    var sdl = window.Module && window.Module.SDL2;
    var context = sdl && sdl.audioContext;
    if (!context || context.state === 'running' || context.state === 'closed') return;
    context.resume().then(function () {
      if (!window.gearyardSoundOn) console.log('gearyard: sound on');
      window.gearyardSoundOn = true;
    }, function (error) {
      console.warn('gearyard: the sound stays off: ' + error);
    });
  }
  ['touchend', 'pointerup', 'mouseup', 'keydown'].forEach(function (name) {
    document.addEventListener(name, wakeSound, true);
  });
  canvas.addEventListener('pointerdown', function () {
    canvas.focus();
  });

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      lastError = text;
      console.error(text);
    },
    setStatus: function () {},
    onFirstFrame: function () {
      window.gearyardFirstFrame = performance.now();
      loading.classList.add('done');
    },
    onStopped: function (code) {
      window.gearyardStopped = code;
      if (code !== 0) fail('The game stopped: ' + (lastError || 'code ' + code));
      else fail('The game has ended. Reload the page to play again.');
    },
    onAbort: function (what) {
      fail('The game stopped: ' + (lastError || what));
    },
  };

  Promise.all([download(0), download(1)])
    .then(function (buffers) {
      status.textContent = 'Starting…';
      bar.style.width = '100%';
      window.Module.wasmBinary = buffers[0];
      window.Module.getPreloadedPackage = function () {
        return buffers[1];
      };
      var script = document.createElement('script');
      script.src = 'gearyard.js';
      script.onerror = function () {
        fail('gearyard.js could not be loaded');
      };
      document.body.appendChild(script);
    })
    .catch(function (error) {
      fail('Loading failed: ' + error.message);
    });
})();
