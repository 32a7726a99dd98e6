// Windows: a desktop is always there, and the program is ended through its
// own shutdown.
#include "ossystem.h"

namespace ossystem {

const char *name() { return "windows"; }

const char *nowindowreason() { return NOGL33; }

bool endsunannounced() { return false; }

}  // namespace ossystem
