// Game-side checks of asset paths: the warnings show whatever the graphics
// library's log level, and nothing but a regular file reaches the library.
#include "game/assetpath.h"

#include <errno.h>

#include "osfile.h"
#include "term.h"

const char *assetpath(const char *path, bool missingtoo) {
    osfile::result why;
    FILE *file = osfile::openread(path, false, &why);
    if (file != nullptr) {
        fclose(file);
        return path;
    }
    const bool missing = why.error == ENOENT;
    if (missing && missingtoo) warning("%s: %s", path, why.reason.c_str());
    if (missing) return path;
    warning("%s: %s; loaded as a missing file", path, why.reason.c_str());
    return "";
}
