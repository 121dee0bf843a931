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

  var query = new URLSearchParams(location.search);
  var lang = query.get('lang') || ((navigator.language || '').toLowerCase().indexOf('zh') === 0 ? 'zh' : 'en');
  var kMaxSide = 4096;  // the game's largest window
  var turnNotice = document.getElementById('turn');
  turnNotice.textContent = lang === 'zh' ? '请把手机竖过来玩' : 'Turn your phone upright to play';

  // Portrait: the full height, at most 9:16 wide (a phone fills its screen; a tablet or a
  // desktop window shows a phone-shaped game in the middle). Drawn at the screen's own pixels,
  // as sharp as the screen, but no side past the game's largest window.
  function layout() {
    var cssWidth = Math.max(64, Math.min(innerWidth, Math.round(innerHeight * 9 / 16)));
    var cssHeight = Math.max(64, innerHeight);
    var ratio = Math.max(1, window.devicePixelRatio || 1);
    var scale = Math.min(ratio, kMaxSide / cssWidth, kMaxSide / cssHeight);
    return {
      cssWidth: cssWidth, cssHeight: cssHeight,
      pixelWidth: Math.max(64, Math.round(cssWidth * scale)),
      pixelHeight: Math.max(64, Math.round(cssHeight * scale)),
      // A phone on its side (its short side under a tablet's): the game waits for it upright.
      turned: innerWidth > innerHeight && innerHeight < 600,
    };
  }
  var shown = layout();
  function applyLayout(size) {
    stage.style.setProperty('--game-width', size.cssWidth + 'px');
    stage.style.setProperty('--game-height', size.cssHeight + 'px');
    turnNotice.classList.toggle('shown', size.turned);
  }
  applyLayout(shown);
  var pixelWidth = shown.pixelWidth;
  var pixelHeight = shown.pixelHeight;

  // After SDL's own resize handler (which sizes the canvas to its CSS box), the game's window
  // takes the device's pixels again, as a desktop window resized by the player.
  var relayoutQueued = false;
  function relayout() {
    relayoutQueued = false;
    var size = layout();
    applyLayout(size);
    var game = window.Module && window.Module._gearyard_set_display_size;
    if (!game) return;
    if (size.pixelWidth !== shown.pixelWidth || size.pixelHeight !== shown.pixelHeight ||
        canvas.width !== size.pixelWidth || canvas.height !== size.pixelHeight) {
      if (!game(size.pixelWidth, size.pixelHeight)) console.warn('gearyard: the game refused the size ' +
        size.pixelWidth + 'x' + size.pixelHeight);
    }
    var turnedBefore = shown.turned;
    shown = size;
    if (size.turned !== turnedBefore) setCovered();
  }
  function queueRelayout() {
    if (relayoutQueued) return;
    relayoutQueued = true;
    setTimeout(relayout, 0);
  }
  addEventListener('resize', queueRelayout);
  addEventListener('orientationchange', queueRelayout);
  if (screen.orientation && screen.orientation.addEventListener) {
    screen.orientation.addEventListener('change', queueRelayout);
  }
  window.gearyardRelayout = relayout;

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

  // The wasm and the data, fetched at once (the script comes beside them through the page's
  // preload), counted into one bar; the wasm compiles while it streams in. The server says each
  // file's own length when it sends it compressed.
  var files = ['gearyard.wasm', 'gearyard.data'];
  var loaded = [0, 0];
  var totals = [0, 0];
  function counted(index, response) {
    if (!response.ok) throw new Error(files[index] + ': HTTP ' + response.status);
    totals[index] = Number(response.headers.get('X-Decoded-Length')) ||
      (response.headers.get('Content-Encoding') ? 0 : Number(response.headers.get('Content-Length'))) || 0;
    if (!response.body || !response.body.getReader) return response;
    var reader = response.body.getReader();
    var stream = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (step) {
          if (step.done) {
            controller.close();
            return;
          }
          loaded[index] += step.value.length;
          showProgress(loaded[0] + loaded[1], totals[0] + totals[1]);
          controller.enqueue(step.value);
        });
      },
    });
    return new Response(stream, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
  }
  var wasmModule = fetch(files[0]).then(function (response) {
    response = counted(0, response);
    if (WebAssembly.compileStreaming && /application\/wasm/.test(response.headers.get('Content-Type') || '')) {
      return WebAssembly.compileStreaming(response);
    }
    return response.arrayBuffer().then(function (bytes) {
      return WebAssembly.compile(bytes);
    });
  });
  var dataBuffer = fetch(files[1]).then(function (response) {
    return counted(1, response).arrayBuffer();
  });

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
      // Turned or resized while it loaded: the game takes the layout of now.
      relayout();
      setCovered();
      window.Module.tellSaveProblems();
      keepForOffline();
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

  // One tab plays at a time: the save is one, and two tabs writing it would lose one's play.
  var elsewhere = document.getElementById('elsewhere');
  var zh = lang === 'zh';
  document.getElementById('elsewhere-text').textContent = zh ? '游戏已在另一个标签页中打开' :
    'The game is open in another tab';
  var takeOver = document.getElementById('take-over');
  takeOver.textContent = zh ? '在这里玩' : 'Play here';
  function coverElsewhere(stillHere) {
    elsewhere.classList.add('shown');
    takeOver.hidden = !stillHere;
    if (!stillHere) {
      document.getElementById('elsewhere-text').textContent = zh ?
        '游戏已在另一个标签页中打开，这里不再保存。重新加载即可在这里玩。' :
        'The game went on in another tab; this one saves no more. Reload to play here.';
    }
  }
  function holdTheSave(steal) {
    return new Promise(function (resolve) {
      if (!navigator.locks || !navigator.locks.request) {
        resolve(true);
        return;
      }
      navigator.locks.request('gearyard-save', steal ? { steal: true } : { ifAvailable: true }, function (lock) {
        if (!lock) {
          resolve(false);
          return undefined;
        }
        resolve(true);
        return new Promise(function () {});  // held while the page lives
      }).catch(function (error) {
        // Taken over by another tab: this one stops writing and steps aside.
        console.warn('gearyard: the game was taken over by another tab (' + error.name + ')');
        window.gearyardTakenOver = true;
        if (window.Module && window.Module.stopSaving) window.Module.stopSaving();
        covered.elsewhere = true;
        setCovered();
        coverElsewhere(false);
      });
    });
  }
  var covered = { elsewhere: false };
  function setCovered() {
    var set = window.Module && window.Module._gearyard_set_covered;
    if (set && window.gearyardFirstFrame) set(shown.turned || covered.elsewhere ? 1 : 0);
  }
  window.gearyardSetCovered = setCovered;

  // The browser is asked to keep the save even when space runs short.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(function (granted) {
      window.gearyardPersisted = granted;
      console.log('gearyard: storage persisted: ' + granted);
    }, function () {});
  }

  var starting = false;
  function start() {
    starting = true;
    window.Module.instantiateWasm = function (imports, done) {
      wasmModule.then(function (module) {
        return WebAssembly.instantiate(module, imports);
      }).then(function (instance) {
        done(instance);
      }, function (error) {
        fail('Loading failed: ' + error.message);
      });
      return {};
    };
    dataBuffer
      .then(function (buffer) {
        status.textContent = 'Starting…';
        bar.style.width = '100%';
        window.Module.getPreloadedPackage = function () {
          return buffer;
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
  }
  // Offline play: a service worker (web/sw.js) keeps the game's files once the game runs, after
  // the page's own downloads, so its copies come from the HTTP cache. A newer build's worker,
  // found at an earlier visit and waiting with its files, takes over as this page opens, and the
  // page starts again from its files. Never half one build, half another: a page whose worker
  // changes before the game starts (this one, or a tab waiting to take the game over while
  // another tab lets a new build in) starts again too.
  var workers = 'serviceWorker' in navigator ? navigator.serviceWorker : null;
  if (workers) {
    workers.addEventListener('controllerchange', function () {
      if (!starting) location.reload();
    });
  }
  function newerBuildFirst() {
    if (!workers) return Promise.resolve();
    return workers.getRegistration().then(function (registration) {
      if (!registration || !registration.waiting || !workers.controller) return undefined;
      console.log('gearyard: a newer build is ready; it takes over');
      registration.waiting.postMessage('take-over');
      // A worker that never takes over: this build plays.
      return new Promise(function (resolve) {
        setTimeout(resolve, 3000);
      });
    }, function () {});
  }
  function keepForOffline() {
    if (!workers) return;
    workers.register('sw.js').then(function (registration) {
      window.gearyardWorker = registration;
      // Whether the server has a newer build, asked at every visit (a registration already made
      // is not checked again by register()): its worker then waits for the next visit.
      return registration.update().catch(function (error) {
        console.log('gearyard: no newer build asked for: ' + error);
      });
    }, function (error) {
      console.warn('gearyard: no offline play: ' + error);
    });
  }

  newerBuildFirst().then(function () {
    return holdTheSave(false);
  }).then(function (mine) {
    if (mine) {
      start();
      return;
    }
    coverElsewhere(true);
    takeOver.onclick = function () {
      takeOver.disabled = true;
      holdTheSave(true).then(function () {
        elsewhere.classList.remove('shown');
        // The other tab's last sync finishes before this one reads the save.
        setTimeout(start, 300);
      });
    };
  });
})();
