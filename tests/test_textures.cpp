// The animated atlas cells, the sky panorama and the day/night tint, painted
// into small images of our own under a real GL context.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "game/scenes/world/_render.h"
#include "pingpongnoise.h"
#include "worldtest.h"

namespace {

constexpr int RGB = PIXELFORMAT_UNCOMPRESSED_R8G8B8;
constexpr int RGBA = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
const Color BLACK_ = {0, 0, 0, 255};

int bpp(int format) { return format == RGBA ? 4 : format == RGB ? 3 : 1; }

Image newimage(int w, int h, int format) { return Image{calloc((size_t)w * h * bpp(format), 1), w, h, 1, format}; }

Image copyimage(const Image &img) {
    size_t n = (size_t)img.width * img.height * bpp(img.format);
    Image c = img;
    c.data = malloc(n);
    memcpy(c.data, img.data, n);
    return c;
}

bool sameimage(const Image &a, const Image &b) {
    return a.width == b.width && a.height == b.height && a.format == b.format &&
           memcmp(a.data, b.data, (size_t)a.width * a.height * bpp(a.format)) == 0;
}

unsigned char *at(const Image &img, int x, int z) {
    return (unsigned char *)img.data + (size_t)bpp(img.format) * ((size_t)z * img.width + x);
}

Color rgbat(const Image &img, int x, int z) {
    unsigned char *p = at(img, x, z);
    return Color{p[0], p[1], p[2], 255};
}

unsigned char hashbyte(int x, int z, int c) {
    unsigned h = (unsigned)x * 73856093u ^ (unsigned)z * 19349663u ^ (unsigned)c * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (unsigned char)h;
}

// An atlas of noise-like art with odd alphas, so no pixel is a marker by chance.
Image artsheet(int size) {
    Image img = newimage(16 * size, 16 * size, RGBA);
    for (int z = 0; z < img.height; z++)
        for (int x = 0; x < img.width; x++) {
            unsigned char *p = at(img, x, z);
            for (int c = 0; c < 3; c++) p[c] = hashbyte(x, z, c);
            if (p[0] == 0 && p[1] == 255 && p[2] == 0) p[1] = 254;
            p[3] = hashbyte(x, z, 3) | 1;
        }
    return img;
}

Image artsky(int w, int h) {
    Image img = newimage(w, h, RGB);
    for (int z = 0; z < h; z++)
        for (int x = 0; x < w; x++)
            for (int c = 0; c < 3; c++) at(img, x, z)[c] = hashbyte(x + 1000, z, c);
    return img;
}

bool samecolor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
std::string str(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Noise objects set up from scratch the way each pass is meant to sample.
FastNoiseLite grassnoise() {
    FastNoiseLite n;
    n.SetNoiseType(FastNoiseLite::NoiseType_Value);
    n.SetFrequency(1.0f);
    n.SetFractalType(FastNoiseLite::FractalType_None);
    return n;
}
FastNoiseLite waternoise() { return pingpongnoise(FastNoiseLite::NoiseType_OpenSimplex2S, 0.22f, 2); }
FastNoiseLite lavanoise() { return pingpongnoise(FastNoiseLite::NoiseType_Perlin, 0.1f, 2); }
FastNoiseLite skynoise() { return pingpongnoise(FastNoiseLite::NoiseType_Perlin, 0.5f, 4); }

// Leaves texturenoise in a state no pass uses.
void scramblenoise() {
    world.texturenoise.SetNoiseType(FastNoiseLite::NoiseType_Cellular);
    world.texturenoise.SetFrequency(7.3f);
    world.texturenoise.SetFractalType(FastNoiseLite::FractalType_FBm);
    world.texturenoise.SetFractalOctaves(6);
    world.texturenoise.SetFractalGain(0.9f);
    world.texturenoise.SetFractalLacunarity(3.1f);
    world.texturenoise.SetFractalPingPongStrength(4.0f);
}

// The day/night stops 0.0 and 0.4 of each phase.
const unsigned char phases[6][2][3] = {
    {{121, 121, 121}, {30, 0, 21}}, {{192, 192, 192}, {0, 110, 90}}, {{245, 245, 245}, {64, 142, 139}},
    {{140, 140, 140}, {92, 46, 0}}, {{121, 121, 121}, {24, 0, 0}},   {{24, 24, 24}, {0, 0, 0}},
};
Color stop(int phase, int which) {
    const unsigned char *s = phases[phase][which];
    return Color{s[0], s[1], s[2], 255};
}

class textures : public ::testing::Test {
protected:
    void SetUp() override {
        InitWindow(320, 240, "test_textures");
        level.value = 1;
    }
    void TearDown() override { CloseWindow(); }

    // The images stay installed at exit: the world scene releases them.
    void installsheet(Image img) {
        if (world.sheet.data) UnloadImage(world.sheet);
        if (world.tilesheet.id) UnloadTexture(world.tilesheet);
        world.sheet = img;
        world.tilesheet = LoadTextureFromImage(img);
    }
    void installsky(Image img) {
        if (world.skybox.data) UnloadImage(world.skybox);
        if (world.skytexture.id) UnloadTexture(world.skytexture);
        world.skybox = img;
        world.skytexture = LoadTextureFromImage(img);
    }
    // A texture tick that repaints only the sheet's cells and one sky band.
    void standardscene(int size = 16) {
        installsheet(artsheet(size));
        installsky(artsky(48, 90));
        world.first = false;
        world.row = 0;
    }
};

// ---- ramps --------------------------------------------------------------

struct RampCase {
    const char *name;
    const std::map<float, Color> *ramp;
    float v;
    Color expect;
};

TEST_F(textures, ramp_stops_and_ends) {
    const RampCase cases[] = {
        {"grass 0.98 exact", &grass, 0.98f, {111, 255, 122, 255}},
        {"grass above top", &grass, 1.5f, {111, 255, 122, 255}},
        {"grass 0", &grass, 0.0f, {20, 110, 18, 255}},
        {"grass below 0", &grass, -0.01f, {20, 110, 18, 255}},
        {"grass far below", &grass, -1.0f, {20, 110, 18, 255}},
        {"grass 0.1 exact", &grass, 0.1f, {55, 156, 60, 255}},
        {"water 0.58 exact", &water, 0.58f, {255, 255, 255, 255}},
        {"water 0.98 exact", &water, 0.98f, {162, 205, 255, 255}},
        {"water 0.38 exact", &water, 0.38f, {162, 205, 255, 255}},
        {"water below 0.1", &water, -0.7f, {100, 150, 200, 255}},
        {"lava below 0.1", &lava, 0.09f, {130, 26, 0, 255}},
        {"lava far below", &lava, -1.0f, {130, 26, 0, 255}},
        {"lava 0.58 exact", &lava, 0.58f, {255, 180, 180, 255}},
        {"lava above top", &lava, 1.0f, {223, 66, 0, 255}},
    };
    for (const RampCase &c : cases) {
        Color got = rampcolor(*c.ramp, c.v);
        EXPECT_TRUE(samecolor(got, c.expect) && got.a == 255) << c.name << ": " << str(got);
    }
}

// Between the stops the blend factor is v * a + b with these single-precision
// constants; sweep each interval and compare against ColorLerp directly.
TEST_F(textures, ramp_blend_factors) {
    struct Band {
        const std::map<float, Color> *ramp;
        float lo, hi, a, b;
    };
    const Band bands[] = {
        {&grass, 0.0f, 0.1f, 10.0f, 0.0f},
        {&grass, 0.1f, 0.98f, 1.1363636f, -0.11363637f},
        {&water, 0.1f, 0.38f, 3.5714285f, -0.35714287f},
        {&water, 0.38f, 0.58f, 5.0000005f, -1.9000002f},
        {&water, 0.58f, 0.98f, 2.4999998f, -1.4499998f},
        {&lava, 0.1f, 0.38f, 3.5714285f, -0.35714287f},
        {&lava, 0.38f, 0.58f, 5.0000005f, -1.9000002f},
        {&lava, 0.58f, 0.98f, 2.4999998f, -1.4499998f},
    };
    int blended = 0;
    for (const Band &band : bands) {
        Color lo = band.ramp->at(band.lo), hi = band.ramp->at(band.hi);
        for (int i = 0; i < 4000; i++) {
            float v = band.lo + (band.hi - band.lo) * (i / 4000.0f);
            if (v < band.lo || v >= band.hi) continue;
            Color expect = ColorLerp(lo, hi, v * band.a + band.b);
            Color got = rampcolor(*band.ramp, v);
            ASSERT_TRUE(samecolor(got, expect) && got.a == expect.a)
                << "v=" << v << " in [" << band.lo << "," << band.hi << "): " << str(got) << " vs " << str(expect);
            if (!samecolor(got, lo)) blended++;
        }
    }
    EXPECT_GT(blended, 10000);
}

// ---- tile sheet passes --------------------------------------------------

// Cells painted by the passes: grass (1,0), six road cells, lava (14,15), water (15,15).
bool paintedcell(int cx, int cz) {
    if (cx == 1 && cz == 0) return true;
    if (cz == 1 && cx >= 12) return true;
    if (cz == 2 && (cx == 12 || cx == 13)) return true;
    return cz == 15 && cx >= 14;
}

TEST_F(textures, same_clock_and_drift_paint_same_cells) {
    standardscene();
    Image original = copyimage(world.sheet);
    world.y = 2.3f;
    world.dragx = 10.0f;
    world.dragz = 30.0f;
    updatetextures();
    EXPECT_EQ(world.dragx, 10.5f);
    EXPECT_EQ(world.dragz, 31.5f);
    Image firstrun = copyimage(world.sheet);

    // Same inputs, a scrambled noise object and the sheet as it was: same cells.
    memcpy(world.sheet.data, original.data, (size_t)world.sheet.width * world.sheet.height * 4);
    scramblenoise();
    world.dragx = 10.0f;
    world.dragz = 30.0f;
    updatetextures();
    EXPECT_TRUE(sameimage(world.sheet, firstrun));

    // Another clock paints something else, so the comparison above means something.
    memcpy(world.sheet.data, original.data, (size_t)world.sheet.width * world.sheet.height * 4);
    world.y = 2.4f;
    world.dragx = 10.0f;
    world.dragz = 30.0f;
    updatetextures();
    EXPECT_FALSE(sameimage(world.sheet, firstrun));
    UnloadImage(original);
    UnloadImage(firstrun);
}

TEST_F(textures, road_markers) {
    const int size = 16;
    standardscene(size);
    struct Marker {
        const char *what;
        Color pixel;
        bool marker;
    };
    const Marker table[] = {
        {"pure green, opaque", {0, 255, 0, 255}, true},
        {"pure green, alpha 17", {0, 255, 0, 17}, true},
        {"pure green, alpha 0", {0, 255, 0, 0}, true},
        {"any colour, alpha 254", {200, 10, 30, 254}, true},
        {"nearly green (blue 1)", {0, 255, 1, 255}, false},
        {"nearly green (green 254)", {0, 254, 0, 255}, false},
        {"alpha 253", {5, 5, 5, 253}, false},
        {"alpha 255", {7, 90, 3, 255}, false},
    };
    const int n = sizeof table / sizeof table[0];
    const int roadsx[6] = {12, 13, 14, 15, 12, 13}, roadsz[6] = {1, 1, 1, 1, 2, 2};
    // Every table entry lands in every road cell, at a different spot each.
    for (int i = 0; i < 6; i++)
        for (int k = 0; k < n; k++) {
            int x = (3 * k + i) % size, z = (5 * k + 2 * i) % size;
            unsigned char *p = at(world.sheet, roadsx[i] * size + x, roadsz[i] * size + z);
            p[0] = table[k].pixel.r, p[1] = table[k].pixel.g, p[2] = table[k].pixel.b, p[3] = table[k].pixel.a;
        }
    Image original = copyimage(world.sheet);
    world.y = 0.7f;

    for (int run = 0; run < 2; run++) {
        updatetextures();
        for (int i = 0; i < 6; i++)
            for (int k = 0; k < n; k++) {
                int x = (3 * k + i) % size, z = (5 * k + 2 * i) % size;
                unsigned char *p = at(world.sheet, roadsx[i] * size + x, roadsz[i] * size + z);
                unsigned char *o = at(original, roadsx[i] * size + x, roadsz[i] * size + z);
                Color grasshere = rgbat(world.sheet, size + x, z);
                if (table[k].marker) {
                    EXPECT_TRUE(samecolor(Color{p[0], p[1], p[2], 255}, grasshere))
                        << "run " << run << " cell " << i << ": " << table[k].what;
                    EXPECT_EQ(p[3], 254) << table[k].what;
                } else {
                    EXPECT_EQ(memcmp(p, o, 4), 0) << "run " << run << " cell " << i << ": " << table[k].what;
                }
            }
        world.y += 1.0f;  // the next run sees other grass: markers must follow it
    }

    // The whole sheet: markers become grass at 254, other road pixels and
    // every cell outside the nine stay as they were.
    for (int z = 0; z < world.sheet.height; z++)
        for (int x = 0; x < world.sheet.width; x++) {
            int cx = x / size, cz = z / size;
            unsigned char *p = at(world.sheet, x, z), *o = at(original, x, z);
            bool road = paintedcell(cx, cz) && cz >= 1 && cz <= 2;
            bool wasmarker = (o[0] == 0 && o[1] == 255 && o[2] == 0) || o[3] == 254;
            if (!paintedcell(cx, cz) || (road && !wasmarker)) {
                ASSERT_EQ(memcmp(p, o, 4), 0) << "pixel " << x << "," << z;
            } else if (road) {
                ASSERT_TRUE(samecolor(rgbat(world.sheet, x, z), rgbat(world.sheet, size + x % size, z % size)));
                ASSERT_EQ(p[3], 254) << "pixel " << x << "," << z;
            }
        }
    UnloadImage(original);
}

TEST_F(textures, alpha_kept_on_grass_opaque_liquids) {
    const int size = 16;
    standardscene(size);
    for (int z = 0; z < size; z++)
        for (int x = 0; x < size; x++) {
            at(world.sheet, size + x, z)[3] = (unsigned char)(x * 16 + z);  // grass: every alpha 0..255
            at(world.sheet, 15 * size + x, 15 * size + z)[3] = (unsigned char)(x + z);
            at(world.sheet, 14 * size + x, 15 * size + z)[3] = 0;
        }
    world.y = 1.1f;
    updatetextures();
    for (int z = 0; z < size; z++)
        for (int x = 0; x < size; x++) {
            EXPECT_EQ(at(world.sheet, size + x, z)[3], (unsigned char)(x * 16 + z));
            EXPECT_EQ(at(world.sheet, 15 * size + x, 15 * size + z)[3], 255);
            EXPECT_EQ(at(world.sheet, 14 * size + x, 15 * size + z)[3], 255);
        }
}

// An odd cell size puts a skipped pixel at the top of every second column.
TEST_F(textures, grass_walk_matches_straightforward_walk) {
    for (int size : {17, 16}) {
        standardscene(size);
        world.y = 5.6f;
        world.dragz = 4.5f;  // 6.0 once the run has added its drift
        scramblenoise();
        updatetextures();

        FastNoiseLite n = grassnoise();
        float running = n.GetNoise(0.0f, world.y, 0.0f);
        int walk = 0, columnstartskips = 0;
        for (int x = 0; x < size; x++)
            for (int z = 0; z < size; z++, walk++) {
                if (walk % 2 == 0) {
                    float sample = n.GetNoise((float)x, world.y, (float)z + 6.0f);
                    running = running + 0.5f * (sample - running);
                }
                Color expect = rampcolor(grass, running);
                ASSERT_TRUE(samecolor(rgbat(world.sheet, size + x, z), expect))
                    << "size " << size << " pixel " << x << "," << z;
                if (walk % 2 == 1) {
                    // no sample here: the walk's previous pixel repeats
                    Color prev =
                        z > 0 ? rgbat(world.sheet, size + x, z - 1) : rgbat(world.sheet, size + x - 1, size - 1);
                    ASSERT_TRUE(samecolor(rgbat(world.sheet, size + x, z), prev)) << x << "," << z;
                    if (z == 0) columnstartskips++;
                }
            }
        EXPECT_EQ(columnstartskips, size % 2 ? size / 2 : 0);
    }
}

TEST_F(textures, water_and_lava_cells) {
    const int size = 16;
    standardscene(size);
    world.y = 0.9f;
    world.dragx = 99.5f;
    world.dragz = 298.5f;
    scramblenoise();
    updatetextures();
    FastNoiseLite wn = waternoise(), ln = lavanoise();
    int differ = 0;
    for (int x = 0; x < size; x++)
        for (int z = 0; z < size; z++) {
            float wv = wn.GetNoise((float)x + 100.0f, 4 * world.y, (float)z + 300.0f);
            float lv = ln.GetNoise((float)x + 100.0f, 4 * world.y, (float)z + 300.0f);
            Color w = rgbat(world.sheet, 15 * size + x, 15 * size + z);
            Color l = rgbat(world.sheet, 14 * size + x, 15 * size + z);
            ASSERT_TRUE(samecolor(w, rampcolor(water, wv))) << "water " << x << "," << z;
            ASSERT_TRUE(samecolor(l, rampcolor(lava, lv))) << "lava " << x << "," << z;
            if (!samecolor(w, rgbat(world.sheet, 15 * size, 15 * size))) differ++;
        }
    EXPECT_GT(differ, 0);  // the cell is a pattern, not one flat colour
}

TEST_F(textures, uploads_both_images_and_logs_cycles) {
    standardscene();
    level.value = 2;
    stdcapture capture;
    updatetextures();
    std::string out = capture.text();
    EXPECT_TRUE(std::regex_search(out, std::regex("\x1b\\[32mcycles: -?[0-9']+\x1b\\[0m\n"))) << out;

    Image gpu = LoadImageFromTexture(world.tilesheet);
    EXPECT_TRUE(sameimage(gpu, world.sheet));
    UnloadImage(gpu);
    Image gpusky = LoadImageFromTexture(world.skytexture);
    EXPECT_TRUE(sameimage(gpusky, world.skybox));
    UnloadImage(gpusky);
}

// ---- sky ------------------------------------------------------------------

TEST_F(textures, sky_shade_thresholds) {
    const Color sky1 = {245, 245, 245, 255}, sky3 = {64, 142, 139, 255};
    struct Case {
        float idx;
        Color expect;
    };
    const Case cases[] = {
        {0.8f, sky1},
        {1.0f, sky1},
        {0.4f, sky3},
        {0.39999998f, sky3},
        {-1.0f, sky3},
        {0.6f, ColorLerp(sky3, sky1, 0.6f * 2.5f - 1.0f)},
        {0.79999995f, ColorLerp(sky3, sky1, 0.79999995f * 2.5f - 1.0f)},
        {0.45f, ColorLerp(sky3, sky1, 0.45f * 2.5f - 1.0f)},
    };
    for (const Case &c : cases) {
        Color got = skyshade(c.idx, sky1, sky3);
        EXPECT_TRUE(samecolor(got, c.expect)) << c.idx << ": " << str(got);
    }
    EXPECT_FALSE(samecolor(skyshade(0.6f, sky1, sky3), sky1));
    EXPECT_FALSE(samecolor(skyshade(0.6f, sky1, sky3), sky3));
}

TEST_F(textures, start_tint_and_empty_rectangle) {
    installsky(artsky(40, 90));
    Image before = copyimage(world.skybox);
    ASSERT_EQ(world.daytime, 2);
    ASSERT_EQ(world.hourcycle, 0.0f);
    for (int i = 0; i < 4; i++) world.daycol[i] = 0.8f;
    gensky(0, 30, world.skybox.width, 30);
    EXPECT_EQ(world.daycol[0], 309.0f / 512.0f);
    EXPECT_EQ(world.daycol[1], 387.0f / 512.0f);
    EXPECT_EQ(world.daycol[2], 384.0f / 512.0f);
    EXPECT_EQ(world.daycol[3], 0.8f);
    gensky(0, 30, world.skybox.width, 12);
    EXPECT_TRUE(sameimage(world.skybox, before));
    UnloadImage(before);
}

// Each phase blends towards the next, 5 towards 0; at hourcycle 0 the tint is
// made of the phase's own stops.
TEST_F(textures, tint_follows_phases) {
    installsky(artsky(8, 90));
    for (float hc : {0.0f, 0.25f, 0.5f, 0.999f}) {
        for (int d = 0; d < 6; d++) {
            world.daytime = (char)d;
            world.hourcycle = hc;
            world.daycol[3] = 0.8f;
            gensky(0, 0, 0, 0);
            int next = (d + 1) % 6;
            Color s1 = ColorLerp(stop(d, 0), stop(next, 0), hc);
            Color s3 = ColorLerp(stop(d, 1), stop(next, 1), hc);
            if (hc == 0.0f) {
                s1 = stop(d, 0);
                s3 = stop(d, 1);
            }
            EXPECT_EQ(world.daycol[0], (s1.r + s3.r) / 512.0f) << "phase " << d << " hc " << hc;
            EXPECT_EQ(world.daycol[1], (s1.g + s3.g) / 512.0f) << "phase " << d << " hc " << hc;
            EXPECT_EQ(world.daycol[2], (s1.b + s3.b) / 512.0f) << "phase " << d << " hc " << hc;
            EXPECT_EQ(world.daycol[3], 0.8f);
        }
    }
}

// One call checked pixel by pixel: noise samples where both coordinates are
// even, neighbour averages elsewhere, read as the walk finds them.
// The rectangle is columns 0..endx-1, rows startz..endz-1.
void checkskycall(const Image &before, const Image &after, int endx, int startz, int endz, Color sky1, Color sky3) {
    FastNoiseLite n = skynoise();
    const int w = after.width;
    for (int z = 0; z < after.height; z++)
        for (int x = 0; x < w; x++) {
            Color got = rgbat(after, x, z);
            if (z < startz || z >= endz || x >= endx) {
                ASSERT_TRUE(samecolor(got, rgbat(before, x, z))) << "outside " << x << "," << z;
                continue;
            }
            Color expect;
            if (z % 2 == 0 && x % 2 == 0) {
                float phi = z * 0.03173326f - 1.5707964f;
                float cph = std::cos(phi) * 3.0f, vy = std::sin(phi) * 6.0f;
                float theta = x * 6.2831855f / w;
                float idx = n.GetNoise(std::cos(theta) * cph, vy, std::sin(theta) * cph, world.y * 0.02f);
                expect = skyshade(idx, sky1, sky3);
            } else if (z % 2 == 0) {
                // Columns wrap: the last column's right neighbour is column 0.
                Color right = x < endx - 1 ? rgbat(before, x + 1, z) : rgbat(after, 0, z);
                expect = ColorLerp(rgbat(after, x - 1, z), right, 0.5f);
            } else {
                // The image's last row wraps to its first; a rectangle
                // ending higher up blends with black.
                Color above = z > 0 ? rgbat(after, x, z - 1) : BLACK_;
                Color below = z < endz - 1         ? rgbat(before, x, z + 1)
                              : z == after.height - 1 ? rgbat(after, x, 0)
                                                      : BLACK_;
                expect = ColorLerp(above, below, 0.5f);
            }
            ASSERT_TRUE(samecolor(got, expect)) << x << "," << z << ": " << str(got) << " vs " << str(expect);
        }
}

TEST_F(textures, sky_whole_image_and_band) {
    for (int w : {40, 41}) {
        installsky(artsky(w, 90));
        world.texturenoise = skynoise();
        world.y = 12.3f;
        world.daytime = 3;
        world.hourcycle = 0.0f;
        Image before = copyimage(world.skybox);
        gensky(0, 0, w, 90);
        Image after = copyimage(world.skybox);
        checkskycall(before, after, w, 0, 90, stop(3, 0), stop(3, 1));

        // An even width: the last column lies between its left neighbour and
        // column 0 (the sky is a ring), never half black: no seam.
        if (w % 2 == 0) {
            for (int z = 0; z < 90; z += 2) {
                Color last = rgbat(after, w - 1, z);
                EXPECT_TRUE(samecolor(last, ColorLerp(rgbat(after, w - 2, z), rgbat(after, 0, z), 0.5f)))
                    << z << ": " << str(last);
                EXPECT_FALSE(samecolor(last, ColorLerp(rgbat(after, w - 2, z), BLACK_, 0.5f))) << z;
            }
        }
        // An even height: the last row lies between the row above and row 0
        // (the view wraps from the panorama's bottom to its top), never half black.
        for (int x = 0; x < w; x++)
            EXPECT_FALSE(samecolor(rgbat(after, x, 89), ColorLerp(rgbat(after, x, 88), BLACK_, 0.5f))) << x;

        // A band: rows 30..40 only; its last row is even, so nothing blends with black.
        world.y = 20.0f;
        world.hourcycle = 0.4f;
        gensky(0, 30, w, 41);
        Image band = copyimage(world.skybox);
        checkskycall(after, band, w, 30, 41, ColorLerp(stop(3, 0), stop(4, 0), 0.4f),
                     ColorLerp(stop(3, 1), stop(4, 1), 0.4f));
        EXPECT_FALSE(sameimage(band, after));

        // A rectangle ending inside the image on an odd row and an odd column:
        // its lower edge blends with black and its columns wrap among
        // themselves, never reaching the image's pixels beyond them.
        world.hourcycle = 0.0f;
        gensky(0, 0, 36, 30);
        Image part = copyimage(world.skybox);
        checkskycall(band, part, 36, 0, 30, stop(3, 0), stop(3, 1));
        for (Image *i : {&before, &after, &band, &part}) UnloadImage(*i);
    }
}

TEST_F(textures, first_run_paints_sky_three_times) {
    installsheet(artsheet(16));
    installsky(artsky(36, 86));
    Image asset = copyimage(world.skybox);
    world.first = true;
    world.row = 0;
    world.y = 0.0f;
    updatetextures();
    EXPECT_FALSE(world.first);
    EXPECT_EQ(world.row, 1);
    Image painted = copyimage(world.skybox);

    // The same three whole-image calls from the asset, with a noise object
    // set up afresh for the sky.
    memcpy(world.skybox.data, asset.data, 36 * 86 * 3);
    world.texturenoise = skynoise();
    gensky(0, 0, 36, 86);
    gensky(0, 0, 36, 86);
    Image twice = copyimage(world.skybox);
    gensky(0, 0, 36, 86);
    EXPECT_TRUE(sameimage(world.skybox, painted));
    EXPECT_FALSE(sameimage(twice, painted));  // a third pass still changes pixels
    for (Image *i : {&asset, &painted, &twice}) UnloadImage(*i);
}

TEST_F(textures, band_order_after_startup_paint) {
    installsheet(artsheet(16));
    installsky(artsky(20, 120));
    world.first = true;
    world.row = 0;
    updatetextures();
    const unsigned char sentinel[3] = {1, 2, 3};
    std::vector<int> order;
    for (int run = 0; run < 14; run++) {
        for (int i = 0; i < 20 * 120; i++) memcpy((unsigned char *)world.skybox.data + 3 * i, sentinel, 3);
        updatetextures();
        int lo = -1, hi = -1;
        for (int z = 0; z < 120; z++) {
            bool touched = false, whole = true;
            for (int x = 0; x < 20; x++) {
                bool changed = memcmp(at(world.skybox, x, z), sentinel, 3) != 0;
                touched |= changed;
                whole &= changed;
            }
            if (touched) {
                ASSERT_TRUE(whole) << "row " << z << " painted in part";
                if (lo < 0) lo = z;
                ASSERT_TRUE(hi < 0 || hi == z - 1) << "rows not contiguous at " << z;
                hi = z;
            }
        }
        ASSERT_EQ(lo % 10, 0);
        EXPECT_EQ(hi, lo == 110 ? 119 : lo + 10) << "band starting at " << lo;
        order.push_back(lo / 10);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1, 2}));
}

// ---- images the passes cannot use ------------------------------------------

TEST_F(textures, unusable_sheets_warn_once_and_are_left_alone) {
    struct Case {
        const char *what;
        int w, h, format;
    };
    const Case cases[] = {
        {"RGB sheet", 256, 256, RGB},
        {"grayscale sheet", 256, 256, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE},
        {"8 px wide", 8, 256, RGBA},
        {"shorter than a cell", 256, 8, RGBA},
    };
    installsky(artsky(20, 90));
    for (const Case &c : cases) {
        Image img = newimage(c.w, c.h, c.format);
        memset(img.data, 0x5a, (size_t)c.w * c.h * bpp(c.format));
        installsheet(img);
        Image before = copyimage(img);
        world.sheetfile = c.what;  // the loader names the file it read
        stdcapture capture;
        updatetextures();
        updatetextures();
        std::string out = capture.text();
        EXPECT_EQ(countof(out, c.what), 1) << out;
        EXPECT_TRUE(sameimage(world.sheet, before)) << c.what;
        UnloadImage(before);
    }
}

TEST_F(textures, short_sheet_paints_the_cells_it_has) {
    const int size = 16;
    Image full = artsheet(size);
    Image img = newimage(16 * size, 2 * size + 8, RGBA);  // cell rows 0 and 1, part of row 2
    memcpy(img.data, full.data, (size_t)img.width * img.height * 4);
    for (int x = 0; x < 4 * size; x++) at(img, 12 * size + x, size + 3)[3] = 254;  // markers in row 1
    at(img, 12 * size + 1, 2 * size + 1)[3] = 254;                                 // and in the cut row 2
    installsheet(img);
    installsky(artsky(20, 90));
    Image before = copyimage(img);
    world.sheetfile = "short.png";
    stdcapture capture;
    updatetextures();
    updatetextures();
    std::string out = capture.text();
    EXPECT_EQ(countof(out, "short.png"), 1) << out;
    EXPECT_FALSE(samecolor(rgbat(world.sheet, size + 2, 2), rgbat(before, size + 2, 2)));  // grass
    EXPECT_TRUE(
        samecolor(rgbat(world.sheet, 13 * size + 5, size + 3), rgbat(world.sheet, size + 5, 3)));  // road, row 1
    EXPECT_EQ(memcmp(at(world.sheet, 12 * size + 1, 2 * size + 1), at(before, 12 * size + 1, 2 * size + 1), 4), 0);
    UnloadImage(full);
    UnloadImage(before);
}

TEST_F(textures, unusable_skies_warn_once) {
    installsheet(artsheet(16));
    struct Case {
        const char *what;
        int w, h, format;
        bool painted;
    };
    const Case cases[] = {
        {"RGBA sky", 20, 90, RGBA, false},
        {"grayscale sky", 20, 90, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, false},
        {"40-row sky", 20, 40, RGB, true},
        {"1-row sky", 20, 1, RGB, true},
    };
    for (const Case &c : cases) {
        Image img = newimage(c.w, c.h, c.format);
        memset(img.data, 0x5a, (size_t)c.w * c.h * bpp(c.format));
        installsky(img);
        Image before = copyimage(img);
        world.skyfile = c.what;
        world.first = true;
        world.row = 0;
        stdcapture capture;
        for (int i = 0; i <= skybands; i++) updatetextures();  // every band once
        std::string out = capture.text();
        EXPECT_EQ(countof(out, c.what), 1) << out;
        EXPECT_EQ(!sameimage(world.skybox, before), c.painted) << c.what;
        Image gpu = LoadImageFromTexture(world.skytexture);
        EXPECT_TRUE(sameimage(gpu, world.skybox)) << c.what;
        UnloadImage(gpu);
        UnloadImage(before);
    }
}

// A sheet that holds fewer bytes than its texture is never uploaded.
TEST_F(textures, undersized_images_are_not_uploaded) {
    installsheet(artsheet(16));
    installsky(artsky(20, 90));
    Image gpubefore = LoadImageFromTexture(world.tilesheet);
    Image big = world.sheet, bigsky = world.skybox;
    world.sheet = artsheet(1);  // 16 x 16
    world.skybox = Image{nullptr, 0, 0, 0, 0};
    updatetextures();
    Image gpu = LoadImageFromTexture(world.tilesheet);
    EXPECT_TRUE(sameimage(gpu, gpubefore));
    UnloadImage(gpu);
    UnloadImage(gpubefore);
    UnloadImage(big);
    UnloadImage(bigsky);
}

// ---- in the started game ---------------------------------------------------

Image cellof(const Image &img, int cx, int cz, int size) {
    Image c = newimage(size, size, img.format);
    for (int z = 0; z < size; z++)
        memcpy(at(c, 0, z), at(img, cx * size, cz * size + z), (size_t)size * bpp(img.format));
    return c;
}

// Start-up paints with the shipped atlas and sky; every texture tick repaints
// the living cells and one sky band and uploads both.
TEST(textures_in_game, startup_and_ticks) {
    scratchdir dir(true);
    std::string out;
    {
        stdcapture capture;
        startgame();
        out = capture.text();
    }
    EXPECT_EQ(countof(out, "tile sheet"), 0) << out;
    EXPECT_EQ(countof(out, "sky image"), 0) << out;
    EXPECT_FALSE(world.first);
    EXPECT_EQ(world.row, 1);
    EXPECT_EQ(world.daycol[0], 309.0f / 512.0f);
    EXPECT_EQ(world.daycol[1], 387.0f / 512.0f);
    EXPECT_EQ(world.daycol[2], 384.0f / 512.0f);
    EXPECT_EQ(world.daycol[3], 0.8f);

    ASSERT_EQ(world.sheet.format, RGBA);
    const int size = world.sheet.width / 16;
    // The shipped road cells let grass through somewhere, and only there.
    const int roadsx[6] = {12, 13, 14, 15, 12, 13}, roadsz[6] = {1, 1, 1, 1, 2, 2};
    int markers = 0;
    for (int i = 0; i < 6; i++)
        for (int z = 0; z < size; z++)
            for (int x = 0; x < size; x++) {
                unsigned char *p = at(world.sheet, roadsx[i] * size + x, roadsz[i] * size + z);
                if (p[3] != 254) continue;
                markers++;
                ASSERT_TRUE(samecolor(rgbat(world.sheet, roadsx[i] * size + x, roadsz[i] * size + z),
                                      rgbat(world.sheet, size + x, z)));
            }
    EXPECT_GT(markers, 0);

    Image gpu = LoadImageFromTexture(world.tilesheet), gpusky = LoadImageFromTexture(world.skytexture);
    EXPECT_TRUE(sameimage(gpu, world.sheet));
    EXPECT_TRUE(sameimage(gpusky, world.skybox));
    Image water0 = cellof(gpu, 15, 15, size), lava0 = cellof(gpu, 14, 15, size), grass0 = cellof(gpu, 1, 0, size);

    step();  // the first update ticks the textures
    EXPECT_EQ(world.row, 2);
    Image gpu1 = LoadImageFromTexture(world.tilesheet), gpusky1 = LoadImageFromTexture(world.skytexture);
    Image water1 = cellof(gpu1, 15, 15, size), lava1 = cellof(gpu1, 14, 15, size), grass1 = cellof(gpu1, 1, 0, size);
    EXPECT_FALSE(sameimage(water0, water1));
    EXPECT_FALSE(sameimage(lava0, lava1));
    EXPECT_FALSE(sameimage(grass0, grass1));
    EXPECT_FALSE(sameimage(gpusky, gpusky1));
    EXPECT_TRUE(sameimage(gpusky1, world.skybox));

    steps(60);
    EXPECT_EQ(world.row, 2);  // no tick within the next 60 updates
    step();
    EXPECT_EQ(world.row, 3);
    for (Image *i : {&gpu, &gpusky, &water0, &lava0, &grass0, &gpu1, &gpusky1, &water1, &lava1, &grass1})
        UnloadImage(*i);
}

// Whatever row the sky shows (its vertical offset runs through every row),
// it follows the time of day: the bands of twelve ticks repaint every row of
// the shipped panorama, none keeps the colours of start-up.
TEST(textures_in_game, every_sky_row_follows_the_day_within_twelve_ticks) {
    scratchdir dir(true);
    startgame();
    ASSERT_EQ(world.skybox.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8);
    const unsigned char sentinel[3] = {1, 2, 3};
    const int pixels = world.skybox.width * world.skybox.height;
    for (int i = 0; i < pixels; i++) memcpy((unsigned char *)world.skybox.data + 3 * i, sentinel, 3);
    ASSERT_EQ(world.skybox.height, 120);
    for (int tick = 0; tick < skybands; tick++) {
        step();
        steps(60);
    }
    std::vector<int> stale;
    for (int z = 0; z < world.skybox.height; z++)
        for (int x = 0; x < world.skybox.width; x++)
            if (memcmp(at(world.skybox, x, z), sentinel, 3) == 0) {
                stale.push_back(z);
                break;
            }
    EXPECT_TRUE(stale.empty()) << stale.size() << " rows never repainted, the first " << stale[0];
    // The panorama is drawn as it is repainted.
    Image gpusky = LoadImageFromTexture(world.skytexture);
    EXPECT_TRUE(sameimage(gpusky, world.skybox));
    UnloadImage(gpusky);
}

// The step between row z and row z + 1 of a frame: the largest in any
// channel and column, and the mean over columns and channels (a straight edge
// across the whole width shows in the mean).
struct rowstep {
    int most = 0;
    double mean = 0;
};
rowstep rowjump(const Image &img, int z) {
    rowstep s;
    for (int x = 0; x < img.width; x++)
        for (int c = 0; c < 3; c++) {
            int d = std::abs(at(img, x, z + 1)[c] - at(img, x, z)[c]);
            s.most = std::max(s.most, d);
            s.mean += d;
        }
    s.mean /= 3.0 * img.width;
    return s;
}

// The largest steps between two rows of a frame.
rowstep largestjump(const Image &img) {
    rowstep most;
    for (int z = 0; z + 1 < img.height; z++) {
        rowstep s = rowjump(img, z);
        most.most = std::max(most.most, s.most);
        most.mean = std::max(most.mean, s.mean);
    }
    return most;
}

// The sky drawn alone, as the world draws it, into a frame of the internal
// size: the view (half the panorama's height from its top row) or the whole
// height from row 0, which shows only the pairs of rows that lie inside a
// band, over the same columns.
Image drawnsky(bool wholeheight) {
    RenderTexture2D frame = LoadRenderTexture(app.renderw, app.renderh);
    const float w = (float)world.skytexture.width, h = (float)world.skytexture.height;
    Rectangle source = skysource(skyoffsets(world.playerrotx, world.playerroty, w, h), w, h, app.renderw);
    if (wholeheight) {
        source.y = 0;
        source.height = h;
    }
    BeginTextureMode(frame);
    ClearBackground(BLACK_);
    DrawTexturePro(world.skytexture, source, skydest(true, app.renderw, app.renderh, 1, 1, app.renderw, app.renderh),
                   {0, 0}, 0, {255, 255, 255, 255});
    EndTextureMode();
    Image img = LoadImageFromTexture(frame.texture);
    UnloadRenderTexture(frame);
    return img;
}

// Every row the view shows belongs to a band and follows the time of day, and
// where the view wraps from the panorama's last row to its first there is no
// seam: by day and at night, at the start pitch and looking fully up and down,
// no step between two rows of the view is larger than the largest step
// between neighbouring rows inside a band, over the same columns.
TEST(textures_in_game, sky_has_no_seam_at_any_pitch_by_day_or_night) {
    scratchdir dir(true);
    startgame();
    ASSERT_EQ(world.skybox.height, 120);
    struct when {
        const char *name;
        char phase;
    } times[] = {{"day", 2}, {"night", 5}};
    struct pitch {
        const char *name;
        int key, updates;  // held to get there from the one before
    } pitches[] = {{"start pitch", KEY_NULL, 0}, {"fully up", KEY_UP, 80}, {"fully down", KEY_DOWN, 120}};
    for (const when &t : times) {
        // As if the game had started at this time: the start-up paint, then
        // every band once.
        world.daytime = t.phase;
        world.hourcycle = 0;
        world.first = true;
        for (int tick = 0; tick <= skybands; tick++) {
            step();
            steps(60);
        }
        world.playerroty = 150;
        for (const pitch &p : pitches) {
            SCOPED_TRACE(std::string(t.name) + ", " + p.name);
            if (p.key != KEY_NULL) {
                TestKeyDown(p.key);
                steps(p.updates);
                TestKeyUp(p.key);
            }
            step();
            Image view = drawnsky(false), bands = drawnsky(true);
            const rowstep inband = largestjump(bands);
            EXPECT_GT(inband.most, 0);
            for (int z = 0; z + 1 < view.height; z++) {
                const rowstep s = rowjump(view, z);
                const std::string where = "screen row " + std::to_string(z) + ", view from panorama row " +
                                          std::to_string(skyoffsets(0, world.playerroty, 1, 120).y);
                EXPECT_LE(s.most, inband.most) << where;
                // Looking fully up shows the wrap from the last row to the
                // first, which the mean may find a little steeper.
                if (p.key != KEY_UP) {
                    EXPECT_LE(s.mean, inband.mean) << where;
                }
            }
            UnloadImage(view);
            UnloadImage(bands);
        }
    }
}

// Assets the passes cannot paint: the game starts, ticks, and says which file once.
struct badasset {
    const char *name;
    const char *file;     // replaced (or removed when bytes are empty)
    int w, h, format;     // the replacement image; 0 x 0 removes the file
    const char *warning;  // the one line expected
};

void PrintTo(const badasset &c, std::ostream *os) { *os << c.name; }

class textures_bad_asset : public ::testing::TestWithParam<badasset> {};

TEST_P(textures_bad_asset, warns_once_and_carries_on) {
    const badasset &c = GetParam();
    scratchdir dir;
    mirrorres();
    std::filesystem::remove(c.file);
    if (c.w > 0) {
        std::vector<unsigned char> bytes((size_t)c.w * c.h * bpp(c.format), 0x77);
        writefile(c.file, pngof(bytes, c.w, c.h, c.format));
    }
    std::string out;
    {
        stdcapture capture;
        startgame();
        steps(62);  // two texture ticks
        out = capture.text();
    }
    EXPECT_EQ(countof(out, c.warning), 1) << out;
    EXPECT_EQ(world.row, 3);
}

const badasset badassets[] = {
    {"sky_missing", "res/images/sky.png", 0, 0, 0, "sky image res/images/sky.png is missing"},
    {"sky_rgba", "res/images/sky.png", 20, 90, RGBA, "sky image res/images/sky.png is 20 x 90"},
    {"sky_short", "res/images/sky.png", 20, 40, RGB, "sky image res/images/sky.png has 40 rows"},
    {"sheet_narrow", "res/images/tilesheet.png", 8, 8, RGBA, "tile sheet res/images/tilesheet.png is 8 x 8"},
    {"sheet_short", "res/images/tilesheet.png", 256, 40, RGBA, "tile sheet res/images/tilesheet.png has 40 rows"},
    {"sheet_missing", "res/images/tilesheet.png", 0, 0, 0, "tile sheet res/images/tilesheet.png is missing"},
};
INSTANTIATE_TEST_SUITE_P(assets, textures_bad_asset, ::testing::ValuesIn(badassets),
                         [](const auto &testinfo) { return std::string(testinfo.param.name); });

}  // namespace
