// The page keeps the game's settings file in the browser's storage: it is put
// back into the virtual working directory before the game starts, and stored
// again whenever the game writes it and when the page is hidden or closed.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var KEPT = ['/save.cfg'];
  var PREFIX = 'quarnvale:';

  function store(path) {
    try {
      if (!FS.analyzePath(path).exists) return;
      localStorage.setItem(PREFIX + path, FS.readFile(path, { encoding: 'utf8' }));
    } catch (e) {
      console.warn('quarnvale: could not keep ' + path + ' in the browser storage: ' + e);
    }
  }

  function storeAll() { KEPT.forEach(store); }

  KEPT.forEach(function(path) {
    var text = null;
    try { text = localStorage.getItem(PREFIX + path); } catch (e) {}
    if (text !== null) FS.writeFile(path, text);
  });

  // The game writes a new file and renames it over the old one, or rewrites
  // it in place: either way the kept copy follows.
  var rename = FS.rename, close = FS.close;
  FS.rename = function(from, to) {
    var result = rename.apply(FS, arguments);
    var path = FS.lookupPath(to).path;
    if (KEPT.indexOf(path) >= 0) store(path);
    return result;
  };
  FS.close = function(stream) {
    var path = stream.path, writing = (stream.flags & 3) !== 0;
    var result = close.apply(FS, arguments);
    if (writing && KEPT.indexOf(path) >= 0) store(path);
    return result;
  };

  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') storeAll();
  });
  // Runs after the game's own shutdown on the page's close (registered later)
  window.addEventListener('pagehide', storeAll);
});
