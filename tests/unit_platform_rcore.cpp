// The platform core on a real GL 3.3 context (a hidden window under Xvfb):
// the window and its monitor, screenshots and the log lines. What needs no
// display (input, timing, files) is tested on the null backend
// (unit_platform_rcore_null.cpp).
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "raylib.h"
#include "rtest.h"

#include "platform_fixture.h"

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------------------
// Window

TEST_F(core, resize_updates_sizes_for_one_frame) {
    SetWindowSize(400, 300);
    bool seen = false;
    for (int i = 0; i < 500 && !seen; i++) {
        frame();
        seen = IsWindowResized();
    }
    ASSERT_TRUE(seen);
    EXPECT_EQ(GetScreenWidth(), 400);
    EXPECT_EQ(GetScreenHeight(), 300);
    // The render size (the framebuffer's) follows too, as raylib's does.
    EXPECT_EQ(GetRenderWidth(), 400);
    EXPECT_EQ(GetRenderHeight(), 300);
    GLint vp[4] = {};
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 400);
    EXPECT_EQ(vp[3], 300);
    frame();
    EXPECT_FALSE(IsWindowResized());
}

TEST_F(core, monitor_queries_answer_what_glfw_says) {
    EXPECT_GE(GetMonitorCount(), 1);
    EXPECT_EQ(GetCurrentMonitor(), 0);
    EXPECT_GT(GetMonitorWidth(0), 0);
    EXPECT_GE(GetMonitorRefreshRate(0), 0);
    LogCapture log;
    EXPECT_EQ(GetMonitorRefreshRate(7), 0);
    EXPECT_EQ(log.take(), "WARNING: GLFW: Failed to find selected monitor\n");
}

// The test window's title while its icon is read: ctest runs other programs
// on the same display at the same time, whose windows are called "core test"
// too.
std::string iconTestTitle() { return "icon test " + std::to_string(getpid()); }

// What the X server holds as the test window's icon, as xprop prints it
std::string windowIconProperty() {
    std::string out;
    const std::string command =
        "xprop -name '" + iconTestTitle() + "' -notype -f _NET_WM_ICON 32c _NET_WM_ICON 2>&1";
    FILE *p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[256];
    while (fgets(buf, sizeof(buf), p)) out += buf;
    pclose(p);
    return out;
}

TEST_F(core, window_icon_is_set_from_rgba_pixels_only) {
    unsigned char px[2 * 1 * 4] = {255, 0, 0, 255, 0, 0, 255, 128};
    SetWindowTitle(iconTestTitle().c_str());
    LogCapture log;
    SetWindowIcon(Image{px, 2, 1, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8});
    // Width, height, then each pixel as ARGB
    EXPECT_EQ(windowIconProperty(), "_NET_WM_ICON = 2, 1, 4294901760, 2147483903\n");
    SetWindowIcon(Image{px, 2, 1, 1, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA});
    EXPECT_EQ(windowIconProperty(), "_NET_WM_ICON = 2, 1, 4294901760, 2147483903\n");  // kept
    SetWindowIcon(Image{});  // no pixels: the system's icon again
    EXPECT_EQ(windowIconProperty(), "_NET_WM_ICON:  not found.\n");
    EXPECT_EQ(log.take(), "WARNING: WINDOW: Window icon image must be in R8G8B8A8 pixel format\n");
    SetWindowTitle("core test");
}

// Frames until the screen is width x height (the window manager answers a
// resize a few events later); false if it never gets there.
bool screenBecomes(int width, int height) {
    for (int i = 0; i < 100 && (GetScreenWidth() != width || GetScreenHeight() != height); i++) frame();
    return GetScreenWidth() == width && GetScreenHeight() == height;
}

// The test screen has no video mode of the window's size, so fullscreen makes
// the window the monitor's size: the screen follows it, and comes back.
TEST_F(core, toggle_fullscreen_follows_the_window_and_comes_back) {
    const int monitorW = GetMonitorWidth(GetCurrentMonitor()), monitorH = GetMonitorHeight(GetCurrentMonitor());
    ASSERT_NE(monitorW, WIN_W);
    EXPECT_FALSE(IsWindowFullscreen());
    ToggleFullscreen();
    EXPECT_TRUE(IsWindowFullscreen());
    EXPECT_TRUE(screenBecomes(monitorW, monitorH));
    EXPECT_EQ(GetRenderWidth(), monitorW);
    EXPECT_EQ(GetRenderHeight(), monitorH);
    ToggleFullscreen();
    EXPECT_FALSE(IsWindowFullscreen());
    EXPECT_TRUE(screenBecomes(WIN_W, WIN_H));
    EXPECT_EQ(GetRenderWidth(), WIN_W);
    EXPECT_EQ(GetRenderHeight(), WIN_H);
}

TEST(core_flags, fullscreen_flag_opens_fullscreen) {
    SetConfigFlags(FLAG_WINDOW_HIDDEN | FLAG_FULLSCREEN_MODE);
    InitWindow(WIN_W, WIN_H, "fullscreen test");
    ASSERT_TRUE(IsWindowReady());
    EXPECT_TRUE(IsWindowFullscreen());
    EXPECT_EQ(GetScreenWidth(), WIN_W);
    ToggleFullscreen();
    EXPECT_FALSE(IsWindowFullscreen());
    CloseWindow();
}

TEST(core_screenshot, f12_saves_numbered_pngs_in_the_start_directory) {
    char dir[] = "/tmp/coreshotXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    char back[4096];
    ASSERT_NE(getcwd(back, sizeof(back)), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    SetConfigFlags(FLAG_WINDOW_HIDDEN);
    InitWindow(WIN_W, WIN_H, "screenshot test");
    ASSERT_EQ(chdir(back), 0);  // the start-up directory counts, not the current one
    TestSetScripted(true);

    std::string first = std::string(dir) + "/screenshot000.png";
    std::string second = std::string(dir) + "/screenshot001.png";
    LogCapture log;
    TestKeyDown(KEY_F12);
    frame();
    EXPECT_TRUE(IsKeyPressed(KEY_F12));  // the game sees the same press
    frame();                             // held: no second shot
    TestKeyUp(KEY_F12);
    frame();
    TestKeyDown(KEY_LEFT_CONTROL);
    TestKeyDown(KEY_F12);
    frame();  // Ctrl+F12 is not a screenshot
    TestKeyUp(KEY_LEFT_CONTROL);
    TestKeyUp(KEY_F12);
    frame();
    TestKeyDown(KEY_F12);
    frame();
    std::string out = log.take();

    EXPECT_NE(out.find("INFO: SYSTEM: [" + first + "] Screenshot taken successfully\n"), std::string::npos) << out;
    EXPECT_NE(out.find("INFO: SYSTEM: [" + second + "] Screenshot taken successfully\n"), std::string::npos) << out;
    EXPECT_FALSE(FileExists((std::string(dir) + "/screenshot002.png").c_str()));
    Image shot = LoadImage(first.c_str());
    EXPECT_EQ(shot.width, WIN_W);
    EXPECT_EQ(shot.height, WIN_H);
    EXPECT_EQ(shot.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    if (shot.data) {
        EXPECT_EQ(((unsigned char *)shot.data)[3], 255);
    }
    UnloadImage(shot);
    TestSetScripted(false);
    CloseWindow();
    remove(first.c_str());
    remove(second.c_str());
    rmdir(dir);
}

// F12 takes the first free number: shots of earlier runs, and any file or link
// with one of the names, are never overwritten; a link's target is untouched.
// A shot that cannot be saved says where and why though the game has turned
// the log down to errors, and leaves nothing behind.
TEST(core_screenshot, f12_takes_free_names_and_says_why_it_failed) {
    char dir[] = "/tmp/coreshotXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string d = dir;
    auto write = [](const std::string &path, const char *bytes) {
        FILE *f = fopen(path.c_str(), "w");
        fputs(bytes, f);
        fclose(f);
    };
    auto entries = [&d] {
        int n = 0;
        if (DIR *all = opendir(d.c_str())) {
            while (dirent *e = readdir(all)) n += e->d_name[0] != '.';
            closedir(all);
        }
        return n;
    };
    auto read = [](const std::string &path) {
        std::string out;
        if (FILE *f = fopen(path.c_str(), "r")) {
            for (int c; (c = fgetc(f)) != EOF;) out += (char)c;
            fclose(f);
        }
        return out;
    };
    write(d + "/victim", "precious");
    write(d + "/screenshot000.png", "old 0");
    ASSERT_EQ(symlink((d + "/victim").c_str(), (d + "/screenshot001.png").c_str()), 0);
    write(d + "/screenshot003.png", "old 3");
    char back[4096];
    ASSERT_NE(getcwd(back, sizeof(back)), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    SetConfigFlags(FLAG_WINDOW_HIDDEN);
    InitWindow(WIN_W, WIN_H, "screenshot test");
    ASSERT_EQ(chdir(back), 0);
    TestSetScripted(true);
    auto shoot = [] {
        TestKeyDown(KEY_F12);
        frame();
        TestKeyUp(KEY_F12);
        frame();
    };

    for (const char *expected : {"002", "004", "005"}) {
        std::string name = d + "/screenshot" + expected + ".png";
        LogCapture log;
        shoot();
        std::string out = log.take();
        EXPECT_NE(out.find("INFO: SYSTEM: [" + name + "] Screenshot taken successfully\n"), std::string::npos) << out;
        Image shot = LoadImage(name.c_str());
        EXPECT_EQ(shot.width, WIN_W);
        UnloadImage(shot);
    }
    EXPECT_EQ(read(d + "/screenshot000.png"), "old 0");
    EXPECT_EQ(read(d + "/screenshot003.png"), "old 3");
    char link[4096] = {};
    EXPECT_GT(readlink((d + "/screenshot001.png").c_str(), link, sizeof link - 1), 0);
    EXPECT_EQ(read(d + "/victim"), "precious");

    struct failcase {
        const char *what;
        bool fulldisk;  // else the start directory is deleted first
        const char *reason;
    };
    const failcase cases[] = {
        {"a full disk", true, "File too large"},
        {"the start directory deleted", false, "No such file or directory"},
    };
    for (const failcase &c : cases) {
        SCOPED_TRACE(c.what);
        rlimit old = {};
        getrlimit(RLIMIT_FSIZE, &old);
        void (*oldsignal)(int) = signal(SIGXFSZ, SIG_IGN);
        if (c.fulldisk) {
            // Room for the log lines, not for the picture; the soft limit
            // only, so that it can be lifted again.
            struct stat last = {};
            ASSERT_EQ(stat((d + "/screenshot005.png").c_str(), &last), 0);
            ASSERT_GT(last.st_size, 400);
            rlimit full = {rlim_t(last.st_size) - 1, old.rlim_max};
            setrlimit(RLIMIT_FSIZE, &full);
        } else {
            for (const char *name : {"victim", "screenshot000.png", "screenshot001.png", "screenshot002.png",
                                     "screenshot003.png", "screenshot004.png", "screenshot005.png"})
                remove((d + "/" + name).c_str());
            rmdir(dir);
        }
        SetTraceLogLevel(LOG_ERROR);
        LogCapture log;
        shoot();
        std::string out = log.take();
        SetTraceLogLevel(LOG_INFO);
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldsignal);
        const std::string name = d + "/screenshot006.png";
        EXPECT_NE(out.find("WARNING: SYSTEM: [" + name + "] Screenshot could not be saved: " + c.reason + "\n"),
                  std::string::npos)
            << out;
        EXPECT_EQ(out.find("INFO"), std::string::npos) << out;
        EXPECT_EQ(entries(), c.fulldisk ? 7 : 0) << "a file was left behind";
    }
    TestSetScripted(false);
    CloseWindow();
}

// ---------------------------------------------------------------------------
// Log lines

TEST(core_log, init_and_close_lines) {
    LogCapture log;
    SetConfigFlags(FLAG_WINDOW_HIDDEN);
    InitWindow(WIN_W, WIN_H, "log test");
    SetTargetFPS(60);
    CloseWindow();
    std::string out = log.take();
    const char *expected[] = {
        "INFO: Platform backend: DESKTOP (GLFW)\n",
        "INFO: DISPLAY: Device initialized successfully\n",
        "INFO:     > Screen size:  320 x 200\n",
        "INFO:     > Render size:  320 x 200\n",
        "INFO: GL: OpenGL device information:\n",
        "INFO: PLATFORM: DESKTOP (GLFW - X11): Initialized successfully\n",
        "INFO: TEXTURE: [ID 1] Texture loaded successfully (1x1 | R8G8B8A8 | 1 mipmaps)\n",
        "INFO: TEXTURE: [ID 1] Default texture loaded successfully\n",
        "Vertex shader compiled successfully\n",
        "Default shader loaded successfully\n",
        "INFO: RLGL: Render batch vertex buffers loaded successfully in VRAM (GPU)\n",
        "INFO: RLGL: Default OpenGL state initialized successfully\n",
        "INFO: FONT: Default font loaded successfully (224 glyphs)\n",
        "INFO: SYSTEM: Working Directory: ",
        "INFO: TIMER: Target time per frame: 16.667 milliseconds\n",
        "INFO: Window closed successfully\n",
    };
    size_t at = 0;
    for (const char *line : expected) {
        size_t found = out.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << out;
        if (found != std::string::npos) at = found;
    }
    std::string cwd = std::string("INFO: SYSTEM: Working Directory: ") + GetWorkingDirectory() + "\n";
    EXPECT_NE(out.find(cwd), std::string::npos);
    EXPECT_EQ(out.find("raylib"), std::string::npos);
    EXPECT_EQ(out.find("5.5"), std::string::npos);
}

TEST(core_log, levels_filter_and_prefix) {
    struct Case {
        int level;
        const char *prefix;
    } cases[] = {
        {LOG_TRACE, "TRACE: "},     {LOG_DEBUG, "DEBUG: "}, {LOG_INFO, "INFO: "},
        {LOG_WARNING, "WARNING: "}, {LOG_ERROR, "ERROR: "},
    };
    for (int threshold : {LOG_ALL, LOG_INFO, LOG_ERROR, LOG_NONE}) {
        SetTraceLogLevel(threshold);
        for (const Case &c : cases) {
            LogCapture log;
            TraceLog(c.level, "value %i", 42);
            std::string want = c.level >= threshold ? std::string(c.prefix) + "value 42\n" : "";
            EXPECT_EQ(log.take(), want) << "threshold " << threshold << " level " << c.level;
        }
    }
    SetTraceLogLevel(LOG_INFO);
}

TEST(core_log, target_fps_line) {
    struct Case {
        int fps;
        const char *line;
    } cases[] = {
        {60, "INFO: TIMER: Target time per frame: 16.667 milliseconds\n"},
        {144, "INFO: TIMER: Target time per frame: 6.944 milliseconds\n"},
        {0, "INFO: TIMER: Target time per frame: 0.000 milliseconds\n"},
        {-5, "INFO: TIMER: Target time per frame: 0.000 milliseconds\n"},
    };
    for (const Case &c : cases) {
        LogCapture log;
        SetTargetFPS(c.fps);
        EXPECT_EQ(log.take(), c.line);
        EXPECT_EQ(TestGetTargetFPS(), c.fps);
    }
}

}  // namespace
