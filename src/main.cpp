// The global scenes and settings, and the entry point.
#include "config.h"
#include "folders.h"
#include "game/game.h"
#include "game/scenes/scenes.h"
#include "game/scenes/world/world.h"
#include "quarnvale_version.h"  // the VERSION file's, written by the build

// Before any of them reads a file: the game's folder (the one holding res/)
// becomes the working directory, found beside the program when the game is
// started from elsewhere.
static const gamefolders &folders = settlefolders();

// Constructed before main in this order: the world (which reads the player
// definition), the main menu, then the settings (which read "save.cfg").
map world;
mainmenu menum;
config cfg;
const std::string NAME = "quarnvale";
const std::string VERSION = QUARNVALE_VERSION;
scene *startscene() { return &world; }

// Test programs link these globals and drive the frames themselves.
#ifndef QUARNVALE_EMBEDDED
int main(int argc, char **argv) { return program(argc, argv); }
#endif
