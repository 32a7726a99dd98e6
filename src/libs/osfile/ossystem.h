// What the game must know of the system it runs on, kept out of its own code:
// the system's name, why a window could not open there, and whether the
// program may be ended without its shutdown. One implementation per system
// (ossystem_posix.cpp, ossystem_windows.cpp, ossystem_web.cpp), built with
// osfile in every configuration, a system raylib's included.
#pragma once

namespace ossystem {

// "linux", "windows" or "browser", as crash reports and recordings name it.
const char *name();

// Why the game window (or its GL context) could not be made, as far as the
// game can tell: the graphics library only says that it failed.
const char *nowindowreason();

// Whether the program may be ended without its shutdown (a browser tab closed
// or crashed), so that what must last is written as soon as it changes.
bool endsunannounced();

// The desktop systems' reason when nothing more is known
inline constexpr const char NOGL33[] =
    "the display offers no OpenGL 3.3 context (the graphics driver is too old, or OpenGL is limited below 3.3)";

}  // namespace ossystem
