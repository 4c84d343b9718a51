// Runs before the game's main(): the data folder is mounted on the browser's IndexedDB and its
// saved files read in first, so the game starts with the progress of the last visit. The game also
// keeps a copy of its prefs file in localStorage, written at once on every save (a closing tab may
// not wait for IndexedDB); where that copy is newer than the file IndexedDB gave back, it wins.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('seekcozy-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('seekcozy: saved data could not be read from the browser: ' + err);
    try {
      for (var i = 0; i < window.localStorage.length; i++) {
        var key = window.localStorage.key(i);
        if (key.indexOf('seekcozy:/data/') !== 0) continue;
        var path = key.substring('seekcozy:'.length);
        var copy = JSON.parse(window.localStorage.getItem(key));
        var stored = null;
        try { stored = FS.stat(path); } catch (e) { /* not in IndexedDB yet */ }
        if (copy && typeof copy.text === 'string' && (!stored || stored.mtime.getTime() < copy.t)) {
          FS.writeFile(path, copy.text);
        }
      }
    } catch (e) {
      console.warn('seekcozy: the quick copy of the saved data could not be read: ' + e);
    }
    removeRunDependency('seekcozy-data');
  });
});
