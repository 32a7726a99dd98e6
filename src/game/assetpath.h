// Asset paths checked before the graphics library opens them.
#pragma once

// The path to hand to a loader: itself when it names a regular file or
// nothing at all (the loaders report a missing file themselves), otherwise
// "" after a warning naming the file and the reason. Anything else there (a
// FIFO would block the library's read; a directory, socket or device) then
// loads exactly as a missing file does. With `missingtoo`, a missing file is
// warned about as well, for loads whose failure would otherwise pass unseen.
const char *assetpath(const char *path, bool missingtoo = false);
