// Feeds arbitrary bytes to the PNG and GIF loaders.
#include <cstdint>
#include "fuzzinput.h"
#include "raylib.h"

// Where the byte sums go, so that the reads cannot be left out.
static volatile unsigned touched;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    SetTraceLogLevel(LOG_NONE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    writeinput("fuzz.png", data, size);
    Image img = LoadImage("fuzz.png");
    if (img.data) {
        // touch every byte the image claims to hold
        unsigned sum = 0;
        int bytes = GetPixelDataSize(img.width, img.height, img.format);
        for (int i = 0; i < bytes; i++) sum += static_cast<unsigned char *>(img.data)[i];
        touched = sum;
    }
    UnloadImage(img);

    writeinput("fuzz.gif", data, size);
    int frames = 0;
    Image anim = LoadImageAnim("fuzz.gif", &frames);
    if (anim.data && frames > 0) {
        unsigned sum = 0;
        long long bytes = 4LL * anim.width * anim.height * frames;
        for (long long i = 0; i < bytes; i += 97) sum += static_cast<unsigned char *>(anim.data)[i];
        touched = sum;
    }
    UnloadImage(anim);
    return 0;
}
