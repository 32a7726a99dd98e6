// Hooks between the modules of our raylib layer; not part of raylib's API.
#ifndef RINTERNAL_H
#define RINTERNAL_H

#include "raylib.h"
#include "rpace.h"  // frame pacing, kept apart so that system headers may come with it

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
