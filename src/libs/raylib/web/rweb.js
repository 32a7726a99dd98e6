// The browser side of the platform layer's web path: the canvas that fills the
// page, the animation-frame yield of the frame loop, fullscreen, keys kept
// from the browser, downloads, and the page's close.
mergeInto(LibraryManager.library, {
  $RWEB: {
    // Keys the browser would act on itself (help, find, reload, fullscreen,
    // developer tools, scrolling) while the game wants them.
    keptKeys: ['F1', 'F3', 'F5', 'F11', 'F12', ' ', 'Spacebar', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight',
               'Tab', 'Backspace', 'Escape'],
    wakeUp: null,
    frameRequest: 0,
    closeRequested: false,
    fullscreenWanted: false,

    // Wakes the frame loop at once (the page is going away: no more frames).
    wakeNow: function() {
      if (!RWEB.wakeUp) return;
      cancelAnimationFrame(RWEB.frameRequest);
      var wake = RWEB.wakeUp;
      RWEB.wakeUp = null;
      wake();
    },

    // The page is closed or reloaded: the game shuts down as from its
    // window's close button, synchronously, so that its settings are saved.
    onPageHide: function() {
      RWEB.closeRequested = true;
      RWEB.wakeNow();
    },

    onKeyDown: function(event) {
      if (RWEB.keptKeys.indexOf(event.key) >= 0) event.preventDefault();
    },

    onFullscreenChange: function() {
      RWEB.fullscreenWanted = !!document.fullscreenElement;
    },
  },

  rwebInit__deps: ['$RWEB'],
  rwebInit: function() {
    window.addEventListener('keydown', RWEB.onKeyDown, true);
    // Capture: before the page's own handlers, which keep what shutdown wrote
    window.addEventListener('pagehide', RWEB.onPageHide, true);
    document.addEventListener('fullscreenchange', RWEB.onFullscreenChange);
    // Clicks and keys belong to the canvas from the start; in a host page's
    // frame not before the player's click (the page's cover asks for it):
    // taking the focus there would take it from the host page
    Module['canvas'].tabIndex = 0;
    if (window.self === window.top) Module['canvas'].focus();
  },

  // Sizes the canvas to the page's viewport; returns 1 when the size changed.
  rwebFitCanvas__deps: ['$RWEB'],
  rwebFitCanvas: function(width, height) {
    var canvas = Module['canvas'];
    var w = Math.max(1, window.innerWidth | 0), h = Math.max(1, window.innerHeight | 0);
    HEAP32[width >> 2] = w;
    HEAP32[height >> 2] = h;
    if (canvas.width == w && canvas.height == h) return 0;
    canvas.width = w;
    canvas.height = h;
    return 1;
  },

  rwebScreenWidth: function() { return screen.width | 0; },
  rwebScreenHeight: function() { return screen.height | 0; },

  // One frame's yield: the loop sleeps until the browser's next animation
  // frame, which also presents what the frame drew.
  rwebWaitFrame__deps: ['$RWEB'],
  rwebWaitFrame: function() {
    // Always through handleSleep: it also ends the resumption of the loop
    Asyncify.handleSleep(function(wakeUp) {
      // The page is going: the last frames run at once, without sleeping
      if (RWEB.closeRequested) {
        wakeUp();
        return;
      }
      RWEB.wakeUp = wakeUp;
      RWEB.frameRequest = requestAnimationFrame(function() {
        // Frames shown so far, and when the first one was, for tests and figures
        Module['frames'] = (Module['frames'] || 0) + 1;
        if (Module['frames'] == 1) Module['firstFrameTime'] = performance.now();
        RWEB.wakeNow();
      });
    });
  },

  rwebCloseRequested__deps: ['$RWEB'],
  rwebCloseRequested: function() { return RWEB.closeRequested ? 1 : 0; },

  // Through the browser's fullscreen API; the answer arrives later, so the
  // wanted state is reported until the browser has decided. A page that may
  // not go fullscreen (an embedding frame without the permission) asks for
  // nothing and reports what the browser will do: no fullscreen.
  rwebToggleFullscreen__deps: ['$RWEB'],
  rwebToggleFullscreen: function() {
    if (document.fullscreenElement || RWEB.fullscreenWanted) {
      RWEB.fullscreenWanted = false;
      if (document.fullscreenElement) document.exitFullscreen().catch(function() {});
      return;
    }
    var target = document.documentElement;
    if (!document.fullscreenEnabled || !target.requestFullscreen) return;
    RWEB.fullscreenWanted = true;
    target.requestFullscreen().catch(function() { RWEB.fullscreenWanted = !!document.fullscreenElement; });
  },

  rwebIsFullscreen__deps: ['$RWEB'],
  rwebIsFullscreen: function() { return RWEB.fullscreenWanted ? 1 : 0; },

  // Hands a file of the virtual file system to the player as a download; the
  // page keeps no copy of it (the virtual file is removed, the download's
  // address is freed once the browser has had time to take the file).
  rwebOfferDownload: function(path) {
    var name = UTF8ToString(path);
    var data;
    try {
      data = FS.readFile(name);
      FS.unlink(name);
    } catch (e) { return; }
    var url = URL.createObjectURL(new Blob([data], { type: 'application/octet-stream' }));
    var link = document.createElement('a');
    link.href = url;
    link.download = name.substring(name.lastIndexOf('/') + 1);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
  },

  // No WebGL 2 context for the game after all: the page says so in words.
  rwebShowNoGraphics: function() {
    if (typeof quarnvaleNoWebGL2 === 'function') quarnvaleNoWebGL2();
  },

  // The window is gone: the page says so instead of showing a dead canvas.
  rwebShowEnded: function() {
    if (typeof quarnvaleEnded === 'function') quarnvaleEnded();
  },
});
