// Map files: checked from the PNG's own header and chunk list, then decoded
// by the graphics library.
#include "game/mapfile.h"

#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "osfile.h"

namespace {

// Far above any real map file (a stored, uncompressed 1024 x 1024 PNG is
// about 1 MiB), far below what would strain memory.
constexpr size_t filelimit = 16u << 20;

// What the header and the chunk list say about a PNG.
struct pnginfo {
    unsigned long width = 0, height = 0;
    int depth = 0, colourtype = -1;
    bool greypalette = true;
    unsigned long long pixelbytes = 0;  // compressed pixel data (IDAT) in all
};

unsigned long bigendian(const unsigned char *p) {
    return (unsigned long)p[0] << 24 | (unsigned long)p[1] << 16 | (unsigned long)p[2] << 8 | p[3];
}

bool ispng(const std::string &bytes) { return bytes.size() >= 8 && memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }

// False when a chunk runs past the file's end or IHDR is not first.
bool readchunks(const std::string &bytes, pnginfo &info) {
    const unsigned char *data = (const unsigned char *)bytes.data();
    size_t at = 8;
    bool first = true;
    while (at + 12 <= bytes.size()) {
        const unsigned long length = bigendian(data + at);
        const unsigned char *type = data + at + 4, *body = data + at + 8;
        if (length > bytes.size() - at - 12) return false;
        if (first != (memcmp(type, "IHDR", 4) == 0)) return false;
        if (first) {
            if (length < 13) return false;
            info.width = bigendian(body);
            info.height = bigendian(body + 4);
            info.depth = body[8];
            info.colourtype = body[9];
        } else if (memcmp(type, "PLTE", 4) == 0) {
            for (unsigned long i = 0; i + 2 < length; i += 3)
                if (body[i] != body[i + 1] || body[i] != body[i + 2]) info.greypalette = false;
        } else if (memcmp(type, "IDAT", 4) == 0) {
            info.pixelbytes += length;
        } else if (memcmp(type, "IEND", 4) == 0) {
            return true;
        }
        first = false;
        at += 12 + length;
    }
    return !first;
}

// "8-bit grey", "RGBA", "16-bit RGB", "indexed" ...
std::string kind(const pnginfo &info) {
    const char *names[] = {"grey", "?", "RGB", "indexed", "grey with alpha", "?", "RGBA"};
    const char *name = info.colourtype >= 0 && info.colourtype <= 6 ? names[info.colourtype] : "?";
    if (*name == '?') return "of an unknown colour type";
    if (info.colourtype == 3) return info.greypalette ? "indexed" : "indexed, with colours that are not grey";
    if (info.colourtype == 0 || info.depth != 8) return std::to_string(info.depth) + "-bit " + name;
    return name;
}

bool isgrey(const pnginfo &i, unsigned long size) {
    return i.width == size && i.height == size && i.colourtype == 0 && i.depth == 8;
}
bool isgreyindexed(const pnginfo &i, unsigned long size) {
    return i.width == size && i.height == size && i.colourtype == 3 && i.greypalette;
}
bool ispacked(const pnginfo &i, unsigned long size) {
    return i.width == size / 4 && i.height == size && i.colourtype == 6 && i.depth == 8;
}

// The compressed pixel data a map's worth of pixels can need at most (stored
// blocks, nothing squeezed), with room to spare: more is a decompression bomb.
unsigned long long pixellimit(unsigned long size) {
    const unsigned long long raw = (unsigned long long)size * (size + 1);
    return raw + raw / 64 + 4096;
}

// An indexed picture comes out as RGB or RGBA; its greys are the tile ids.
void keepgrey(Image &img) {
    const int channels = img.format == PIXELFORMAT_UNCOMPRESSED_R8G8B8A8 ? 4 : 3;
    const size_t cells = (size_t)img.width * img.height;
    unsigned char *grey = (unsigned char *)malloc(cells);
    const unsigned char *px = (const unsigned char *)img.data;
    for (size_t i = 0; i < cells; i++) grey[i] = px[i * channels];
    UnloadImage(img);
    img.data = grey;
    img.format = PIXELFORMAT_UNCOMPRESSED_GRAYSCALE;
}

// Whether the decoder gave what the header promised.
bool decodedas(const Image &img, int width, int height, int format) {
    return img.data != nullptr && img.width == width && img.height == height && img.format == format;
}

std::string refuse(const char *path, const std::string &what, int size) {
    return std::string(path) + what + "; " + mapexpected(size);
}

}  // namespace

std::string mapexpected(int size) {
    const std::string side = std::to_string(size);
    return "a map is a " + side + " x " + side + " PNG, 8-bit grey, one tile id per pixel";
}

std::string readmapfile(const char *path, int size, Image &out) {
    out = Image{};
    std::string bytes;
    const osfile::result read = osfile::readwhole(path, false, bytes, filelimit);
    if (read.error == EFBIG) return refuse(path, " is larger than a map file can be (over 16 MiB)", size);
    if (!read) return refuse(path, ": " + read.reason, size);
    if (!ispng(bytes)) return refuse(path, bytes.empty() ? " is empty" : " is not a PNG image", size);

    pnginfo info;
    if (!readchunks(bytes, info)) return refuse(path, " is a damaged PNG", size);
    const unsigned long side = (unsigned long)size;
    const bool grey = isgrey(info, side), indexed = isgreyindexed(info, side), packed = ispacked(info, side);
    if (!grey && !indexed && !packed)
        return refuse(path, " is " + std::to_string(info.width) + " x " + std::to_string(info.height) + " " + kind(info),
                      size);
    if (info.pixelbytes > pixellimit(side)) return refuse(path, " holds far more pixel data than its size needs", size);

    Image img = LoadImageFromMemory(".png", (const unsigned char *)bytes.data(), (int)bytes.size());
    if (indexed && (decodedas(img, size, size, PIXELFORMAT_UNCOMPRESSED_R8G8B8) ||
                    decodedas(img, size, size, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8)))
        keepgrey(img);
    const bool whole = packed ? decodedas(img, size / 4, size, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8)
                              : decodedas(img, size, size, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE);
    if (!whole) {
        UnloadImage(img);
        return refuse(path, " is a damaged PNG (its pixels cannot be read)", size);
    }
    out = img;
    return "";
}
