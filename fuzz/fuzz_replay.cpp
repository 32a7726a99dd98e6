// Feeds arbitrary bytes to the replay reader, then plays every frame it
// accepts through the reader.
#include <cstdint>
#include <string>
#include <vector>
#include "game/game.h"
#include "game/replayfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    replayfile::reader r;
    std::string why;
    if (!r.open(data, size, VERSION, why)) return 0;
    std::vector<FrameEvent> events;
    long long clock = 0;
    unsigned long long frames = 0;
    while (r.next(events, clock)) frames++;
    if (frames != r.frames()) __builtin_trap();
    return 0;
}
