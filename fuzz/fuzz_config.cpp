// Feeds arbitrary bytes to the settings reader, then writes them back.
#include <cstdio>
#include <cstdint>
#include "config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FILE *f = fopen("save.cfg", "wb");
    if (!f) return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    config c;  // the constructor reads save.cfg
    c.load();
    c.save();
    return 0;
}
