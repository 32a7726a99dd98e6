// A long scripted session on the real window: walking, sprinting, jumping,
// swimming, F11 reloads, F5, both menus, internal resolution toggled, and the
// window minimised and resized to extremes. Resident memory must stay flat and
// GL must report no error. QUARNVALE_LONGRUN_FRAMES sets the length: 20 000
// in the suite, 100 000 with `make longrun`.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "config.h"
#include "game/game.h"
#include "raylib.h"
#include "rtest.h"
#include "game/scenes/scenes.h"
#include "scratchdir.h"
#include "stdcapture.h"
#include "game/scenes/world/world.h"

namespace {

long residentkib() {
    long pages = 0, resident = 0;
    FILE *f = fopen("/proc/self/statm", "r");
    if (f == nullptr) return -1;
    if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
    fclose(f);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long framecount() {
    const char *env = getenv("QUARNVALE_LONGRUN_FRAMES");
    long n = env ? atol(env) : 0;
    return n > 0 ? n : 20000;
}

class longrun : public ::testing::Test {
protected:
    scratchdir scratch{true};
    int glerrors = 0;

    void SetUp() override {
        cfg = config();
        TestSetScripted(true);
        init();
    }
    void TearDown() override {
        if (!closed) close();
    }
    void frame() {
        render();
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
            if (glerrors++ < 5) ADD_FAILURE() << "GL error 0x" << std::hex << e;
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) frame();
    }
    void tap(int key) {
        TestKeyDown(key);
        frame();
        TestKeyUp(key);
        frame();
    }
    void resize(int w, int h) {
        SetWindowSize(w, h);
        frames(30);
    }
    // One 1000-frame round of play; `round` picks what varies between rounds.
    void round(long round) {
        TestKeyDown(KEY_W);
        frames(150);
        TestKeyDown(KEY_LEFT_SHIFT);  // sprint
        frames(150);
        TestKeyDown(KEY_SPACE);  // jump while sprinting
        frames(20);
        TestKeyUp(KEY_SPACE);
        TestKeyUp(KEY_LEFT_SHIFT);
        TestKeyDown(KEY_RIGHT);
        frames(60);
        TestKeyUp(KEY_RIGHT);
        // Beyond the map's edge lies deep water: swim there a while.
        float x = world.player.x, z = world.player.z;
        world.player.x = -200.0f;
        world.player.z = -200.0f;
        frames(150);
        TestKeyDown(KEY_SPACE);
        frames(30);
        TestKeyUp(KEY_SPACE);
        world.player.x = x;
        world.player.z = z;
        TestKeyUp(KEY_W);
        frames(40);

        tap(KEY_F5);  // third person and back
        frames(50);
        tap(KEY_F5);
        tap(KEY_ESCAPE);  // in-game menu open, then closed
        frames(60);
        tap(KEY_ESCAPE);
        cfg.internalres = !cfg.internalres;  // the graphics page's toggle
        frames(60);
        if (round % 10 == 3) tap(KEY_F11);  // shader reload and a new map
        if (round % 5 == 1) {               // to the main menu and back
            changescene = true;
            nextscene = 0;
            frames(100);
            changescene = true;
            nextscene = 1;
        }
        if (round % 25 == 7) {
            resize(1, 1);
            resize(3840, 2160);
            resize(380, 240);
        }
        while (TestGetFrameCount() % 1000 != 0) frame();
    }
};

TEST_F(longrun, play_keeps_memory_flat_and_gl_clean) {
    const long total = framecount();
    stdcapture out;  // the game's log, searched for GL errors it reported itself
    long rounds = total / 1000;
    long warm = -1, peak = 0;
    for (long r = 0; r < rounds; r++) {
        round(r);
        long kib = residentkib();
        if (r == rounds / 10) warm = kib;  // after the first tenth: caches and pools filled
        // A 3840 x 2160 window holds large buffers for a while after it shrinks
        // again: rounds with that resize and the next one are not counted.
        bool resized = r % 25 == 7 || r % 25 == 8;
        if (r >= rounds / 10 && !resized && kib > peak) peak = kib;
        ASSERT_FALSE(closed);
    }
    long end = residentkib();
    std::string log = out.text();
    printf("longrun: %llu frames, resident %ld KiB after warm-up, peak %ld KiB (outside resize rounds), end %ld KiB\n",
           TestGetFrameCount(), warm, peak, end);
    EXPECT_EQ(glerrors, 0);
    EXPECT_EQ(log.find("GL: Error detected"), std::string::npos);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back in its quarantine: figures only.
#else
    // Flat: no more than 16 MiB above the warmed-up figure, whatever the length.
    EXPECT_LT(peak - warm, 16 * 1024);
    EXPECT_LT(end - warm, 16 * 1024);
#endif
}

// Minimised (0 x 0 framebuffer) with internal resolution off, so the render
// texture is re-created at zero size, then restored; and the extremes of size.
TEST_F(longrun, minimise_restore_and_extreme_sizes) {
    GLFWwindow *window = glfwGetCurrentContext();
    ASSERT_NE(window, nullptr);
    for (bool internal : {false, true}) {
        cfg.internalres = internal;
        frames(5);
        glfwIconifyWindow(window);
        frames(60);
        glfwRestoreWindow(window);
        frames(60);
        resize(1, 1);
        EXPECT_EQ(GetScreenWidth(), 1);
        resize(3840, 2160);
        resize(380, 240);
        // And a zero-sized render texture directly, as a minimised window asks for.
        RenderTexture2D zero = LoadRenderTexture(0, 0);
        BeginTextureMode(zero);
        ClearBackground(RED);
        EndTextureMode();
        UnloadRenderTexture(zero);
        while (glGetError() != GL_NO_ERROR) {}  // an empty framebuffer is incomplete: GL says so, nothing more
        frames(10);
    }
    EXPECT_FALSE(closed);
    EXPECT_EQ(glerrors, 0);
}

}  // namespace
