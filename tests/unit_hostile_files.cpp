// Replays every file kept under tests/fuzz/<target>/ (seeds and inputs that
// once crashed a loader) through the same loaders the fuzz targets drive, so a
// normal build (and the sanitizer build) keeps checking them without clang.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "config.h"
#include "game/assetpath.h"
#include "game/scenes/entity.h"
#include "hostilefs.h"
#include "raylib.h"
#include "rlgl.h"
#include "scratchdir.h"
#include "stdcapture.h"

namespace {

namespace fs = std::filesystem;

// Every regular file in tests/fuzz/<target>/, sorted; fails when there are none.
std::vector<fs::path> cases(const char *target) {
    std::vector<fs::path> files;
    fs::path dir = fs::path(QUARNVALE_SOURCE_DIR) / "tests" / "fuzz" / target;
    for (const auto &e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    // EXPECT rather than ASSERT: the test is marked failed, and the caller's loop then runs over
    // an empty list.
    EXPECT_FALSE(files.empty()) << "no cases in " << dir;
    return files;
}

std::string bytesof(const fs::path &p) { return scratchdir::read(p.string()); }

// The lines of a text, without their line ends.
std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> out;
    // A final line end adds no empty line, because the loop stops once at reaches the size;
    // "a\n\nb" gives "a", "", "b".
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

TEST(hostile_files, settings_files_load_and_come_back_in_the_games_shape) {
    scratchdir dir;
    for (const fs::path &file : cases("fuzz_config")) {
        SCOPED_TRACE(file.filename().string());
        scratchdir::write(savefile, bytesof(file));
        config c;  // reads save.cfg
        // Load and then save, so that each hostile input is rewritten in the game's own layout.
        c.load();
        c.save();
        std::string written = scratchdir::read(savefile);
        std::vector<std::string> got = lines(written);
        // At least 11 lines are needed before got[10] is indexed; the ASSERT ends this case first
        // when there are fewer.
        ASSERT_GE(got.size(), 11u);
        EXPECT_EQ(got[0], "# health options");
        // rfind with position 0 is a starts-with check.
        EXPECT_EQ(got[10].rfind("svr.item=", 0), 0u);
        // Saving must leave no temporary file behind in the scratch directory.
        EXPECT_FALSE(fs::exists(std::string(savefile) + ".tmp"));
        // What the game writes, it reads back to the same record and bytes.
        config again;
        // again is built from the file that c has just written, so each field must survive the
        // round trip.
        EXPECT_EQ(again.viewdistance, c.viewdistance);
        EXPECT_EQ(again.fov, c.fov);
        EXPECT_EQ(again.resolution, c.resolution);
        EXPECT_EQ(again.internalres, c.internalres);
        EXPECT_EQ(again.itemserver.find('\n'), std::string::npos);
        again.save();
        // A second save of what was read back must give the very same bytes.
        EXPECT_EQ(scratchdir::read(savefile), written);
    }
}

TEST(hostile_files, player_definitions_never_yield_more_than_the_file_holds) {
    scratchdir dir;
    // The folder has to exist before the case file can be written into it at that relative path.
    fs::create_directories("res/defaultplayer");
    for (const fs::path &file : cases("fuzz_player")) {
        SCOPED_TRACE(file.filename().string());
        std::string bytes = bytesof(file);
        scratchdir::write("res/defaultplayer/player.json", bytes);
        entity e;
        // A name or description longer than the input would mean bytes were made up or read from
        // outside the file.
        EXPECT_LE(e.name.size(), bytes.size());
        EXPECT_LE(e.desc.size(), bytes.size());
        EXPECT_EQ(e.frame, 0);
    }
}

class hostile_gl : public ::testing::Test {
protected:
    // One hidden 64 by 64 window serves the whole suite, since loading and drawing fonts need a GL
    // context.
    static void SetUpTestSuite() {
        SetTraceLogLevel(LOG_NONE);
        SetConfigFlags(FLAG_WINDOW_HIDDEN);
        InitWindow(64, 64, "hostile");
    }
    static void TearDownTestSuite() { CloseWindow(); }
};

TEST_F(hostile_gl, fonts_load_draw_and_measure_inside_their_glyph_tables) {
    ASSERT_TRUE(IsWindowReady());
    scratchdir dir;
    Image page = GenImageColor(32, 32, WHITE);
    // Gives any font case that names page.png a real page image to load.
    ASSERT_TRUE(ExportImage(page, "page.png"));
    UnloadImage(page);
    for (const fs::path &file : cases("fuzz_fnt")) {
        SCOPED_TRACE(file.filename().string());
        scratchdir::write("case.fnt", bytesof(file));
        Font font = LoadFont("case.fnt");
        EXPECT_GE(font.glyphCount, 0);
        // A positive glyph count must come with both glyph tables, or the drawing and measuring
        // below would read through null.
        if (font.glyphCount > 0) {
            ASSERT_NE(font.recs, nullptr);
            ASSERT_NE(font.glyphs, nullptr);
        }
        BeginDrawing();
        // The text holds a line end and a two-byte UTF-8 sequence, characters the case's glyph
        // table may not contain.
        DrawTextEx(font, "Az09 ~?\n\xc3\xa9", Vector2{0, 0}, 16, 1, WHITE);
        EndDrawing();
        Vector2 size = MeasureTextEx(font, "Az09", 16, 1);
        EXPECT_GE(size.x, 0.0f);
        EXPECT_GE(size.y, 0.0f);
        UnloadFont(font);
    }
}

// Sums every byte an image claims to hold (a short buffer shows up under ASan).
unsigned touch(const Image &img, long long bytes) {
    unsigned sum = 0;
    // The sum is thrown away; its point is to read every byte the image claims, so that a memory
    // checker sees any short buffer.
    for (long long i = 0; i < bytes; i++) sum += static_cast<const unsigned char *>(img.data)[i];
    return sum;
}

TEST(hostile_files, images_load_as_stills_and_animations_with_sane_sizes) {
    scratchdir dir;
    int loaded = 0;
    for (const fs::path &file : cases("fuzz_image")) {
        SCOPED_TRACE(file.filename().string());
        std::string bytes = bytesof(file);
        // The same bytes are loaded under two extensions, since the loaders choose a decoder by
        // file extension.
        for (const char *name : {"case.png", "case.gif"}) {
            scratchdir::write(name, bytes);
            Image img = LoadImage(name);
            if (img.data != nullptr) {
                loaded++;
                ASSERT_GT(img.width, 0);
                ASSERT_GT(img.height, 0);
                // GetPixelDataSize gives the byte count that the width, height and pixel format
                // imply.
                touch(img, GetPixelDataSize(img.width, img.height, img.format));
            } else {
                EXPECT_EQ(img.width, 0);
                EXPECT_EQ(img.height, 0);
            }
            UnloadImage(img);

            // Starting at -1 shows whether the loader set the frame count at all.
            int frames = -1;
            Image anim = LoadImageAnim(name, &frames);
            if (anim.data != nullptr) {
                ASSERT_GT(frames, 0);
                ASSERT_GT(anim.width, 0);
                ASSERT_GT(anim.height, 0);
                // Animation frames are taken as 4 bytes per pixel, one whole frame after another.
                touch(anim, 4LL * anim.width * anim.height * frames);
            } else if (std::string(name) == "case.gif") {
                EXPECT_EQ(frames, 0);  // other types go through LoadImage and count one frame
            }
            UnloadImage(anim);
        }
    }
    EXPECT_GT(loaded, 0);  // the valid seeds at least
}

// Something other than a regular file where the game reads one: each read
// takes it for a missing file, with a warning naming it and the reason, and
// none waits for it (a FIFO without a writer blocks an ordinary open). Each
// case runs in a child that an alarm ends, so a hang fails instead of waiting.
TEST(hostile_files, no_read_takes_anything_but_a_regular_file) {
    struct readcase {
        const char *what;
        const char *path;
        bool window;                                       // the read needs a GL context
        // The read returns true when it treated the node as a missing file, and hands back what it
        // logged.
        bool (*read)(const char *path, std::string &log);  // the game's or the library's read
        const char *warning;                               // what the log must name, after the path
    };
    const readcase cases[] = {
        {"player definition", "res/defaultplayer/player.json", false,
         [](const char *, std::string &log) {
             stdcapture out, trace(2);  // the path it names seven times on standard error
             entity e;
             log = out.text();
             // The fallback for a player definition is an empty name and no single sprite.
             return e.name.empty() && !e.singlesprite;
         },
         nullptr},
        {"asset checked by the game", "res/images/sky.png", false,
         [](const char *path, std::string &log) {
             stdcapture out;
             // An empty path from assetpath means the asset was swapped for a missing one.
             bool swapped = std::string(assetpath(path)) == "";
             log = out.text();
             return swapped;
         },
         "; loaded as a missing file"},
        {"ground model", "res/models/world.obj", true,
         [](const char *path, std::string &log) {
             stdcapture out;
             Model m = LoadModel(path);
             log = out.text();
             bool empty = m.meshCount == 0;
             UnloadModel(m);
             return empty;
         },
         nullptr},
        {"file read by the graphics library", "res/images/data.bin", false,
         [](const char *path, std::string &log) {
             stdcapture out;
             int size = -1;
             unsigned char *data = LoadFileData(path, &size);
             char *text = LoadFileText(path);
             log = out.text();
             return data == nullptr && size == 0 && text == nullptr;
         },
         nullptr},
        {"image", "res/images/sky.png", false,
         [](const char *path, std::string &log) {
             stdcapture out;
             int frames = -1;
             Image still = LoadImage(path), anim = LoadImageAnim(path, &frames);
             log = out.text();
             return still.data == nullptr && anim.data == nullptr;
         },
         nullptr},
        {"shader stage", "res/shaders/tile.fs", true,
         [](const char *path, std::string &log) {
             stdcapture out;
             Shader shader = LoadShader(nullptr, path);
             log = out.text();
             // A stage that fails to load leaves the default shader's id.
             return shader.id == rlGetShaderIdDefault();
         },
         nullptr},
        {"font page image", "res/fonts/dos.png", true,
         [](const char *, std::string &log) {
             // A real font description is copied in so that loading reaches its page image, which
             // is the planted node.
             fs::copy_file(std::string(QUARNVALE_SOURCE_DIR) + "/res/fonts/dos.fnt", "res/fonts/dos.fnt");
             stdcapture out;
             Font font = LoadFont("res/fonts/dos.fnt");
             log = out.text();
             return font.texture.id == GetFontDefault().texture.id;  // a missing page's fallback
         },
         nullptr},
        {"material library of a model", "res/models/world.mtl", true,
         [](const char *, std::string &log) {
             // A one-triangle model whose material library is the planted node; the model must
             // still load with one mesh and one material.
             scratchdir::write("res/models/world.obj", "mtllib world.mtl\nv 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 3\n");
             stdcapture out;
             Model m = LoadModel("res/models/world.obj");
             log = out.text();
             bool loaded = m.meshCount == 1 && m.materialCount == 1;
             UnloadModel(m);
             return loaded;
         },
         nullptr},
    };
    scratchdir dir;
    fs::create_directories("res/defaultplayer");
    fs::create_directories("res/models");
    fs::create_directories("res/images");
    fs::create_directories("res/shaders");
    fs::create_directories("res/fonts");
    for (const readcase &c : cases) {
        // Each kind of non-regular node is planted in turn at the path the read uses.
        for (nodekind kind : allnodekinds) {
            SCOPED_TRACE(std::string(c.what) + " as " + nodename(kind));
            ASSERT_TRUE(plantnode(kind, c.path));
            // The log has to name at least the file's base name: "res/images/sky.png" gives
            // "sky.png".
            std::string expected = std::string(c.path).substr(std::string(c.path).rfind('/') + 1);
            // The lambda runs in a child process, so a blocked open shows up as the hung code
            // instead of stopping the test.
            int code = inchild([&] {
                // The window is made inside the child, so no GL state outlives the case.
                if (c.window) {
                    SetTraceLogLevel(LOG_NONE);
                    SetConfigFlags(FLAG_WINDOW_HIDDEN);
                    InitWindow(64, 64, "hostile");
                }
                // Warnings are turned back on so that the library's warnings reach the captured
                // log.
                SetTraceLogLevel(LOG_WARNING);
                std::string log;
                bool fellback = c.read(c.path, log);
                if (c.window) CloseWindow();
                // The log names the file and the reason.
                bool named = log.find(expected) != std::string::npos && log.find(nodereason(kind)) != std::string::npos;
                if (c.warning)
                    named = named &&
                            log.find(std::string(c.path) + ": " + nodereason(kind) + c.warning) != std::string::npos;
                // The log is printed only when it lacks the name or the reason, to show what was
                // written instead.
                if (!named) fputs(log.c_str(), stderr);
                // 0 means read as missing and named, 1 not read as missing, 2 read as missing with
                // no proper warning.
                return fellback ? (named ? 0 : 2) : 1;
            });
            EXPECT_NE(code, hung) << "the read blocked";
            EXPECT_NE(code, 1) << "not read as a missing file";
            EXPECT_NE(code, 2) << "no warning naming the file and the reason";
            EXPECT_EQ(code, 0);
            // The node and any side files are removed so the next kind can be planted at the same
            // path; removing an absent file is not an error.
            fs::remove_all(c.path);
            fs::remove("res/models/world.obj");
            fs::remove("res/fonts/dos.fnt");
        }
    }
}

}  // namespace
