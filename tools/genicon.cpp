// Writes the desktop icon in the hicolor theme's sizes:
// icons/hicolor/<n>x<n>/apps/quarnvale.png for n = 16 ... 256 (RGBA), and the
// window's icon, images/icon.png (64 x 64), and the Windows program's icon,
// windows/quarnvale.ico (16 to 64 as bitmaps, 256 as the same PNG as the
// hicolor one).
// One picture drawn from shapes in the unit square, each size sampled afresh
// (8 x 8 samples per pixel), so small sizes stay sharp instead of being a
// blurred copy of the big one: a rounded badge with a sky, a sun, two hills of
// chequered tiles and water at the bottom.
#include <filesystem>
#include <string>
#include <vector>

#include "assetkit.h"

namespace {

constexpr kit::rgba OUTLINE = {29, 36, 51, 255};

// Where the badge is: 1 inside the rounded square, 0 outside, and the
// distance to its edge (negative inside) for the outline.
double badgedist(double x, double y) {
    const double lo = 0.03, hi = 0.97, r = 0.18;
    const double cx = std::fmax(lo + r - x, std::fmax(0.0, x - (hi - r)));
    const double cy = std::fmax(lo + r - y, std::fmax(0.0, y - (hi - r)));
    if (cx > 0 && cy > 0) return std::sqrt(cx * cx + cy * cy) - r;
    return std::fmax(std::fmax(lo - x, x - hi), std::fmax(lo - y, y - hi));
}

kit::rgba scenery(double x, double y) {
    const double farhill = 0.50 + 0.06 * std::sin(x * 5.0 + 0.8);
    const double nearhill = 0.63 + 0.08 * std::sin(x * 3.2 + 2.0);
    const double waterline = 0.80;
    if (y >= waterline) {
        // Water with two bright ripples.
        const double ripple = std::fmod((y - waterline) * 22.0 + 0.4 * std::sin(x * 9.0), 1.0);
        return ripple < 0.22 ? kit::rgba{120, 190, 240, 255} : kit::rgba{36, 104, 186, 255};
    }
    if (y >= nearhill) {
        // Grass tiles, every other one a shade darker, like the world's ground.
        const bool odd = ((int)std::floor(x * 6.0) + (int)std::floor(y * 6.0)) % 2 != 0;
        const kit::rgba grass = {92, 172, 72, 255};
        return odd ? kit::shade(grass, 0.84) : grass;
    }
    if (y >= farhill) return {64, 118, 96, 255};
    const double sun = std::hypot(x - 0.70, y - 0.28);
    if (sun < 0.115) return {255, 214, 92, 255};
    const kit::rgba sky =
        kit::mix({38, 70, 140, 255}, {156, 204, 232, 255}, std::fmin(1.0, std::fmax(0.0, (y - 0.03) / 0.55)));
    if (sun < 0.17) return kit::mix(sky, {255, 236, 170, 255}, 0.45);
    return sky;
}

kit::rgba sample(double x, double y) {
    const double d = badgedist(x, y);
    if (d > 0) return {0, 0, 0, 0};
    if (d > -0.035) return OUTLINE;
    return scenery(x, y);
}

kit::image draw(int n) {
    const int ss = 8;
    kit::image img(n, n, 4);
    for (int py = 0; py < n; py++)
        for (int px = 0; px < n; px++) {
            // Average with premultiplied alpha, so the transparent corners do
            // not darken the rim.
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < ss; sy++)
                for (int sx = 0; sx < ss; sx++) {
                    const kit::rgba c = sample((px + (sx + 0.5) / ss) / n, (py + (sy + 0.5) / ss) / n);
                    const double w = c.a / 255.0;
                    r += c.r * w;
                    g += c.g * w;
                    b += c.b * w;
                    a += w;
                }
            if (a <= 0) continue;
            img.set(px, py,
                    {kit::clampbyte(r / a), kit::clampbyte(g / a), kit::clampbyte(b / a),
                     kit::clampbyte(255.0 * a / (ss * ss))});
        }
    return img;
}

// Little-endian fields of the icon file
void put16(std::string &out, unsigned v) { out += {(char)(v & 0xff), (char)(v >> 8 & 0xff)}; }
void put32(std::string &out, unsigned v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// An icon entry as Windows draws small sizes: a 32-bit BGRA bitmap, bottom row
// first, twice the height (the colour rows, then a 1-bit mask, set where clear).
std::string bitmapentry(const kit::image &img) {
    const int n = img.w, maskrow = (n + 31) / 32 * 4;
    std::string out;
    put32(out, 40);
    put32(out, n);
    put32(out, 2 * n);
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, n * n * 4 + maskrow * n);
    for (int i = 0; i < 4; i++) put32(out, 0);
    for (int y = n - 1; y >= 0; y--)
        for (int x = 0; x < n; x++) {
            const kit::rgba c = img.get(x, y);
            out += {(char)c.b, (char)c.g, (char)c.r, (char)c.a};
        }
    for (int y = n - 1; y >= 0; y--) {
        std::string row(maskrow, 0);
        for (int x = 0; x < n; x++)
            if (img.get(x, y).a == 0) row[x / 8] = (char)(row[x / 8] | 0x80 >> (x % 8));
        out += row;
    }
    return out;
}

// An .ico file: the directory of entries, then their data in the same order.
std::string icofile(const std::vector<int> &sizes) {
    std::vector<std::string> entries;
    for (int n : sizes) entries.push_back(n >= 256 ? kit::pngbytes(draw(n)) : bitmapentry(draw(n)));
    std::string out;
    put16(out, 0);
    put16(out, 1);
    put16(out, (unsigned)sizes.size());
    unsigned offset = 6 + 16 * (unsigned)sizes.size();
    for (size_t i = 0; i < sizes.size(); i++) {
        out += (char)(sizes[i] & 0xff);  // 256 is written as 0
        out += (char)(sizes[i] & 0xff);
        put16(out, 0);
        put16(out, 1);
        put16(out, 32);
        put32(out, (unsigned)entries[i].size());
        put32(out, offset);
        offset += (unsigned)entries[i].size();
    }
    for (const std::string &e : entries) out += e;
    return out;
}

}  // namespace

int main(int argc, char **argv) {
    // The game sets the 64-pixel one on its window (images/icon.png under res/)
    const std::string out = kit::outdir(argc, argv);
    std::filesystem::create_directories(out + "images");
    kit::savepng(out + "images/icon.png", draw(64));
    const std::string root = out + "icons/hicolor/";
    for (int n : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string dir = root + std::to_string(n) + "x" + std::to_string(n) + "/apps/";
        std::filesystem::create_directories(dir);
        kit::savepng(dir + "quarnvale.png", draw(n));
    }
    std::filesystem::create_directories(out + "windows");
    kit::savetext(out + "windows/quarnvale.ico", icofile({16, 24, 32, 48, 64, 256}));
    return 0;
}
