// Feeds arbitrary text to the BMFont reader; the page image is a valid PNG so
// the glyph rectangles are checked against a real texture. Needs a display.
#include <cstdint>
#include "fuzzinput.h"
#include "raylib.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    SetTraceLogLevel(LOG_NONE);
    SetConfigFlags(FLAG_WINDOW_HIDDEN);
    InitWindow(64, 64, "fuzz_fnt");
    Image page = GenImageColor(32, 32, WHITE);
    ExportImage(page, "page.png");
    UnloadImage(page);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!writeinput("fuzz.fnt", data, size)) return 0;
    Font font = LoadFont("fuzz.fnt");
    DrawTextEx(font, "Az09 ~?", Vector2{0, 0}, 16, 1, WHITE);
    MeasureTextEx(font, "Az09", 16, 1);
    UnloadFont(font);
    return 0;
}
