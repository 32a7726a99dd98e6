// The fuzz targets hand their input to the readers through a file, as the game does.
#pragma once
#include <cstdint>
#include <cstdio>

// Writes the input to `name`; false when the file cannot be created.
inline bool writeinput(const char *name, const uint8_t *data, size_t size) {
    FILE *f = fopen(name, "wb");
    if (!f) return false;
    fwrite(data, 1, size, f);
    fclose(f);
    return true;
}
