// Pieces of the Win32 backend (rcore_win32.cpp) kept in files of their own.
#ifndef RWIN32_H
#define RWIN32_H

// windows.h and raylib.h both name a Rectangle and a CloseWindow, and
// windows.h turns DrawText and LoadImage into macros: raylib's names win here.
#include "raylib.h"
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#define Rectangle Win32Rectangle
#define CloseWindow Win32CloseWindow
#include <windows.h>
#undef Rectangle
#undef CloseWindow
#undef DrawText
#undef LoadImage

// rwin32_keys.cpp: raylib's key code for a key message's lParam (scancode and
// extended bit, as GLFW reads them), 0 for a key the layer does not know.
int Win32KeyFromLParam(LPARAM lParam);

// rwin32_icon.cpp: an icon of width x height RGBA pixels (rows from the top);
// null when Windows refuses it.
HICON Win32CreateIcon(const unsigned char *rgba, int width, int height);

// rwin32_wgl.cpp: an OpenGL 3.3 core context on `dc`, made current; null, having
// said why, when the driver cannot give one.
HGLRC Win32CreateContext(HDC dc);
void Win32SetSwapInterval(int interval);
// A GL function's address: wglGetProcAddress, else opengl32.dll's exports.
void *Win32GetProcAddress(const char *name);

#endif
