// Map files: PNG images whose pixels are tile ids, one byte per map cell.
#pragma once
#include <string>

#include "raylib.h"

// What a map file must be, as the messages say it.
std::string mapexpected(int size);

// Reads the map image at path for a size x size map. A map file is a size x
// size PNG in 8-bit grey, or indexed with a palette of greys only (the grey
// level is the tile id), or the same bytes packed four to a texel as a
// size/4 x size 8-bit RGBA PNG. On success `out` holds it (grey, or RGBA for
// the packed form; the caller unloads it) and the result is empty. Otherwise
// `out` stays empty and the result is one line: what the file is and what a
// map is. The header is checked before anything is decoded, so a file that
// claims a huge picture costs nothing.
std::string readmapfile(const char *path, int size, Image &out);
