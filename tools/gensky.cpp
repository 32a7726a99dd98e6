// Writes the skies: res/images/sky.png, the in-game panorama (RGB, 120 rows,
// the height the view scrolls through as the player looks up and down; it
// wraps around horizontally; the game repaints it at start and then one band
// of rows per texture tick), and res/images/sky.gif,
// the main menu's looping animation of drifting clouds over the island.
#include "assetkit.h"
#include "gifwriter.h"

#include <algorithm>

namespace {

kit::rgba skyat(double v) {  // v = 0 at the top, 1 at the horizon
    const kit::rgba zenith = {46, 92, 170, 255}, mid = {92, 150, 214, 255}, horizon = {196, 220, 238, 255};
    return v < 0.6 ? kit::mix(zenith, mid, v / 0.6) : kit::mix(mid, horizon, (v - 0.6) / 0.4);
}

// Cloud cover in [0, 1] at lattice position (x, y); `period` wraps x.
double cloud(double x, double y, int period, uint32_t seed, double cover) {
    const double n = kit::fbm(x, y, seed, 5, period, 0);
    return std::clamp((n - cover) / 0.22, 0.0, 1.0);
}

void panorama(const std::string &dir) {
    const int w = 360, h = 120;
    kit::image img(w, h, 3);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const double v = y / (double)(h - 1);
            const double c = cloud(x / 45.0, y / 22.0, w / 45, 3, 0.52) * (1.0 - 0.5 * v);
            const kit::rgba shadowed =
                kit::mix({236, 240, 246, 255}, {170, 180, 198, 255}, kit::fbm(x / 20.0, y / 10.0, 4, 2, w / 20, 0));
            img.set(x, y, kit::mix(skyat(v), shadowed, c));
        }
    kit::savepng(dir + "sky.png", img);
}

// The menu background: sky and drifting clouds over a distant island on a
// glinting sea. Palette: 12 sky shades x 16 cloud densities, 32 sea shades,
// 16 land shades; a 4 x 4 ordered dither hides the steps.
void animation(const std::string &dir) {
    const int w = 180, h = 120, frames = 10, period = 6, horizon = 92;
    const int SEA = 192, LAND = 224;
    std::vector<uint8_t> palette(256 * 3, 0);
    auto put = [&](int i, kit::rgba p) {
        palette[i * 3] = p.r;
        palette[i * 3 + 1] = p.g;
        palette[i * 3 + 2] = p.b;
    };
    for (int s = 0; s < 12; s++)
        for (int c = 0; c < 16; c++) put(s * 16 + c, kit::mix(skyat(s / 11.0), {244, 246, 250, 255}, c / 15.0 * 0.95));
    for (int i = 0; i < 32; i++) {
        const double t = i / 31.0;
        put(SEA + i, t < 0.8 ? kit::mix({30, 70, 130, 255}, {96, 150, 200, 255}, t / 0.8)
                             : kit::mix({96, 150, 200, 255}, {236, 244, 250, 255}, (t - 0.8) / 0.2));
    }
    for (int i = 0; i < 16; i++) put(LAND + i, kit::mix({44, 66, 70, 255}, {118, 142, 132, 255}, i / 15.0));

    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The island's skyline: a broad hill and a volcano cone to the right.
    std::vector<int> skyline(w);
    for (int x = 0; x < w; x++) {
        const double hill = 9 * std::exp(-std::pow((x - 60) / 34.0, 2)) + 3 * kit::fbm(x / 9.0, 0, 15, 3);
        const double cone = 17 * std::max(0.0, 1 - std::fabs(x - 128) / 26.0) - (std::fabs(x - 128) < 3 ? 2 : 0);
        const double island = (x > 18 && x < 160) ? std::max(hill, cone) : 0;
        skyline[x] = horizon - (int)island;
    }
    gif::writer out(w, h, palette);
    for (int f = 0; f < frames; f++) {
        std::vector<uint8_t> idx((size_t)w * h);
        // Over the loop the clouds drift by exactly one noise period and the
        // sea's glints run through one full wave.
        const double shift = period * (double)f / frames, phase = 6.2831853 * f / frames;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const double d = (bayer[y % 4][x % 4] + 0.5) / 16.0;
                uint8_t &o = idx[(size_t)y * w + x];
                if (y >= skyline[x] && y < horizon) {
                    const double shade = 0.55 * (1 - (horizon - y) / 18.0) + 0.3 * kit::fbm(x / 5.0, y / 5.0, 16, 2);
                    o = (uint8_t)(LAND + std::min(15, (int)(shade * 15 + d)));
                } else if (y >= horizon) {
                    const double depth = (y - horizon) / (double)(h - horizon);
                    const double wave = std::sin(x * 0.35 + y * 1.7 - phase) * std::sin(x * 0.11 - y * 0.6 + phase);
                    const double glint = std::max(0.0, wave - 0.55) * 2.2 * (1 - depth);
                    const double v = 0.78 - 0.45 * depth + glint;
                    o = (uint8_t)(SEA + std::clamp((int)(v * 31 + d), 0, 31));
                } else {
                    const double v = y / (double)(horizon - 1);
                    const double c = cloud(x / 30.0 + shift, y / 18.0, period, 9, 0.5) * (1.0 - 0.35 * v);
                    const int s = std::min(11, (int)(v * 11 + d));
                    const int k = std::min(15, (int)(c * 15 + d));
                    o = (uint8_t)(s * 16 + k);
                }
            }
        out.frame(idx, 10);
    }
    const std::vector<uint8_t> bytes = out.finish();
    kit::savetext(dir + "sky.gif", std::string(bytes.begin(), bytes.end()));
}

}  // namespace

int main(int argc, char **argv) {
    const std::string dir = kit::outdir(argc, argv) + "images/";
    panorama(dir);
    animation(dir);
    return 0;
}
