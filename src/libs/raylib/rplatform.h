// Between the shared core (rcore.cpp) and the one platform backend the build
// links (desktop_glfw/, web/, win32/, null/): the backend owns the window, its
// GL context and the monitors; the core owns input state, the frame, the
// clock (rpace.h, the system's), GL's loading and everything the game asks of
// them. Not part of raylib's API.
#ifndef RPLATFORM_H
#define RPLATFORM_H

// What InitWindow asks of the backend
struct PlatformWindowSpec {
    int width, height;
    const char *title;
    unsigned int flags;  // raylib's ConfigFlags
};

// What the backend reports once the window is open
struct PlatformWindowInfo {
    int displayWidth, displayHeight;  // the primary monitor
    int renderWidth, renderHeight;    // the framebuffer
    // The window's size as the game sees it: the size asked for, unless the
    // backend scaled the window for the monitor's DPI (Win32)
    int screenWidth, screenHeight;
    // Whether the window has a GL context (the core set it; a backend without
    // GL clears it, and the core then makes no GL call at all)
    bool graphics;
};

// ---------------------------------------------------------------------------
// Implemented by each backend

// How the start-up log names the backend ("DESKTOP (GLFW)")
const char *PlatformName(void);

// Opens the window with a current OpenGL 3.3 core (or WebGL 2) context; false,
// having said why in the log, when it cannot. Nothing is left open then.
bool PlatformOpenWindow(const PlatformWindowSpec &spec, PlatformWindowInfo *info);
// A GL function's address by its name, while the window's context is
// current; the core loads GL through it (rlLoadExtensions) once the window
// is open.
void *PlatformGetProcAddress(const char *name);
// Then events start to flow, and the backend says it is ready.
void PlatformFinishInit(void);
void PlatformCloseWindow(void);
// Hands the events that arrived since the last call to the Core*Event calls.
void PlatformPollEvents(void);
void PlatformSwapBuffers(void);
// Frames presented per display refresh: 1 waits for it (vsync), 0 does not.
void PlatformSetSwapInterval(int interval);
// Waits for the platform's own frame clock (the browser's animation frame);
// false when it has none and the core paces frames itself.
bool PlatformWaitFrame(void);
// Whether the frame can still be read back once presented: a desktop's back
// buffer keeps it; the browser clears its drawing buffer after showing it.
bool PlatformFrameKeptAfterPresent(void);

void PlatformToggleFullscreen(int screenWidth, int screenHeight);
bool PlatformIsFullscreen(void);
// Minimised to the taskbar or dock, and back (raylib's MinimizeWindow and
// RestoreWindow, the core having checked what raylib checks first).
void PlatformMinimizeWindow(void);
void PlatformRestoreWindow(void);
bool PlatformIsMinimized(void);
void PlatformSetWindowSize(int width, int height);
void PlatformSetWindowTitle(const char *title);
// `rgba`: width x height pixels, 8-bit RGBA rows from the top; null: the
// system's own icon again.
void PlatformSetWindowIcon(const unsigned char *rgba, int width, int height);

int PlatformMonitorCount(void);
int PlatformCurrentMonitor(void);
// False, with a warning, for a monitor that is not there.
bool PlatformMonitorMode(int monitor, int *width, int *height, int *refreshRate);

// A screenshot was written at `path` (the browser offers it as a download).
void PlatformScreenshotSaved(const char *path);

// ---------------------------------------------------------------------------
// Called by the backend while PlatformPollEvents runs (or between frames)

enum PlatformKeyAction { PLATFORM_KEY_RELEASE,
                         PLATFORM_KEY_PRESS,
                         PLATFORM_KEY_REPEAT };

// `locked`: a lock key (Caps Lock, Num Lock) whose lock is on after the event.
void CoreKeyEvent(int key, PlatformKeyAction action, bool locked);
void CoreMouseButtonEvent(int button, bool down);
void CoreMouseMoveEvent(float x, float y);
// The framebuffer, and the screen with it, is now width x height (in
// fullscreen too: the backend keeps the windowed size to come back to).
void CoreResizeEvent(int width, int height);
void CoreCloseEvent(void);

#endif
