// The crash handler on Linux (and other POSIX desktops): fatal signals, on a
// stack of their own (a stack overflow is one), report and then die of the
// same signal.
#include "crash.h"
#include "crash_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <time.h>
#include <unistd.h>

namespace crash {

namespace {

const int signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
char altstack[64 * 1024];

intptr_t create(const char *path) { return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644); }

void writeall(intptr_t fd, const void *data, size_t size) {
    const char *p = (const char *)data;
    while (size > 0) {
        ssize_t n = write((int)fd, p, size);
        if (n <= 0) return;
        p += n;
        size -= (size_t)n;
    }
}

void closefile(intptr_t fd) { close((int)fd); }

// Names from the program's symbol table (the game exports its own);
// addr2line turns the rest (+offset) into source lines.
void calls(intptr_t fd) {
    void *frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), (int)fd);
}

const char *describe(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGFPE: return "SIGFPE (arithmetic fault)";
    case SIGABRT: return "SIGABRT (aborted, as on a corrupt heap)";
    default: return "a fatal signal";
    }
}

void onfatal(int sig, siginfo_t *info, void *) {
    char what[128];
    text w{what, sizeof(what)};
    w << describe(sig);
    if (sig == SIGSEGV || sig == SIGBUS) w << " at address 0x", w.number((unsigned long long)(uintptr_t)info->si_addr, 16);
    report(system{create, writeall, closefile, calls}, what, (long long)time(nullptr), 2);
    // Dies of the same signal, as without the handler (the action is reset).
    raise(sig);
}

}  // namespace

void install(const char *directory, const char *version, const char *commit, const char *platform) {
    keep(directory, version, commit, platform);
    time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local) != nullptr) S.utcoffset = local.tm_gmtoff;
    if (S.installed) return;
    S.installed = true;
    // backtrace loads its unwinder on first use: done now, not on a broken heap.
    void *warm[4];
    backtrace(warm, 4);
    stack_t ss = {};
    ss.ss_sp = altstack;
    ss.ss_size = sizeof(altstack);
    sigaltstack(&ss, nullptr);
    struct sigaction sa = {};
    sa.sa_sigaction = onfatal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (int sig : signals) sigaction(sig, &sa, nullptr);
}

}  // namespace crash
