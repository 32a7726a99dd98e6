// The replay file: a header saying what the run depended on, then every
// frame's input (libs/raylib/rframe.h) as the platform delivered it, then how
// the run ended. Compact: a quiet frame costs about three bytes (its clock,
// coded as the change in frame length), so an hour at 60 fps stays under 1 MB.
// The reader treats every file as hostile: it checks the whole file before a
// replay starts and allocates nothing in proportion to what the file claims.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "libs/raylib/rframe.h"

namespace replayfile {

// Bumped whenever the layout changes; the game's version is checked as well.
constexpr unsigned char format = 1;
// No recording is larger (about 60 hours of play): anything bigger is refused unread.
constexpr size_t maxbytes = 64u << 20;

// Named text fields; "version" and "clock" (the start-up clock, in
// microseconds) are required.
struct header {
    std::vector<std::pair<std::string, std::string>> fields;
    void set(const std::string &key, const std::string &value);
    // "" when absent.
    std::string get(const std::string &key) const;
    bool has(const std::string &key) const;
};

enum class endkind : unsigned char { finished = 0, crashed = 1 };
// Writes the end record into out (at most endbytes); no allocation, so the
// crash handler can call it.
constexpr size_t endbytes = 32;
size_t endrecord(unsigned char *out, endkind kind, unsigned long long frames, uint64_t digest);

// Encodes frames as they come; always on, so frame() allocates only when the
// buffer grows.
class writer {
public:
    void start(const header &head, long long clock);
    void frame(const FrameEvent *events, int count, long long clock);
    // The end record for the bytes written so far.
    void ending(std::vector<unsigned char> &out, endkind kind, uint64_t digest) const;
    const std::vector<unsigned char> &bytes() const { return buf; }
    unsigned long long frames() const { return count; }
    const unsigned long long *framecounter() const { return &count; }

private:
    std::vector<unsigned char> buf;
    long long lastclock = 0, lastdelta = 0;
    float mousex = 0, mousey = 0;
    bool mouseknown = false;
    unsigned long long count = 0;
};

class reader {
public:
    // Checks the whole file; false, with why, for anything but a complete
    // recording made by `version` of this game.
    bool open(const unsigned char *data, size_t size, const std::string &version, std::string &why);
    const header &head() const { return hdr; }
    long long startclock() const { return start; }
    unsigned long long frames() const { return total; }
    endkind end() const { return kind; }
    uint64_t digest() const { return dig; }
    // The next frame's events and clock; false after the last.
    bool next(std::vector<FrameEvent> &events, long long &clock);

private:
    const unsigned char *bytes = nullptr;
    size_t size = 0, framesat = 0, pos = 0;
    header hdr;
    long long start = 0, lastclock = 0, lastdelta = 0;
    unsigned long long total = 0, done = 0;
    endkind kind = endkind::finished;
    uint64_t dig = 0;
};

}  // namespace replayfile
