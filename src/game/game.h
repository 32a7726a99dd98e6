// The application shell: start-up, the frame, shutdown and the globals they share.
#pragma once
#include <string>
#include "raylib.h"

class scene;
class map;
class mainmenu;

extern map world;
extern mainmenu menum;
extern const std::string NAME;
extern const std::string VERSION;
// The scene the game starts in (main.cpp).
scene *startscene();

// What the shell loaded: the screen shader, the off-screen frame the scenes
// draw into, and the font both menus and the debug line use.
struct shellresources {
    Shader shd{};
    RenderTexture2D rndr{};
    Font menufont{};
};

// What the shell's frames change: the scene shown and a change asked for,
// the window's size as last seen, the size the scenes draw at, the clear
// colour's cycle.
struct shellstate {
    scene *current = startscene();
    float winwidth = 0, winheight = 0;
    float prevresx = 0, prevresy = 0;
    int scale = 0;
    short renderw = 360, renderh = 240;
    float relresx = 0, relresy = 0;
    bool changescene = false;
    short nextscene = 0;
    Color clra = {255, 0, 0, 255};
    short col = 1;
    // True once the shutdown sequence has run; nothing is updated or drawn after it.
    bool closed = false;
    bool rndrinternal = false;        // the setting rndr was last made for
    bool ratefallbacklogged = false;  // said that the monitor reports no refresh rate
    bool screenshotnoted = false;     // said where F12's screenshots go
};

// The shell: a test puts its state back after a case, never what it loaded
// (a handle put back could name an object already released).
struct gameshell : shellresources, shellstate {};
extern gameshell app;

// Every speed and clock counts per frame, so the frame rate needs a cap: the
// monitor's refresh rate, or fallbackrate where the monitor reports none
// (virtual displays, remote desktops), said once per run.
constexpr int fallbackrate = 60;
int refreshrate();

// Start-up; the frames from then on are recorded in memory (flightrec.h).
void init();
void render();
// Draws the off-screen frame over the whole window, opaque (inside BeginDrawing).
void present();
void close();
void updateclra();
// Frames until the window should close (or shutdown already ran), then shutdown.
void loop();
// The whole program: start-up, frames until the window closes, shutdown.
int run();
// The program as main runs it: the command line (refused or answered before
// anything opens), then a game (recorded, and written out with --record) or
// a replay.
int program(int argc, char **argv);
// Makes a fault leave a report beside the settings file (crash.h).
void installcrashreport();
// "linux", "windows" or "browser", as reports and recordings name it.
const char *platformname();
// run()'s exit code when no window could be made.
constexpr int nowindowexit = 3;
// run()'s exit code when the game's data (res/) is found neither in the
// working directory nor beside the program.
constexpr int nogamefolderexit = 4;
