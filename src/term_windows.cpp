// A Windows console shows colour codes only in its virtual-terminal mode
// (Windows 10 and later); anything else that is not a console gets plain text.
#if defined(_WIN32)
#include "term.h"

#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

bool termcolours() {
    // The handle printf writes through, whatever standard output was redirected to
    HANDLE out = (HANDLE)_get_osfhandle(_fileno(stdout));
    DWORD mode = 0;
    if (out == INVALID_HANDLE_VALUE || !GetConsoleMode(out, &mode)) return false;
    if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
    return SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}
// The text is UTF-8 (paths); MessageBoxW takes UTF-16.
static std::wstring wide(const char *text) {
    int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(n > 0 ? (size_t)n : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), n);
    return out;
}

void alert(const char *title, const char *text) {
    MessageBoxW(nullptr, wide(text).c_str(), wide(title).c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
#endif
