// Shared by the system parts of the crash handler: the state reserved at
// install and the hand-made formatting the handler uses (no allocation, no
// locale, no stdio).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace crash {

constexpr int loglines = 200, linebytes = 240, fieldbytes = 256;

struct state {
    bool installed = false;
    char directory[1024] = {};
    char version[64] = {}, commit[64] = {}, platform[32] = {};
    char glvendor[fieldbytes] = {}, glrenderer[fieldbytes] = {}, glversion[fieldbytes] = {};
    char log[loglines][linebytes] = {};
    int lognext = 0, logcount = 0;
    const std::vector<unsigned char> *recording = nullptr;
    const unsigned long long *frames = nullptr;
    size_t (*ending)(unsigned char *out, unsigned long long frames) = nullptr;
    long utcoffset = 0;  // local time minus UTC, in seconds, at install
};
extern state S;

// Appends to a fixed buffer, silently cut at its end.
struct text {
    char *buf;
    size_t size, len = 0;
    text &operator<<(const char *s);
    text &number(unsigned long long v, int base = 10, int digits = 1);
};

// "crash-YYYYMMDD-HHMMSS" for the local time t (seconds since 1970, UTC).
void filestem(text &out, long long t);
// The report's text up to the backtrace, for a crash described by `what`.
void reporthead(text &out, const char *what);
// The kept log lines, oldest first.
void reportlog(text &out);

}  // namespace crash
