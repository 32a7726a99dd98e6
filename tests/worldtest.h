// Shared pieces of the world tests: output capture, scratch directories, the
// started game and one scripted update at a time.
#pragma once

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config.h"
#include "game/game.h"
#include "raylib.h"
#include "rtest.h"
#include "game/scenes/scenes.h"
#include "scratchdir.h"
#include "stdcapture.h"
#include "term.h"
#include "game/scenes/world/world.h"

// Writes a file below the working directory, making its directories; a link
// in its place is replaced, never written through.
inline void writefile(const std::string &file, const std::string &bytes) {
    std::filesystem::path path(file);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary) << bytes;
}

// A res/ of links to the game's assets, file by file, so that a test can
// replace single files (with writefile).
inline void mirrorres() {
    namespace fs = std::filesystem;
    fs::path src = fs::path(QUARNVALE_SOURCE_DIR) / "res";
    for (auto &e : fs::recursive_directory_iterator(src)) {
        fs::path here = "res" / fs::relative(e.path(), src);
        if (e.is_directory()) fs::create_directories(here);
        else fs::create_symlink(e.path(), here);
    }
}

// An image file's bytes, written through the platform's exporter.
inline std::string pngof(const std::vector<unsigned char> &bytes, int width, int height, int format) {
    Image img = {(void *)bytes.data(), width, height, 1, format};
    EXPECT_TRUE(ExportImage(img, "made.png"));
    std::ifstream in("made.png", std::ios::binary);
    std::string out((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove("made.png");
    return out;
}

// The game started as the program starts it, with input scripted.
inline void startgame() {
    cfg = config();  // the settings of the scratch directory
    init();
    TestSetScripted(true);
    SetTraceLogLevel(LOG_ERROR);  // as the game does after its first update
}

// Delivers the scripted input (it arrives at the end of a drawn frame).
inline void poll() {
    BeginDrawing();
    EndDrawing();
}

// One world update with the input scripted so far.
inline void step() {
    poll();
    world.update();
}

inline void steps(int n) {
    for (int i = 0; i < n; i++) step();
}

// The whole map one tile id.
inline void filltiles(unsigned char id) { std::fill(world.tiles, world.tiles + (size_t)world.size * world.size, id); }

inline void settile(int column, int maprow, unsigned char id) {
    world.tiles[(size_t)maprow * world.size + column] = id;
}

// Puts the player's feet at (x, feet, z), looking level along (lookx, lookz),
// as if the last update had left them there, with no vertical speed.
inline void placeplayer(float x, float feet, float z, float lookx = 1, float lookz = 0) {
    world.camera.position = {x, feet + 1.6f, z};
    world.camera.target = {x + 8 * lookx, feet + 1.6f, z + 8 * lookz};
    world.player.x = x;
    world.player.y = feet;
    world.player.z = z;
    world.player.yaw = atan2f(lookz, lookx);
    world.yaccel = 0;
}

inline float horizontal(float x0, float z0, float x1, float z1) { return hypotf(x1 - x0, z1 - z0); }

// Whether a GL texture that was replaced is gone: either its name is no
// longer a texture, or the driver handed the freed name to its successor.
inline bool released(unsigned int old, unsigned int successor) {
    return old == successor || glIsTexture(old) == GL_FALSE;
}
