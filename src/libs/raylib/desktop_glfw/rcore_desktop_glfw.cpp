// The desktop backend on GLFW 3.3 (X11 or Wayland): the window, its OpenGL 3.3
// core context, monitors, and the events handed to the core.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "raylib.h"
#include "rplatform.h"

namespace {

// All backend state lives in the single instance W, shared by every Platform function below.
// PlatformOpenWindow and PlatformCloseWindow both reset it, so a reopened window starts with no
// handle, not fullscreen, and with no saved windowed position.
struct Window {
    GLFWwindow *handle = nullptr;
    bool fullscreen = false;
    // Where the window was, and its size, before fullscreen
    int previousX = 0, previousY = 0, previousWidth = 0, previousHeight = 0;
};
// Every Platform call after PlatformOpenWindow passes W.handle to GLFW; it is null before the
// window opens and after PlatformCloseWindow.
Window W;

void keyCallback(GLFWwindow *, int key, int, int action, int mods)
{
    // Any action that is neither a press nor a repeat, that is a GLFW release, is reported as a
    // release; the scancode is dropped.
    PlatformKeyAction a = action == GLFW_PRESS    ? PLATFORM_KEY_PRESS
                          : action == GLFW_REPEAT ? PLATFORM_KEY_REPEAT
                                                  : PLATFORM_KEY_RELEASE;
    // Only Caps Lock and Num Lock can report locked, and only when their own lock bit is in mods.
    // mods carries lock bits only because PlatformFinishInit turns on GLFW_LOCK_KEY_MODS; every
    // other key passes false.
    bool locked = (key == GLFW_KEY_CAPS_LOCK && (mods & GLFW_MOD_CAPS_LOCK)) ||
                  (key == GLFW_KEY_NUM_LOCK && (mods & GLFW_MOD_NUM_LOCK));
    CoreKeyEvent(key, a, locked);
}

void mouseButtonCallback(GLFWwindow *, int button, int action, int)
{
    // Anything other than a press, that is a release, reaches the core as button up; the modifiers
    // are dropped.
    CoreMouseButtonEvent(button, action == GLFW_PRESS);
}

void cursorPosCallback(GLFWwindow *, double x, double y) { CoreMouseMoveEvent((float)x, (float)y); }

// The screen follows the window in fullscreen too: without a video mode of the
// asked size the window takes the monitor's, and the game must draw over all of it
void windowSizeCallback(GLFWwindow *, int width, int height) { CoreResizeEvent(width, height); }

// Before fullscreen: where the window is and its size, to come back to
void rememberWindowed(void)
{
    // Saved before glfwSetWindowMonitor moves the window, so PlatformToggleFullscreen can hand
    // these values back when leaving fullscreen.
    glfwGetWindowPos(W.handle, &W.previousX, &W.previousY);
    glfwGetWindowSize(W.handle, &W.previousWidth, &W.previousHeight);
}

void windowCloseCallback(GLFWwindow *window)
{
    // The should-close flag is cleared again, so GLFW never closes the window on its own; the core
    // alone decides, through CoreCloseEvent.
    glfwSetWindowShouldClose(window, GLFW_FALSE);
    CoreCloseEvent();
}

void errorCallback(int error, const char *description)
{
    // Only logs. The failures that matter are still caught through the return values checked in
    // PlatformOpenWindow.
    TraceLog(LOG_WARNING, "GLFW: Error: %i Description: %s", error, description);
}

GLFWmonitor *monitorAt(int monitor)
{
    int count = 0;
    GLFWmonitor **monitors = glfwGetMonitors(&count);
    // A negative index, or one past the last monitor (including when there are none), logs a
    // warning and returns null, which PlatformMonitorMode turns into false.
    if (monitor >= 0 && monitor < count) return monitors[monitor];
    TraceLog(LOG_WARNING, "GLFW: Failed to find selected monitor");
    return nullptr;
}

void setWindowHints(unsigned int flags)
{
    // Resets the hints left over from an earlier open, so each window starts from GLFW's defaults
    // plus the hints below.
    glfwDefaultWindowHints();
    // The context must be 3.3 core. A driver that cannot give one makes glfwCreateWindow fail, and
    // PlatformOpenWindow returns false.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_FALSE);
    glfwWindowHint(GLFW_VISIBLE, (flags & FLAG_WINDOW_HIDDEN) ? GLFW_FALSE : GLFW_TRUE);
    glfwWindowHint(GLFW_DECORATED, (flags & FLAG_WINDOW_UNDECORATED) ? GLFW_FALSE : GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, (flags & FLAG_WINDOW_RESIZABLE) ? GLFW_TRUE : GLFW_FALSE);
    // Keeps a fullscreen window from being minimised when it loses focus.
    glfwWindowHint(GLFW_AUTO_ICONIFY, GLFW_FALSE);
    if (flags & FLAG_MSAA_4X_HINT) {
        TraceLog(LOG_INFO, "DISPLAY: Trying to enable MSAA x4");
        // Four samples are only requested; the driver may give fewer.
        glfwWindowHint(GLFW_SAMPLES, 4);
    }
}

// Centred in the monitor's work area
void centreWindow(GLFWmonitor *monitor, int width, int height)
{
    int wx = 0, wy = 0, ww = 0, wh = 0;
    glfwGetMonitorWorkarea(monitor, &wx, &wy, &ww, &wh);
    // Example: a 1920x1040 work area at (0,0) and an 800x600 window give (560,220). A window 2560
    // wide gives px = -320, which the clamp below raises to 0, so the top-left corner stays inside
    // the work area.
    int px = wx + (ww - width) / 2, py = wy + (wh - height) / 2;
    glfwSetWindowPos(W.handle, px < wx ? wx : px, py < wy ? wy : py);
}

}  // namespace

const char *PlatformName(void) { return "DESKTOP (GLFW)"; }

bool PlatformOpenWindow(const PlatformWindowSpec &spec, PlatformWindowInfo *info)
{
    // Clears any fullscreen flag and saved position left by a previous window.
    W = Window{};
    // Installed before glfwInit, so errors raised during initialisation are logged too.
    glfwSetErrorCallback(errorCallback);
    if (!glfwInit()) {
        TraceLog(LOG_WARNING, "GLFW: Failed to initialize GLFW");
        return false;
    }
    setWindowHints(spec.flags);

    // With no primary monitor, or no video mode for it, the display size fields keep whatever the
    // caller put in info.
    GLFWmonitor *monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode *mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (mode) {
        info->displayWidth = mode->width;
        info->displayHeight = mode->height;
    }

    // The window is always created windowed, at the spec size. Fullscreen is applied afterwards,
    // so rememberWindowed records the centred windowed placement to return to.
    W.handle = glfwCreateWindow(spec.width, spec.height, spec.title, nullptr, nullptr);
    if (W.handle == nullptr) {
        TraceLog(LOG_WARNING, "GLFW: Failed to initialize Window");
        // Terminating here lets a later call run glfwInit again from scratch.
        glfwTerminate();
        return false;
    }

    if (monitor) centreWindow(monitor, spec.width, spec.height);
    if ((spec.flags & FLAG_FULLSCREEN_MODE) && monitor) {
        rememberWindowed();
        W.fullscreen = true;
        // GLFW_DONT_CARE lets GLFW pick the refresh rate. Without a video mode of the requested
        // size, the monitor's own mode is used.
        glfwSetWindowMonitor(W.handle, monitor, 0, 0, spec.width, spec.height, GLFW_DONT_CARE);
    }

    // The context must be current before PlatformGetProcAddress can resolve GL functions. The
    // framebuffer size is in pixels and can differ from spec.width and spec.height, for example on
    // scaled displays or when fullscreen took the monitor's mode.
    glfwMakeContextCurrent(W.handle);
    glfwGetFramebufferSize(W.handle, &info->renderWidth, &info->renderHeight);
    return true;
}

void *PlatformGetProcAddress(const char *name) { return (void *)glfwGetProcAddress(name); }

void PlatformFinishInit(void)
{
    // Callbacks run only inside glfwPollEvents, called from PlatformPollEvents. Installing them
    // here, after open, means no event reaches the core before this call.
    glfwSetWindowSizeCallback(W.handle, windowSizeCallback);
    glfwSetWindowCloseCallback(W.handle, windowCloseCallback);
    glfwSetKeyCallback(W.handle, keyCallback);
    glfwSetMouseButtonCallback(W.handle, mouseButtonCallback);
    glfwSetCursorPosCallback(W.handle, cursorPosCallback);
    glfwSetInputMode(W.handle, GLFW_LOCK_KEY_MODS, GLFW_TRUE);
    TraceLog(LOG_INFO, "PLATFORM: DESKTOP (GLFW - X11): Initialized successfully");
}

void PlatformCloseWindow(void)
{
    // The window is destroyed before GLFW is terminated, then W is reset, so PlatformIsFullscreen
    // answers false afterwards.
    glfwDestroyWindow(W.handle);
    glfwTerminate();
    W = Window{};
}

void PlatformPollEvents(void) { glfwPollEvents(); }
void PlatformSwapBuffers(void) { glfwSwapBuffers(W.handle); }
void PlatformSetSwapInterval(int interval) { glfwSwapInterval(interval); }
bool PlatformWaitFrame(void) { return false; }
bool PlatformFrameKeptAfterPresent(void) { return true; }

void PlatformToggleFullscreen(int screenWidth, int screenHeight)
{
    // Entering fullscreen uses the monitor that PlatformCurrentMonitor picks and requests a mode
    // of screenWidth x screenHeight. If that index is not valid, the window stays windowed and
    // W.fullscreen stays false.
    if (!W.fullscreen) {
        rememberWindowed();
        int count = 0;
        GLFWmonitor **monitors = glfwGetMonitors(&count);
        int index = PlatformCurrentMonitor();
        if (index >= 0 && index < count) {
            W.fullscreen = true;
            glfwSetWindowMonitor(W.handle, monitors[index], 0, 0, screenWidth, screenHeight, GLFW_DONT_CARE);
        } else {
            TraceLog(LOG_WARNING, "GLFW: Failed to get monitor");
        }
    } else {
        W.fullscreen = false;
        glfwSetWindowMonitor(W.handle, nullptr, W.previousX, W.previousY, W.previousWidth, W.previousHeight,
                             GLFW_DONT_CARE);
    }
}

bool PlatformIsFullscreen(void) { return W.fullscreen; }
void PlatformMinimizeWindow(void) { glfwIconifyWindow(W.handle); }
void PlatformRestoreWindow(void) { glfwRestoreWindow(W.handle); }
bool PlatformIsMinimized(void) { return glfwGetWindowAttrib(W.handle, GLFW_ICONIFIED) == GLFW_TRUE; }
void PlatformSetWindowSize(int width, int height) { glfwSetWindowSize(W.handle, width, height); }
void PlatformSetWindowTitle(const char *title) { glfwSetWindowTitle(W.handle, title); }

void PlatformSetWindowIcon(const unsigned char *rgba, int width, int height)
{
    GLFWimage icon = { width, height, (unsigned char *)rgba };
    // A null rgba passes zero images, which returns the window to the default icon. The cast only
    // drops const, because GLFWimage takes non-const pixels.
    glfwSetWindowIcon(W.handle, rgba ? 1 : 0, rgba ? &icon : nullptr);
}

int PlatformMonitorCount(void)
{
    int count = 0;
    glfwGetMonitors(&count);
    return count;
}

int PlatformCurrentMonitor(void)
{
    int count = 0;
    GLFWmonitor **monitors = glfwGetMonitors(&count);
    // Returns 0 even when there are no monitors, so 0 alone does not prove that a monitor exists.
    if (count <= 0) return 0;
    if (W.fullscreen) {
        GLFWmonitor *m = glfwGetWindowMonitor(W.handle);
        for (int i = 0; i < count; i++)
            if (monitors[i] == m) return i;
        // A fullscreen window whose monitor is not in the list also falls back to 0.
        return 0;
    }
    // The monitor holding the window's centre, else the nearest one
    int wx = 0, wy = 0, ww = 0, wh = 0;
    glfwGetWindowPos(W.handle, &wx, &wy);
    glfwGetWindowSize(W.handle, &ww, &wh);
    // Example: monitors A at (0,0) 1920x1080 and B at (1920,0) 1280x1024, with the window centre
    // at (2000,1050). The centre lies in neither monitor. For A, dx=81 and dy=0, giving 6561; for
    // B, dx=0 and dy=27, giving 729. B is chosen. Squares are kept in long long so large
    // coordinates do not overflow.
    int cx = wx + ww / 2, cy = wy + wh / 2;
    int best = 0;
    long long bestDist = -1;
    for (int i = 0; i < count; i++) {
        int mx = 0, my = 0;
        glfwGetMonitorPos(monitors[i], &mx, &my);
        const GLFWvidmode *mode = glfwGetVideoMode(monitors[i]);
        // A monitor with no video mode is skipped. If every monitor is skipped, best stays 0.
        if (!mode) continue;
        int mw = mode->width, mh = mode->height;
        if (cx >= mx && cx < mx + mw && cy >= my && cy < my + mh) return i;
        long long dx = cx < mx ? mx - cx : (cx >= mx + mw ? cx - (mx + mw - 1) : 0);
        long long dy = cy < my ? my - cy : (cy >= my + mh ? cy - (my + mh - 1) : 0);
        long long dist = dx * dx + dy * dy;
        if (bestDist < 0 || dist < bestDist) {
            bestDist = dist;
            best = i;
        }
    }
    return best;
}

bool PlatformMonitorMode(int monitor, int *width, int *height, int *refreshRate)
{
    GLFWmonitor *m = monitorAt(monitor);
    const GLFWvidmode *mode = m ? glfwGetVideoMode(m) : nullptr;
    // The outputs are written only on success; when this returns false they keep their previous
    // values.
    if (mode == nullptr) return false;
    *width = mode->width;
    *height = mode->height;
    *refreshRate = mode->refreshRate;
    return true;
}

void PlatformScreenshotSaved(const char *) {}
