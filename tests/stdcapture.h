// Collects what the process writes to standard output (file descriptor 1,
// stdio included), or to another descriptor such as 2, while the object lives.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class stdcapture {
public:
    explicit stdcapture(int stream = 1) : target(stream) {
        fflush(stdout);
        fflush(stderr);
        // Removed once closed: Windows cannot remove a file that is still open
        name = (std::filesystem::temp_directory_path() / "quarnvale-stdoutXXXXXX").string();
        fd = mkstemp(name.data());
        saved = dup(target);
        dup2(fd, target);
    }
    ~stdcapture() {
        restore();
        ::close(fd);
        std::remove(name.c_str());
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
        fflush(stderr);
        dup2(saved, target);
        ::close(saved);
        saved = -1;
    }
    int target;
    std::string name;
    int fd = -1;
    int saved = -1;
};

// How often `needle` occurs in `text` (overlapping occurrences count).
inline int countof(const std::string &text, const std::string &needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) n++;
    return n;
}
