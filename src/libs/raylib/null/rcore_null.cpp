// The null backend: a window that exists only in memory, with no GL context
// and one monitor, for tests of the core without a display. Its events come
// from rnull.h's queue, delivered at the poll as a real backend delivers the
// system's; the clock is the system's, as for every backend (rpace.h).
#include "raylib.h"
#include "rnull.h"
#include "rplatform.h"

#include <string>
#include <vector>

namespace {

// The one monitor every null window is on
constexpr int MONITOR_WIDTH = 1920, MONITOR_HEIGHT = 1080, MONITOR_RATE = 60;

struct Event {
    enum Kind { KEY,
                BUTTON,
                MOVE,
                RESIZE,
                CLOSE } kind;
    int code, value;
    bool flag;
    float x, y;
};

struct Window {
    bool open = false;
    bool fullscreen = false;
    bool minimized = false;
    std::string title;
    int iconWidth = 0, iconHeight = 0;
    int swapInterval = 0;
    int presented = 0;
};
Window W;
std::vector<Event> queue;
std::string refusal;  // the next open fails, saying this

void deliver(const Event &e)
{
    switch (e.kind) {
    case Event::KEY: CoreKeyEvent(e.code, (PlatformKeyAction)e.value, e.flag); break;
    case Event::BUTTON: CoreMouseButtonEvent(e.code, e.flag); break;
    case Event::MOVE: CoreMouseMoveEvent(e.x, e.y); break;
    case Event::RESIZE: CoreResizeEvent(e.code, e.value); break;
    case Event::CLOSE: CoreCloseEvent(); break;
    }
}

}  // namespace

const char *PlatformName(void) { return "NULL (no window)"; }

bool PlatformOpenWindow(const PlatformWindowSpec &spec, PlatformWindowInfo *info)
{
    W = Window{};
    queue.clear();
    if (!refusal.empty()) {
        TraceLog(LOG_WARNING, "NULL: Failed to initialize Window: %s", refusal.c_str());
        refusal.clear();
        return false;
    }
    W.open = true;
    W.title = spec.title;
    W.fullscreen = (spec.flags & FLAG_FULLSCREEN_MODE) != 0;
    info->displayWidth = MONITOR_WIDTH;
    info->displayHeight = MONITOR_HEIGHT;
    info->renderWidth = spec.width;
    info->renderHeight = spec.height;
    info->graphics = false;
    return true;
}

void *PlatformGetProcAddress(const char *) { return nullptr; }

void PlatformFinishInit(void) { TraceLog(LOG_INFO, "PLATFORM: NULL: Initialized successfully"); }

void PlatformCloseWindow(void)
{
    W = Window{};
    queue.clear();
}

void PlatformPollEvents(void)
{
    // Taken first: what the core does on an event may queue another
    std::vector<Event> events;
    events.swap(queue);
    for (const Event &e : events) deliver(e);
}

void PlatformSwapBuffers(void) { W.presented++; }
void PlatformSetSwapInterval(int interval) { W.swapInterval = interval; }
bool PlatformWaitFrame(void) { return false; }
bool PlatformFrameKeptAfterPresent(void) { return true; }

// A video mode of the window's size: fullscreen keeps the size
void PlatformToggleFullscreen(int, int) { W.fullscreen = !W.fullscreen; }
bool PlatformIsFullscreen(void) { return W.fullscreen; }
void PlatformMinimizeWindow(void) { W.minimized = true; }
void PlatformRestoreWindow(void) { W.minimized = false; }
bool PlatformIsMinimized(void) { return W.minimized; }

// As a window manager answers: with a resize at the next poll
void PlatformSetWindowSize(int width, int height) { NullQueueResize(width, height); }
void PlatformSetWindowTitle(const char *title) { W.title = title; }

void PlatformSetWindowIcon(const unsigned char *rgba, int width, int height)
{
    W.iconWidth = rgba ? width : 0;
    W.iconHeight = rgba ? height : 0;
}

int PlatformMonitorCount(void) { return 1; }
int PlatformCurrentMonitor(void) { return 0; }

bool PlatformMonitorMode(int monitor, int *width, int *height, int *refreshRate)
{
    if (monitor != 0) {
        TraceLog(LOG_WARNING, "NULL: Failed to find selected monitor");
        return false;
    }
    *width = MONITOR_WIDTH;
    *height = MONITOR_HEIGHT;
    *refreshRate = MONITOR_RATE;
    return true;
}

void PlatformScreenshotSaved(const char *) {}

// ---------------------------------------------------------------------------
// rnull.h

void NullQueueKey(int key, int action, bool locked) { queue.push_back(Event{ Event::KEY, key, action, locked, 0, 0 }); }
void NullQueueMouseButton(int button, bool down) { queue.push_back(Event{ Event::BUTTON, button, 0, down, 0, 0 }); }
void NullQueueMouseMove(float x, float y) { queue.push_back(Event{ Event::MOVE, 0, 0, false, x, y }); }
void NullQueueResize(int width, int height) { queue.push_back(Event{ Event::RESIZE, width, height, false, 0, 0 }); }
void NullQueueClose(void) { queue.push_back(Event{ Event::CLOSE, 0, 0, false, 0, 0 }); }
void NullRefuseNextWindow(const char *reason) { refusal = reason ? reason : "refused"; }
const char *NullWindowTitle(void) { return W.title.c_str(); }

void NullWindowIconSize(int *width, int *height)
{
    *width = W.iconWidth;
    *height = W.iconHeight;
}

int NullSwapInterval(void) { return W.swapInterval; }
void NullDropSwapInterval(void) { W.swapInterval = 0; }
int NullFramesPresented(void) { return W.presented; }
