// The crash handler on POSIX systems: fatal signals, on a stack of their own
// (a stack overflow is one), report and then die of the same signal.
#include "crash.h"
#include "crash_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

namespace crash {

namespace {

const int signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
char altstack[64 * 1024];
char report[64 * 1024];
char pathtxt[1200], pathreplay[1200], line[2600];

void writeall(int fd, const void *data, size_t size) {
    const char *p = (const char *)data;
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n <= 0) return;
        p += n;
        size -= (size_t)n;
    }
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

int create(const char *path) { return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644); }

void writereplay(int fd) {
    if (S.recording == nullptr || S.ending == nullptr) return;
    writeall(fd, S.recording->data(), S.recording->size());
    unsigned char end[32];
    writeall(fd, end, S.ending(end, S.frames ? *S.frames : 0));
}

void onfatal(int sig, siginfo_t *info, void *) {
    text stem{line, sizeof(line)};
    filestem(stem, (long long)time(nullptr));
    text txt{pathtxt, sizeof(pathtxt)}, rep{pathreplay, sizeof(pathreplay)};
    txt << S.directory << line << ".txt";
    rep << S.directory << line << ".replay";

    text head{report, sizeof(report)};
    char what[128];
    text w{what, sizeof(what)};
    w << describe(sig);
    if (sig == SIGSEGV || sig == SIGBUS) w << " at address 0x", w.number((unsigned long long)(uintptr_t)info->si_addr, 16);
    reporthead(head, what);
    int fd = create(pathtxt);
    if (fd >= 0) {
        writeall(fd, report, head.len);
        void *frames[64];
        int n = backtrace(frames, 64);
        backtrace_symbols_fd(frames, n, fd);
        text tail{report, sizeof(report)};
        reportlog(tail);
        writeall(fd, report, tail.len);
        close(fd);
    }
    int rfd = create(pathreplay);
    if (rfd >= 0) {
        writereplay(rfd);
        close(rfd);
    }
    text say{line, sizeof(line)};
    say << "quarnvale crashed (" << describe(sig) << "): the report is " << (fd >= 0 ? pathtxt : "(not written)")
        << " and the replay " << (rfd >= 0 ? pathreplay : "(not written)") << "\n";
    writeall(2, line, say.len);
    // Dies of the same signal, as without the handler (the action is reset).
    raise(sig);
}

}  // namespace

void install(const char *directory, const char *version, const char *commit, const char *platform) {
    text d{S.directory, sizeof(S.directory)};
    d.len = 0;
    d << directory;
    if (d.len > 0 && S.directory[d.len - 1] != '/') d << "/";
    text v{S.version, sizeof(S.version)}, c{S.commit, sizeof(S.commit)}, p{S.platform, sizeof(S.platform)};
    v << version, c << commit, p << platform;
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
