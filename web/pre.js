// Runs inside the game's module, before main: the save folder lives in IndexedDB.
// /save is read from IndexedDB before the game starts, and written back shortly after every
// write to a file in it (one sync at a time; writes during a sync ask for one more) and when
// the page is hidden or left, so a closed tab keeps what the game stored. A sync that fails or
// hangs is a write failure of the store: the game says so, the save stays in memory and the
// sync is tried again. Without IndexedDB the save lives in memory only, and the game says so.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/save';
  var kSyncSeconds = 10;  // a sync still unanswered then has failed
  FS.mkdir(folder);
  var stored = typeof indexedDB !== 'undefined' && indexedDB !== null;
  var syncing = false;
  var again = false;
  var scheduled = false;
  var stopped = false;  // another tab plays now: this one writes no more
  var failing = false;  // one report per spell of failures
  var retryTimer = 0;
  var retrySeconds = 1;
  var round = 0;

  // The store's own failure report, once the game runs; until then, kept for it.
  var untold = '';
  function tell(reason) {
    console.error('gearyard: the save could not be written to IndexedDB: ' + reason);
    if (Module['_gearyard_save_sync_failed'] && Module['gearyardRunning']) {
      Module['ccall']('gearyard_save_sync_failed', null, ['string'], [reason]);
    } else {
      untold = reason;
    }
  }
  Module['tellSaveProblems'] = function () {
    Module['gearyardRunning'] = true;
    if (!stored) tell('this browser has no IndexedDB: progress lasts until the page closes');
    else if (untold) tell(untold);
    untold = '';
  };

  function finished(error) {
    syncing = false;
    if (error) {
      if (!failing) tell(String(error));
      failing = true;
      // Kept in memory; tried again later, then less often.
      clearTimeout(retryTimer);
      retryTimer = setTimeout(sync, retrySeconds * 1000);
      retrySeconds = Math.min(30, retrySeconds * 2);
    } else {
      if (failing) console.log('gearyard: the save reaches IndexedDB again');
      failing = false;
      retrySeconds = 1;
    }
    if (Module['onSaveSynced']) Module['onSaveSynced'](!error);
    if (again) {
      again = false;
      sync();
    }
  }

  function sync() {
    scheduled = false;
    if (!stored || stopped) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    var mine = ++round;
    var timer = setTimeout(function () {
      if (mine === round && syncing) {
        ++round;
        finished('no answer from IndexedDB in ' + kSyncSeconds + ' s');
      }
    }, kSyncSeconds * 1000);
    try {
      FS.syncfs(false, function (error) {
        clearTimeout(timer);
        if (mine === round) finished(error);
      });
    } catch (error) {
      clearTimeout(timer);
      finished(error);
    }
  }

  function changed(path) {
    if (typeof path !== 'string' || path.indexOf(folder + '/') !== 0 || scheduled) return;
    scheduled = true;
    setTimeout(sync, 0);
  }

  // Every way SQLite changes its files: writes, truncation, the journal's removal and renames.
  var write = FS.write;
  FS.write = function (stream) {
    var written = write.apply(this, arguments);
    changed(stream && stream.path);
    return written;
  };
  ['unlink', 'truncate', 'rename'].forEach(function (name) {
    var original = FS[name];
    FS[name] = function (path) {
      var result = original.apply(this, arguments);
      changed(path);
      return result;
    };
  });
  var ftruncate = FS.ftruncate;
  FS.ftruncate = function (fd) {
    var result = ftruncate.apply(this, arguments);
    var stream = FS.getStream(fd);
    changed(stream && stream.path);
    return result;
  };

  addEventListener('pagehide', sync);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') sync();
  });
  Module['syncSave'] = sync;
  Module['saveBusy'] = function () {
    return syncing || scheduled;
  };
  Module['saveFailing'] = function () {
    return failing;
  };
  Module['stopSaving'] = function () {
    stopped = true;
    clearTimeout(retryTimer);
  };

  if (!stored) return;  // MEMFS: the folder is in memory only
  FS.mount(IDBFS, {}, folder);
  addRunDependency('gearyard-save');
  FS.syncfs(true, function (error) {
    if (error) {
      // What is stored there may be fine: a new game must not overwrite it.
      failing = true;
      stopped = true;
      untold = 'the saved game could not be read from IndexedDB: ' + error;
      console.error('gearyard: ' + untold);
    }
    removeRunDependency('gearyard-save');
  });
});
