// The crash report: on a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE,
// SIGABRT) the game leaves crash-<date>-<time>.txt and crash-<date>-<time>.replay
// in the folder it keeps its settings in, and says where in one line on
// standard error. Everything the handler needs is reserved at install; it
// formats by hand and writes with plain system calls, so it works on a
// corrupt heap.
#pragma once
#include <cstddef>
#include <vector>

namespace crash {

// Reserves the report's memory and installs the handlers (again: no effect).
void install(const char *directory, const char *version, const char *commit, const char *platform);
// The graphics driver, as the report names it.
void setgl(const char *vendor, const char *renderer, const char *version);
// The recording in progress, its frame count, and how to end it as a crashed
// run (at most 32 bytes, no allocation): read when a crash comes.
void setrecording(const std::vector<unsigned char> *bytes, const unsigned long long *frames,
                  size_t (*ending)(unsigned char *out, unsigned long long frames));
// Keeps a log line for the report (the last 200 are kept).
void logline(const char *text, size_t length);

}  // namespace crash
