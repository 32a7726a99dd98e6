// The platform core on a real GL 3.3 context (a hidden window under Xvfb):
// input edges through the test seam, the one-shot close request, frame
// timing, the window and its monitor, screenshots, the log lines and files.
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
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
// Input

struct InputDevice {
    const char *name;
    std::function<void(bool)> set;  // scripted press (true) or release (false)
    std::function<bool()> pressed, down, released, up;
};

std::vector<InputDevice> devices() {
    return {
        {"key W", [](bool d) { d ? TestKeyDown(KEY_W) : TestKeyUp(KEY_W); }, [] { return IsKeyPressed(KEY_W); },
         [] { return IsKeyDown(KEY_W); }, [] { return IsKeyReleased(KEY_W); }, [] { return IsKeyUp(KEY_W); }},
        {"left button", [](bool d) { TestMouseButton(MOUSE_BUTTON_LEFT, d); },
         [] { return IsMouseButtonPressed(MOUSE_BUTTON_LEFT); }, [] { return IsMouseButtonDown(MOUSE_BUTTON_LEFT); },
         [] { return IsMouseButtonReleased(MOUSE_BUTTON_LEFT); }, [] { return IsMouseButtonUp(MOUSE_BUTTON_LEFT); }},
    };
}

struct EdgeStep {
    std::vector<bool> events;  // scripted before this frame's poll
    bool pressed, down, released, up;
};

TEST_F(core, input_edges_flip_only_at_the_poll) {
    const std::vector<EdgeStep> steps = {
        {{}, false, false, false, true},
        {{true}, true, true, false, false},   // pressed for one frame
        {{}, false, true, false, false},      // then held
        {{false}, false, false, true, true},  // released for one frame
        {{}, false, false, false, true},
        // A tap inside one frame: pressed in that frame, released in the next
        {{true, false}, true, true, false, false},
        {{}, false, false, true, true},
        {{true, false, true}, true, true, false, false},   // tapped and pressed again: held
        {{false, true, false}, false, false, true, true},  // held, let go, tapped: released
        {{}, false, false, false, true},
        {{true}, true, true, false, false},
        {{false, true}, false, true, false, false},  // release and press again: still held
    };
    for (const InputDevice &dev : devices()) {
        for (size_t i = 0; i < steps.size(); i++) {
            for (bool e : steps[i].events) dev.set(e);
            // Nothing changes before the poll in EndDrawing
            if (i > 0) {
                EXPECT_EQ(dev.pressed(), steps[i - 1].pressed) << dev.name << " step " << i << " before poll";
                EXPECT_EQ(dev.down(), steps[i - 1].down) << dev.name << " step " << i << " before poll";
            }
            frame();
            SCOPED_TRACE(std::string(dev.name) + " step " + std::to_string(i));
            EXPECT_EQ(dev.pressed(), steps[i].pressed);
            EXPECT_EQ(dev.down(), steps[i].down);
            EXPECT_EQ(dev.released(), steps[i].released);
            EXPECT_EQ(dev.up(), steps[i].up);
        }
        dev.set(false);
        frame();
    }
}

TEST_F(core, key_pressed_queue_records_presses_between_polls) {
    TestKeyDown(KEY_A);
    TestKeyUp(KEY_A);
    TestKeyDown(KEY_D);
    frame();
    EXPECT_TRUE(IsKeyPressed(KEY_A));  // tapped inside the frame
    EXPECT_EQ(GetKeyPressed(), KEY_A);
    EXPECT_EQ(GetKeyPressed(), KEY_D);
    EXPECT_EQ(GetKeyPressed(), 0);
    // The queue empties at every poll
    TestKeyDown(KEY_S);
    frame();
    frame();
    EXPECT_EQ(GetKeyPressed(), 0);
}

TEST_F(core, key_codes_out_of_range_read_as_not_pressed) {
    for (int key : {0, -1, 512, 1000}) {
        TestKeyDown(key);
        frame();
        EXPECT_FALSE(IsKeyDown(key)) << key;
        EXPECT_FALSE(IsKeyPressed(key)) << key;
    }
}

TEST_F(core, mouse_position_is_the_last_move_truncated) {
    EXPECT_EQ(GetMouseX(), 0);
    EXPECT_EQ(GetMouseY(), 0);
    TestMouseMove(10.0f, 10.0f);
    TestMouseMove(12.75f, 30.5f);
    EXPECT_EQ(GetMouseX(), 0);  // not before the poll
    frame();
    EXPECT_EQ(GetMouseX(), 12);
    EXPECT_EQ(GetMouseY(), 30);
    EXPECT_FLOAT_EQ(GetMousePosition().x, 12.75f);
    EXPECT_FLOAT_EQ(GetMousePosition().y, 30.5f);
    // Not clamped to the window
    TestMouseMove(-5.5f, 900.0f);
    frame();
    EXPECT_EQ(GetMouseX(), -5);
    EXPECT_EQ(GetMouseY(), 900);
}

// ---------------------------------------------------------------------------
// Closing

TEST_F(core, close_request_is_seen_for_one_frame) {
    frame();
    EXPECT_FALSE(WindowShouldClose());
    TestRequestClose();
    EXPECT_FALSE(WindowShouldClose());
    frame();
    EXPECT_TRUE(WindowShouldClose());
    frame();
    EXPECT_FALSE(WindowShouldClose());
}

TEST_F(core, exit_key_closes_unless_disabled) {
    TestKeyDown(KEY_ESCAPE);
    frame();
    EXPECT_TRUE(WindowShouldClose());
    EXPECT_TRUE(IsKeyPressed(KEY_ESCAPE));
    frame();  // held: no new press
    EXPECT_FALSE(WindowShouldClose());
    TestKeyUp(KEY_ESCAPE);
    frame();

    SetExitKey(KEY_NULL);
    TestKeyDown(KEY_ESCAPE);
    frame();
    EXPECT_FALSE(WindowShouldClose());
    EXPECT_TRUE(IsKeyPressed(KEY_ESCAPE));
}

TEST(core_no_window, frame_calls_without_a_window_are_reported_and_harmless) {
    // A program whose window failed to open still runs its frame code once;
    // raylib would crash in its first GL call, ours names each and goes on
    EXPECT_FALSE(IsWindowReady());
    EXPECT_TRUE(WindowShouldClose());
    const unsigned long long frames = TestGetFrameCount();
    testing::internal::CaptureStdout();
    BeginDrawing();
    ClearBackground(BLACK);
    DrawRectangle(0, 0, 10, 10, RED);
    BeginMode3D(Camera3D{{0, 0, 5}, {0, 0, 0}, {0, 1, 0}, 45.0f, CAMERA_PERSPECTIVE});
    EndMode3D();
    EndDrawing();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(TestGetFrameCount(), frames);
    EXPECT_TRUE(WindowShouldClose());
    // (GetTime may add GLFW's own warning: it is not initialised)
    std::string errors;
    for (size_t at = out.find("ERROR: "); at != std::string::npos; at = out.find("ERROR: ", at + 1))
        errors += out.substr(at, out.find('\n', at) + 1 - at);
    std::string expected;
    for (const char *function : {"ClearBackground", "DrawRectangle", "BeginMode3D", "EndMode3D", "EndDrawing"})
        expected += std::string("ERROR: GL: ") + function +
                    "() called without an OpenGL context (window closed or not yet open), nothing done\n";
    EXPECT_EQ(errors, expected);
}

// ---------------------------------------------------------------------------
// Timing

TEST_F(core, frame_time_is_the_time_between_frame_ends) {
    const double ends[] = {1.0, 1.5, 1.75, 1.76, 3.0};
    for (size_t i = 0; i < sizeof(ends) / sizeof(ends[0]); i++) {
        TestSetTime(ends[i] - 0.004);
        BeginDrawing();
        TestSetTime(ends[i]);
        EndDrawing();
        EXPECT_DOUBLE_EQ(GetTime(), ends[i]);
        if (i > 0) {
            EXPECT_NEAR(GetFrameTime(), ends[i] - ends[i - 1], 1e-6) << i;
        }
    }
    TestSetTime(-1.0);
    EXPECT_LT(GetTime(), 1000.0);  // the real clock again
}

TEST_F(core, fps_averages_thirty_samples) {
    // 50 frames per second; the average fills up over 30 samples
    double t = 10.0;
    TestSetTime(t);
    frame();  // the first frame runs from start-up: not sampled
    std::vector<int> fps;
    for (int i = 0; i < 40; i++) {
        TestSetTime(t);
        BeginDrawing();
        t += 0.02;
        TestSetTime(t);
        EndDrawing();
        fps.push_back(GetFPS());
    }
    EXPECT_EQ(fps[0], 1500);  // one slot of thirty filled
    EXPECT_EQ(fps[1], 750);
    EXPECT_EQ(fps.back(), 50);
}

TEST_F(core, scripted_frames_never_wait) {
    // With the clock frozen any wait for the frame target would never end
    SetTargetFPS(1);
    EXPECT_EQ(TestGetTargetFPS(), 1);
    TestSetTime(5.0);
    unsigned long long before = TestGetFrameCount();
    for (int i = 0; i < 3; i++) frame();
    EXPECT_EQ(TestGetFrameCount(), before + 3);
    EXPECT_EQ(GetFrameTime(), 0.0f);
}

TEST_F(core, target_fps_paces_real_frames) {
    TestSetScripted(false);
    SetTargetFPS(60);
    frame();
    double start = GetTime();
    // A frame that wakes late is made up by a shorter next one, so only the
    // run as a whole is bound to the target.
    double frames = 0;
    for (int i = 0; i < 5; i++) {
        frame();
        EXPECT_GT(GetFrameTime(), 0.0f);
        frames += GetFrameTime();
    }
    EXPECT_GE(frames, 5.0 / 60 - 1e-4);
    EXPECT_GE(GetTime() - start, 5.0 / 60 - 1e-3);
    RecordProperty("seconds_for_5_frames_at_60", std::to_string(GetTime() - start));
}

// ---------------------------------------------------------------------------
// Frames as the recorder sees them

// What the game can read after a frame: the input state and the clock.
struct readout {
    bool w, button;
    Vector2 mouse;
    bool close;
    double time;
    float frameTime;
    bool operator==(const readout &o) const {
        return w == o.w && button == o.button && mouse.x == o.mouse.x && mouse.y == o.mouse.y && close == o.close &&
               time == o.time && frameTime == o.frameTime;
    }
};
readout readnow() {
    return readout{IsKeyDown(KEY_W), IsMouseButtonDown(MOUSE_BUTTON_LEFT), GetMousePosition(), WindowShouldClose(),
                   GetTime(), GetFrameTime()};
}

struct seenframe {
    std::vector<FrameEvent> events;
    long long clock;
};
void keepframe(const FrameEvent *events, int count, long long clock, void *user) {
    static_cast<std::vector<seenframe> *>(user)->push_back(seenframe{std::vector<FrameEvent>(events, events + count), clock});
}

TEST_F(core, what_each_poll_applied_replays_to_the_same_input_and_clock) {
    TestSetTime(-1);  // an earlier case may have left one
    const long long start = llround(GetTime() * 1e6);  // the clock latched when the window opened
    std::vector<seenframe> seen;
    TestSetFrameObserver(keepframe, &seen);
    std::vector<readout> live;
    // A tap shorter than a frame, mouse moves and a button, a resize, the close button.
    const std::function<void()> script[] = {
        [] { TestKeyDown(KEY_W); },
        [] { TestMouseMove(10, 20), TestMouseMove(30.5f, 40), TestMouseButton(MOUSE_BUTTON_LEFT, true); },
        [] { TestKeyUp(KEY_W), TestKeyDown(KEY_W), TestKeyUp(KEY_W); },
        [] { TestMouseButton(MOUSE_BUTTON_LEFT, false), SetWindowSize(300, 180); },
        [] {},
        [] { TestRequestClose(); },
    };
    for (size_t i = 0; i < std::size(script); i++) {
        script[i]();
        TestSetTime(2.0 + (double)i / 64 + (i >= 3 ? 0.25 : 0.0));  // whole microseconds
        frame();
        live.push_back(readnow());
    }
    ASSERT_EQ(seen.size(), std::size(script));
    EXPECT_EQ(seen[2].events.size(), 3u) << "every key event of the frame";
    EXPECT_EQ(seen[5].events.back().kind, FRAME_CLOSE);

    // Back through the same seam in a window of its own.
    TestSetFrameObserver(nullptr, nullptr);
    TestSetScripted(false);
    CloseWindow();
    SetConfigFlags(FLAG_WINDOW_HIDDEN | FLAG_WINDOW_RESIZABLE);
    InitWindow(WIN_W, WIN_H, "core test");
    ASSERT_TRUE(IsWindowReady());
    TestSetScripted(true);
    TestSetTime(-1);
    TestStartClock(start);
    for (size_t i = 0; i < seen.size(); i++) {
        TestQueueFrame(seen[i].events.data(), (int)seen[i].events.size(), seen[i].clock);
        frame();
        const readout again = readnow();
        EXPECT_TRUE(again == live[i]) << "frame " << i << ": time " << again.time << " vs " << live[i].time
                                      << ", frame time " << again.frameTime << " vs " << live[i].frameTime;
    }
}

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

// ---------------------------------------------------------------------------
// Files

TEST(core_files, path_helpers) {
    struct Dir {
        const char *path, *dir;
    } dirs[] = {
        {"res/fonts/dos.fnt", "./res/fonts"}, {"dos.fnt", "./"}, {"/a.txt", "/"},
        {"/usr/share/x.png", "/usr/share"},   {"", "./"},        {"a", "./"},
    };
    for (const Dir &d : dirs) EXPECT_STREQ(GetDirectoryPath(d.path), d.dir) << d.path;

    struct Ext {
        const char *file, *ext;
        bool match;
    } exts[] = {
        {"sky.GIF", ".gif", true}, {"sky.gif", ".png;.gif", true}, {"a.png", ".gif", false},
        {"noext", ".gif", false},  {"a.fnt", ".fn", false},        {".hidden", ".hidden", false},
    };
    for (const Ext &e : exts) EXPECT_EQ(IsFileExtension(e.file, e.ext), e.match) << e.file << " " << e.ext;
    EXPECT_STREQ(GetFileExtension("x/y.tar.gz"), ".gz");
    EXPECT_EQ(GetFileExtension("plain"), nullptr);
}

TEST(core_files, load_file_data_and_text) {
    char dir[] = "/tmp/corefilesXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/f.txt";
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("hello\nworld", f);
    fclose(f);

    LogCapture log;
    int size = 0;
    unsigned char *data = LoadFileData(path.c_str(), &size);
    char *text = LoadFileText(path.c_str());
    int missingSize = 7;
    unsigned char *missing = LoadFileData((std::string(dir) + "/none").c_str(), &missingSize);
    char *missingText = LoadFileText((std::string(dir) + "/none").c_str());
    char *dirText = LoadFileText(dir);
    std::string out = log.take();

    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 11);
    EXPECT_EQ(memcmp(data, "hello\nworld", 11), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "hello\nworld");
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(missingSize, 0);
    EXPECT_EQ(missingText, nullptr);
    EXPECT_EQ(dirText, nullptr);
    EXPECT_NE(out.find("INFO: FILEIO: [" + path + "] File loaded successfully\n"), std::string::npos);
    EXPECT_NE(out.find("INFO: FILEIO: [" + path + "] Text file loaded successfully\n"), std::string::npos);
    EXPECT_NE(out.find("WARNING: FILEIO: [" + std::string(dir) + "/none] Failed to open file\n"), std::string::npos);
    EXPECT_NE(out.find("WARNING: FILEIO: [" + std::string(dir) + "/none] Failed to open text file\n"),
              std::string::npos);
    EXPECT_TRUE(FileExists(path.c_str()));
    EXPECT_FALSE(FileExists((std::string(dir) + "/none").c_str()));
    UnloadFileData(data);
    UnloadFileText(text);
    remove(path.c_str());
    rmdir(dir);
}

}  // namespace
