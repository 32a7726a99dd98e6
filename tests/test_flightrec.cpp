// The flight recorder end to end: a session scripted through the test seam is
// recorded as a player's would be, and the real binary replays it to the same
// state and the same pictures. (No swim: the generated map has no water
// within a short walk of the start, and only input may move the player here.)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "config.h"
#include "game/commandline.h"
#include "game/flightrec.h"
#include "game/game.h"
#include "menus_support.h"
#include "raylib.h"
#include "rlgl.h"
#include "rtest.h"
#include "game/scenes/world/world.h"

namespace {

constexpr float midx = 190;
const std::string binary = std::string(QUARNVALE_BINARY_DIR) + "/quarnvale";

struct picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

picture screen() {
    picture p{GetRenderWidth(), GetRenderHeight(), {}};
    unsigned char *data = rlReadScreenPixels(p.width, p.height);
    p.rgba.assign(data, data + (size_t)p.width * p.height * 4);
    MemFree(data);
    return p;
}

picture loadpicture(const std::string &path) {
    picture p;
    Image img = LoadImage(path.c_str());
    if (img.data == nullptr || img.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8A8) {
        UnloadImage(img);
        return p;
    }
    p.width = img.width, p.height = img.height;
    p.rgba.assign((unsigned char *)img.data, (unsigned char *)img.data + (size_t)img.width * img.height * 4);
    UnloadImage(img);
    return p;
}

// Runs the binary; its exit code, with its standard output in out.
int runbinary(const std::string &args, std::string &out) {
    FILE *pipe = popen((binary + " " + args + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return -1;
    char chunk[4096];
    size_t n;
    out.clear();
    while ((n = fread(chunk, 1, sizeof(chunk), pipe)) > 0) out.append(chunk, n);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The session as a player would play it, one frame per call of frame().
class session : public ::testing::Test {
protected:
    workdir dir;
    long long frames = 0;
    std::vector<std::pair<long long, picture>> shots;

    void frame(int n = 1) {
        for (int i = 0; i < n; i++, frames++) render();
    }
    void hold(std::initializer_list<int> keys, int n) {
        for (int k : keys) TestKeyDown(k);
        frame(n);
        for (int k : keys) TestKeyUp(k);
        frame();
    }
    void click(float x, float y) {
        TestMouseMove(x, y);
        TestMouseButton(MOUSE_BUTTON_LEFT, true);
        frame();
        TestMouseButton(MOUSE_BUTTON_LEFT, false);
        frame(2);
    }
    // Frames until the window is width wide (the window system answers late).
    void untilwidth(int width) {
        for (int i = 0; i < 200 && GetScreenWidth() != width; i++) frame();
        frame(3);
    }
    void shot() { shots.emplace_back(frames, screen()); }

    void play() {
        frame(5);
        hold({KEY_W}, 40);                    // walk
        hold({KEY_W, KEY_LEFT_SHIFT}, 30);    // sprint
        hold({KEY_SPACE}, 10);                // jump
        frame(30);
        hold({KEY_RIGHT}, 20);                // turn
        hold({KEY_UP}, 10);                   // look up
        shot();
        hold({KEY_F5}, 1);                    // third person
        EXPECT_TRUE(world.thirdperson);
        hold({KEY_W}, 20);
        shot();
        hold({KEY_F11}, 1);                   // the tile shader reloaded
        hold({KEY_F12}, 1);                   // a screenshot
        hold({KEY_ESCAPE}, 1);                // the menu
        click(midx, 150);                     // "options"
        click(midx, 50);                      // "graphics"
        click(midx, 10);                      // "internal res" off
        EXPECT_FALSE(cfg.internalres);
        click(midx, 50);                      // "fullscreen"
        untilwidth(GetMonitorWidth(GetCurrentMonitor()));
        EXPECT_TRUE(IsWindowFullscreen());
        EXPECT_EQ(GetScreenWidth(), GetMonitorWidth(GetCurrentMonitor()));
        click(midx * GetScreenWidth() / 380, 50.0f * GetScreenHeight() / 240);  // and back
        untilwidth(380);
        EXPECT_FALSE(IsWindowFullscreen());
        hold({KEY_ESCAPE}, 1);
        SetWindowSize(500, 300);              // a resize
        untilwidth(500);
        EXPECT_EQ(GetScreenWidth(), 500);
        hold({KEY_W, KEY_LEFT}, 30);
        shot();
        TestRequestClose();
        frame();
    }
};

TEST_F(session, replays_to_the_same_state_and_pictures) {
    cfg = config();
    TestSetScripted(true);
    init();
    ASSERT_TRUE(IsWindowReady());
    play();  // recorded from init on, as every run is
    ASSERT_TRUE(WindowShouldClose());
    close();
    ASSERT_TRUE(flightrec::save("session.qvr"));
    ASSERT_EQ(shots.size(), 3u);

    std::string out;
    EXPECT_EQ(runbinary("--replay session.qvr", out), 0) << out;
    EXPECT_NE(out.find("replay: " + std::to_string(frames) + " frames;"), std::string::npos) << out;
    EXPECT_NE(out.find("the state matches the recording"), std::string::npos) << out;

    for (size_t i = 0; i < shots.size(); i++) {
        const std::string name = "replay" + std::to_string(i) + ".png";
        const auto &[at, live] = shots[i];
        ASSERT_EQ(runbinary("--replay session.qvr --until " + std::to_string(at) + " --screenshot " + name, out), 0)
            << out;
        const picture replayed = loadpicture(name);
        ASSERT_EQ(replayed.width, live.width) << "frame " << at;
        ASSERT_EQ(replayed.height, live.height) << "frame " << at;
        size_t differing = 0;
        for (size_t b = 0; b < live.rgba.size(); b++) differing += replayed.rgba[b] != live.rgba[b];
        EXPECT_EQ(differing, 0u) << "frame " << at;
        if (i > 0) {
            EXPECT_NE(shots[i].second.rgba, shots[i - 1].second.rgba) << "the shots show different scenes";
        }
    }

    // A recording whose end state is not the one reached: said, and not 0.
    std::string bytes = scratchdir::read("session.qvr");
    bytes[bytes.size() - 1] ^= 1;
    scratchdir::write("changed.qvr", bytes);
    EXPECT_EQ(runbinary("--replay changed.qvr", out), 1) << out;
    EXPECT_NE(out.find("the state differs from the recording's"), std::string::npos) << out;
}

// A replay rebuilds the map the run played (from the header, not from its
// own command line): a generated world by its seed, a player's map by its file.
class othermap : public session {
protected:
    void TearDown() override {
        choosemap(launchoptions());
        world.drawnworldfile = defaultdrawnworld;
    }
    // Plays a short run on o's map and saves it as run.qvr.
    void record(const launchoptions &o) {
        cfg = config();
        choosemap(o);
        TestSetScripted(true);
        init();
        ASSERT_TRUE(IsWindowReady());
        frame(5);
        hold({KEY_W, KEY_LEFT_SHIFT}, 60);
        TestRequestClose();
        frame();
        close();
        ASSERT_TRUE(flightrec::save("run.qvr"));
    }
};

TEST_F(othermap, a_generated_world_is_generated_again) {
    launchoptions o;
    o.source = mapsource::generated;
    o.seed = 7;
    record(o);
    std::string out;
    EXPECT_EQ(runbinary("--replay run.qvr", out), 0) << out;
    EXPECT_NE(out.find("the state matches the recording"), std::string::npos) << out;
}

TEST_F(othermap, a_map_file_is_read_again_and_refused_once_changed) {
    const std::string painted = scratchdir::read(std::string(QUARNVALE_SOURCE_DIR) + "/res/images/coolworld.png");
    ASSERT_FALSE(painted.empty());
    scratchdir::write("mine.png", painted);
    launchoptions o;
    o.source = mapsource::file;
    o.mapfile = "mine.png";
    record(o);
    std::string out;
    EXPECT_EQ(runbinary("--replay run.qvr", out), 0) << out;
    EXPECT_NE(out.find("the state matches the recording"), std::string::npos) << out;
    scratchdir::write("mine.png", painted + "x");
    EXPECT_EQ(runbinary("--replay run.qvr", out), 2) << out;
    EXPECT_NE(out.find("mine.png, which is not here as it was"), std::string::npos) << out;
}

}  // namespace
