// The application shell: start-up, one frame, scene switching and shutdown.
#include "game/game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/assetpath.h"
#include "config.h"
#include "crash.h"
#include "game/flightrec.h"
#include "osfile.h"
#include "rlgl.h"
#include "game/scenes/scenes.h"
#include "term.h"

#ifndef QUARNVALE_COMMIT
#define QUARNVALE_COMMIT "unknown"
#endif

float winwidth = 0, winheight = 0;
float prevresx = 0, prevresy = 0;
int scale;
short renderw = 360, renderh = 240;
float relresx, relresy;
bool changescene = false;
short nextscene = 0;
Shader shd;
RenderTexture2D rndr;
Color clra = {255, 0, 0, 255};
short col = 1;
bool closed = false;

// The setting rndr was last made for.
static bool rndrinternal;

// Whether this run has said that the monitor reports no refresh rate.
static bool ratefallbacklogged = false;

int refreshrate() {
    int hz = GetMonitorRefreshRate(GetCurrentMonitor());
    if (hz > 0) return hz;
    if (!ratefallbacklogged) {
        warning("the monitor reports no refresh rate; the frame rate is capped at %i", fallbackrate);
        ratefallbacklogged = true;
    }
    return fallbackrate;
}

// The window shows the menu entry's icon: window managers and taskbars read
// it from the window. Without the file the system's icon stays (the loader
// has said why).
static void setwindowicon() {
    Image icon = LoadImage("res/images/icon.png");
    if (icon.data == nullptr) return;
    SetWindowIcon(icon);
    UnloadImage(icon);
}

// With internal resolution the scenes draw at 360 x 240 and the picture is
// stretched; without it they draw at window size. Records the size it saw.
static void createrndr() {
    rndrinternal = cfg.internalres;
    if (cfg.internalres) rndr = LoadRenderTexture(renderw, renderh);
    else rndr = LoadRenderTexture(int(winwidth), int(winheight));
    prevresx = winwidth;
    prevresy = winheight;
}

// Why the window (or its OpenGL 3.3 context) could not be made, as far as
// the game can tell: the graphics library only says that it failed.
static const char *windowfailure() {
#if defined(__linux__)
    const char *x = getenv("DISPLAY"), *wayland = getenv("WAYLAND_DISPLAY");
    if ((x == nullptr || *x == '\0') && (wayland == nullptr || *wayland == '\0'))
        return "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
#endif
    return "the display offers no OpenGL 3.3 context (the graphics driver is too old, or OpenGL is limited below 3.3)";
}

void init() {
    p = &page;
    pagem = 0;
    page = -1;

    startup(NAME.c_str(), VERSION.c_str());
    cfg.load();

    SetConfigFlags(FLAG_WINDOW_RESIZABLE);
    InitWindow(380, 240, NAME.c_str());
    if (!IsWindowReady()) {
        error("cannot open the game window: %s", windowfailure());
        return;
    }
    setwindowicon();
    ratefallbacklogged = false;
    SetTargetFPS(refreshrate());
    winwidth = GetScreenWidth();
    winheight = GetScreenHeight();

    scale = cfg.scale;
    renderw *= scale;
    renderh *= scale;

    prevresx = winwidth;
    prevresy = winheight;
    relresx = winwidth / renderw;
    relresy = winheight / renderh;

    menum.init();
    world.init();

    error("gl version: %i", rlGetVersion());
    shd = LoadShader(assetpath("res/shaders/screen.vs"), assetpath("res/shaders/screen.fs"));
    // Escape belongs to the world's menu, never to quitting.
    SetExitKey(KEY_NULL);
    createrndr();

    menufont = LoadFont(assetpath("res/fonts/dos.fnt"));
    SetTextureFilter(menufont.texture, TEXTURE_FILTER_POINT);
#ifdef QUARNVALE_FLIGHT_RECORDER
    // From the first frame on, whoever drives the frames.
    flightrec::begin();
#endif
}

// Carries out a requested scene change; an unknown target stays pending.
static void switchscene() {
    if (!changescene) return;
    if (nextscene == 0) {
        current = &menum;
        p = &pagem;
    } else if (nextscene == 1) {
        current = &world;
        p = &page;
    } else {
        return;
    }
    // Entering either scene starts both menus afresh.
    pagem = 0;
    page = -1;
    changescene = false;
}

void render() {
    // After shutdown nothing is updated or drawn again.
    if (closed) return;
    winwidth = GetScreenWidth();
    winheight = GetScreenHeight();

    // Only the left Alt counts.
    if (IsKeyDown(KEY_LEFT_ALT) && IsKeyDown(KEY_F4)) {
        close();
        return;
    }

    current->update();
    // The main menu's "exit" shuts down from inside its update.
    if (closed) return;
    // Library chatter is welcome during start-up and the first update only.
    SetTraceLogLevel(LOG_ERROR);

    // Compared with the setting the texture was made for (not just the value at
    // the start of this frame), so a change made between frames counts too.
    if (winwidth != prevresx || (winheight != prevresy && !cfg.internalres) || cfg.internalres != rndrinternal) {
        UnloadRenderTexture(rndr);
        createrndr();
    }

    switchscene();
    updateclra();

    BeginTextureMode(rndr);
    ClearBackground(clra);
    current->render();
    EndTextureMode();

    // No clear: the stretched texture covers the whole window. The negative
    // source height turns the bottom-up render texture right way up.
    BeginDrawing();
    BeginShaderMode(shd);
    DrawTexturePro(rndr.texture, {0, 0, float(rndr.texture.width), -float(rndr.texture.height)},
                   {0, 0, winwidth, winheight}, {0, 0}, 0, {255, 255, 255, 255});
    EndShaderMode();
    EndDrawing();
}

void close() {
    if (closed) return;
    closed = true;
    world.close();
    menum.close();
    CloseWindow();
    cfg.save();
}

// Red -> green -> blue -> red: in phase col the component col rises while the
// one before it falls; at 255 the phase moves on and the fallen one is zeroed.
void updateclra() {
    unsigned char *c[3] = {&clra.r, &clra.g, &clra.b};
    if (col < 0 || col > 2) return;
    unsigned char &rising = *c[col];
    unsigned char &falling = *c[(col + 2) % 3];
    if (rising == 255) {
        col = short((col + 1) % 3);
        falling = 0;
    } else {
        rising++;
        if (falling > 0) falling--;
    }
}

void loop() {
    while (!closed && !WindowShouldClose()) render();
    close();
}

// Crash reports go beside the settings file.
void installcrashreport() {
    std::string dir = osfile::workingdirectory();
    const char *slash = strrchr(savefile, '/');
    if (slash != nullptr) dir = savefile[0] == '/' ? std::string(savefile, slash) : dir + "/" + std::string(savefile, slash);
    crash::install(dir.c_str(), VERSION.c_str(), QUARNVALE_COMMIT, platformname());
}

const char *platformname() {
#if defined(__EMSCRIPTEN__)
    return "browser";
#elif defined(_WIN32)
    return "windows";
#else
    return "linux";
#endif
}

int run() {
    init();
    // Without a window nothing is played, so nothing is written either (no
    // black tilemap.bmp over the player's, no save.cfg rewrite).
    if (!IsWindowReady()) return nowindowexit;
    loop();
    return 0;
}

#ifdef QUARNVALE_FLIGHT_RECORDER
// --record FILE, --replay FILE [--until N] [--screenshot OUT.png]; other
// arguments are left alone.
static int recorderoptions(int argc, char **argv, flightrec::options &o) {
    std::string problem;
    for (int i = 1; i < argc && problem.empty(); i++) flightrec::parseoption(argc, argv, i, o, problem);
    if (problem.empty()) problem = flightrec::checkoptions(o);
    if (problem.empty()) return 0;
    fprintf(stderr, "quarnvale: %s\n", problem.c_str());
    return 2;
}
#endif

int program(int argc, char **argv) {
    installcrashreport();
#ifdef QUARNVALE_FLIGHT_RECORDER
    flightrec::options o;
    if (int bad = recorderoptions(argc, argv, o)) return bad;
    if (!o.replay.empty()) return flightrec::replay(o);
    const int code = run();
    if (code == 0 && !o.record.empty() && !flightrec::save(o.record)) return 1;
    return code;
#else
    (void)argc;
    (void)argv;
    return run();
#endif
}
