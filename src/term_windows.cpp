// A Windows console shows colour codes only in its virtual-terminal mode
// (Windows 10 and later); anything else that is not a console gets plain text.
#include "term.h"

#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

// The C runtime takes _IOLBF as full buffering: each line goes out
// unbuffered instead, one write per line all the same.
void sendlinesatonce() { setvbuf(stdout, nullptr, _IONBF, 0); }

bool termcolours() {
    // The handle printf writes through, whatever standard output was redirected to
    HANDLE out = (HANDLE)_get_osfhandle(_fileno(stdout));
    DWORD mode = 0;
    if (out == INVALID_HANDLE_VALUE || !GetConsoleMode(out, &mode)) return false;
    if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
    return SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

namespace {

// Whether a stream leads anywhere: a GUI program started from the desktop
// (or by dropping a file onto it) has no standard streams at all.
bool connected(FILE *stream) {
    const intptr_t handle = _get_osfhandle(_fileno(stream));
    return handle != -1 && handle != -2 && handle != 0;
}

std::wstring wide(const char *text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(n > 0 ? (size_t)n : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), n);
    return out;
}

}  // namespace

void alert(const char *title, const char *text) {
    MessageBoxW(nullptr, wide(text).c_str(), wide(title).c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void tellplayer(const char *text, bool refusal) {
    FILE *stream = refusal ? stderr : stdout;
    if (connected(stream)) {
        fputs(text, stream);
        fflush(stream);
        return;
    }
    const UINT icon = refusal ? MB_ICONERROR : MB_ICONINFORMATION;
    MessageBoxW(nullptr, wide(text).c_str(), L"quarnvale", MB_OK | icon);
}
