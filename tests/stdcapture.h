// Collects what the process writes to standard output (file descriptor 1,
// stdio included) while the object lives.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class stdcapture {
public:
    stdcapture() {
        fflush(stdout);
        char name[] = "/tmp/quarnvale-stdoutXXXXXX";
        fd = mkstemp(name);
        unlink(name);
        saved = dup(1);
        dup2(fd, 1);
    }
    ~stdcapture() {
        restore();
        ::close(fd);
    }
    stdcapture(const stdcapture &) = delete;
    stdcapture &operator=(const stdcapture &) = delete;

    // Stops capturing and returns everything written so far.
    std::string text() {
        restore();
        std::string out;
        lseek(fd, 0, SEEK_SET);
        char buf[4096];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
        return out;
    }

private:
    void restore() {
        if (saved < 0) return;
        fflush(stdout);
        dup2(saved, 1);
        ::close(saved);
        saved = -1;
    }
    int fd = -1;
    int saved = -1;
};
