// Writes the skies: res/images/sky.png, the in-game panorama (RGB, wraps
// around horizontally; the game repaints it at start), and res/images/sky.gif,
// the main menu's looping animation of drifting clouds.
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
            const kit::rgba shadowed = kit::mix({236, 240, 246, 255}, {170, 180, 198, 255}, kit::fbm(x / 20.0, y / 10.0, 4, 2, w / 20, 0));
            img.set(x, y, kit::mix(skyat(v), shadowed, c));
        }
    kit::savepng(dir + "sky.png", img);
}

// The menu background: 16 sky shades by 16 cloud densities fill the palette;
// a 4 x 4 ordered dither hides the steps.
void animation(const std::string &dir) {
    const int w = 180, h = 120, frames = 10, period = 6;
    std::vector<uint8_t> palette;
    for (int s = 0; s < 16; s++)
        for (int c = 0; c < 16; c++) {
            const kit::rgba p = kit::mix(skyat(s / 15.0), {244, 246, 250, 255}, c / 15.0 * 0.95);
            palette.push_back(p.r);
            palette.push_back(p.g);
            palette.push_back(p.b);
        }
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    gif::writer out(w, h, palette);
    for (int f = 0; f < frames; f++) {
        std::vector<uint8_t> idx((size_t)w * h);
        // Over the loop the clouds drift by exactly one noise period.
        const double shift = period * (double)f / frames;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const double d = (bayer[y % 4][x % 4] + 0.5) / 16.0;
                const double v = y / (double)(h - 1);
                const double c = cloud(x / 30.0 + shift, y / 18.0, period, 9, 0.5) * (1.0 - 0.35 * v);
                const int s = std::min(15, (int)(v * 15 + d));
                const int k = std::min(15, (int)(c * 15 + d));
                idx[(size_t)y * w + x] = (uint8_t)(s * 16 + k);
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
