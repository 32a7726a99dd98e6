// The platform core on the null backend: no window, no GL, no display
// (ctest runs it with DISPLAY unset). Input edges through the test seam and
// through the backend's own events, the one-shot close request, frame timing
// and the clock, the window's state (size, title, icon, fullscreen, vsync,
// minimised), a window that fails to open, and files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "raylib.h"
#include "rnull.h"
#include "rtest.h"

#include "platform_fixture.h"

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
    return readout{IsKeyDown(KEY_W),   IsMouseButtonDown(MOUSE_BUTTON_LEFT),
                   GetMousePosition(), WindowShouldClose(),
                   GetTime(),          GetFrameTime()};
}

struct seenframe {
    std::vector<FrameEvent> events;
    long long clock;
};
void keepframe(const FrameEvent *events, int count, long long clock, void *user) {
    static_cast<std::vector<seenframe> *>(user)->push_back(
        seenframe{std::vector<FrameEvent>(events, events + count), clock});
}

TEST_F(core, what_each_poll_applied_replays_to_the_same_input_and_clock) {
    TestSetTime(-1);                                   // an earlier case may have left one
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

// ---------------------------------------------------------------------------
// The null window itself

TEST(null_window, opens_without_display_or_gl_and_says_so) {
    LogCapture log;
    SetConfigFlags(FLAG_WINDOW_HIDDEN | FLAG_WINDOW_RESIZABLE);
    InitWindow(WIN_W, WIN_H, "null test");
    ASSERT_TRUE(IsWindowReady());
    EXPECT_EQ(GetScreenWidth(), WIN_W);
    EXPECT_EQ(GetRenderHeight(), WIN_H);
    EXPECT_EQ(GetMonitorCount(), 1);
    EXPECT_EQ(GetMonitorWidth(0), 1920);
    EXPECT_EQ(GetMonitorRefreshRate(0), 60);
    EXPECT_EQ(GetMonitorRefreshRate(1), 0);
    frame();
    CloseWindow();
    const std::string out = log.take();
    for (const char *line : {"INFO: Platform backend: NULL (no window)\n", "INFO:     > Display size: 1920 x 1080\n",
                             "INFO: PLATFORM: NULL: Initialized successfully\n",
                             "WARNING: NULL: Failed to find selected monitor\n", "INFO: Window closed successfully\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << out;
    // No GL was loaded or set up, and the frame made no GL call
    EXPECT_EQ(out.find("GL:"), std::string::npos) << out;
    EXPECT_EQ(out.find("SHADER:"), std::string::npos) << out;
    EXPECT_EQ(out.find("ERROR:"), std::string::npos) << out;
}

TEST_F(core, gpu_calls_without_gl_are_reported_as_without_a_window) {
    // Never more forgiving than raylib: a draw with no context is an error
    LogCapture log;
    BeginDrawing();
    ClearBackground(BLACK);
    DrawRectangle(0, 0, 10, 10, RED);
    Image image = GenImageColor(2, 2, RED);
    Texture2D none = LoadTextureFromImage(image);
    EndDrawing();
    const std::string out = log.take();
    UnloadImage(image);
    EXPECT_EQ(none.id, 0u);
    for (const char *function : {"ClearBackground", "DrawRectangle", "LoadTextureFromImage"})
        EXPECT_NE(out.find(std::string("ERROR: GL: ") + function + "() called without an OpenGL context"),
                  std::string::npos)
            << function << "\n"
            << out;
    // The frame itself ends: polled, counted, no error for EndDrawing
    EXPECT_EQ(out.find("EndDrawing"), std::string::npos) << out;
    EXPECT_EQ(NullFramesPresented(), 1);
}

TEST(null_window, a_refused_window_says_why_and_leaves_nothing_open) {
    NullRefuseNextWindow("no display here");
    LogCapture log;
    InitWindow(WIN_W, WIN_H, "refused");
    const std::string out = log.take();
    EXPECT_FALSE(IsWindowReady());
    EXPECT_TRUE(WindowShouldClose());
    EXPECT_EQ(GetTime(), 0.0);
    EXPECT_NE(out.find("WARNING: NULL: Failed to initialize Window: no display here\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("DISPLAY: Device initialized"), std::string::npos) << out;
    // The next one opens
    InitWindow(WIN_W, WIN_H, "again");
    EXPECT_TRUE(IsWindowReady());
    CloseWindow();
}

// ---------------------------------------------------------------------------
// Events as a backend delivers them (not scripted)

class backend_events : public core {
protected:
    void SetUp() override {
        core::SetUp();
        TestSetScripted(false);
    }
};

TEST_F(backend_events, keys_and_buttons_reach_the_game_at_the_poll) {
    NullQueueKey(KEY_W, 1, false);
    NullQueueMouseMove(12.75f, 40.5f);
    NullQueueMouseButton(MOUSE_BUTTON_RIGHT, true);
    EXPECT_FALSE(IsKeyDown(KEY_W)) << "nothing before the poll";
    frame();
    EXPECT_TRUE(IsKeyPressed(KEY_W));
    EXPECT_TRUE(IsMouseButtonPressed(MOUSE_BUTTON_RIGHT));
    EXPECT_EQ(GetMouseX(), 12);
    EXPECT_EQ(GetMouseY(), 40);
    EXPECT_EQ(GetKeyPressed(), KEY_W);
    // The system's key repeat only sets the repeat flag
    NullQueueKey(KEY_W, 2, false);
    frame();
    EXPECT_TRUE(IsKeyPressedRepeat(KEY_W));
    EXPECT_FALSE(IsKeyPressed(KEY_W));
    EXPECT_EQ(GetKeyPressed(), 0);
    // A lock key reads as held while its lock is on
    NullQueueKey(KEY_CAPS_LOCK, 1, true);
    NullQueueKey(KEY_CAPS_LOCK, 0, true);
    NullQueueKey(KEY_W, 0, false);
    NullQueueMouseButton(MOUSE_BUTTON_RIGHT, false);
    frame();
    frame();
    EXPECT_TRUE(IsKeyDown(KEY_CAPS_LOCK));
    EXPECT_FALSE(IsKeyDown(KEY_W));
    EXPECT_FALSE(IsMouseButtonDown(MOUSE_BUTTON_RIGHT));
    NullQueueKey(KEY_CAPS_LOCK, 1, false);
    NullQueueKey(KEY_CAPS_LOCK, 0, false);
    frame();
    frame();
    EXPECT_FALSE(IsKeyDown(KEY_CAPS_LOCK));
}

TEST_F(backend_events, the_close_button_and_the_exit_key_close_for_one_frame) {
    for (const std::function<void()> &close :
         std::vector<std::function<void()>>{[] { NullQueueClose(); }, [] { NullQueueKey(KEY_ESCAPE, 1, false); }}) {
        close();
        frame();
        EXPECT_TRUE(WindowShouldClose());
        frame();
        EXPECT_FALSE(WindowShouldClose());
        NullQueueKey(KEY_ESCAPE, 0, false);
        frame();
    }
}

TEST_F(backend_events, a_script_takes_over_from_the_backend) {
    TestSetScripted(true);
    NullQueueKey(KEY_W, 1, false);
    NullQueueClose();
    TestKeyDown(KEY_A);
    frame();
    EXPECT_FALSE(IsKeyDown(KEY_W));
    EXPECT_TRUE(IsKeyDown(KEY_A));
    // The close button is the window's, scripted or not
    EXPECT_TRUE(WindowShouldClose());
    TestKeyUp(KEY_A);
    frame();
}

// ---------------------------------------------------------------------------
// Window state

TEST_F(core, the_window_answers_size_title_and_icon) {
    EXPECT_STREQ(NullWindowTitle(), "core test");
    SetWindowTitle("another title");
    EXPECT_STREQ(NullWindowTitle(), "another title");

    // The size changes at the next poll, and is seen as a resize for one frame
    SetWindowSize(400, 300);
    EXPECT_EQ(GetScreenWidth(), WIN_W);
    frame();
    EXPECT_TRUE(IsWindowResized());
    EXPECT_EQ(GetScreenWidth(), 400);
    EXPECT_EQ(GetScreenHeight(), 300);
    EXPECT_EQ(GetRenderWidth(), 400);
    frame();
    EXPECT_FALSE(IsWindowResized());

    Image icon = GenImageColor(16, 8, RED);
    unsigned char grayPixels[16] = {};
    Image gray = {grayPixels, 4, 4, 1, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE};
    int w = -1, h = -1;
    SetWindowIcon(icon);
    NullWindowIconSize(&w, &h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    LogCapture log;
    SetWindowIcon(gray);  // refused: the icon stays
    EXPECT_EQ(log.take(), "WARNING: WINDOW: Window icon image must be in R8G8B8A8 pixel format\n");
    NullWindowIconSize(&w, &h);
    EXPECT_EQ(w, 16);
    SetWindowIcon(Image{});  // the system's own again
    NullWindowIconSize(&w, &h);
    EXPECT_EQ(w, 0);
    UnloadImage(icon);
}

TEST(null_window, fullscreen_keeps_the_swap_interval_the_game_asked_for) {
    struct Case {
        unsigned int flags;
        int interval;
    } cases[] = {{0, 0}, {FLAG_VSYNC_HINT, 1}};
    for (const Case &c : cases) {
        TestSetConfigFlags(c.flags | FLAG_FULLSCREEN_MODE);
        InitWindow(WIN_W, WIN_H, "fullscreen");
        ASSERT_TRUE(IsWindowReady());
        EXPECT_TRUE(IsWindowFullscreen()) << "opened fullscreen";
        EXPECT_EQ(NullSwapInterval(), c.interval);
        // Something (a driver's new video mode) drops the interval: each
        // toggle asks for it again
        for (bool fullscreen : {false, true}) {
            NullDropSwapInterval();
            ToggleFullscreen();
            EXPECT_EQ(IsWindowFullscreen(), fullscreen);
            EXPECT_EQ(NullSwapInterval(), c.interval) << c.flags;
        }
        ToggleFullscreen();
        CloseWindow();
    }
    TestSetConfigFlags(0);
}

TEST(null_window, minimised_and_restored_as_raylib_does) {
    // Only a resizable window is restored
    for (bool resizable : {true, false}) {
        TestSetConfigFlags(resizable ? FLAG_WINDOW_RESIZABLE : 0);
        InitWindow(WIN_W, WIN_H, "minimise");
        ASSERT_TRUE(IsWindowReady());
        EXPECT_FALSE(IsWindowMinimized());
        MinimizeWindow();
        EXPECT_TRUE(IsWindowMinimized());
        RestoreWindow();
        EXPECT_EQ(IsWindowMinimized(), !resizable) << resizable;
        CloseWindow();
        EXPECT_FALSE(IsWindowMinimized());
    }
    TestSetConfigFlags(0);
}

TEST(null_window, the_clock_runs_from_the_window_opening) {
    EXPECT_EQ(GetTime(), 0.0) << "no window, no clock";
    InitWindow(WIN_W, WIN_H, "clock");
    ASSERT_TRUE(IsWindowReady());
    const double opened = GetTime();
    EXPECT_GE(opened, 0.0);
    EXPECT_LT(opened, 1.0);
    frame();
    frame();
    // Latched at each poll: the same until the next one, and never back
    const double latched = GetTime();
    EXPECT_GE(latched, opened);
    EXPECT_EQ(GetTime(), latched);
    EXPECT_GE(GetFrameTime(), 0.0f);
    CloseWindow();
    EXPECT_EQ(GetTime(), 0.0);
}

}  // namespace
