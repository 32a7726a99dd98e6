// Uncompressed 24-bit BMP export and apostrophe-grouped numbers.
#include "game/io.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "osfile.h"
#include "term.h"

static void put16(unsigned char *at, unsigned int v) {
    at[0] = v & 0xff;
    at[1] = (v >> 8) & 0xff;
}

static void put32(unsigned char *at, unsigned int v) {
    put16(at, v & 0xffff);
    put16(at + 2, v >> 16);
}

// The whole file is made in memory and written in one go, so a failure
// (full disk, a deleted directory) leaves the previous picture whole; a link
// planted at the name is replaced, never written through.
void savebmp(const char *filename, const unsigned char *data, int width, int height) {
    // Each file row is padded to a multiple of 4 bytes.
    int rowpad = (3 * width + 3) & ~3;
    int rows = height > 0 ? height : 0;

    std::vector<unsigned char> file(54 + size_t(rowpad) * size_t(rows), 0);
    unsigned char *header = file.data();
    header[0] = 'B';
    header[1] = 'M';
    put32(header + 2, 54u + unsigned(rowpad) * unsigned(rows));
    put32(header + 10, 54);
    put32(header + 14, 40);
    put32(header + 18, unsigned(width));
    put32(header + 22, unsigned(height));
    put16(header + 26, 1);
    put16(header + 28, 24);
    put32(header + 38, 2835);  // 72 dpi
    put32(header + 42, 2835);

    // Rows go bottom-up, pixels as blue, green, red; padding stays 0.
    for (int y = rows - 1; y >= 0; y--) {
        const unsigned char *src = data + size_t(y) * size_t(width) * 3;
        unsigned char *row = header + 54 + size_t(rows - 1 - y) * size_t(rowpad);
        for (int x = 0; x < width; x++) {
            row[x * 3 + 0] = src[x * 3 + 2];
            row[x * 3 + 1] = src[x * 3 + 1];
            row[x * 3 + 2] = src[x * 3 + 0];
        }
    }
    osfile::result r = osfile::writewhole(filename, file.data(), file.size(), osfile::target::replacelink, false);
    if (!r) warning("%s: %s; the picture is not written", filename, r.reason.c_str());
}

void format_number(long long num, char *buffer) {
    char text[32];
    int len = snprintf(text, sizeof text, "%lld", num);
    int out = 0;
    for (int i = 0; i < len; i++) {
        // Grouping counts characters, so a minus sign takes part ("-'999").
        if (i > 0 && (len - i) % 3 == 0) buffer[out++] = '\'';
        buffer[out++] = text[i];
    }
    buffer[out] = '\0';
}
