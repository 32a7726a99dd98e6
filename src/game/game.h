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
extern scene *current;

extern float winwidth, winheight;
extern float prevresx, prevresy;
extern int scale;
extern short renderw, renderh;
extern float relresx, relresy;
extern bool changescene;
extern short nextscene;
extern Shader shd;
extern RenderTexture2D rndr;
extern Color clra;
extern short col;
extern Font menufont;
// True once the shutdown sequence has run; nothing is updated or drawn after it.
extern bool closed;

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
