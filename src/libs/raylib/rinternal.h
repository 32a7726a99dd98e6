// Hooks between the modules of our raylib layer; not part of raylib's API.
#ifndef RINTERNAL_H
#define RINTERNAL_H

#include "raylib.h"

#include <time.h>

#if defined(__cplusplus)
extern "C" {
#endif

// rtext.cpp: the built-in font, made by InitWindow and released by CloseWindow.
void LoadFontDefault(void);
void UnloadFontDefault(void);

// rlgl.cpp: whether GL may be called (between InitWindow and CloseWindow).
// Real raylib has no GL entry points outside that span and crashes on any GPU
// call there (typically an unload from a global destructor at exit); ours
// reports the call as an error naming `function` instead, and the caller
// returns without doing anything.
bool rlCheckContext(const char *function);

// rcore.cpp: when the frame finishing at `now` should end, given the end of
// the last paced frame (below 0 when there is none): one period after it,
// or `now` itself to start a fresh schedule when there is no earlier frame or
// this one is more than a period behind.
double NextFrameDeadline(double last, double now, double period);

// rpace.cpp: frame pacing. PaceWaitFor sleeps to just before the end of the
// wait and spins the rest; how early it stops sleeping (the spin margin) is
// learned from how late its last PACE_WAKES sleeps woke.
#define PACE_WAKES 32
typedef struct PaceWakes {
    double late[PACE_WAKES];  // seconds each sleep woke after the point asked for
    int count;                // filled slots
    int next;                 // slot the next wake goes to
} PaceWakes;
void PaceRecordWake(PaceWakes *w, double late);
double PaceSpinMargin(const PaceWakes *w);
// Seconds on CLOCK_MONOTONIC as a timespec, nanoseconds rounded.
struct timespec PaceTimespec(double seconds);
void PaceWaitFor(double seconds);
// Forgets the learned margin and gives the process its timer slack back.
void PaceReset(void);

#if defined(__cplusplus)
}

#include <vector>

// rtextures.cpp: ExportImage in two steps, for writers that choose their own
// way of putting the bytes on disk (the F12 screenshots). The encoder logs its
// own refusals; LogImageExported logs the outcome (failure: the reason, or
// nullptr on success).
bool EncodeImagePNG(Image image, const char *fileName, std::vector<unsigned char> *png);
void LogImageExported(const char *fileName, const char *failure);
#endif

#endif
