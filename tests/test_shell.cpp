// The shell's frame loop on a real window, driven frame by frame with scripted input.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "config.h"
#include "game/game.h"
#include "raylib.h"
#include "rlgl.h"
#include "rtest.h"
#include "game/scenes/scenes.h"
#include "scratchdir.h"
#include "reportedrate.h"
#include "stdcapture.h"
#include "game/scenes/world/world.h"

namespace fs = std::filesystem;

namespace {

// Counts the files finished (written and closed, or renamed into place) in a directory.
class writewatch {
public:
    explicit writewatch(const fs::path &dir) {
        fd = inotify_init1(IN_NONBLOCK);
        inotify_add_watch(fd, dir.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~writewatch() { ::close(fd); }
    // How often each name was finished since the last call.
    std::map<std::string, int> drain() {
        alignas(inotify_event) char buf[65536];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) {
            for (char *at = buf; at < buf + n;) {
                auto *e = reinterpret_cast<inotify_event *>(at);
                if (e->len) counts[e->name]++;
                at += sizeof(inotify_event) + e->len;
            }
        }
        return counts;
    }

private:
    int fd;
    std::map<std::string, int> counts;
};

// Each test is its own process: a scratch working directory with res/ linked,
// the settings read afresh there, and scripted input without frame pacing.
class shell : public ::testing::Test {
protected:
    void start(const char *savecfg = nullptr) {
        if (savecfg) scratchdir::write("save.cfg", savecfg);
        cfg = config();
        TestSetScripted(true);
        init();
    }
    void TearDown() override {
        if (!app.closed) close();
        // The next case starts the program afresh, in the world.
        app.closed = false;
        app.changescene = false;
        app.current = &world;
        app.clra = {255, 0, 0, 255};
        app.col = 1;
        SetTraceLogLevel(LOG_INFO);
    }
    static void frames(int n) {
        for (int i = 0; i < n; i++) render();
    }
    // Resizing goes through the window system; frames run until it is seen.
    static void resize(int w, int h) {
        SetWindowSize(w, h);
        for (int i = 0; i < 1000 && (GetScreenWidth() != w || GetScreenHeight() != h); i++) render();
        ASSERT_EQ(GetScreenWidth(), w);
        ASSERT_EQ(GetScreenHeight(), h);
        render();
    }
    static void tap(int key) {
        TestKeyDown(key);
        render();
        TestKeyUp(key);
        render();
    }
    // A left click at window pixel (x, y). Scripted input lands at the poll
    // ending a frame, so the release reaches the scene's update one frame later.
    static void click(float x, float y) {
        TestMouseMove(x, y);
        render();
        TestMouseButton(MOUSE_BUTTON_LEFT, true);
        render();
        TestMouseButton(MOUSE_BUTTON_LEFT, false);
        render();
        render();
    }
    scratchdir scratch{true};
};

}  // namespace

// Every speed counts per frame: without a reported refresh rate the game
// paces itself at 60 rather than running uncapped, and says so once.
TEST_F(shell, the_frame_rate_falls_back_to_60_where_the_monitor_reports_no_rate) {
    reportedrate rate(0);
    stdcapture out;
    start();
    EXPECT_EQ(TestGetTargetFPS(), 60);
    EXPECT_EQ(refreshrate(), 60);
    frames(2);
    close();
    EXPECT_EQ(countof(out.text(), "the monitor reports no refresh rate; the frame rate is capped at 60"), 1);
}

TEST_F(shell, starts_in_the_world_at_380_by_240_rendering_360_by_240) {
    reportedrate rate(75);
    start();
    EXPECT_TRUE(cfg.firstlaunch);
    EXPECT_EQ(GetScreenWidth(), 380);
    EXPECT_EQ(GetScreenHeight(), 240);
    EXPECT_EQ(app.current, static_cast<scene *>(&world));
    EXPECT_EQ(gui.p, &gui.page);
    EXPECT_EQ(gui.page, -1);
    EXPECT_EQ(gui.pagem, 0);
    EXPECT_EQ(app.scale, 1);
    EXPECT_EQ(app.renderw, 360);
    EXPECT_EQ(app.renderh, 240);
    EXPECT_FLOAT_EQ(app.relresx, 380.0f / 360.0f);
    EXPECT_FLOAT_EQ(app.relresy, 1.0f);
    EXPECT_EQ(TestGetTargetFPS(), 75);
    frames(3);
    EXPECT_GT(app.rndr.id, 0u);
    EXPECT_EQ(app.rndr.texture.width, 360);
    EXPECT_EQ(app.rndr.texture.height, 240);
}

TEST_F(shell, internal_resolution_off_renders_at_window_size) {
    start("gr.internalres=false\n");
    EXPECT_FALSE(cfg.internalres);
    EXPECT_EQ(app.rndr.texture.width, 380);
    EXPECT_EQ(app.rndr.texture.height, 240);
    resize(500, 300);
    EXPECT_EQ(app.rndr.texture.width, 500);
    EXPECT_EQ(app.rndr.texture.height, 300);
    // A change of height alone is followed too.
    resize(500, 330);
    EXPECT_EQ(app.rndr.texture.height, 330);
    EXPECT_EQ(app.prevresy, 330);
}

TEST_F(shell, internal_resolution_on_keeps_360_by_240_across_resizes) {
    start();
    frames(2);
    resize(600, 400);
    EXPECT_EQ(app.rndr.texture.width, 360);
    EXPECT_EQ(app.rndr.texture.height, 240);
    // A new width re-creates the texture (recording the size); a new height alone does not.
    EXPECT_EQ(app.prevresx, 600);
    EXPECT_EQ(app.prevresy, 400);
    resize(600, 450);
    EXPECT_EQ(app.prevresy, 400);
    EXPECT_EQ(app.rndr.texture.height, 240);
    // The scaling factors belong to the start-up window.
    EXPECT_FLOAT_EQ(app.relresx, 380.0f / 360.0f);
    EXPECT_FLOAT_EQ(app.relresy, 1.0f);
    EXPECT_EQ(app.winwidth, 600);
    EXPECT_EQ(app.winheight, 450);
}

TEST_F(shell, toggling_internal_resolution_recreates_in_the_same_frame) {
    start();
    frames(2);
    resize(420, 270);
    cfg.internalres = false;
    render();
    EXPECT_EQ(app.rndr.texture.width, 420);
    EXPECT_EQ(app.rndr.texture.height, 270);
    cfg.internalres = true;
    render();
    EXPECT_EQ(app.rndr.texture.width, 360);
    EXPECT_EQ(app.rndr.texture.height, 240);
}

// The real path: Escape, "options", "graphics", "internal res". The texture
// follows the setting in the very frame whose update flipped it.
TEST_F(shell, internal_res_from_the_graphics_page) {
    start();
    frames(2);
    tap(KEY_ESCAPE);
    render();
    ASSERT_EQ(gui.page, 0);
    click(190, 150);  // "options", design y 140..160
    ASSERT_EQ(gui.page, 1);
    click(190, 50);  // "graphics", design y 40..60
    ASSERT_EQ(gui.page, 2);
    ASSERT_TRUE(cfg.internalres);
    ASSERT_EQ(app.rndr.texture.width, 360);
    TestMouseMove(190, 10);  // "internal res", design y 0..20
    render();
    TestMouseButton(MOUSE_BUTTON_LEFT, true);
    render();
    TestMouseButton(MOUSE_BUTTON_LEFT, false);
    render();  // the poll at the end of this frame delivers the release
    EXPECT_TRUE(cfg.internalres);
    render();  // its update flips the setting; the same frame re-creates rndr
    EXPECT_FALSE(cfg.internalres);
    EXPECT_EQ(app.rndr.texture.width, 380);
    EXPECT_EQ(app.rndr.texture.height, 240);
}

TEST_F(shell, scene_changes_and_an_unknown_target_stays_pending) {
    start();
    frames(1);
    gui.page = 2;
    app.changescene = true;
    app.nextscene = 2;
    frames(3);
    EXPECT_EQ(app.current, static_cast<scene *>(&world));
    EXPECT_TRUE(app.changescene);
    EXPECT_EQ(app.nextscene, 2);
    EXPECT_EQ(gui.page, 2);
    EXPECT_EQ(gui.p, &gui.page);

    app.nextscene = 0;
    render();
    EXPECT_EQ(app.current, static_cast<scene *>(&menum));
    EXPECT_EQ(gui.p, &gui.pagem);
    EXPECT_EQ(gui.pagem, 0);
    EXPECT_EQ(gui.page, -1);
    EXPECT_FALSE(app.changescene);

    gui.pagem = 1;
    app.changescene = true;
    app.nextscene = 1;
    render();
    EXPECT_EQ(app.current, static_cast<scene *>(&world));
    EXPECT_EQ(gui.p, &gui.page);
    EXPECT_EQ(gui.pagem, 0);
    EXPECT_EQ(gui.page, -1);
    EXPECT_FALSE(app.changescene);
}

// One step per frame around the hue circle, back to the start after 768 frames.
TEST_F(shell, clear_colour_cycle) {
    start();
    EXPECT_EQ(app.col, 1);
    // Expected colour after k frames: three phases of 256 frames, each 255
    // steps of one component rising while the previous one falls, then a switch.
    auto expected = [](int k) {
        int phase = (k % 768) / 256, i = (k % 768) % 256;
        int c[3] = {0, 0, 0};
        int rising = (phase + 1) % 3, falling = phase;
        if (i == 0) {
            c[phase] = 255;
        } else {
            c[rising] = i;
            c[falling] = 255 - i;
        }
        return Color{(unsigned char)c[0], (unsigned char)c[1], (unsigned char)c[2], 255};
    };
    for (int k = 1; k <= 800; k++) {
        render();
        Color e = expected(k);
        ASSERT_TRUE(app.clra.r == e.r && app.clra.g == e.g && app.clra.b == e.b && app.clra.a == 255)
            << "frame " << k << ": " << int(app.clra.r) << "," << int(app.clra.g) << "," << int(app.clra.b) << ","
            << int(app.clra.a);
    }
    EXPECT_EQ(expected(1).r, 254);
    EXPECT_EQ(expected(1).g, 1);
}

// A window's back buffer holds nothing defined after a swap. The presented
// frame replaces it whole: over red and over blue the window shows the same
// pixels, those of the off-screen frame, also where that frame is translucent
// (the in-game menu's swatches) or holds road pixels.
TEST_F(shell, the_presented_frame_does_not_depend_on_the_back_buffer) {
    start("gr.internalres=false\n");  // one texel of the frame per window pixel
    frames(2);
    tap(KEY_ESCAPE);
    const int w = GetScreenWidth(), h = GetScreenHeight();
    ASSERT_EQ(app.rndr.texture.width, w);
    Image offscreen = LoadImageFromTexture(app.rndr.texture);
    const auto *f = (const unsigned char *)offscreen.data;
    long translucent = 0;
    for (int i = 0; i < w * h; i++) translucent += f[4 * i + 3] < 255;
    EXPECT_GT(translucent, 0) << "the frame has no translucent pixel to show through";
    auto presentover = [w, h](Color under) {
        BeginDrawing();
        ClearBackground(under);
        present();
        unsigned char *window = rlReadScreenPixels(w, h);  // top-down
        EndDrawing();
        std::vector<unsigned char> px(window, window + (size_t)w * h * 4);
        free(window);
        return px;
    };
    const auto red = presentover({255, 0, 0, 255}), blue = presentover({0, 0, 255, 255});
    long differ = 0, notframe = 0;
    for (int line = 0; line < h; line++)
        for (int x = 0; x < w; x++) {
            const unsigned char *r = &red[((size_t)line * w + x) * 4], *b = &blue[((size_t)line * w + x) * 4];
            const unsigned char *t = f + ((size_t)(h - 1 - line) * w + x) * 4;  // the frame is bottom-up
            differ += memcmp(r, b, 3) != 0;
            notframe += memcmp(r, t, 3) != 0;
        }
    EXPECT_EQ(differ, 0) << "of " << w * h << " pixels";
    EXPECT_EQ(notframe, 0) << "of " << w * h << " pixels";
    UnloadImage(offscreen);
}

TEST_F(shell, escape_never_ends_the_program) {
    start();
    frames(2);
    for (int i = 0; i < 4; i++) {
        TestKeyDown(KEY_ESCAPE);
        render();
        EXPECT_FALSE(WindowShouldClose());
        TestKeyUp(KEY_ESCAPE);
        render();
        EXPECT_FALSE(WindowShouldClose());
    }
    EXPECT_FALSE(app.closed);
    EXPECT_TRUE(IsWindowReady());
}

TEST_F(shell, right_alt_f4_is_ignored_left_alt_f4_shuts_down) {
    start();
    writewatch watch(scratch.path);
    frames(2);
    TestKeyDown(KEY_RIGHT_ALT);
    TestKeyDown(KEY_F4);
    frames(3);
    EXPECT_FALSE(app.closed);
    EXPECT_TRUE(IsWindowReady());
    EXPECT_EQ(watch.drain()["save.cfg"], 0);

    TestKeyDown(KEY_LEFT_ALT);
    loop();  // the frame after the poll that saw Left Alt sees both keys held
    EXPECT_TRUE(app.closed);
    EXPECT_FALSE(IsWindowReady());
    EXPECT_EQ(watch.drain()["save.cfg"], 1);
    std::string saved = scratchdir::read("save.cfg");
    EXPECT_EQ(saved.rfind("# health options\n", 0), 0u);
    EXPECT_NE(saved.find("\ngr.internalres=true\n"), std::string::npos);
}

// Close button and Left Alt + F4 in the same frame: one shutdown, one save.
TEST_F(shell, shutdown_runs_once_for_two_triggers_in_one_frame) {
    start();
    writewatch watch(scratch.path);
    frames(2);
    TestKeyDown(KEY_LEFT_ALT);
    TestKeyDown(KEY_F4);
    TestRequestClose();
    loop();
    EXPECT_TRUE(app.closed);
    EXPECT_FALSE(IsWindowReady());
    // Further calls, as from another trigger, change nothing.
    fs::remove("save.cfg");
    close();
    render();
    EXPECT_FALSE(fs::exists("save.cfg"));
    auto counts = watch.drain();
    EXPECT_EQ(counts["save.cfg"], 1);
    EXPECT_LE(counts["tilemap.bmp"], 1);
}

// The close button alone: the loop ends, shutdown runs, and a frame called
// afterwards does nothing at all.
TEST_F(shell, close_button_shuts_down_and_no_frame_follows) {
    start();
    writewatch watch(scratch.path);
    frames(2);
    TestRequestClose();
    loop();
    EXPECT_TRUE(app.closed);
    EXPECT_FALSE(IsWindowReady());
    EXPECT_EQ(watch.drain()["save.cfg"], 1);
    // Every world update moves its texture tick; every frame steps the clear colour.
    int tick = world.texturesupdt;
    Color before = app.clra;
    short phase = app.col;
    render();
    EXPECT_EQ(world.texturesupdt, tick) << "the world was updated after shutdown";
    EXPECT_TRUE(app.clra.r == before.r && app.clra.g == before.g && app.clra.b == before.b && app.col == phase)
        << "a frame ran after shutdown";
}

// The main menu's "exit" shuts down from inside the scene's update; the frame
// stops there and the loop ends without another shutdown.
TEST_F(shell, main_menu_exit_shuts_down_once) {
    start();
    writewatch watch(scratch.path);
    frames(1);
    app.changescene = true;
    app.nextscene = 0;
    render();
    ASSERT_EQ(app.current, static_cast<scene *>(&menum));
    // "exit" on the title page: design x 230..340, y 180..220 at 380/360 x 1.
    TestMouseMove(315, 200);
    render();
    TestMouseButton(MOUSE_BUTTON_LEFT, true);
    render();
    EXPECT_FALSE(app.closed);
    TestMouseButton(MOUSE_BUTTON_LEFT, false);
    loop();
    EXPECT_TRUE(app.closed);
    EXPECT_FALSE(IsWindowReady());
    EXPECT_EQ(watch.drain()["save.cfg"], 1);
}

// The whole life of the program in a process of its own: start in the world,
// switch to the main menu through the in-game menu, quit with its "exit",
// then the process exit with the global scenes' destructors, as a player sees
// it. Prints how far it got; the log goes to standard error.
namespace {

[[noreturn]] void playwholelife() {
    dup2(2, 1);
    cfg = config();
    TestSetScripted(true);
    init();
    auto frames = [](int n) {
        for (int i = 0; i < n && !app.closed; i++) render();
    };
    auto click = [&](float px, float py) {
        TestMouseMove(px, py);
        frames(1);
        TestMouseButton(MOUSE_BUTTON_LEFT, true);
        frames(1);
        TestMouseButton(MOUSE_BUTTON_LEFT, false);
        frames(2);
    };
    frames(3);
    TestKeyDown(KEY_ESCAPE);  // the in-game menu
    frames(1);
    TestKeyUp(KEY_ESCAPE);
    frames(2);
    // Its "exit": design 0..360 x 180..200, at 380/360 x 1.
    click(190, 190);
    const bool inmenu = app.current == static_cast<scene *>(&menum);
    frames(3);
    // The main menu's "exit": design 230..340 x 180..220.
    click(315, 200);
    const bool files = fs::exists("save.cfg") && fs::exists("tilemap.bmp");
    printf("\nmain menu reached: %d, shut down: %d, files written: %d\n", inmenu, app.closed, files);
    fflush(stdout);
    std::exit(0);  // the global destructors run here
}

// Reached the end, and no GPU call came once the window was closed (raylib
// has no GL left then and crashes; our layer reports such a call).
class cleanlife : public testing::MatcherInterface<const std::string &> {
public:
    bool MatchAndExplain(const std::string &log, testing::MatchResultListener *) const override {
        return log.find("main menu reached: 1, shut down: 1, files written: 1") != std::string::npos &&
               log.find("without an OpenGL context") == std::string::npos;
    }
    void DescribeTo(std::ostream *os) const override {
        *os << "reaches the main menu, shuts down, writes its files and makes no GPU call without a window";
    }
};

}  // namespace

TEST(lifetime, start_switch_and_quit_leave_no_gpu_work_after_the_window_closes) {
    // A freshly started process (not a fork of this one, which may have run
    // other cases and holds the graphics driver's threads).
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    scratchdir scratch(true);
    EXPECT_EXIT(playwholelife(), testing::ExitedWithCode(0),
                testing::Matcher<const std::string &>(testing::MakeMatcher(new cleanlife)));
    GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(shell, start_up_log) {
    stdcapture out;
    start();
    frames(1);
    std::string text = out.text();
    EXPECT_EQ(text.find("\x1b[33mbe warned that\x1b[0m\n\x1b[1m\x1b[31mERRORS MIGHT OCCUR!!!\x1b[0m\n"), 0u) << text;
    EXPECT_NE(text.find("\x1b[1m\x1b[31mgl version: 3\x1b[0m\n"), std::string::npos);
}

// No screen shader and no font: the library's defaults stand in, with warnings.
TEST_F(shell, missing_screen_shader_and_font_fall_back) {
    fs::remove("res");
    fs::path repo = fs::path(QUARNVALE_SOURCE_DIR) / "res";
    fs::create_directory("res");
    for (auto &e : fs::directory_iterator(repo)) {
        std::string name = e.path().filename();
        if (name == "fonts" || name == "shaders") continue;
        fs::create_directory_symlink(e.path(), fs::path("res") / name);
    }
    fs::create_directory("res/shaders");
    if (fs::exists(repo / "shaders"))
        for (auto &e : fs::directory_iterator(repo / "shaders"))
            if (e.path().stem() != "screen")
                fs::create_symlink(e.path(), fs::path("res/shaders") / e.path().filename());
    stdcapture out;
    start();
    frames(3);
    std::string text = out.text();
    EXPECT_NE(text.find("WARNING: FILEIO: [res/shaders/screen.vs] Failed to open text file"), std::string::npos);
    EXPECT_NE(text.find("WARNING: FILEIO: [res/shaders/screen.fs] Failed to open text file"), std::string::npos);
    EXPECT_NE(text.find("WARNING: FONT: [res/fonts/dos.fnt]"), std::string::npos);
    EXPECT_FALSE(app.closed);
    EXPECT_GT(app.shd.id, 0u);
}

// Turns dir read-only for this process alone (a private mount namespace), so
// even root cannot write there. False where the system does not allow it.
static bool readonlyview(const fs::path &dir) {
    if (unshare(CLONE_NEWNS) != 0) return false;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) return false;
    // Enter it again: the old working directory still sits on the writable mount.
    return chdir(dir.c_str()) == 0;
}

// A working directory that cannot be written: the game runs, shuts down and writes nothing.
TEST_F(shell, read_only_working_directory) {
    if (!readonlyview(scratch.path)) GTEST_SKIP() << "no private mount namespace here";
    ASSERT_EQ(fopen("probe", "w"), nullptr);
    start();
    frames(3);
    TestKeyDown(KEY_LEFT_ALT);
    TestKeyDown(KEY_F4);
    loop();
    EXPECT_TRUE(app.closed);
    std::vector<std::string> names;
    for (auto &e : fs::directory_iterator(scratch.path)) names.push_back(e.path().filename());
    umount(scratch.path.c_str());
    EXPECT_EQ(names, std::vector<std::string>{"res"});
}
