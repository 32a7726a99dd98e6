// A hostile file system for one test: things other than a regular file
// planted where the game expects one, a disk that fills up, and a way to try
// something that might hang (a child process that an alarm ends, so the test
// itself never hangs).
#pragma once
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

enum class nodekind { fifo, directory, socket, device };

// Each kind as tests name it, and what a refusal to read it says.
struct nodetext {
    const char *name, *reason;
};
inline nodetext describe(nodekind kind) {
    static const nodetext texts[] = {{"a FIFO", "Is a FIFO"},
                                     {"a directory", "Is a directory"},
                                     {"a socket", "Is a socket"},
                                     {"a device", "Is a device"}};
    return texts[int(kind)];
}
inline const char *nodename(nodekind kind) { return describe(kind).name; }
inline const char *nodereason(nodekind kind) { return describe(kind).reason; }

constexpr nodekind allnodekinds[] = {nodekind::fifo, nodekind::directory, nodekind::socket, nodekind::device};

// Makes one at path (whose directory exists); the device is /dev/zero, reached
// through a link, which needs no privilege.
inline bool plantnode(nodekind kind, const std::string &path) {
    switch (kind) {
    case nodekind::fifo:
        return mkfifo(path.c_str(), 0666) == 0;
    case nodekind::directory:
        return mkdir(path.c_str(), 0777) == 0;
    case nodekind::device:
        return symlink("/dev/zero", path.c_str()) == 0;
    case nodekind::socket: {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr = {};
        addr.sun_family = AF_UNIX;
        if (fd < 0 || path.size() >= sizeof addr.sun_path) return false;
        memcpy(addr.sun_path, path.c_str(), path.size());
        bool ok = bind(fd, (sockaddr *)&addr, sizeof addr) == 0;
        close(fd);  // the socket file stays
        return ok;
    }
    }
    return false;
}

// Runs body in a child process that an alarm kills after `seconds`. Returns
// the child's exit code (body's result), or 128 + the signal that ended it
// (128 + SIGALRM: it hung).
template <typename F>
int inchild(F body, unsigned seconds = 60) {
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        alarm(seconds);
        int code = body();
        fflush(stdout);
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

constexpr int hung = 128 + SIGALRM;

// In a child: makes every write past `bytes` into a file fail as on a full
// disk (EFBIG instead of the signal).
inline void fillthediskat(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit = {bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}
