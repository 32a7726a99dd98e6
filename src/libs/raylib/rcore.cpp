// rcore's shared part: the frame, its clock and pacing, input state and
// queries, logging, files, render and shader modes, GL's loading, and the test
// seam of rtest.h. The window, its context and monitors come from the
// platform backend the build links (rplatform.h); the clock is the system's
// (rpace.h), the one pacing reads.
#include "raylib.h"
#include "rlgl.h"
#include "rinternal.h"
#include "raymath.h"
#include "rplatform.h"
#include "rtest.h"
#include "rframe.h"
#include "osfile.h"
#include "crash.h"

#include <ctype.h>
#include <errno.h>
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

constexpr int MAX_KEYS = 512;
constexpr int MAX_MOUSE_BUTTONS = 8;
constexpr int MAX_KEY_QUEUE = 16;
constexpr int MAX_PATH_LENGTH = 4096;

struct Size {
    int width, height;
};

struct Core {
    bool ready = false;
    bool graphics = false;  // the window has a GL context (a null backend's has none)
    bool fullscreen = false;
    bool closeRequested = false;  // since the last poll
    bool shouldClose = false;
    bool resizedLastFrame = false;
    unsigned int flags = 0;
    Size screen = {}, render = {}, currentFbo = {}, display = {};
    char basePath[MAX_PATH_LENGTH] = {};

    int exitKey = KEY_ESCAPE;
    char currentKey[MAX_KEYS] = {};
    char previousKey[MAX_KEYS] = {};
    char releaseKeyNext[MAX_KEYS] = {};  // released in the frame of its press
    char keyRepeat[MAX_KEYS] = {};
    int keyQueue[MAX_KEY_QUEUE] = {};
    int keyQueueCount = 0;
    char currentButton[MAX_MOUSE_BUTTONS] = {};
    char previousButton[MAX_MOUSE_BUTTONS] = {};
    char releaseButtonNext[MAX_MOUSE_BUTTONS] = {};
    Vector2 mouse = {};

    // The system clock's reading as the window opened; below 0: no window
    double clockStart = -1;
    double current = 0, target = 0;  // the live clock at the frame's end, for pacing
    // The clock the game reads (GetTime), latched at each input poll in whole
    // microseconds so that a replay gives it back exactly, and the time
    // between the last two latches (GetFrameTime).
    long long clock = 0;
    double frame = 0;
    bool reportedFullscreen = false;  // as the last poll told the observer
    double deadline = -1;  // end of the last paced frame; below 0: no schedule yet
    int targetFPS = 0;
    unsigned long long frameCounter = 0;
    int screenshotCounter = 0;
};

Core C;
int logLevel = LOG_INFO;

// Input events, from the backend or the script, wait for the next poll: a
// browser hands them over between frames, and the previous frame's state must
// be kept before they apply.
std::vector<FrameEvent> platformEvents;

// Test seam: scripted events, applied after the backend's
struct Script {
    bool enabled = false;
    double time = -1.0;
    int refreshRate = -1;  // >= 0: what every monitor reports
    std::vector<FrameEvent> queue;
    bool close = false;
    long long clock = -1;  // >= 0: what the next poll latches
};
Script T;

// Whoever is told what each poll applied (the flight recorder), and what the
// next poll will tell it; reserved once so a frame allocates nothing.
struct Observer {
    FrameObserver call = nullptr;
    void *user = nullptr;
    std::vector<FrameEvent> applied;
};
Observer O;

void note(const FrameEvent &e)
{
    if (O.call != nullptr) O.applied.push_back(e);
}

// ---------------------------------------------------------------------------
// Input, as events are applied at the poll

// A release in the same frame as its press waits for the next poll, so that
// a short tap at a low frame rate is still seen as a press.
void release(char *current, const char *previous, char *releaseNext, int code)
{
    if (current[code] && !previous[code]) releaseNext[code] = 1;
    else current[code] = 0;
}

void press(char *current, char *releaseNext, int code)
{
    current[code] = 1;
    releaseNext[code] = 0;
}

void applyDeferredReleases(char *current, char *releaseNext, int count)
{
    for (int i = 0; i < count; i++) {
        if (releaseNext[i]) current[i] = 0;
        releaseNext[i] = 0;
    }
}

void onKey(int key, PlatformKeyAction action, bool locked)
{
    if (key < 0 || key >= MAX_KEYS) return;
    if (action == PLATFORM_KEY_RELEASE) release(C.currentKey, C.previousKey, C.releaseKeyNext, key);
    else if (action == PLATFORM_KEY_PRESS) press(C.currentKey, C.releaseKeyNext, key);
    else C.keyRepeat[key] = 1;

    // Lock keys read as held while locked
    if (locked) press(C.currentKey, C.releaseKeyNext, key);

    if (action == PLATFORM_KEY_PRESS && C.keyQueueCount < MAX_KEY_QUEUE) C.keyQueue[C.keyQueueCount++] = key;
    if (key == C.exitKey && action == PLATFORM_KEY_PRESS) C.closeRequested = true;
}

void onButton(int button, bool down)
{
    if (button < 0 || button >= MAX_MOUSE_BUTTONS) return;
    if (down) press(C.currentButton, C.releaseButtonNext, button);
    else release(C.currentButton, C.previousButton, C.releaseButtonNext, button);
}

void resize(int width, int height);

// Close and fullscreen are noted from the state the poll leaves, not here.
void applyEvents(std::vector<FrameEvent> &events)
{
    for (const FrameEvent &e : events) {
        switch (e.kind) {
        case FRAME_KEY: onKey(e.code, (PlatformKeyAction)e.value, e.locked != 0); break;
        case FRAME_BUTTON: onButton(e.code, e.value != 0); break;
        case FRAME_MOVE: C.mouse = Vector2{ e.x, e.y }; break;
        case FRAME_RESIZE: resize(e.code, e.value); continue;  // noted there
        case FRAME_FULLSCREEN: C.fullscreen = e.value != 0; continue;
        case FRAME_CLOSE: C.closeRequested = true; continue;
        default: continue;
        }
        note(e);
    }
    events.clear();
}

long long microseconds(double seconds) { return llround(seconds * 1e6); }

// The clock the game reads from now on.
void latchClock(long long clock)
{
    C.frame = (double)(clock - C.clock) / 1e6;
    C.clock = clock;
}

// The clock that paces frames: the script's while it sets one, else seconds
// since the window opened (0 without a window, as raylib's reads then).
double liveTime()
{
    if (T.enabled && T.time >= 0.0) return T.time;
    if (C.clockStart < 0) return 0.0;
    return PaceClock() - C.clockStart;
}

void setupViewport(int width, int height)
{
    C.render = Size{ width, height };
    if (!C.graphics) return;
    rlViewport(0, 0, width, height);
    rlMatrixMode(RL_PROJECTION);
    rlLoadIdentity();
    rlOrtho(0, width, height, 0, 0.0, 1.0);
    rlMatrixMode(RL_MODELVIEW);
    rlLoadIdentity();
}

void pollInputEvents()
{
    C.keyQueueCount = 0;
    memcpy(C.previousKey, C.currentKey, sizeof(C.currentKey));
    memset(C.keyRepeat, 0, sizeof(C.keyRepeat));
    memcpy(C.previousButton, C.currentButton, sizeof(C.currentButton));
    applyDeferredReleases(C.currentKey, C.releaseKeyNext, MAX_KEYS);
    applyDeferredReleases(C.currentButton, C.releaseButtonNext, MAX_MOUSE_BUTTONS);
    C.resizedLastFrame = false;

    PlatformPollEvents();
    applyEvents(platformEvents);
    C.fullscreen = PlatformIsFullscreen();
    if (T.enabled) {
        applyEvents(T.queue);
        C.closeRequested |= T.close;
        T.close = false;
    }
    latchClock(T.enabled && T.clock >= 0 ? T.clock : microseconds(C.current));
    T.clock = -1;

    // A close request is seen for one frame only
    C.shouldClose = C.closeRequested;
    C.closeRequested = false;
    if (O.call != nullptr) {
        if (C.fullscreen != C.reportedFullscreen) note(FrameEvent{ FRAME_FULLSCREEN, 0, C.fullscreen ? 1 : 0, 0, 0, 0 });
        if (C.shouldClose) note(FrameEvent{ FRAME_CLOSE, 0, 0, 0, 0, 0 });
        O.call(O.applied.data(), (int)O.applied.size(), C.clock, O.user);
        O.applied.clear();
    }
    C.reportedFullscreen = C.fullscreen;
}

// A monitor's video mode; all zero for one that is not there
struct MonitorMode {
    int width, height, refreshRate;
};
MonitorMode monitorMode(int monitor)
{
    MonitorMode mode = {};
    if (!PlatformMonitorMode(monitor, &mode.width, &mode.height, &mode.refreshRate)) mode = MonitorMode{};
    return mode;
}

// Vsync only when the game asked for it, as raylib opens its window
void setSwapInterval()
{
    bool vsync = (C.flags & FLAG_VSYNC_HINT) != 0;
    if (vsync) TraceLog(LOG_INFO, "DISPLAY: Trying to enable VSYNC");
    PlatformSetSwapInterval(vsync ? 1 : 0);
}

const char *lastPathSeparator(const char *path)
{
    const char *slash = strrchr(path, '/');
    const char *backslash = strrchr(path, '\\');
    return slash > backslash ? slash : backslash;
}

}  // namespace

// ---------------------------------------------------------------------------
// Events from the platform backend

void CoreKeyEvent(int key, PlatformKeyAction action, bool locked)
{
    if (!T.enabled) platformEvents.push_back(FrameEvent{ FRAME_KEY, key, action, locked ? 1 : 0, 0, 0 });
}

void CoreMouseButtonEvent(int button, bool down)
{
    if (!T.enabled) platformEvents.push_back(FrameEvent{ FRAME_BUTTON, button, down ? 1 : 0, 0, 0, 0 });
}

void CoreMouseMoveEvent(float x, float y)
{
    if (!T.enabled) platformEvents.push_back(FrameEvent{ FRAME_MOVE, 0, 0, 0, x, y });
}

// At once, even mid-frame (a fullscreen switch resizes inside the call), and
// noted for the next poll's observer.
void CoreResizeEvent(int width, int height) { resize(width, height); }

namespace {
void resize(int width, int height)
{
    setupViewport(width, height);
    C.currentFbo = Size{ width, height };
    C.resizedLastFrame = true;
    C.screen = Size{ width, height };
    note(FrameEvent{ FRAME_RESIZE, width, height, 0, 0, 0 });
}
}  // namespace

void CoreCloseEvent(void) { C.closeRequested = true; }

extern "C" {

// ---------------------------------------------------------------------------
// Logging and memory

void SetTraceLogLevel(int level) { logLevel = level; }

static void EmitLog(int level, const char *text, va_list args)
{
    const char *prefix = "";
    switch (level) {
    case LOG_TRACE: prefix = "TRACE: "; break;
    case LOG_DEBUG: prefix = "DEBUG: "; break;
    case LOG_INFO: prefix = "INFO: "; break;
    case LOG_WARNING: prefix = "WARNING: "; break;
    case LOG_ERROR: prefix = "ERROR: "; break;
    case LOG_FATAL: prefix = "FATAL: "; break;
    default: break;
    }
    // A copy for a crash report (the last lines before a crash tell most).
    char line[512];
    va_list copy;
    va_copy(copy, args);
    int n = snprintf(line, sizeof(line), "%s", prefix);
    vsnprintf(line + n, sizeof(line) - (size_t)n, text, copy);
    va_end(copy);
    crash::logline(line, strlen(line));
    fputs(prefix, stdout);
    vfprintf(stdout, text, args);
    fputc('\n', stdout);
    fflush(stdout);
    if (level == LOG_FATAL) exit(EXIT_FAILURE);
}

void TraceLog(int level, const char *text, ...)
{
    if (level < logLevel) return;
    va_list args;
    va_start(args, text);
    EmitLog(level, text, args);
    va_end(args);
}

// For what the player asked for and did not get (an F12 shot): the game turns
// the log down to errors after its first frame, which must not hide it.
static void TraceLogWhateverLevel(int level, const char *text, ...)
{
    va_list args;
    va_start(args, text);
    EmitLog(level, text, args);
    va_end(args);
}

void *MemAlloc(unsigned int size) { return calloc(size, 1); }
void *MemRealloc(void *ptr, unsigned int size) { return realloc(ptr, size); }
void MemFree(void *ptr) { free(ptr); }

// ---------------------------------------------------------------------------
// Files

// Reads a whole regular file into a buffer with a NUL after the bytes read;
// says why when it cannot ("file" or "text file" in the warnings).
static char *readWholeFile(const char *fileName, bool text, size_t *size, size_t *count)
{
    const char *kind = text ? "text file" : "file";
    *size = *count = 0;
    if (fileName == nullptr) {
        TraceLog(LOG_WARNING, "FILEIO: File name provided is not valid");
        return nullptr;
    }
    // Never waits on a FIFO; anything but a regular file counts as missing.
    osfile::result why;
    FILE *file = osfile::openread(fileName, text, &why);
    if (file == nullptr && why.error == ENOENT) TraceLog(LOG_WARNING, "FILEIO: [%s] Failed to open %s", fileName, kind);
    else if (file == nullptr) TraceLog(LOG_WARNING, "FILEIO: [%s] Failed to open %s (%s)", fileName, kind, why.reason.c_str());
    if (file == nullptr) return nullptr;
    char *data = nullptr;
    // openread has made sure it is a regular file: only its size is wanted here.
    const long end = fseek(file, 0, SEEK_END) == 0 ? ftell(file) : -1;
    if (end <= 0 || end > 0x7ffffffe || fseek(file, 0, SEEK_SET) != 0) {
        TraceLog(LOG_WARNING, "FILEIO: [%s] Failed to read %s", fileName, kind);
    } else {
        *size = (size_t)end;
        data = (char *)malloc(*size + 1);
        if (data == nullptr) {
            TraceLog(LOG_WARNING, "FILEIO: [%s] Failed to allocated memory for file reading", fileName);
        } else {
            *count = fread(data, 1, *size, file);
            data[*count] = '\0';
        }
    }
    fclose(file);
    return data;
}

unsigned char *LoadFileData(const char *fileName, int *dataSize)
{
    size_t size = 0, count = 0;
    char *data = readWholeFile(fileName, false, &size, &count);
    *dataSize = (int)count;
    if (data == nullptr) return nullptr;
    if (count != size)
        TraceLog(LOG_WARNING, "FILEIO: [%s] File partially loaded (%i bytes out of %i)", fileName, (int)count, (int)size);
    else
        TraceLog(LOG_INFO, "FILEIO: [%s] File loaded successfully", fileName);
    return (unsigned char *)data;
}

void UnloadFileData(unsigned char *data) { free(data); }

char *LoadFileText(const char *fileName)
{
    size_t size = 0, count = 0;
    char *text = readWholeFile(fileName, true, &size, &count);
    if (text != nullptr) TraceLog(LOG_INFO, "FILEIO: [%s] Text file loaded successfully", fileName);
    return text;
}

void UnloadFileText(char *text) { free(text); }

bool FileExists(const char *fileName) { return osfile::exists(fileName); }

const char *GetFileExtension(const char *fileName)
{
    const char *dot = strrchr(fileName, '.');
    if (dot == nullptr || dot == fileName) return nullptr;
    return dot;
}

// Case-blind for ASCII letters only, as file extensions are compared
static bool sameignoringcase(const char *a, const char *b, size_t len)
{
    for (size_t i = 0; i < len; i++)
        if (tolower((unsigned char)a[i]) != tolower((unsigned char)b[i])) return false;
    return true;
}

bool IsFileExtension(const char *fileName, const char *ext)
{
    const char *fileExt = GetFileExtension(fileName);
    if (fileExt == nullptr || ext == nullptr) return false;
    size_t extLen = strlen(fileExt);
    // ext may list several, separated by ';'
    for (const char *start = ext;;) {
        const char *end = strchr(start, ';');
        size_t len = end ? (size_t)(end - start) : strlen(start);
        if (len == extLen && sameignoringcase(start, fileExt, len)) return true;
        if (end == nullptr) return false;
        start = end + 1;
    }
}

const char *GetDirectoryPath(const char *filePath)
{
    static char dirPath[MAX_PATH_LENGTH];
    memset(dirPath, 0, sizeof(dirPath));
    if (filePath == nullptr || filePath[0] == '\0') {
        strcpy(dirPath, "./");
        return dirPath;
    }
    // Relative paths are given from the current directory
    bool relative = filePath[1] != ':' && filePath[0] != '\\' && filePath[0] != '/';
    size_t prefix = 0;
    if (relative) {
        dirPath[0] = '.';
        dirPath[1] = '/';
        prefix = 2;
    }
    const char *lastSlash = lastPathSeparator(filePath);
    if (lastSlash == nullptr) return dirPath;
    if (lastSlash == filePath) {
        dirPath[0] = filePath[0];
        dirPath[1] = '\0';
        return dirPath;
    }
    size_t len = (size_t)(lastSlash - filePath);
    if (len > sizeof(dirPath) - 1 - prefix) len = sizeof(dirPath) - 1 - prefix;
    memcpy(dirPath + prefix, filePath, len);
    dirPath[prefix + len] = '\0';
    return dirPath;
}

const char *GetWorkingDirectory(void)
{
    static char cwd[MAX_PATH_LENGTH];
    snprintf(cwd, sizeof(cwd), "%s", osfile::workingdirectory().c_str());  // UTF-8 on every system
    return cwd;
}

// ---------------------------------------------------------------------------
// Window

void SetConfigFlags(unsigned int flags) { C.flags |= flags; }

void InitWindow(int width, int height, const char *title)
{
    TraceLog(LOG_INFO, "Initializing platform layer");
    TraceLog(LOG_INFO, "Platform backend: %s", PlatformName());
    TraceLog(LOG_INFO, "Supported modules:");
    TraceLog(LOG_INFO, "    > rcore:..... loaded (mandatory)");
    TraceLog(LOG_INFO, "    > rlgl:...... loaded (mandatory)");
    TraceLog(LOG_INFO, "    > rshapes:... loaded (optional)");
    TraceLog(LOG_INFO, "    > rtextures:. loaded (optional)");
    TraceLog(LOG_INFO, "    > rtext:..... loaded (optional)");
    TraceLog(LOG_INFO, "    > rmodels:... loaded (optional)");
    TraceLog(LOG_INFO, "    > raudio:.... not loaded (optional)");

    // Fresh input and window state; flags and frame target survive
    Core fresh;
    fresh.flags = C.flags;
    fresh.target = C.target;
    fresh.targetFPS = C.targetFPS;
    C = fresh;
    platformEvents.clear();
    O.applied.clear();
    C.screen = Size{ width, height };
    C.currentFbo = C.screen;

    PlatformWindowInfo info = {};
    info.screenWidth = width;
    info.screenHeight = height;
    info.graphics = true;
    C.clockStart = PaceClock();
    if (!PlatformOpenWindow(PlatformWindowSpec{ width, height, title ? title : "", C.flags }, &info)) {
        C.clockStart = -1;
        return;
    }
    C.graphics = info.graphics;
    setSwapInterval();
    C.screen = Size{ info.screenWidth, info.screenHeight };
    C.clock = microseconds(liveTime());
    C.display = Size{ info.displayWidth, info.displayHeight };
    C.render = Size{ info.renderWidth, info.renderHeight };
    C.currentFbo = C.render;
    C.fullscreen = PlatformIsFullscreen();

    TraceLog(LOG_INFO, "DISPLAY: Device initialized successfully");
    TraceLog(LOG_INFO, "    > Display size: %i x %i", C.display.width, C.display.height);
    TraceLog(LOG_INFO, "    > Screen size:  %i x %i", C.screen.width, C.screen.height);
    TraceLog(LOG_INFO, "    > Render size:  %i x %i", C.render.width, C.render.height);
    TraceLog(LOG_INFO, "    > Viewport offsets: %i, %i", 0, 0);
    if (C.graphics) rlLoadExtensions((void *)PlatformGetProcAddress);
    PlatformFinishInit();

    if (C.graphics) rlglInit(C.render.width, C.render.height);
    setupViewport(C.render.width, C.render.height);
    C.ready = true;

    if (C.graphics) LoadFontDefault();

    snprintf(C.basePath, sizeof(C.basePath), "%s", GetWorkingDirectory());
    TraceLog(LOG_INFO, "SYSTEM: Working Directory: %s", C.basePath);

    C.reportedFullscreen = C.fullscreen;
}

void CloseWindow(void)
{
    if (!C.ready) return;
    if (C.graphics) {
        UnloadFontDefault();
        rlglClose();
    }
    PaceReset();
    PlatformCloseWindow();
    C.ready = false;
    C.graphics = false;
    C.clockStart = -1;
    TraceLog(LOG_INFO, "Window closed successfully");
}

bool WindowShouldClose(void) { return C.ready ? C.shouldClose : true; }
bool IsWindowReady(void) { return C.ready; }
bool IsWindowFullscreen(void) { return C.fullscreen; }
bool IsWindowResized(void) { return C.resizedLastFrame; }

void ToggleFullscreen(void)
{
    if (!C.ready) return;
    PlatformToggleFullscreen(C.screen.width, C.screen.height);
    // A new video mode may have dropped the swap interval (as raylib, once more)
    if (C.flags & FLAG_VSYNC_HINT) PlatformSetSwapInterval(1);
    C.fullscreen = PlatformIsFullscreen();
    if (C.fullscreen) C.flags |= FLAG_FULLSCREEN_MODE;
    else C.flags &= ~(unsigned int)FLAG_FULLSCREEN_MODE;
}

void MinimizeWindow(void)
{
    if (C.ready) PlatformMinimizeWindow();
}

// As raylib: only a resizable window is restored
void RestoreWindow(void)
{
    if (C.ready && (C.flags & FLAG_WINDOW_RESIZABLE)) PlatformRestoreWindow();
}

bool IsWindowMinimized(void) { return C.ready && PlatformIsMinimized(); }

void SetWindowSize(int width, int height)
{
    if (C.ready) PlatformSetWindowSize(width, height);
}

void SetWindowTitle(const char *title)
{
    if (C.ready) PlatformSetWindowTitle(title);
}

void SetWindowIcon(Image image)
{
    if (!C.ready) return;
    if (image.data == nullptr) PlatformSetWindowIcon(nullptr, 0, 0);
    else if (image.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8A8)
        TraceLog(LOG_WARNING, "WINDOW: Window icon image must be in R8G8B8A8 pixel format");
    else PlatformSetWindowIcon((const unsigned char *)image.data, image.width, image.height);
}

int GetScreenWidth(void) { return C.screen.width; }
int GetScreenHeight(void) { return C.screen.height; }
int GetRenderWidth(void) { return C.render.width; }
int GetRenderHeight(void) { return C.render.height; }

int GetMonitorCount(void) { return PlatformMonitorCount(); }

int GetCurrentMonitor(void) { return C.ready ? PlatformCurrentMonitor() : 0; }

int GetMonitorWidth(int monitor) { return monitorMode(monitor).width; }
int GetMonitorHeight(int monitor) { return monitorMode(monitor).height; }

int GetMonitorRefreshRate(int monitor)
{
    if (T.refreshRate >= 0) return T.refreshRate;
    return monitorMode(monitor).refreshRate;
}


// ---------------------------------------------------------------------------
// Frame

void ClearBackground(Color color)
{
    if (!rlCheckContext(__func__)) return;
    rlClearColor(color.r, color.g, color.b, color.a);
    rlClearScreenBuffers();
}

void BeginDrawing(void) { rlLoadIdentity(); }

static void ScreenshotKey(void);

void EndDrawing(void)
{
    // Without a window there is no frame to end: said as for every GPU call
    if (!C.ready && !rlCheckContext(__func__)) return;
    if (C.graphics) rlDrawRenderBatchActive();
    // Where presenting clears the frame (the browser), F12 takes the frame
    // drawn while the game saw the press, before it goes; elsewhere the frame
    // is read after the swap, once the press is seen
    const bool kept = PlatformFrameKeptAfterPresent();
    if (!kept) ScreenshotKey();
    PlatformSwapBuffers();

    C.current = liveTime();

    // Where the platform has its own frame clock (the browser's animation
    // frame, which also presents the frame) it paces. Elsewhere frames end on
    // a fixed grid of target periods, so a late wake-up is made up by the
    // next frame instead of adding up over the run.
    bool waited = PlatformWaitFrame();
    if (waited) C.deadline = -1;
    else if (T.enabled || C.target <= 0) C.deadline = -1;
    else {
        C.deadline = NextFrameDeadline(C.deadline, C.current, C.target);
        PaceWaitFor(C.deadline - liveTime());
        waited = true;
    }
    if (waited) C.current = liveTime();

    pollInputEvents();

    if (kept) ScreenshotKey();
    C.frameCounter++;
}

double NextFrameDeadline(double last, double now, double period)
{
    if (last < 0) return now;
    double next = last + period;
    if (now - next > period) return now;
    return next;
}

void SetTargetFPS(int fps)
{
    C.deadline = -1;
    C.targetFPS = fps;
    C.target = fps < 1 ? 0.0 : 1.0 / (double)fps;
    TraceLog(LOG_INFO, "TIMER: Target time per frame: %02.03f milliseconds", (float)C.target * 1000.0f);
}

float GetFrameTime(void) { return (float)C.frame; }

double GetTime(void)
{
    if ((T.enabled && T.time >= 0.0) || !C.ready) return liveTime();
    return (double)C.clock / 1e6;
}

int GetFPS(void)
{
    // Average of the last 30 frame times, sampled at most every 1/60 s
    constexpr int SLOTS = 30;
    constexpr float STEP = 0.5f / SLOTS;
    static int index = 0;
    static float history[SLOTS] = {};
    static float average = 0, last = 0;
    if (C.frameCounter == 0) {
        average = 0;
        last = 0;
        index = 0;
        for (float &h : history) h = 0;
    }
    float frameTime = GetFrameTime();
    if (frameTime == 0) return 0;
    if ((GetTime() - last) > STEP) {
        last = (float)GetTime();
        index = (index + 1) % SLOTS;
        average -= history[index];
        history[index] = frameTime / SLOTS;
        average += history[index];
    }
    return (int)roundf(1.0f / average);
}

// The back buffer as an RGBA image (free its data)
static Image ReadScreenImage(void)
{
    int w = C.render.width, h = C.render.height;
    return Image{ rlReadScreenPixels(w, h), w, h, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8 };
}

void TakeScreenshot(const char *fileName)
{
    if (!rlCheckContext(__func__)) return;
    if (strchr(fileName, '\'') != nullptr) {
        TraceLog(LOG_WARNING, "SYSTEM: Provided fileName could be potentially malicious, avoid [\\'] character");
        return;
    }
    Image image = ReadScreenImage();
    const char *base = lastPathSeparator(fileName);
    char path[MAX_PATH_LENGTH + 64];
    snprintf(path, sizeof(path), "%s/%s", C.basePath, base ? base + 1 : fileName);
    bool saved = ExportImage(image, path);
    free(image.data);
    if (saved) {
        TraceLog(LOG_INFO, "SYSTEM: [%s] Screenshot taken successfully", path);
        PlatformScreenshotSaved(path);
    } else TraceLog(LOG_WARNING, "SYSTEM: [%s] Screenshot could not be saved", path);
}

// F12: screenshotNNN.png in the start-up directory under the first free
// number from the last one taken, so the shots of earlier runs (and any file
// or link that has one of these names) are never overwritten.
static void SaveNextScreenshot(void)
{
    if (!rlCheckContext("TakeScreenshot")) return;
    Image image = ReadScreenImage();
    std::vector<unsigned char> png;
    std::string name = std::string(C.basePath) + "/screenshot.png";
    osfile::result why{ EINVAL, "the picture could not be encoded" };
    int number = -1;
    if (EncodeImagePNG(image, name.c_str(), &png))
        number = osfile::writenumbered(std::string(C.basePath) + "/screenshot", ".png", C.screenshotCounter, png.data(), png.size(), name, &why);
    free(image.data);
    if (number < 0) {
        TraceLogWhateverLevel(LOG_WARNING, "SYSTEM: [%s] Screenshot could not be saved: %s", name.c_str(), why.reason.c_str());
        return;
    }
    C.screenshotCounter = number + 1;
    LogImageExported(name.c_str(), nullptr);
    TraceLog(LOG_INFO, "SYSTEM: [%s] Screenshot taken successfully", name.c_str());
    PlatformScreenshotSaved(name.c_str());
}

// F12 saves the next screenshot; Left Ctrl + F12 would record, which is not here
static void ScreenshotKey(void)
{
    if (!C.graphics || !IsKeyPressed(KEY_F12)) return;
    if (IsKeyDown(KEY_LEFT_CONTROL)) TraceLog(LOG_WARNING, "SYSTEM: Screen recording is not available");
    else SaveNextScreenshot();
}

// ---------------------------------------------------------------------------
// Modes

void BeginMode3D(Camera3D camera)
{
    if (!rlCheckContext(__func__)) return;
    rlDrawRenderBatchActive();
    rlMatrixMode(RL_PROJECTION);
    rlPushMatrix();
    rlLoadIdentity();
    double aspect = (float)C.currentFbo.width / (float)C.currentFbo.height;
    double nearPlane = rlGetCullDistanceNear(), farPlane = rlGetCullDistanceFar();
    if (camera.projection == CAMERA_PERSPECTIVE) {
        double top = nearPlane * tan(camera.fovy * 0.5 * DEG2RAD);
        double right = top * aspect;
        rlFrustum(-right, right, -top, top, nearPlane, farPlane);
    } else {
        double top = camera.fovy / 2.0;
        double right = top * aspect;
        rlOrtho(-right, right, -top, top, nearPlane, farPlane);
    }
    rlMatrixMode(RL_MODELVIEW);
    rlLoadIdentity();
    rlMultMatrixf(MatrixToFloatV(MatrixLookAt(camera.position, camera.target, camera.up)).v);
    rlEnableDepthTest();
}

void EndMode3D(void)
{
    if (!rlCheckContext(__func__)) return;
    rlDrawRenderBatchActive();
    rlMatrixMode(RL_PROJECTION);
    rlPopMatrix();
    rlMatrixMode(RL_MODELVIEW);
    rlLoadIdentity();
    rlDisableDepthTest();
}

void BeginTextureMode(RenderTexture2D target)
{
    if (!rlCheckContext(__func__)) return;
    rlDrawRenderBatchActive();
    rlEnableFramebuffer(target.id);
    rlViewport(0, 0, target.texture.width, target.texture.height);
    rlSetFramebufferWidth(target.texture.width);
    rlSetFramebufferHeight(target.texture.height);
    rlMatrixMode(RL_PROJECTION);
    rlLoadIdentity();
    rlOrtho(0, target.texture.width, target.texture.height, 0, 0.0, 1.0);
    rlMatrixMode(RL_MODELVIEW);
    rlLoadIdentity();
    C.currentFbo = Size{ target.texture.width, target.texture.height };
}

void EndTextureMode(void)
{
    if (!rlCheckContext(__func__)) return;
    rlDrawRenderBatchActive();
    rlDisableFramebuffer();
    setupViewport(C.render.width, C.render.height);
    rlSetFramebufferWidth(C.render.width);
    rlSetFramebufferHeight(C.render.height);
    C.currentFbo = C.render;
}

void BeginShaderMode(Shader shader)
{
    if (rlCheckContext(__func__)) rlSetShader(shader.id, shader.locs);
}
void EndShaderMode(void)
{
    if (rlCheckContext(__func__)) rlSetShader(rlGetShaderIdDefault(), rlGetShaderLocsDefault());
}
void BeginBlendMode(int mode)
{
    if (rlCheckContext(__func__)) rlSetBlendMode(mode);
}
void EndBlendMode(void)
{
    if (rlCheckContext(__func__)) rlSetBlendMode(BLEND_ALPHA);
}

// ---------------------------------------------------------------------------
// Render textures

RenderTexture2D LoadRenderTexture(int width, int height)
{
    if (!rlCheckContext(__func__)) return RenderTexture2D{};
    RenderTexture2D target = {};
    target.id = rlLoadFramebuffer();
    if (target.id == 0) {
        TraceLog(LOG_WARNING, "FBO: Framebuffer object can not be created");
        return target;
    }
    rlEnableFramebuffer(target.id);
    target.texture.id = rlLoadTexture(nullptr, width, height, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, 1);
    target.texture.width = width;
    target.texture.height = height;
    target.texture.format = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
    target.texture.mipmaps = 1;
    target.depth.id = rlLoadTextureDepth(width, height, true);
    target.depth.width = width;
    target.depth.height = height;
    target.depth.format = 19;
    target.depth.mipmaps = 1;
    rlFramebufferAttach(target.id, target.texture.id, RL_ATTACHMENT_COLOR_CHANNEL0, RL_ATTACHMENT_TEXTURE2D, 0);
    rlFramebufferAttach(target.id, target.depth.id, RL_ATTACHMENT_DEPTH, RL_ATTACHMENT_RENDERBUFFER, 0);
    if (rlFramebufferComplete(target.id))
        TraceLog(LOG_INFO, "FBO: [ID %i] Framebuffer object created successfully", target.id);
    rlDisableFramebuffer();
    return target;
}

bool IsRenderTextureValid(RenderTexture2D target)
{
    return target.id > 0 && IsTextureValid(target.depth) && IsTextureValid(target.texture);
}

void UnloadRenderTexture(RenderTexture2D target)
{
    if (target.id == 0) return;
    if (!rlCheckContext(__func__)) return;
    if (target.texture.id > 0) rlUnloadTexture(target.texture.id);
    rlUnloadFramebuffer(target.id);
}

// ---------------------------------------------------------------------------
// Shaders

Shader LoadShader(const char *vsFileName, const char *fsFileName)
{
    if (!rlCheckContext(__func__)) return Shader{};
    char *vs = vsFileName ? LoadFileText(vsFileName) : nullptr;
    char *fs = fsFileName ? LoadFileText(fsFileName) : nullptr;
    Shader shader = LoadShaderFromMemory(vs, fs);
    if ((vs != nullptr || fs != nullptr) && shader.id == rlGetShaderIdDefault())
        TraceLog(LOG_WARNING, "SHADER: [%s] [%s] Shader files did not build, default shader used",
                 vsFileName ? vsFileName : "default", fsFileName ? fsFileName : "default");
    UnloadFileText(vs);
    UnloadFileText(fs);
    return shader;
}

Shader LoadShaderFromMemory(const char *vsCode, const char *fsCode)
{
    if (!rlCheckContext(__func__)) return Shader{};
    Shader shader = {};
    shader.id = rlLoadShaderCode(vsCode, fsCode);
    if (shader.id == rlGetShaderIdDefault()) {
        shader.locs = rlGetShaderLocsDefault();
        return shader;
    }
    if (shader.id == 0) return shader;

    int *locs = (int *)calloc(RL_MAX_SHADER_LOCATIONS, sizeof(int));
    for (int i = 0; i < RL_MAX_SHADER_LOCATIONS; i++) locs[i] = -1;
    unsigned int id = shader.id;
    locs[SHADER_LOC_VERTEX_POSITION] = rlGetLocationAttrib(id, RL_DEFAULT_SHADER_ATTRIB_NAME_POSITION);
    locs[SHADER_LOC_VERTEX_TEXCOORD01] = rlGetLocationAttrib(id, RL_DEFAULT_SHADER_ATTRIB_NAME_TEXCOORD);
    locs[SHADER_LOC_VERTEX_TEXCOORD02] = rlGetLocationAttrib(id, RL_DEFAULT_SHADER_ATTRIB_NAME_TEXCOORD2);
    locs[SHADER_LOC_VERTEX_NORMAL] = rlGetLocationAttrib(id, RL_DEFAULT_SHADER_ATTRIB_NAME_NORMAL);
    locs[SHADER_LOC_VERTEX_TANGENT] = rlGetLocationAttrib(id, RL_DEFAULT_SHADER_ATTRIB_NAME_TANGENT);
    locs[SHADER_LOC_VERTEX_COLOR] = rlGetLocationAttrib(id, RL_DEFAULT_SHADER_ATTRIB_NAME_COLOR);
    locs[SHADER_LOC_VERTEX_BONEIDS] = rlGetLocationAttrib(id, RL_DEFAULT_SHADER_ATTRIB_NAME_BONEIDS);
    locs[SHADER_LOC_VERTEX_BONEWEIGHTS] = rlGetLocationAttrib(id, RL_DEFAULT_SHADER_ATTRIB_NAME_BONEWEIGHTS);
    locs[SHADER_LOC_MATRIX_MVP] = rlGetLocationUniform(id, RL_DEFAULT_SHADER_UNIFORM_NAME_MVP);
    locs[SHADER_LOC_MATRIX_VIEW] = rlGetLocationUniform(id, RL_DEFAULT_SHADER_UNIFORM_NAME_VIEW);
    locs[SHADER_LOC_MATRIX_PROJECTION] = rlGetLocationUniform(id, RL_DEFAULT_SHADER_UNIFORM_NAME_PROJECTION);
    locs[SHADER_LOC_MATRIX_MODEL] = rlGetLocationUniform(id, RL_DEFAULT_SHADER_UNIFORM_NAME_MODEL);
    locs[SHADER_LOC_MATRIX_NORMAL] = rlGetLocationUniform(id, RL_DEFAULT_SHADER_UNIFORM_NAME_NORMAL);
    locs[SHADER_LOC_BONE_MATRICES] = rlGetLocationUniform(id, RL_DEFAULT_SHADER_UNIFORM_NAME_BONE_MATRICES);
    locs[SHADER_LOC_COLOR_DIFFUSE] = rlGetLocationUniform(id, RL_DEFAULT_SHADER_UNIFORM_NAME_COLOR);
    locs[SHADER_LOC_MAP_DIFFUSE] = rlGetLocationUniform(id, RL_DEFAULT_SHADER_SAMPLER2D_NAME_TEXTURE0);
    locs[SHADER_LOC_MAP_SPECULAR] = rlGetLocationUniform(id, RL_DEFAULT_SHADER_SAMPLER2D_NAME_TEXTURE1);
    locs[SHADER_LOC_MAP_NORMAL] = rlGetLocationUniform(id, RL_DEFAULT_SHADER_SAMPLER2D_NAME_TEXTURE2);
    shader.locs = locs;
    return shader;
}

bool IsShaderValid(Shader shader) { return shader.id > 0 && shader.locs != nullptr; }

int GetShaderLocation(Shader shader, const char *uniformName)
{
    if (!rlCheckContext(__func__)) return -1;
    int loc = rlGetLocationUniform(shader.id, uniformName);
    if (loc == -1) TraceLog(LOG_WARNING, "SHADER: [ID %i] Failed to find shader uniform: %s", shader.id, uniformName);
    return loc;
}

int GetShaderLocationAttrib(Shader shader, const char *attribName)
{
    if (!rlCheckContext(__func__)) return -1;
    return rlGetLocationAttrib(shader.id, attribName);
}

void SetShaderValue(Shader shader, int locIndex, const void *value, int uniformType)
{
    if (locIndex < 0) return;
    if (!rlCheckContext(__func__)) return;
    SetShaderValueV(shader, locIndex, value, uniformType, 1);
}

void SetShaderValueV(Shader shader, int locIndex, const void *value, int uniformType, int count)
{
    if (locIndex < 0) return;
    if (!rlCheckContext(__func__)) return;
    rlEnableShader(shader.id);
    // The type goes through unchanged: raylib's SAMPLER2D is rlgl's UINT
    rlSetUniform(locIndex, value, uniformType, count);
}

void SetShaderValueMatrix(Shader shader, int locIndex, Matrix mat)
{
    if (locIndex < 0) return;
    if (!rlCheckContext(__func__)) return;
    rlEnableShader(shader.id);
    rlSetUniformMatrix(locIndex, MatrixToFloatV(mat).v);
}

void SetShaderValueTexture(Shader shader, int locIndex, Texture2D texture)
{
    if (locIndex < 0) return;
    if (!rlCheckContext(__func__)) return;
    rlEnableShader(shader.id);
    rlSetUniformSampler(locIndex, texture.id);
}

void UnloadShader(Shader shader)
{
    if (!rlCheckContext(__func__)) return;
    if (shader.id == rlGetShaderIdDefault()) return;
    rlUnloadShaderProgram(shader.id);
    free(shader.locs);
}

// ---------------------------------------------------------------------------
// Input queries

static bool validKey(int key) { return key > 0 && key < MAX_KEYS; }
static bool validButton(int button) { return button >= 0 && button < MAX_MOUSE_BUTTONS; }

bool IsKeyPressed(int key) { return validKey(key) && !C.previousKey[key] && C.currentKey[key]; }
bool IsKeyPressedRepeat(int key) { return validKey(key) && C.keyRepeat[key]; }
bool IsKeyDown(int key) { return validKey(key) && C.currentKey[key]; }
bool IsKeyReleased(int key) { return validKey(key) && C.previousKey[key] && !C.currentKey[key]; }
bool IsKeyUp(int key) { return validKey(key) && !C.currentKey[key]; }

int GetKeyPressed(void)
{
    if (C.keyQueueCount == 0) return 0;
    int key = C.keyQueue[0];
    memmove(C.keyQueue, C.keyQueue + 1, sizeof(int) * (size_t)(C.keyQueueCount - 1));
    C.keyQueueCount--;
    return key;
}

void SetExitKey(int key) { C.exitKey = key; }

bool IsMouseButtonPressed(int button)
{
    return validButton(button) && !C.previousButton[button] && C.currentButton[button];
}
bool IsMouseButtonDown(int button) { return validButton(button) && C.currentButton[button]; }
bool IsMouseButtonReleased(int button)
{
    return validButton(button) && C.previousButton[button] && !C.currentButton[button];
}
bool IsMouseButtonUp(int button) { return validButton(button) && !C.currentButton[button]; }

int GetMouseX(void) { return (int)C.mouse.x; }
int GetMouseY(void) { return (int)C.mouse.y; }
Vector2 GetMousePosition(void) { return C.mouse; }

// ---------------------------------------------------------------------------
// Test seam

void TestSetScripted(bool enabled)
{
    T.enabled = enabled;
    T.queue.clear();
    T.close = false;
    T.clock = -1;
}

bool TestIsScripted(void) { return T.enabled; }
void TestKeyDown(int key) { T.queue.push_back(FrameEvent{ FRAME_KEY, key, PLATFORM_KEY_PRESS, 0, 0, 0 }); }
void TestKeyUp(int key) { T.queue.push_back(FrameEvent{ FRAME_KEY, key, PLATFORM_KEY_RELEASE, 0, 0, 0 }); }
void TestMouseMove(float x, float y) { T.queue.push_back(FrameEvent{ FRAME_MOVE, 0, 0, 0, x, y }); }
void TestMouseButton(int button, bool down) { T.queue.push_back(FrameEvent{ FRAME_BUTTON, button, down ? 1 : 0, 0, 0, 0 }); }
void TestQueueFrame(const FrameEvent *events, int count, long long clockMicroseconds)
{
    for (int i = 0; i < count; i++) T.queue.push_back(events[i]);
    T.clock = clockMicroseconds;
}
void TestStartClock(long long clockMicroseconds) { C.clock = clockMicroseconds; }
void TestSetFrameObserver(FrameObserver observer, void *user)
{
    O.call = observer;
    O.user = user;
    O.applied.clear();
    if (observer != nullptr) O.applied.reserve(256);
}
void TestRequestClose(void) { T.close = true; }
void TestSetTime(double seconds) { T.time = seconds; }
void TestSetConfigFlags(unsigned int flags) { C.flags = flags; }
void TestSetMonitorRefreshRate(int hz) { T.refreshRate = hz < 0 ? -1 : hz; }
int TestGetTargetFPS(void) { return C.targetFPS; }
unsigned long long TestGetFrameCount(void) { return C.frameCounter; }

}  // extern "C"
