// Hooks between the modules of our raylib layer; not part of raylib's API.
#ifndef RINTERNAL_H
#define RINTERNAL_H

#include "raylib.h"

#if defined(__cplusplus)
extern "C" {
#endif

// rtext.cpp: the built-in font, made by InitWindow and released by CloseWindow.
void LoadFontDefault(void);
void UnloadFontDefault(void);

// rlgl.cpp: binds the textures registered with SetShaderValueTexture on their
// units (1..4), so an immediate DrawMesh samples them on the very first frame.
void rlBindRegisteredTextures(void);

// rcore.cpp: when the frame finishing at `now` should end, given the end of
// the last paced frame (below 0 when there is none): one period after it,
// or `now` itself to start a fresh schedule when there is no earlier frame or
// this one is more than a period behind.
double NextFrameDeadline(double last, double now, double period);

#if defined(__cplusplus)
}
#endif

#endif
