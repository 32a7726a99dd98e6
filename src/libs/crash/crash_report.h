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

// What the handler needs of the system: files as plain handles (-1: none).
struct system {
    intptr_t (*create)(const char *path);
    void (*write)(intptr_t file, const void *bytes, size_t size);
    void (*close)(intptr_t file);
    // The crashing thread's calls, one a line, into the file.
    void (*backtrace)(intptr_t file);
};

// Keeps what install was given (both systems' install starts with it).
void keep(const char *directory, const char *version, const char *commit, const char *platform);
// Writes both files for a crash described by `what` at time now (seconds
// since 1970) and says where on standard error (handle `err`).
void report(const system &sys, const char *what, long long now, intptr_t err);

}  // namespace crash
