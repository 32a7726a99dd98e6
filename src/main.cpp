// The global scenes and settings, and the entry point.
#include "config.h"
#include "game/game.h"
#include "game/scenes/scenes.h"
#include "game/flightrec.h"

#include <cstdio>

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

int main(int argc, char **argv) {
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
#endif
