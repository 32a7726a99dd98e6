// The global scenes and settings, and the entry point.
#include "config.h"
#include "game/game.h"
#include "game/scenes/scenes.h"

// Constructed before main in this order: the world (which reads the player
// definition), the main menu, then the settings (which read "save.cfg").
map world;
mainmenu menum;
config cfg;
const std::string NAME = "quarnvale";
const std::string VERSION = "0.03g";
scene *current = &world;

// Test programs link these globals and drive the frames themselves.
#ifndef QUARNVALE_EMBEDDED
int main(int argc, char **argv) { return program(argc, argv); }
#endif
