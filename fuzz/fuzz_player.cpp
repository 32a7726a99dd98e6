// Feeds arbitrary bytes to the player definition reader.
#include <sys/stat.h>
#include <cstdint>
#include "fuzzinput.h"
#include "game/scenes/entity.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    mkdir("res", 0755);
    mkdir("res/defaultplayer", 0755);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!writeinput("res/defaultplayer/player.json", data, size)) return 0;
    entity e;
    return e.name.size() > size || e.desc.size() > size;  // a field longer than the file would be a bug
}
