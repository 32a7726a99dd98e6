// Colours, images from files (hand-built PNG and GIF fixtures written into a
// temp dir), and textures on a real GL context: formats, bad sources, drawing.
#include <gtest/gtest.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "raylib.h"
#include "rlgl.h"
#include "rtest.h"

#include "platform_fixture.h"
#include "resource_fixtures.h"

namespace {

// ---- Colours ----

TEST(colors, color_lerp_table) {
    struct Case {
        Color a, b;
        float f;
        Color expected;
    };
    // Channels are interpolated and then truncated. 0 to 255 at 0.5 gives 127.5, which becomes
    // 127; 100 to 200 at 0.25 gives 125; at 0.1, 255 gives 25.5 → 25, 3 gives 0.3 → 0, and 100
    // gives 10. 255 to 0 at 0.999 leaves 0.255, which becomes 0. Factors outside 0..1 are clamped
    // first.
    const Case cases[] = {
        {{0, 0, 0, 0}, {255, 255, 255, 255}, 0.5f, {127, 127, 127, 127}},
        {{0, 10, 200, 255}, {255, 20, 100, 0}, -1.0f, {0, 10, 200, 255}},  // clamped to 0
        {{0, 10, 200, 255}, {255, 20, 100, 0}, 7.0f, {255, 20, 100, 0}},   // clamped to 1
        {{100, 0, 0, 0}, {200, 0, 0, 0}, 0.25f, {125, 0, 0, 0}},
        {{0, 0, 0, 0}, {255, 3, 1, 100}, 0.1f, {25, 0, 0, 10}},  // truncates
        {{255, 255, 255, 255}, {0, 0, 0, 0}, 0.999f, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        Color r = ColorLerp(c.a, c.b, c.f);
        EXPECT_EQ(r.r, c.expected.r) << c.f;
        EXPECT_EQ(r.g, c.expected.g) << c.f;
        EXPECT_EQ(r.b, c.expected.b) << c.f;
        EXPECT_EQ(r.a, c.expected.a) << c.f;
    }
}

TEST(colors, fade_and_pixel_helpers) {
    // Only alpha changes: 255 * 0.5 = 127.5 truncates to 127, while r stays 1.
    Color f = Fade(Color{1, 2, 3, 255}, 0.5f);
    EXPECT_EQ(f.r, 1);
    EXPECT_EQ(f.a, 127);
    // An alpha factor above 1 is clamped, so the result is 255 and does not wrap.
    EXPECT_EQ(Fade(RED, 3.0f).a, 255);

    // The size is width * height * bytes per pixel: 3 * 5 = 15 pixels times 1, 2, 3 and 4 bytes.
    EXPECT_EQ(GetPixelDataSize(3, 5, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE), 15);
    EXPECT_EQ(GetPixelDataSize(3, 5, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA), 30);
    EXPECT_EQ(GetPixelDataSize(3, 5, PIXELFORMAT_UNCOMPRESSED_R8G8B8), 45);
    EXPECT_EQ(GetPixelDataSize(3, 5, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8), 60);

    unsigned char ga[2] = {40, 200};
    // A grey-alpha pixel copies its grey value into r, g and b.
    Color c = GetPixelColor(ga, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA);
    EXPECT_EQ(c.r, 40);
    EXPECT_EQ(c.b, 40);
    EXPECT_EQ(c.a, 200);
    // 0xF800 sets all five red bits of an RGB565 value and none of the green or blue bits; the
    // format has no alpha, so alpha reads as 255.
    unsigned short r565 = 0xF800;
    c = GetPixelColor(&r565, PIXELFORMAT_UNCOMPRESSED_R5G6B5);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.a, 255);
}

// ---- Images from files ----

class image_files : public ::testing::Test {
protected:
    // Each test runs in a fresh temp directory, so the relative file names used below do not
    // clash; dir_ is kept so TearDown can leave it.
    void SetUp() override { dir_ = fixtures::EnterTempDir("images"); }
    void TearDown() override { fixtures::LeaveTempDir(dir_); }
    std::string dir_;
};

TEST_F(image_files, png_formats_table) {
    using fixtures::PngSpec;
    // png fields are width, height, PNG colour type, bit depth and samples, optionally followed by
    // a palette and tRNS data.
    struct Case {
        const char *name;
        PngSpec png;
        int format;
        Bytes expected;  // two pixels
    };
    // Colour types follow the PNG standard: 0 grey, 2 RGB, 3 palette, 4 grey-alpha, 6 RGBA.
    // Palette indices 1,0 pick (60,70,80) and then (9,8,7); tRNS alphas {0,128} make entry 1 half
    // transparent. A grey tRNS of 6 turns only the value-6 pixel transparent, and an RGB tRNS of
    // (4,5,6) does the same for that colour. Any tRNS adds an alpha channel.
    const Case cases[] = {
        {"gray", {2, 1, 0, 8, {10, 250}}, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, {10, 250}},
        {"grayalpha", {2, 1, 4, 8, {10, 20, 30, 40}}, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA, {10, 20, 30, 40}},
        {"rgb", {2, 1, 2, 8, {1, 2, 3, 4, 5, 6}}, PIXELFORMAT_UNCOMPRESSED_R8G8B8, {1, 2, 3, 4, 5, 6}},
        {"rgba", {2, 1, 6, 8, {1, 2, 3, 4, 5, 6, 7, 8}}, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, {1, 2, 3, 4, 5, 6, 7, 8}},
        // 16-bit samples keep their high byte
        {"rgb16",
         {2, 1, 2, 16, {0x12, 0xFF, 0x34, 0x00, 0x56, 0x80, 0xAB, 0x01, 0xCD, 0x02, 0xEF, 0x03}},
         PIXELFORMAT_UNCOMPRESSED_R8G8B8,
         {0x12, 0x34, 0x56, 0xAB, 0xCD, 0xEF}},
        {"gray16", {2, 1, 0, 16, {0x80, 0xFF, 0x7F, 0x01}}, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, {0x80, 0x7F}},
        {"palette",
         {2, 1, 3, 8, {1, 0}, {9, 8, 7, 60, 70, 80}},
         PIXELFORMAT_UNCOMPRESSED_R8G8B8,
         {60, 70, 80, 9, 8, 7}},
        {"palette_trns",
         {2, 1, 3, 8, {1, 0}, {9, 8, 7, 60, 70, 80}, {0, 128}},
         PIXELFORMAT_UNCOMPRESSED_R8G8B8A8,
         {60, 70, 80, 128, 9, 8, 7, 0}},
        {"gray_trns", {2, 1, 0, 8, {5, 6}, {}, {0, 6}}, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA, {5, 255, 6, 0}},
        {"rgb_trns",
         {2, 1, 2, 8, {1, 2, 3, 4, 5, 6}, {}, {0, 4, 0, 5, 0, 6}},
         PIXELFORMAT_UNCOMPRESSED_R8G8B8A8,
         {1, 2, 3, 255, 4, 5, 6, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = std::string(c.name) + ".png";
        fixtures::WriteFile(file, fixtures::EncodePng(c.png));

        testing::internal::CaptureStdout();
        Image img = LoadImage(file.c_str());
        std::string log = testing::internal::GetCapturedStdout();

        ASSERT_NE(img.data, nullptr);
        EXPECT_EQ(img.width, 2);
        EXPECT_EQ(img.height, 1);
        EXPECT_EQ(img.mipmaps, 1);
        EXPECT_EQ(img.format, c.format);
        EXPECT_TRUE(IsImageValid(img));
        // Only the first two pixels' bytes are compared, because expected holds just those.
        Bytes got((unsigned char *)img.data, (unsigned char *)img.data + c.expected.size());
        EXPECT_EQ(got, c.expected);
        EXPECT_NE(log.find("INFO: FILEIO: [" + file + "] File loaded successfully"), std::string::npos) << log;
        EXPECT_NE(log.find("INFO: IMAGE: Data loaded successfully (2x1 | "), std::string::npos) << log;
        UnloadImage(img);

        // The same bytes from memory give the same image.
        int size = 0;
        // The same file is read back into memory and decoded again with an explicit ".png" type;
        // the result must match the file load.
        unsigned char *bytes = LoadFileData(file.c_str(), &size);
        Image mem = LoadImageFromMemory(".png", bytes, size);
        UnloadFileData(bytes);
        ASSERT_NE(mem.data, nullptr);
        EXPECT_EQ(mem.width, 2);
        EXPECT_EQ(mem.format, c.format);
        EXPECT_EQ(Bytes((unsigned char *)mem.data, (unsigned char *)mem.data + c.expected.size()), c.expected);
        UnloadImage(mem);
    }
}

TEST_F(image_files, from_memory_refuses_what_it_cannot_decode) {
    const Bytes png = fixtures::EncodePng({2, 1, 0, 8, {10, 250}});
    const unsigned char *bytes = png.data();
    // The cases cover a null pointer, a zero size, an extension with no decoder and a PNG cut in
    // half; each must give a zero image and an IMAGE warning.
    struct Case {
        const char *what, *type;
        const unsigned char *data;
        int size;
    } cases[] = {
        {"no data", ".png", nullptr, 0},
        {"no size", ".png", bytes, 0},
        {"a type it does not decode", ".xyz", bytes, (int)png.size()},
        {"half the bytes", ".png", bytes, (int)png.size() / 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStdout();
        Image img = LoadImageFromMemory(c.type, c.data, c.size);
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(img.data, nullptr);
        EXPECT_EQ(img.width, 0);
        EXPECT_NE(log.find("WARNING: IMAGE:"), std::string::npos) << log;
    }
}

TEST_F(image_files, bad_files_give_zero_image_and_named_warning) {
    // A valid 4x4 RGBA PNG (colour type 6, 64 bytes all 77) that the cases cut or rename.
    Bytes good = fixtures::EncodePng({4, 4, 6, 8, Bytes(64, 77)});
    struct Case {
        const char *file;
        Bytes data;
        const char *warning;
    };
    // header_only keeps just the 8-byte PNG signature. empty.png is only matched on "WARNING: ".
    // picture.xyz holds a valid PNG yet is refused, so the decoder is chosen by extension, not by
    // content.
    const Case cases[] = {
        {"truncated.png", Bytes(good.begin(), good.begin() + good.size() / 2), "WARNING: IMAGE: [truncated.png]"},
        {"header_only.png", Bytes(good.begin(), good.begin() + 8), "WARNING: IMAGE: [header_only.png]"},
        {"garbage.png", fixtures::Garbage(300, 7), "WARNING: IMAGE: [garbage.png]"},
        {"empty.png", Bytes(), "WARNING: "},
        {"garbage.gif", fixtures::Garbage(100, 3), "WARNING: IMAGE: [garbage.gif]"},
        {"picture.xyz", good, "WARNING: IMAGE: [picture.xyz] Data format not supported"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        fixtures::WriteFile(c.file, c.data);
        testing::internal::CaptureStdout();
        Image img = LoadImage(c.file);
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(img.data, nullptr);
        EXPECT_EQ(img.width, 0);
        EXPECT_EQ(img.height, 0);
        EXPECT_FALSE(IsImageValid(img));
        EXPECT_NE(log.find(c.warning), std::string::npos) << log;
    }

    testing::internal::CaptureStdout();
    // A missing file is reported by file I/O, not by the image decoder, so the expected prefix
    // differs from the cases above.
    Image missing = LoadImage("nothere.png");
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(missing.data, nullptr);
    EXPECT_NE(log.find("WARNING: FILEIO: [nothere.png] Failed to open file"), std::string::npos) << log;
}

TEST_F(image_files, gif_frames_back_to_back) {
    // three 3x2 frames, each pixel its own palette entry
    fixtures::GifSpec gif = {3,
                             2,
                             {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}},
                             {{0, 1, 2, 3, 0, 1}, {1, 1, 1, 1, 1, 1}, {3, 2, 1, 0, 3, 2}}};
    Bytes data = fixtures::EncodeGif(gif);
    // The second name has an upper-case extension, so GIF detection must ignore case.
    for (const char *name : {"anim.gif", "ANIM2.GIF"}) {
        SCOPED_TRACE(name);
        fixtures::WriteFile(name, data);
        // frames starts at -1 so the test can tell that LoadImageAnim actually wrote it.
        int frames = -1;
        testing::internal::CaptureStdout();
        Image img = LoadImageAnim(name, &frames);
        std::string log = testing::internal::GetCapturedStdout();
        ASSERT_NE(img.data, nullptr);
        EXPECT_EQ(frames, 3);
        EXPECT_EQ(img.width, 3);
        // Width and height describe one frame; the frames follow one another in a single buffer.
        EXPECT_EQ(img.height, 2);  // one frame
        EXPECT_EQ(img.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
        // The animated path must not print the still image's "Data loaded" line.
        EXPECT_EQ(log.find("IMAGE: Data loaded"), std::string::npos) << log;
        const unsigned char *px = (const unsigned char *)img.data;
        for (int f = 0; f < 3; f++)
            for (int i = 0; i < 6; i++) {
                // Each frame has 6 pixels of 4 RGBA bytes, so frame f, pixel i starts at (f * 6 +
                // i) * 4; for example, f = 2 and i = 0 gives byte 48.
                const unsigned char *p = px + (size_t)(f * 6 + i) * 4;
                const auto &want = gif.palette[gif.frames[f][i]];
                EXPECT_EQ(p[0], want[0]) << f << "," << i;
                EXPECT_EQ(p[1], want[1]) << f << "," << i;
                EXPECT_EQ(p[2], want[2]) << f << "," << i;
                EXPECT_EQ(p[3], 255) << f << "," << i;
            }
        UnloadImage(img);
    }
}

TEST_F(image_files, anim_of_other_files_and_failures) {
    fixtures::WriteFile("still.png", fixtures::EncodePng({1, 1, 2, 8, {1, 2, 3}}));
    int frames = -1;
    // A still PNG loads as one frame and keeps its RGB format rather than being converted to RGBA.
    Image img = LoadImageAnim("still.png", &frames);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(img.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8);
    UnloadImage(img);

    frames = -1;
    // A missing file sets frames to 0 and returns no data.
    img = LoadImageAnim("missing.gif", &frames);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(img.data, nullptr);

    Bytes gif = fixtures::EncodeGif({3, 2, {{1, 2, 3}, {4, 5, 6}}, {{0, 1, 0, 1, 0, 1}, {1, 1, 1, 1, 1, 1}}});
    struct Case {
        const char *file;
        Bytes data;
    };
    const Case cases[] = {
        {"cut.gif", Bytes(gif.begin(), gif.begin() + 20)},
        {"junk.gif", fixtures::Garbage(64, 11)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        fixtures::WriteFile(c.file, c.data);
        frames = -1;
        testing::internal::CaptureStdout();
        img = LoadImageAnim(c.file, &frames);
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(frames, 0);
        EXPECT_EQ(img.data, nullptr);
        EXPECT_NE(log.find(std::string("WARNING: IMAGE: [") + c.file + "]"), std::string::npos) << log;
    }
}

// A header may declare a size no asset of ours comes near; such files are
// refused with a warning before decoding, like a missing image.
TEST_F(image_files, huge_declared_sizes_are_refused_before_decoding) {
    // One 1x1 frame per entry of `frames`, in a screen of the declared size.
    auto gifOf = [](int width, int height, int frames) {
        // Each frame is a single 1x1 pixel of palette entry 0; only the screen size in the header
        // is changed afterwards.
        Bytes gif = fixtures::EncodeGif({1, 1, {{9, 8, 7}}, std::vector<Bytes>(frames, Bytes{0})});
        // GIF bytes 6 to 9 hold the logical screen width and height, low byte first.
        gif[6] = (unsigned char)width, gif[7] = (unsigned char)(width >> 8);
        gif[8] = (unsigned char)height, gif[9] = (unsigned char)(height >> 8);
        return gif;
    };
    Bytes longChunk = fixtures::EncodePng({2, 1, 0, 8, {10, 250}});
    const size_t idat = 8 + 25;  // the chunk after the signature and IHDR
    // Confirms the offset really lands on IDAT: the chunk type follows the 4-byte length.
    ASSERT_EQ(std::string(longChunk.begin() + idat + 4, longChunk.begin() + idat + 8), "IDAT");
    // PNG chunk lengths are big-endian, so 41 00 00 12 declares 0x41000012 = 1090519058 bytes.
    longChunk[idat] = 0x41, longChunk[idat + 1] = 0, longChunk[idat + 2] = 0, longChunk[idat + 3] = 0x12;
    struct Case {
        const char *file;
        Bytes data;
        bool loads;
        int frames;
    };
    // 16384 is accepted and 16385 refused in either dimension. bomb asks for 21522 * 8993 =
    // 193547346 pixels. A refused GIF reports 0 frames, while a refused still image still reports
    // 1.
    const Case cases[] = {
        // (a still image counts as one frame, loaded or not, as in raylib)
        {"wide.png", fixtures::EncodePng({16385, 1, 0, 8, Bytes(16385, 9)}), false, 1},
        {"edge.png", fixtures::EncodePng({16384, 1, 0, 8, Bytes(16384, 9)}), true, 1},
        {"tall.png", fixtures::EncodePng({1, 16385, 0, 8, Bytes(16385, 9)}), false, 1},
        // 74 bytes asking for 21522 x 8993 pixels
        {"bomb.gif", gifOf(21522, 8993, 1), false, 0},
        // 4096 x 4096 is a fair frame, nine of them are too many
        {"many.gif", gifOf(4096, 4096, 9), false, 0},
        {"few.gif", gifOf(64, 64, 3), true, 3},
        // a chunk claiming a gigabyte in a file of a few dozen bytes
        {"longchunk.png", longChunk, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        fixtures::WriteFile(c.file, c.data);
        // Every refusal must carry this "Declares " warning, and no loaded image may carry it.
        const std::string warning = std::string("WARNING: IMAGE: [") + c.file + "] Declares ";
        // Each file is opened both as a still and as an animation, because the two paths check
        // sizes separately.
        for (bool anim : {false, true}) {
            int frames = -1;
            testing::internal::CaptureStdout();
            Image img = anim ? LoadImageAnim(c.file, &frames) : LoadImage(c.file);
            std::string log = testing::internal::GetCapturedStdout();
            // A still GIF is its first frame, which is always fair here.
            const bool loads = c.loads || (!anim && std::string(c.file) == "many.gif");
            EXPECT_EQ(img.data != nullptr, loads) << anim << log;
            EXPECT_EQ(log.find(warning) != std::string::npos, !loads) << anim << log;
            if (anim) {
                EXPECT_EQ(frames, c.frames);
            }
            // A refused image must be all zero, not a partly filled header.
            if (!loads) {
                EXPECT_EQ(img.width, 0);
            }
            UnloadImage(img);
        }
    }
}

TEST_F(image_files, gen_image_color_and_export_round_trip) {
    // GenImageColor produces RGBA, so 3 * 2 pixels take 24 bytes.
    Image img = GenImageColor(3, 2, Color{10, 20, 30, 40});
    ASSERT_TRUE(IsImageValid(img));
    EXPECT_EQ(img.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    ((unsigned char *)img.data)[4 * 5 + 0] = 99;  // last pixel red

    testing::internal::CaptureStdout();
    EXPECT_TRUE(ExportImage(img, "out.png"));
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("INFO: FILEIO: [out.png] Image exported successfully"), std::string::npos) << log;

    Image back = LoadImage("out.png");
    ASSERT_TRUE(IsImageValid(back));
    EXPECT_EQ(back.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    // Exporting to PNG and loading the file back must reproduce all 24 bytes, including the
    // changed red value.
    EXPECT_EQ(0, memcmp(back.data, img.data, 3 * 2 * 4));
    UnloadImage(back);
    UnloadImage(img);

    // Exporting an empty image fails and returns false.
    EXPECT_FALSE(ExportImage(Image{}, "none.png"));
}

// An export replaces what has the name: a symbolic link there becomes the
// picture and the file it pointed to stays as it was; an export that cannot
// be finished (a full disk) leaves the old file whole and says why.
TEST_F(image_files, export_replaces_a_link_and_keeps_the_old_file_on_failure) {
    namespace fs = std::filesystem;
    Image img = GenImageColor(64, 64, Color{10, 20, 30, 255});
    // Every byte gets a varied value so the encoded picture does not shrink to within the 200-byte
    // file limit set below.
    for (int i = 0; i < 64 * 64 * 4; i++) ((unsigned char *)img.data)[i] = (unsigned char)(i * 2654435761u >> 24);
    // The first pass links to an existing file and the second to a path that does not exist.
    for (bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a link to nothing" : "a link to a file");
        if (!dangling) std::ofstream("victim") << "precious";
        // The link target is an absolute path to "victim" in the temp directory.
        fs::create_symlink(fs::current_path() / "victim", "shot.png");
        EXPECT_TRUE(ExportImage(img, "shot.png"));
        // After export, "shot.png" is a regular file rather than a link.
        EXPECT_FALSE(fs::is_symlink("shot.png"));
        Image back = LoadImage("shot.png");
        EXPECT_EQ(back.width, 64);
        UnloadImage(back);
        // A dangling link must not bring its target into being, and an existing target keeps
        // "precious".
        EXPECT_EQ(fs::exists("victim"), !dangling);
        std::ifstream in("victim");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), dangling ? "" : "precious");
        // Both names are removed so the next pass, and the directory count at the end, start from
        // an empty directory.
        fs::remove("victim");
        fs::remove("shot.png");
    }

    std::ofstream("shot.png") << "the old picture";
    // The file-size limit and the ignored signal are set only in the child, so the parent's later
    // file writes are not affected.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with EFBIG ("File too large")
        // instead of killing the process.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit = {200, 200};  // room for the log line, not for the picture
        setrlimit(RLIMIT_FSIZE, &limit);
        testing::internal::CaptureStdout();
        bool saved = ExportImage(img, "shot.png");
        std::string log = testing::internal::GetCapturedStdout();
        // The exit status is 0 only if the export failed and the log is exactly that single
        // warning; _exit skips the parent's exit handlers in the child.
        _exit(!saved && log == "WARNING: FILEIO: [shot.png] Failed to export image (File too large)\n" ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in("shot.png");
    // The failed export must leave the old file's contents as they were.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the old picture");
    // Only shot.png may remain: victim was removed earlier, so any second entry would be a
    // leftover temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1) << "a temporary was left";
    UnloadImage(img);
}

TEST_F(gl, texture_round_trip_per_format) {
    // 3 pixels wide: rows are not 4-byte aligned for 1, 2 and 3 bytes per pixel
    struct Case {
        int format, bytesPerPixel;
    };
    const Case cases[] = {
        {PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, 1},
        {PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA, 2},
        {PIXELFORMAT_UNCOMPRESSED_R8G8B8, 3},
        {PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        // 3 * 2 pixels at 1 to 4 bytes each gives rows of 3, 6, 9 or 12 bytes.
        Bytes pixels(3 * 2 * c.bytesPerPixel);
        // 17 + i * 11 gives each byte a distinct value, so a shifted row or a swapped channel
        // shows up in the comparison.
        for (size_t i = 0; i < pixels.size(); i++) pixels[i] = (unsigned char)(17 + i * 11);

        testing::internal::CaptureStdout();
        Texture2D tex = TextureFromPixels(3, 2, c.format, pixels);
        std::string log = testing::internal::GetCapturedStdout();
        ASSERT_GT(tex.id, 0u);
        EXPECT_TRUE(IsTextureValid(tex));
        EXPECT_EQ(tex.format, c.format);
        EXPECT_EQ(tex.width, 3);
        EXPECT_NE(log.find("TEXTURE: [ID " + std::to_string(tex.id) + "] Texture loaded successfully (3x2 | "),
                  std::string::npos)
            << log;

        testing::internal::CaptureStdout();
        Image back = LoadImageFromTexture(tex);
        log = testing::internal::GetCapturedStdout();
        ASSERT_NE(back.data, nullptr);
        EXPECT_EQ(back.format, c.format);
        EXPECT_EQ(Bytes((unsigned char *)back.data, (unsigned char *)back.data + pixels.size()), pixels);
        EXPECT_NE(log.find("INFO: TEXTURE: [ID " + std::to_string(tex.id) + "] Pixel data retrieved successfully"),
                  std::string::npos)
            << log;
        UnloadImage(back);

        // UpdateTexture replaces the whole level in the texture's own format
        Bytes update(pixels.rbegin(), pixels.rend());
        UpdateTexture(tex, update.data());
        back = LoadImageFromTexture(tex);
        ASSERT_NE(back.data, nullptr);
        EXPECT_EQ(Bytes((unsigned char *)back.data, (unsigned char *)back.data + update.size()), update);
        UnloadImage(back);

        testing::internal::CaptureStdout();
        UnloadTexture(tex);
        log = testing::internal::GetCapturedStdout();
        // tex is a copy of the texture struct, so its id can still be read for the log check after
        // unloading.
        EXPECT_NE(log.find("TEXTURE: [ID " + std::to_string(tex.id) + "] Unloaded texture data from VRAM (GPU)"),
                  std::string::npos);
    }
}

TEST_F(gl, textures_from_bad_sources_have_id_zero) {
    testing::internal::CaptureStdout();
    // Both sources give id 0, but they warn from different places: the image check for an empty
    // Image and file I/O for a missing file.
    Texture2D none = LoadTextureFromImage(Image{});
    Texture2D missing = LoadTexture("missing.png");
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(none.id, 0u);
    EXPECT_EQ(missing.id, 0u);
    EXPECT_FALSE(IsTextureValid(none));
    EXPECT_NE(log.find("WARNING: IMAGE: Data is not valid to load texture"), std::string::npos) << log;
    EXPECT_NE(log.find("WARNING: FILEIO: [missing.png] Failed to open file"), std::string::npos) << log;
}

TEST_F(gl, gif_first_frame_becomes_the_texture) {
    // Two 2x1 frames, the first red and the second blue.
    fixtures::WriteFile("two.gif", fixtures::EncodeGif({2, 1, {{255, 0, 0}, {0, 0, 255}}, {{0, 0}, {1, 1}}}));
    int frames = 0;
    Image anim = LoadImageAnim("two.gif", &frames);
    ASSERT_EQ(frames, 2);
    Texture2D tex = LoadTextureFromImage(anim);
    Image back = LoadImageFromTexture(tex);
    ASSERT_NE(back.data, nullptr);
    // The texture takes the image's single-frame height, so only the first frame's two red pixels
    // (8 bytes) end up in it.
    EXPECT_EQ(Bytes((unsigned char *)back.data, (unsigned char *)back.data + 8),
              Bytes({255, 0, 0, 255, 255, 0, 0, 255}));
    UnloadImage(back);
    UnloadTexture(tex);
    UnloadImage(anim);
}

// 2x2 texture: top-left red, top-right green, bottom-left blue, bottom-right white
Texture2D Quadrants() {
    // Bytes run row by row from the top-left: red, green, then blue, white.
    return TextureFromPixels(2, 2, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8,
                             {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
}

TEST_F(gl, draw_texture_pro_flips_and_rotates) {
    Texture2D tex = Quadrants();
    RenderTexture2D rt = LoadRenderTexture(4, 4);
    struct Case {
        const char *what;
        Rectangle source, dest;
        Vector2 origin;
        float rotation;
        Pixel tl, tr, bl, br;
    };
    // Corners are sampled from a 4x4 target that the 2x2 texture fills at twice its size. With
    // dest at (3,3) and origin (3,3), the quad lands at (0,0). With dest (2,2) and origin (2,2),
    // the pivot is the target's centre: turning 180 degrees swaps the diagonals, and turning 90
    // brings blue to the top-left. Source {1,1,1,1} stretches the single white texel.
    const Case cases[] = {
        {"plain", {0, 0, 2, 2}, {0, 0, 4, 4}, {0, 0}, 0, RED_PX, GREEN_PX, BLUE_PX, WHITE_PX},
        {"negative height flips vertically",
         {0, 0, 2, -2},
         {0, 0, 4, 4},
         {0, 0},
         0,
         BLUE_PX,
         WHITE_PX,
         RED_PX,
         GREEN_PX},
        {"negative width flips horizontally",
         {0, 0, -2, 2},
         {0, 0, 4, 4},
         {0, 0},
         0,
         GREEN_PX,
         RED_PX,
         WHITE_PX,
         BLUE_PX},
        {"origin is subtracted", {0, 0, 2, 2}, {3, 3, 4, 4}, {3, 3}, 0, RED_PX, GREEN_PX, BLUE_PX, WHITE_PX},
        {"180 degrees about the centre", {0, 0, 2, 2}, {2, 2, 4, 4}, {2, 2}, 180, WHITE_PX, BLUE_PX, GREEN_PX, RED_PX},
        {"90 degrees turns clockwise", {0, 0, 2, 2}, {2, 2, 4, 4}, {2, 2}, 90, BLUE_PX, RED_PX, WHITE_PX, GREEN_PX},
        {"one texel scaled up", {1, 1, 1, 1}, {0, 0, 4, 4}, {0, 0}, 0, WHITE_PX, WHITE_PX, WHITE_PX, WHITE_PX},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        BeginDrawing();
        BeginTextureMode(rt);
        ClearBackground(BLACK);
        DrawTexturePro(tex, c.source, c.dest, c.origin, c.rotation, WHITE);
        EndTextureMode();
        EndDrawing();
        EXPECT_EQ(PixelAt(rt, 0, 0), c.tl);
        EXPECT_EQ(PixelAt(rt, 3, 0), c.tr);
        EXPECT_EQ(PixelAt(rt, 0, 3), c.bl);
        EXPECT_EQ(PixelAt(rt, 3, 3), c.br);
    }
    UnloadRenderTexture(rt);
    UnloadTexture(tex);
}

TEST_F(gl, negative_source_height_flips_the_region_it_names) {
    // 1x4 column: red, green, blue, white from the top; the region is the top two rows
    Texture2D tex = TextureFromPixels(1, 4, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8,
                                      {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    RenderTexture2D rt = LoadRenderTexture(2, 4);
    struct Case {
        Rectangle source;
        Pixel top, bottom;
    };
    const Case cases[] = {
        {{0, 0, 1, 2}, RED_PX, GREEN_PX},
        {{0, 0, 1, -2}, GREEN_PX, RED_PX},
        {{0, 2, 1, -2}, WHITE_PX, BLUE_PX},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source.y);
        BeginDrawing();
        BeginTextureMode(rt);
        ClearBackground(BLACK);
        // Each source row covers two rows of the 2x4 target, so rows 0 and 3 show the top and
        // bottom of the region.
        DrawTexturePro(tex, c.source, Rectangle{0, 0, 2, 4}, Vector2{0, 0}, 0, WHITE);
        EndTextureMode();
        EndDrawing();
        EXPECT_EQ(PixelAt(rt, 1, 0), c.top);
        EXPECT_EQ(PixelAt(rt, 1, 3), c.bottom);
    }
    UnloadRenderTexture(rt);
    UnloadTexture(tex);
}

TEST_F(gl, render_texture_drawn_with_negative_height_is_upright) {
    Texture2D tex = Quadrants();
    RenderTexture2D first = LoadRenderTexture(4, 4);
    RenderTexture2D second = LoadRenderTexture(4, 4);
    BeginDrawing();
    BeginTextureMode(first);
    ClearBackground(BLACK);
    DrawTexture(tex, 0, 0, WHITE);  // top-left 2x2 only
    EndTextureMode();
    BeginTextureMode(second);
    ClearBackground(BLACK);
    // A render texture's rows are stored bottom-up in OpenGL, so source height -4 draws first's
    // picture upright.
    DrawTextureRec(first.texture, Rectangle{0, 0, 4, -4}, Vector2{0, 0}, WHITE);
    EndTextureMode();
    EndDrawing();
    EXPECT_EQ(PixelAt(second, 0, 0), RED_PX);
    EXPECT_EQ(PixelAt(second, 1, 0), GREEN_PX);
    EXPECT_EQ(PixelAt(second, 0, 1), BLUE_PX);
    // The cleared part of first outside the 2x2 texture stays black.
    EXPECT_EQ(PixelAt(second, 3, 3), BLACK_PX);
    UnloadRenderTexture(first);
    UnloadRenderTexture(second);
    UnloadTexture(tex);
}

TEST_F(gl, grey_textures_are_swizzled_when_drawn) {
    struct Case {
        int format;
        Bytes pixel;
        Pixel expected;
    };
    // Grey is copied into red, green and blue with alpha 255. Grey-alpha with alpha 0 is fully
    // transparent, so the black clear colour shows through.
    const Case cases[] = {
        {PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, {100}, {100, 100, 100, 255}},
        {PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA, {200, 255}, {200, 200, 200, 255}},
        {PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA, {200, 0}, {0, 0, 0, 255}},  // transparent over black
        {PIXELFORMAT_UNCOMPRESSED_R8G8B8, {10, 20, 30}, {10, 20, 30, 255}},
    };
    RenderTexture2D rt = LoadRenderTexture(2, 2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        Texture2D tex = TextureFromPixels(1, 1, c.format, c.pixel);
        BeginDrawing();
        BeginTextureMode(rt);
        ClearBackground(BLACK);
        // The single texel is stretched over the 2x2 target, so pixel (1,1) carries its colour.
        DrawTexturePro(tex, Rectangle{0, 0, 1, 1}, Rectangle{0, 0, 2, 2}, Vector2{0, 0}, 0, WHITE);
        EndTextureMode();
        EndDrawing();
        EXPECT_EQ(PixelAt(rt, 1, 1), c.expected);
        UnloadTexture(tex);
    }
    UnloadRenderTexture(rt);
}

}  // namespace
