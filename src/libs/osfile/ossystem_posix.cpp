// Linux (and other POSIX desktops): X11 or Wayland, and a program that is
// ended through its own shutdown.
#include "ossystem.h"

#include <cstdlib>

namespace {

bool unset(const char *variable) {
    const char *value = getenv(variable);
    return value == nullptr || *value == '\0';
}

}  // namespace

namespace ossystem {

const char *name() { return "linux"; }

const char *nowindowreason() {
#if defined(__linux__)
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY")) return "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
#endif
    return NOGL33;
}

bool endsunannounced() { return false; }

}  // namespace ossystem
