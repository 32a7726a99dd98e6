// A Windows console shows colour codes only in its virtual-terminal mode
// (Windows 10 and later); anything else that is not a console gets plain text.
#if defined(_WIN32)
#include "term.h"

#include <io.h>
#include <windows.h>

#include <cstdio>

bool termcolours() {
    // The handle printf writes through, whatever standard output was redirected to
    HANDLE out = (HANDLE)_get_osfhandle(_fileno(stdout));
    DWORD mode = 0;
    if (out == INVALID_HANDLE_VALUE || !GetConsoleMode(out, &mode)) return false;
    if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
    return SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}
#endif
