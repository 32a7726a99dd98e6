// The crash handler on Windows: an unhandled exception reports, then goes on
// to the system's own handling (the process ends as it would have).
#include "crash.h"
#include "crash_report.h"

#include <windows.h>

namespace crash {

namespace {

// Reserved statically, so create and calls need no heap inside the handler.
wchar_t widepath[1200];
char modulename[MAX_PATH], callline[MAX_PATH + 64];

intptr_t create(const char *path) {
    // A path too long for widepath fails the UTF-8 to UTF-16 conversion, and that gives -1, so no
    // file is made.
    if (MultiByteToWideChar(CP_UTF8, 0, path, -1, widepath, (int)(sizeof(widepath) / sizeof(widepath[0]))) == 0) return -1;
    // CREATE_ALWAYS truncates any file already at that name.
    HANDLE h = CreateFileW(widepath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return h == INVALID_HANDLE_VALUE ? -1 : (intptr_t)h;
}

void writeall(intptr_t file, const void *data, size_t size) {
    const char *p = (const char *)data;
    while (size > 0) {
        DWORD n = 0;
        // Each call writes at most 0x10000000 bytes, so the count fits a DWORD; a failed or
        // zero-byte write ends the loop and drops the rest.
        if (!WriteFile((HANDLE)file, p, (DWORD)(size > 0x10000000 ? 0x10000000 : size), &n, nullptr) || n == 0) return;
        p += n;
        size -= n;
    }
}

void closefile(intptr_t file) { CloseHandle((HANDLE)file); }

// Each return address as module+offset (addr2line on the .exe names it).
void calls(intptr_t file) {
    void *frames[62];
    // Nothing is skipped, so the first frames listed are calls itself and the handler above it.
    const USHORT n = RtlCaptureStackBackTrace(0, 62, frames, nullptr);
    for (USHORT i = 0; i < n; i++) {
        HMODULE module = nullptr;
        text line{callline, sizeof(callline)};
        // UNCHANGED_REFCOUNT finds the module without holding it; an address in no module gets
        // only its raw address on the line.
        if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               (LPCSTR)frames[i], &module) &&
            GetModuleFileNameA(module, modulename, sizeof(modulename)) > 0) {
            line << modulename << "(+0x";
            // The offset is from the module's base: frame 0x140012345 in a module at 0x140000000
            // prints (+0x12345).
            line.number((unsigned long long)((char *)frames[i] - (char *)module), 16) << ")";
        }
        line << " [0x";
        line.number((unsigned long long)(uintptr_t)frames[i], 16) << "]\n";
        writeall(file, callline, line.len);
    }
}

const char *describe(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "EXCEPTION_ACCESS_VIOLATION (invalid memory access)";
    case EXCEPTION_STACK_OVERFLOW: return "EXCEPTION_STACK_OVERFLOW";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "EXCEPTION_ILLEGAL_INSTRUCTION";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "EXCEPTION_INT_DIVIDE_BY_ZERO";
    case EXCEPTION_IN_PAGE_ERROR: return "EXCEPTION_IN_PAGE_ERROR";
    case STATUS_HEAP_CORRUPTION: return "STATUS_HEAP_CORRUPTION";
    default: return "an unhandled exception";
    }
}

LONG WINAPI onfatal(EXCEPTION_POINTERS *info) {
    char what[160];
    text w{what, sizeof(what)};
    const EXCEPTION_RECORD *e = info->ExceptionRecord;
    w << describe(e->ExceptionCode) << " code 0x";
    w.number(e->ExceptionCode, 16) << " at 0x";
    w.number((unsigned long long)(uintptr_t)e->ExceptionAddress, 16);
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    const unsigned long long ticks = ((unsigned long long)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
    // FILETIME counts 100-nanosecond ticks since 1601; dividing by 10^7 gives seconds, and
    // subtracting 11644473600 (the seconds from 1601 to 1970) gives seconds since 1970, as report
    // expects.
    const long long now = (long long)(ticks / 10000000ull) - 11644473600LL;
    report(system{create, writeall, closefile, calls}, what, now, (intptr_t)GetStdHandle(STD_ERROR_HANDLE));
    // CONTINUE_SEARCH hands the exception on to the next handler instead of treating it as
    // handled.
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void install(const char *directory, const char *version, const char *commit, const char *platform) {
    keep(directory, version, commit, platform);
    TIME_ZONE_INFORMATION zone;
    // Bias is UTC minus local time in minutes, so negating it and scaling it gives local minus UTC
    // in seconds: a Bias of -60 gives 3600. This runs on every call, even after the handler is
    // installed.
    if (GetTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID) S.utcoffset = -60L * zone.Bias;
    // Only the first call sets the filter; later calls only update the kept fields and the offset.
    if (S.installed) return;
    S.installed = true;
    SetUnhandledExceptionFilter(onfatal);
}

}  // namespace crash
