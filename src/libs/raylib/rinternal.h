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

#if defined(__cplusplus)
}
#endif

#endif
