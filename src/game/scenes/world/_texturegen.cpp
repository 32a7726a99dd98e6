// The living parts of the tile atlas (grass, road verges, water, lava), the
// sky panorama with its day/night cycle, the colour ramps and the noise
// objects every texture pass and the terrain share.
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>
#include "game/scenes/world/world.h"
#include "libs/cyclestamp.h"
#include "game/game.h"
#include "game/io.h"
#include "term.h"

const std::map<float, Color> grass = {
    {0.0f, {20, 110, 18, 255}},
    {0.1f, {55, 156, 60, 255}},
    {0.98f, {111, 255, 122, 255}},
};
const std::map<float, Color> water = {
    {0.1f, {100, 150, 200, 255}},
    {0.38f, {162, 205, 255, 255}},
    {0.58f, {255, 255, 255, 255}},
    {0.98f, {162, 205, 255, 255}},
};
const std::map<float, Color> lava = {
    {0.1f, {130, 26, 0, 255}},
    {0.38f, {223, 66, 0, 255}},
    {0.58f, {255, 180, 180, 255}},
    {0.98f, {223, 66, 0, 255}},
};

// One ramp per phase of the day; the sky reads the 0.0 and 0.4 stops.
const std::map<float, Color> daynight[6] = {
    {{0.0f, {121, 121, 121, 255}}, {0.4f, {30, 0, 21, 255}}, {0.8f, {28, 28, 28, 255}}},
    {{0.0f, {192, 192, 192, 255}}, {0.4f, {0, 110, 90, 255}}, {0.8f, {64, 64, 64, 255}}},
    {{0.0f, {245, 245, 245, 255}}, {0.4f, {64, 142, 139, 255}}, {0.8f, {93, 93, 93, 255}}},
    {{0.0f, {140, 140, 140, 255}}, {0.4f, {92, 46, 0, 255}}, {0.8f, {71, 71, 71, 255}}},
    {{0.0f, {121, 121, 121, 255}}, {0.4f, {24, 0, 0, 255}}, {0.8f, {28, 28, 28, 255}}},
    {{0.0f, {24, 24, 24, 255}}, {0.4f, {0, 0, 0, 255}}, {0.8f, {28, 28, 28, 255}}},
};

// Sky bands refreshed one per texture tick; neighbours overlap by one row so
// the odd rows at a band's edge always average two freshly painted rows.
// Together they cover all 120 rows of the panorama (the view scrolls through
// every one of them as the player looks up and down), so every row the player
// sees follows the time of day, the whole sky within twelve ticks.
const short rows[skybands][2] = {{0, 11},  {10, 21}, {20, 31}, {30, 41},  {40, 51},   {50, 61},
                                 {60, 71}, {70, 81}, {80, 91}, {90, 101}, {100, 111}, {110, 120}};

static void paintsky(int startx, int startz, int width, int height, int passes);

namespace {

constexpr float sca = 3.0f;  // radius of the noise sphere
constexpr float yd = 0.02f;  // texture clock -> time coordinate of the sky noise
constexpr int skyrows = 120;  // rows the bands cover
const Color black = {0, 0, 0, 255};

// The atlas cell size in pixels, or 0 when the sheet cannot be painted at
// all; a sheet with too few rows is painted only in the cells it holds (fits).
int sheetcells() {
    if (!world.sheet.data) {
        if (world.badsheet.fresh(world.sheetfile, world.sheet))
            warning("tile sheet %s is missing or empty: its animated tiles are not painted", world.sheetfile);
        return 0;
    }
    if (world.sheet.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8A8 || world.sheet.width < 16 ||
        world.sheet.height < world.sheet.width / 16) {
        if (world.badsheet.fresh(world.sheetfile, world.sheet))
            warning(
                "tile sheet %s is %i x %i in pixel format %i, not 8-bit RGBA at least 16 px wide "
                "with one row of cells: its animated tiles are not painted",
                world.sheetfile, world.sheet.width, world.sheet.height, world.sheet.format);
        return 0;
    }
    int size = world.sheet.width / 16;
    if (world.sheet.height < 16 * size) {
        if (world.badsheet.fresh(world.sheetfile, world.sheet))
            warning(
                "tile sheet %s has %i rows, fewer than 16 rows of %i px cells: the animated "
                "cells that do not fit are not painted",
                world.sheetfile, world.sheet.height, size);
    } else {
        world.badsheet.clear();
    }
    return size;
}

// Whether atlas row r of cells lies inside the sheet.
bool fits(int r, int size) { return (r + 1) * size <= world.sheet.height; }

unsigned char *sheetpixel(int column, int r) {
    return (unsigned char *)world.sheet.data + 4 * ((size_t)r * world.sheet.width + column);
}

void setrgb(unsigned char *p, Color c) {
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
}

// Grass shows through a road cell where the asset is pure green (any alpha)
// or where an earlier run left its alpha 254.
bool marker(const unsigned char *p) { return (p[0] == 0 && p[1] == 255 && p[2] == 0) || p[3] == 254; }

void grasspass(int size) {
    world.texturenoise.SetNoiseType(FastNoiseLite::NoiseType_Value);
    world.texturenoise.SetFrequency(1.0f);
    world.texturenoise.SetFractalType(FastNoiseLite::FractalType_None);
    world.texturenoise.SetFractalOctaves(0);
    if (size == 0) return;

    const int roadsx[6] = {12 * size, 13 * size, 14 * size, 15 * size, 12 * size, 13 * size};
    const int roadsz[6] = {1 * size, 1 * size, 1 * size, 1 * size, 2 * size, 2 * size};
    bool road[6];
    for (int i = 0; i < 6; i++) road[i] = fits(roadsz[i] / size, size);

    // One sample every second pixel of the column-by-column walk, averaged
    // into a running value that carries across columns: smooth, cheap grass.
    float previdx = world.texturenoise.GetNoise(0.0f, world.y, 0.0f);
    bool genpixel = true;
    for (int x = 0; x < size; x++) {
        for (int z = 0; z < size; z++) {
            if (genpixel) {
                float n = world.texturenoise.GetNoise((float)x, world.y, (float)z + world.dragz);
                previdx = previdx + 0.5f * (n - previdx);
            }
            Color c = rampcolor(grass, previdx);
            setrgb(sheetpixel(size + x, z), c);
            for (int i = 0; i < 6; i++) {
                if (!road[i]) continue;
                unsigned char *p = sheetpixel(roadsx[i] + x, roadsz[i] + z);
                if (marker(p)) {
                    setrgb(p, c);
                    p[3] = 254;
                }
            }
            genpixel = !genpixel;
        }
    }
}

// Water and lava: one opaque noise sample per pixel of cell (cellx, 15).
void liquidpass(const std::map<float, Color> &ramp, int cellx, int size) {
    if (size == 0 || !fits(15, size)) return;
    for (int x = 0; x < size; x++) {
        for (int z = 0; z < size; z++) {
            float v = world.texturenoise.GetNoise((float)x + world.dragx, 4 * world.y, (float)z + world.dragz);
            unsigned char *p = sheetpixel(cellx * size + x, 15 * size + z);
            setrgb(p, rampcolor(ramp, v));
            p[3] = 255;
        }
    }
}

void waterpass(int size) {
    world.texturenoise.SetFractalType(FastNoiseLite::FractalType_PingPong);
    world.texturenoise.SetFractalOctaves(2);
    world.texturenoise.SetFractalGain(0.5f);
    world.texturenoise.SetFrequency(0.22f);
    world.texturenoise.SetNoiseType(FastNoiseLite::NoiseType_OpenSimplex2S);
    world.texturenoise.SetFractalLacunarity(2.0f);
    world.texturenoise.SetFractalPingPongStrength(1.339f);
    liquidpass(water, 15, size);
}

// Keeps octaves, gain, lacunarity and ping-pong strength from the water pass.
void lavapass(int size) {
    world.texturenoise.SetNoiseType(FastNoiseLite::NoiseType_Perlin);
    world.texturenoise.SetFrequency(0.1f);
    world.texturenoise.SetFractalType(FastNoiseLite::FractalType_PingPong);
    liquidpass(lava, 14, size);
}

// The whole sky three times on the first run (later passes no longer blend
// with the asset's pixels), afterwards one band per run.
void refreshsky() {
    world.texturenoise.SetFrequency(0.5f);
    world.texturenoise.SetFractalOctaves(4);
    if (world.first) {
        paintsky(0, 0, world.skybox.width, world.skybox.height, 3);
    } else {
        gensky(0, rows[(int)world.row][0], world.skybox.width, rows[(int)world.row][1]);
    }
    world.row = (char)((world.row + 1) % skybands);
    world.first = false;
}

// Uploads a whole CPU image, unless it holds fewer bytes than the texture.
void upload(Texture2D texture, const Image &image) {
    if (!image.data) return;
    if (GetPixelDataSize(image.width, image.height, image.format) <
        GetPixelDataSize(texture.width, texture.height, texture.format))
        return;
    UpdateTexture(texture, image.data);
}

}  // namespace

Color rampcolor(const std::map<float, Color> &ramp, float v) {
    auto upper = ramp.upper_bound(v);  // first stop with key > v
    if (upper == ramp.end()) return std::prev(upper)->second;
    if (upper == ramp.begin()) return upper->second;
    auto lower = std::prev(upper);
    // t = (v - lo) / (hi - lo) as v * a + b, the form the ramps were tuned with
    float a = 1.0f / (upper->first - lower->first);
    float b = -lower->first * a;
    return ColorLerp(lower->second, upper->second, v * a + b);
}

Color skyshade(float idx, Color sky1, Color sky3) {
    if (idx >= 0.8f) return sky1;
    if (idx < 0.4f) return sky3;
    float t = idx * 2.5f - 1.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return ColorLerp(sky3, sky1, t);
}

// Paints the rectangle `passes` times over; each pass blends with what the
// one before left. The noise samples are the same in every pass, so only the
// first pays for them.
static void paintsky(int startx, int startz, int width, int height, int passes) {
    char nextdaytime = world.daytime == 5 ? 0 : world.daytime + 1;
    Color sky1 = ColorLerp(daynight[(int)world.daytime].at(0.0f), daynight[(int)nextdaytime].at(0.0f), world.hourcycle);
    Color sky3 = ColorLerp(daynight[(int)world.daytime].at(0.4f), daynight[(int)nextdaytime].at(0.4f), world.hourcycle);
    world.daycol[0] = (sky1.r + sky3.r) * 0.001953125f;
    world.daycol[1] = (sky1.g + sky3.g) * 0.001953125f;
    world.daycol[2] = (sky1.b + sky3.b) * 0.001953125f;

    if (!world.skybox.data) {
        if (world.badsky.fresh(world.skyfile, world.skybox))
            warning("sky image %s is missing or empty: the sky is not painted", world.skyfile);
        return;
    }
    if (world.skybox.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8) {
        if (world.badsky.fresh(world.skyfile, world.skybox))
            warning("sky image %s is %i x %i in pixel format %i, not 8-bit RGB: the sky is not painted", world.skyfile,
                    world.skybox.width, world.skybox.height, world.skybox.format);
        return;
    }
    if (world.skybox.height < skyrows) {
        if (world.badsky.fresh(world.skyfile, world.skybox))
            warning("sky image %s has %i rows, fewer than %i: only those rows are painted", world.skyfile,
                    world.skybox.height, skyrows);
    } else {
        world.badsky.clear();
    }
    // Paint only what lies in the image; the edge blends use the clipped rectangle.
    if (startx < 0) startx = 0;
    if (startz < 0) startz = 0;
    if (width > world.skybox.width) width = world.skybox.width;
    if (height > world.skybox.height) height = world.skybox.height;

    unsigned char *data = (unsigned char *)world.skybox.data;
    const int w = world.skybox.width;
    auto pixel = [&](int x, int z) { return data + 3 * ((size_t)z * w + x); };
    auto get = [&](int x, int z) {
        const unsigned char *px = pixel(x, z);
        return Color{px[0], px[1], px[2], 255};
    };

    std::vector<Color> samples(passes > 1 ? (size_t)w * height : 0);
    for (int pass = 0; pass < passes; pass++) {
        for (int z = startz; z < height; z++) {
            float phi = z * 0.03173326f - 1.5707964f;
            float cph = std::cos(phi) * sca;
            float vy = std::sin(phi) * 6.0f;
            bool flipflopz = (z & 1) == 0;
            for (int x = startx; x < width; x++) {
                bool flipflopx = (x & 1) == 0;
                Color c;
                if (flipflopz && flipflopx) {
                    // Only these samples pay for the 4D noise; the rest average neighbours.
                    if (pass == 0) {
                        float theta = x * 6.2831855f / world.skybox.width;
                        float vx = std::cos(theta) * cph;
                        float vz = std::sin(theta) * cph;
                        c = skyshade(world.texturenoise.GetNoise(vx, vy, vz, world.y * yd), sky1, sky3);
                        if (passes > 1) samples[(size_t)z * w + x] = c;
                    } else {
                        c = samples[(size_t)z * w + x];
                    }
                } else if (flipflopz) {
                    // The sky is a ring around the viewer: the first and the
                    // last column are neighbours, or a dark seam would show.
                    Color left = get(x > startx ? x - 1 : width - 1, z);
                    Color right = get(x < width - 1 ? x + 1 : startx, z);
                    c = ColorLerp(left, right, 0.5f);
                } else {
                    // The view wraps from the image's last row to its first
                    // as well: they are neighbours too.
                    Color above = z > 0 ? get(x, z - 1) : black;
                    Color below = z < height - 1 ? get(x, z + 1) : z == world.skybox.height - 1 ? get(x, 0) : black;
                    c = ColorLerp(above, below, 0.5f);
                }
                setrgb(pixel(x, z), c);
            }
        }
    }
}

void gensky(int startx, int startz, int width, int height) { paintsky(startx, startz, width, height, 1); }

void updatetextures() {
    world.dragx += 0.5f;
    world.dragz += 1.5f;
    int start = cyclestamp();

    int size = sheetcells();
    grasspass(size);
    waterpass(size);
    lavapass(size);
    refreshsky();

    int end = cyclestamp();
    char buf[32];
    format_number(cyclespan(start, end), buf);
    success("cycles: %s", buf);

    upload(world.tilesheet, world.sheet);
    upload(world.skytexture, world.skybox);
}
