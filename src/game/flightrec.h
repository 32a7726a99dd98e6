// The flight recorder: every run is recorded in memory from its first frame
// (replayfile.h), written out on request at exit (--record) or by the crash
// handler, and played back frame for frame (--replay).
#pragma once
#include <string>
#include <vector>

namespace flightrec {

struct options {
    std::string record;      // --record FILE
    std::string replay;      // --replay FILE
    long long until = -1;    // --until N: stop once frame N is drawn
    std::string screenshot;  // --screenshot OUT.png: the last frame drawn
};

// "" when the options go together, otherwise why not.
std::string checkoptions(const options &o);

// Starts recording: the header, then every poll (the window is open).
void begin();
// Writes the recording, ended with the state digest, as path.
bool save(const std::string &path);
// Plays a recording back; the process's exit code.
int replay(const options &o);

}  // namespace flightrec
