// Our GIF writer round-trips through an independent decoder (stb_image):
// every frame comes back pixel for pixel, across code-width changes and
// dictionary resets, and frames that redraw only a rectangle.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "../tools/gifwriter.h"

namespace {

// Each case fixes the picture size, the number of frames and the colour count; every index is
// taken modulo colours, so it stays below that count.
struct gifcase {
    const char *what;  // also the test's name
    int w, h, frames, colours;
    bool runs;  // long runs of one index instead of noise
};

// Lets gtest print a case by its name in failure messages instead of as raw bytes.
void PrintTo(const gifcase &c, std::ostream *os) { *os << c.what; }

class gif_round_trip : public ::testing::TestWithParam<gifcase> {};

TEST_P(gif_round_trip, decodes_to_the_same_indices) {
    const gifcase c = GetParam();
    std::vector<uint8_t> palette(256 * 3);
    // The red channel equals the index, so all 256 entries differ and a decoded pixel can match
    // only one index.
    for (int i = 0; i < 256; i++) {
        palette[i * 3] = (uint8_t)i;
        palette[i * 3 + 1] = (uint8_t)(255 - i);
        palette[i * 3 + 2] = (uint8_t)(i * 7);
    }
    gif::writer out(c.w, c.h, palette);
    std::vector<std::vector<uint8_t>> frames;
    // A fixed seed makes every run write the same frames, so a failure can be reproduced.
    uint32_t s = 12345;
    for (int f = 0; f < c.frames; f++) {
        std::vector<uint8_t> idx((size_t)c.w * c.h);
        for (size_t i = 0; i < idx.size(); i++) {
            // Linear congruential step; the next line takes the top byte, the better-mixed bits of
            // this generator.
            s = s * 1664525u + 1013904223u;
            // With runs, the index changes every 97 pixels and shifts by one each frame: at i =
            // 200, f = 1 and 5 colours it is (2 + 1) % 5 = 3.
            idx[i] = c.runs ? (uint8_t)((i / 97 + f) % c.colours) : (uint8_t)((s >> 24) % c.colours);
        }
        out.frame(idx, 10);
        frames.push_back(idx);
    }
    const std::vector<uint8_t> bytes = out.finish();
    int *delays = nullptr, w = 0, h = 0, z = 0, comp = 0;
    // Asking for 4 channels makes every decoded pixel RGBA, laid out frame after frame; delays is
    // allocated by the decoder and freed with free below.
    unsigned char *px = stbi_load_gif_from_memory(bytes.data(), (int)bytes.size(), &delays, &w, &h, &z, &comp, 4);
    ASSERT_NE(px, nullptr) << stbi_failure_reason();
    ASSERT_EQ(w, c.w);
    ASSERT_EQ(h, c.h);
    ASSERT_EQ(z, c.frames);
    int bad = 0;
    for (int f = 0; f < c.frames; f++)
        for (int i = 0; i < c.w * c.h; i++) {
            const unsigned char *p = px + ((size_t)f * c.w * c.h + i) * 4;
            const uint8_t k = frames[f][i];
            // Alpha must be 255 because these frames hold no transparent index.
            if (p[0] != palette[k * 3] || p[1] != palette[k * 3 + 1] || p[2] != palette[k * 3 + 2] || p[3] != 255)
                bad++;
        }
    EXPECT_EQ(bad, 0);
    // The frame delay is written in hundredths of a second and reported in milliseconds, so 10
    // becomes 100.
    EXPECT_EQ(delays[0], 100);  // 10 hundredths, reported in milliseconds
    stbi_image_free(px);
    free(delays);
}

// A patch changes its rectangle and keeps every pixel outside it.
TEST(gif_patch, redraws_only_its_rectangle) {
    const int w = 40, h = 30;
    std::vector<uint8_t> palette(256 * 3);
    // Only red and blue are set and green stays zero, which is why the check below skips green.
    for (int i = 0; i < 256; i++) palette[i * 3] = (uint8_t)i, palette[i * 3 + 2] = (uint8_t)(255 - i);
    gif::writer out(w, h, palette);
    std::vector<uint8_t> picture((size_t)w * h);
    for (size_t i = 0; i < picture.size(); i++) picture[i] = (uint8_t)(i % 251);
    out.frame(picture, 5);
    std::vector<std::vector<uint8_t>> expected{picture};
    struct rect {
        int x, y, pw, ph;
    } patches[] = {{5, 7, 12, 9}, {0, 0, 1, 1}, {39, 29, 1, 1}, {0, 20, 40, 10}};
    for (size_t k = 0; k < std::size(patches); k++) {
        const rect r = patches[k];
        std::vector<uint8_t> part;
        for (int y = r.y; y < r.y + r.ph; y++)
            for (int x = r.x; x < r.x + r.pw; x++) {
                // The cast wraps modulo 256: for k = 3, x = 39 and y = 29 the sum is 307, stored
                // as 51.
                const uint8_t v = (uint8_t)(200 + k * 13 + x + y);
                part.push_back(v);
                // picture keeps the whole expected image, because a patch leaves every pixel
                // outside its rectangle as it was.
                picture[(size_t)y * w + x] = v;
            }
        // part holds pw times ph indices in row order within the rectangle.
        out.patch(part, 5, r.x, r.y, r.pw, r.ph);
        expected.push_back(picture);
    }
    const std::vector<uint8_t> bytes = out.finish();
    int *delays = nullptr, gw = 0, gh = 0, z = 0, comp = 0;
    unsigned char *px = stbi_load_gif_from_memory(bytes.data(), (int)bytes.size(), &delays, &gw, &gh, &z, &comp, 4);
    ASSERT_NE(px, nullptr) << stbi_failure_reason();
    // One frame for the full picture plus one per patch, five in all.
    ASSERT_EQ(z, (int)expected.size());
    for (int f = 0; f < z; f++) {
        int bad = 0;
        for (int i = 0; i < w * h; i++) {
            const unsigned char *p = px + ((size_t)f * w * h + i) * 4;
            const uint8_t k = expected[f][i];
            if (p[0] != palette[k * 3] || p[2] != palette[k * 3 + 2] || p[3] != 255) bad++;
        }
        EXPECT_EQ(bad, 0) << "frame " << f;
    }
    stbi_image_free(px);
    free(delays);
}

// Test names come from each case's what, so those strings must be valid identifiers.
INSTANTIATE_TEST_SUITE_P(
    cases, gif_round_trip,
    ::testing::Values(gifcase{"one_pixel", 1, 1, 1, 256, false}, gifcase{"two_colours", 33, 17, 3, 2, false},
                      gifcase{"noise_resets_the_table", 180, 120, 2, 256, false},
                      gifcase{"long_runs", 300, 200, 2, 5, true}, gifcase{"sixteen_colours", 64, 64, 4, 16, false}),
    [](const ::testing::TestParamInfo<gifcase> &testinfo) { return std::string(testinfo.param.what); });

}  // namespace
