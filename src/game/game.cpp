// The application shell: start-up, one frame, scene switching and shutdown.
#include "game/game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/assetpath.h"
#include "config.h"
#include "folders.h"
#include "game/scenes/world/world.h"
#include "game/commandline.h"
#include "crash.h"
#include "game/flightrec.h"
#include "osfile.h"
#include "ossystem.h"
#include "rlgl.h"
#include "game/scenes/scenes.h"
#include "term.h"

#ifndef QUARNVALE_COMMIT
#define QUARNVALE_COMMIT "unknown"
#endif

gameshell app;

int refreshrate() {
    int hz = GetMonitorRefreshRate(GetCurrentMonitor());
    if (hz > 0) return hz;
    if (!app.ratefallbacklogged) {
        warning("the monitor reports no refresh rate; the frame rate is capped at %i", fallbackrate);
        app.ratefallbacklogged = true;
    }
    return fallbackrate;
}

// The window shows the menu entry's icon: window managers and taskbars read
// it from the window. Without the file the system's icon stays (the loader
// has said why).
static void setwindowicon() {
    Image icon = LoadImage(assetpath("res/images/icon.png"));
    if (icon.data == nullptr) return;
    SetWindowIcon(icon);
    UnloadImage(icon);
}

// With internal resolution the scenes draw at 360 x 240 and the picture is
// stretched; without it they draw at window size. Records the size it saw.
static void createrndr() {
    app.rndrinternal = cfg.internalres;
    if (cfg.internalres) app.rndr = LoadRenderTexture(app.renderw, app.renderh);
    else app.rndr = LoadRenderTexture(int(app.winwidth), int(app.winheight));
    app.prevresx = app.winwidth;
    app.prevresy = app.winheight;
}

// The graphics library keeps F12's screenshots in the folder the window was
// opened in: the one the game writes into.
static void openwindow() {
    const gamefolders &f = settlefolders();
    if (f.elsewhere()) osfile::changedirectory(f.write);
    InitWindow(380, 240, NAME.c_str());
    if (f.elsewhere()) osfile::changedirectory(f.game);
}

// After F12, when screenshots cannot go to the game's folder: where they went,
// in the log and (for a player with no terminal) in the window's title.
static void notescreenshot() {
    const gamefolders &f = settlefolders();
    if (app.screenshotnoted || !f.elsewhere()) return;
    app.screenshotnoted = true;
    warning("F12: the screenshot is in %s", f.write.c_str());
    SetWindowTitle((NAME + " - screenshots are in " + f.write).c_str());
}

void init() {
    gui.p = &gui.page;
    gui.pagem = 0;
    gui.page = -1;

    startup(NAME.c_str(), VERSION.c_str());
    reportfolders();
    cfg.load();

    SetConfigFlags(FLAG_WINDOW_RESIZABLE);
    openwindow();
    if (!IsWindowReady()) {
        error("cannot open the game window: %s", ossystem::nowindowreason());
        return;
    }
    setwindowicon();
    app.ratefallbacklogged = false;
    SetTargetFPS(refreshrate());
    app.winwidth = GetScreenWidth();
    app.winheight = GetScreenHeight();

    app.scale = cfg.scale;
    app.renderw *= app.scale;
    app.renderh *= app.scale;

    app.prevresx = app.winwidth;
    app.prevresy = app.winheight;
    app.relresx = app.winwidth / app.renderw;
    app.relresy = app.winheight / app.renderh;

    menum.init();
    world.init();

    error("gl version: %i", rlGetVersion());
    app.shd = LoadShader(assetpath("res/shaders/screen.vs"), assetpath("res/shaders/screen.fs"));
    // Escape belongs to the world's menu, never to quitting.
    SetExitKey(KEY_NULL);
    createrndr();

    app.menufont = LoadFont(assetpath("res/fonts/dos.fnt"));
    SetTextureFilter(app.menufont.texture, TEXTURE_FILTER_POINT);
#ifdef QUARNVALE_FLIGHT_RECORDER
    // From the first frame on, whoever drives the frames.
    flightrec::begin();
#endif
}

// Carries out a requested scene change; an unknown target stays pending.
static void switchscene() {
    if (!app.changescene) return;
    if (app.nextscene == 0) {
        app.current = &menum;
        gui.p = &gui.pagem;
    } else if (app.nextscene == 1) {
        app.current = &world;
        gui.p = &gui.page;
    } else {
        return;
    }
    // Entering either scene starts both menus afresh.
    gui.pagem = 0;
    gui.page = -1;
    app.changescene = false;
}

void render() {
    // After shutdown nothing is updated or drawn again.
    if (app.closed) return;
    app.winwidth = GetScreenWidth();
    app.winheight = GetScreenHeight();

    // Only the left Alt counts.
    if (IsKeyDown(KEY_LEFT_ALT) && IsKeyDown(KEY_F4)) {
        close();
        return;
    }

    if (IsKeyPressed(KEY_F12)) notescreenshot();
    app.current->update();
    // The main menu's "exit" shuts down from inside its update.
    if (app.closed) return;
    // The window may leave fullscreen by itself (the browser's own Escape)
    followfullscreen();
    // Library chatter is welcome during start-up and the first update only.
    SetTraceLogLevel(LOG_ERROR);

    // Compared with the setting the texture was made for (not just the value at
    // the start of this frame), so a change made between frames counts too.
    if (app.winwidth != app.prevresx || (app.winheight != app.prevresy && !cfg.internalres) ||
        cfg.internalres != app.rndrinternal) {
        UnloadRenderTexture(app.rndr);
        createrndr();
    }

    switchscene();
    updateclra();

    BeginTextureMode(app.rndr);
    ClearBackground(app.clra);
    app.current->render();
    EndTextureMode();

    BeginDrawing();
    present();
    EndDrawing();
}

// No clear: the stretched texture covers the whole window. Without blending
// it replaces whatever the back buffer held (undefined after a swap), even
// where the frame's alpha ended below 1 (translucent menus). The negative
// source height turns the bottom-up render texture right way up.
void present() {
    rlDrawRenderBatchActive();
    rlDisableColorBlend();
    BeginShaderMode(app.shd);
    DrawTexturePro(app.rndr.texture, {0, 0, float(app.rndr.texture.width), -float(app.rndr.texture.height)},
                   {0, 0, app.winwidth, app.winheight}, {0, 0}, 0, {255, 255, 255, 255});
    EndShaderMode();
    rlDrawRenderBatchActive();
    rlEnableColorBlend();
}

void close() {
    if (app.closed) return;
    app.closed = true;
    world.close();
    menum.close();
    CloseWindow();
    cfg.save();
}

// Red -> green -> blue -> red: in phase col the component col rises while the
// one before it falls; at 255 the phase moves on and the fallen one is zeroed.
void updateclra() {
    unsigned char *c[3] = {&app.clra.r, &app.clra.g, &app.clra.b};
    if (app.col < 0 || app.col > 2) return;
    unsigned char &rising = *c[app.col];
    unsigned char &falling = *c[(app.col + 2) % 3];
    if (rising == 255) {
        app.col = short((app.col + 1) % 3);
        falling = 0;
    } else {
        rising++;
        if (falling > 0) falling--;
    }
}

void loop() {
    while (!app.closed && !WindowShouldClose()) render();
    close();
}

// Crash reports go beside the settings file.
void installcrashreport() {
    std::string dir = osfile::workingdirectory();
    const char *slash = strrchr(savefile, '/');
    if (slash != nullptr) dir = savefile[0] == '/' ? std::string(savefile, slash) : dir + "/" + std::string(savefile, slash);
    crash::install(dir.c_str(), VERSION.c_str(), QUARNVALE_COMMIT, platformname());
}

const char *platformname() { return ossystem::name(); }

int run() {
    // Without its data the game would show an empty world and say nothing.
    if (!checkfolders()) return nogamefolderexit;
    init();
    // Without a window nothing is played, so nothing is written either (no
    // black tilemap.bmp over the player's, no save.cfg rewrite).
    if (!IsWindowReady()) return nowindowexit;
    loop();
    return 0;
}

int program(int argc, char **argv) {
    // A line that asks for the list, or that cannot be played, stops here:
    // before the window opens and before anything is written.
    const commandline line = readcommandline(osfile::arguments(argc, argv));
    if (line.stop) {
        tellplayer(line.text.c_str(), line.exitcode != 0);
        return line.exitcode;
    }
    choosemap(line.options);
    installcrashreport();
#ifdef QUARNVALE_FLIGHT_RECORDER
    const flightrec::options &o = line.options.recorder;
    if (!o.replay.empty()) return flightrec::replay(o);
    const int code = run();
    if (code == 0 && !o.record.empty() && !flightrec::save(o.record)) return 1;
    return code;
#else
    return run();
#endif
}
