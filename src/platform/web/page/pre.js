// Runs inside the game's script, before the game starts (emcc --pre-js).
// The save folder, /save, is kept in the browser's IndexedDB: read back
// before main runs, and copied back by Module.syncSave after every flush of
// the save store that wrote something (platform/web/BrowserSave.cpp).
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('save');
  FS.syncfs(true, function (error) {
    if (error) err('the saved game could not be read from this browser (' + error + '); the game starts afresh');
    removeRunDependency('save');
  });
});

(function () {
  var busy = false;  // a copy is under way
  var again = false;  // and another flush came in meanwhile
  var failedBefore = false;
  var waiting = [];
  Module['syncSave'] = function () {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (error) {
      // Said once: the game saves often, and the console should not fill up.
      if (error && !failedBefore) err('the game could not be saved in this browser (' + error + ')');
      failedBefore = !!error;
      busy = false;
      if (again) {
        again = false;
        Module['syncSave']();
        return;
      }
      waiting.splice(0).forEach(function (resolve) { resolve(); });
    });
  };
  // Resolves once every copy asked for so far is done.
  Module['whenSaved'] = function () {
    return busy ? new Promise(function (resolve) { waiting.push(resolve); }) : Promise.resolve();
  };
})();
