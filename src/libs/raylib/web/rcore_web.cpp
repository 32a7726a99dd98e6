// The browser backend: a canvas with a WebGL 2 context through emscripten's
// GLFW emulation, the page's viewport as the window, the browser's animation
// frame as the frame clock, and the page side in rweb.js.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "raylib.h"
#include "rplatform.h"
#include "rweb.h"

namespace {

GLFWwindow *handle = nullptr;

// The browser's GLFW is of the 3.2 level: no lock-key modifiers to read
void keyCallback(GLFWwindow *, int key, int, int action, int)
{
    PlatformKeyAction a = action == GLFW_PRESS    ? PLATFORM_KEY_PRESS
                          : action == GLFW_REPEAT ? PLATFORM_KEY_REPEAT
                                                  : PLATFORM_KEY_RELEASE;
    CoreKeyEvent(key, a, false);
}

void mouseButtonCallback(GLFWwindow *, int button, int action, int)
{
    CoreMouseButtonEvent(button, action == GLFW_PRESS);
}

void cursorPosCallback(GLFWwindow *, double x, double y) { CoreMouseMoveEvent((float)x, (float)y); }

// In the page the viewport is the window, fullscreen or not
void windowSizeCallback(GLFWwindow *, int width, int height) { CoreResizeEvent(width, height); }

void errorCallback(int error, const char *description)
{
    TraceLog(LOG_WARNING, "GLFW: Error: %i Description: %s", error, description);
}

}  // namespace

const char *PlatformName(void) { return "WEB (WebGL 2)"; }

bool PlatformOpenWindow(const PlatformWindowSpec &spec, PlatformWindowInfo *info)
{
    glfwSetErrorCallback(errorCallback);
    if (!glfwInit()) {
        TraceLog(LOG_WARNING, "GLFW: Failed to initialize GLFW");
        return false;
    }
    // Of the hints the browser's GLFW reads only the canvas's buffers; the
    // WebGL version is the build's (MIN/MAX_WEBGL_VERSION)
    glfwDefaultWindowHints();
    if (spec.flags & FLAG_MSAA_4X_HINT) {
        TraceLog(LOG_INFO, "DISPLAY: Trying to enable MSAA x4");
        glfwWindowHint(GLFW_SAMPLES, 4);
    }
    // An opaque canvas, as a window is
    glfwWindowHint(GLFW_ALPHA_BITS, 0);

    info->displayWidth = rwebScreenWidth();
    info->displayHeight = rwebScreenHeight();

    handle = glfwCreateWindow(spec.width, spec.height, spec.title, nullptr, nullptr);
    if (handle == nullptr) {
        // The canvas has no WebGL 2 context: the page says so in place of
        // the game, which is told the window did not open
        TraceLog(LOG_WARNING, "GLFW: Failed to initialize Window");
        TraceLog(LOG_WARNING, "WEB: The browser gave the canvas no WebGL 2 context");
        rwebShowNoGraphics();
        glfwTerminate();
        return false;
    }

    // The browser's animation frame paces and presents
    glfwMakeContextCurrent(handle);
    glfwGetFramebufferSize(handle, &info->renderWidth, &info->renderHeight);
    return true;
}

void *PlatformGetProcAddress(const char *name) { return (void *)glfwGetProcAddress(name); }

void PlatformFinishInit(void)
{
    glfwSetWindowSizeCallback(handle, windowSizeCallback);
    glfwSetKeyCallback(handle, keyCallback);
    glfwSetMouseButtonCallback(handle, mouseButtonCallback);
    glfwSetCursorPosCallback(handle, cursorPosCallback);
    rwebInit();
    TraceLog(LOG_INFO, "PLATFORM: WEB: Initialized successfully");
}

void PlatformCloseWindow(void)
{
    glfwDestroyWindow(handle);
    glfwTerminate();
    handle = nullptr;
    rwebShowEnded();
}

void PlatformPollEvents(void)
{
    // Key and mouse events arrive between frames, not here; the canvas
    // follows the page's viewport as a resized window would
    glfwPollEvents();
    int w = 0, h = 0;
    if (rwebFitCanvas(&w, &h)) CoreResizeEvent(w, h);
    if (rwebCloseRequested()) CoreCloseEvent();
}

void PlatformSwapBuffers(void) { glfwSwapBuffers(handle); }
// The browser presents at its animation frame, whatever is asked
void PlatformSetSwapInterval(int) {}

bool PlatformWaitFrame(void)
{
    rwebWaitFrame();
    return true;
}

// Without preserveDrawingBuffer (which would cost a copy every frame)
bool PlatformFrameKeptAfterPresent(void) { return false; }

void PlatformToggleFullscreen(int, int) { rwebToggleFullscreen(); }
bool PlatformIsFullscreen(void) { return rwebIsFullscreen() != 0; }

// A page cannot minimise its browser's window; as raylib's web platform says
void PlatformMinimizeWindow(void)
{
    TraceLog(LOG_WARNING, "MinimizeWindow() not available on target platform");
}
void PlatformRestoreWindow(void) {}
bool PlatformIsMinimized(void) { return false; }
void PlatformSetWindowSize(int width, int height) { glfwSetWindowSize(handle, width, height); }
void PlatformSetWindowTitle(const char *title) { glfwSetWindowTitle(handle, title); }

void PlatformSetWindowIcon(const unsigned char *, int, int)
{
    TraceLog(LOG_INFO, "WEB: A page has no window icon: SetWindowIcon() does nothing");
}

// One monitor: the screen, at the usual display rate (frames follow the
// browser's animation frame anyway)
int PlatformMonitorCount(void) { return 1; }
int PlatformCurrentMonitor(void) { return 0; }

bool PlatformMonitorMode(int monitor, int *width, int *height, int *refreshRate)
{
    if (monitor != 0) {
        TraceLog(LOG_WARNING, "GLFW: Failed to find selected monitor");
        return false;
    }
    *width = rwebScreenWidth();
    *height = rwebScreenHeight();
    *refreshRate = 60;
    return true;
}

void PlatformScreenshotSaved(const char *path) { rwebOfferDownload(path); }
