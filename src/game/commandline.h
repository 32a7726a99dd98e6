// The command line: a table of options, each one row (name, argument, help
// and what it sets), read into the choices a run starts with.
#pragma once
#include <string>
#include <vector>

#include "game/flightrec.h"

// Where the tile map comes from.
enum class mapsource { drawn, file, generated };

// What the command line asks of this run. With no option: the drawn world.
struct launchoptions {
    mapsource source = mapsource::drawn;
    std::string mapfile;  // the player's map, an absolute path (source file)
    short seed = 0;       // the world number (source generated), as the world keeps it
    flightrec::options recorder;  // --record, --replay, --until, --screenshot (absolute paths)
};

// The outcome of reading the command line: play with `options`, or stop
// before anything opens, telling the player `text` (the list of options, or
// why the line is refused) and ending with `exitcode`.
struct commandline {
    launchoptions options;
    bool stop = false;
    int exitcode = 0;
    std::string text;
};

// Exit code of a refused command line.
constexpr int refusedexit = 2;

// Reads the arguments after the program's name. A map file is checked here,
// whole, so a map that cannot be played is refused before the window opens.
commandline readcommandline(const std::vector<std::string> &args);

// Every option, one screen.
std::string optionlist();
