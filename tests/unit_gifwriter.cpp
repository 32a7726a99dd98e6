// Our GIF writer round-trips through an independent decoder (stb_image):
// every frame comes back pixel for pixel, across code-width changes and
// dictionary resets.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <cstring>

#include "../tools/gifwriter.h"

namespace {

struct gifcase {
    const char *what;  // also the test's name
    int w, h, frames, colours;
    bool runs;  // long runs of one index instead of noise
};

void PrintTo(const gifcase &c, std::ostream *os) { *os << c.what; }

class gif_round_trip : public ::testing::TestWithParam<gifcase> {};

TEST_P(gif_round_trip, decodes_to_the_same_indices) {
    const gifcase c = GetParam();
    std::vector<uint8_t> palette(256 * 3);
    for (int i = 0; i < 256; i++) {
        palette[i * 3] = (uint8_t)i;
        palette[i * 3 + 1] = (uint8_t)(255 - i);
        palette[i * 3 + 2] = (uint8_t)(i * 7);
    }
    gif::writer out(c.w, c.h, palette);
    std::vector<std::vector<uint8_t>> frames;
    uint32_t s = 12345;
    for (int f = 0; f < c.frames; f++) {
        std::vector<uint8_t> idx((size_t)c.w * c.h);
        for (size_t i = 0; i < idx.size(); i++) {
            s = s * 1664525u + 1013904223u;
            idx[i] = c.runs ? (uint8_t)((i / 97 + f) % c.colours) : (uint8_t)((s >> 24) % c.colours);
        }
        out.frame(idx, 10);
        frames.push_back(idx);
    }
    const std::vector<uint8_t> bytes = out.finish();
    int *delays = nullptr, w = 0, h = 0, z = 0, comp = 0;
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
            if (p[0] != palette[k * 3] || p[1] != palette[k * 3 + 1] || p[2] != palette[k * 3 + 2] || p[3] != 255)
                bad++;
        }
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(delays[0], 100);  // 10 hundredths, reported in milliseconds
    stbi_image_free(px);
    free(delays);
}

INSTANTIATE_TEST_SUITE_P(
    cases, gif_round_trip,
    ::testing::Values(gifcase{"one_pixel", 1, 1, 1, 256, false}, gifcase{"two_colours", 33, 17, 3, 2, false},
                      gifcase{"noise_resets_the_table", 180, 120, 2, 256, false},
                      gifcase{"long_runs", 300, 200, 2, 5, true}, gifcase{"sixteen_colours", 64, 64, 4, 16, false}),
    [](const ::testing::TestParamInfo<gifcase> &testinfo) { return std::string(testinfo.param.what); });

}  // namespace
