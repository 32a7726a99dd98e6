// The global scenes and settings, and the entry point.
#include "config.h"
#include "game/game.h"
#include "game/scenes/scenes.h"
#include "quarnvale_version.h"  // the VERSION file's, written by the build

// Constructed before main in this order: the world (which reads the player
// definition), the main menu, then the settings (which read "save.cfg").
map world;
mainmenu menum;
config cfg;
const std::string NAME = "quarnvale";
const std::string VERSION = QUARNVALE_VERSION;
scene *current = &world;

// Test programs link these globals and drive the frames themselves.
#ifndef QUARNVALE_EMBEDDED
int main(int argc, char **argv) {
    (void)argc;
    (void)argv;
    return run();
}
#endif
