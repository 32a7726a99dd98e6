// Feeds arbitrary bytes to the settings reader, then writes them back.
#include <cstdint>
#include "config.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!writeinput("save.cfg", data, size)) return 0;
    config c;  // the constructor reads save.cfg
    c.load();
    c.save();
    return 0;
}
