// The browser: the page's canvas is the window, and a tab may be closed (or
// crash) without the game's shutdown.
#include "ossystem.h"

namespace ossystem {

const char *name() { return "browser"; }

const char *nowindowreason() { return "the browser gave the page no WebGL 2 context"; }

bool endsunannounced() { return true; }

}  // namespace ossystem
