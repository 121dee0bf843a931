// Runs inside the game's module, before main: the save folder lives in IndexedDB.
// /save is read from IndexedDB before the game starts, and written back shortly after every
// write to a file in it (one sync at a time; writes during a sync ask for one more) and when
// the page is hidden or left, so a closed tab keeps what the game stored.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/save';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  var syncing = false;
  var again = false;
  var scheduled = false;

  function sync() {
    scheduled = false;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('gearyard: the save could not be written to IndexedDB: ' + error);
      if (Module['onSaveSynced']) Module['onSaveSynced'](!error);
      if (again) {
        again = false;
        sync();
      }
    });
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

  addRunDependency('gearyard-save');
  FS.syncfs(true, function (error) {
    if (error) console.error('gearyard: the save could not be read from IndexedDB: ' + error);
    removeRunDependency('gearyard-save');
  });
});
