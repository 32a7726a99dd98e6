// Linked into every test_* program: the game's state (the shell's, the
// menus', each scene's and module's struct, the settings, the log level) is
// copied when a case starts and put back whole when it ends, and a window a
// case left open is closed (windowed again first). So each case starts as
// the first one in a process does, and a program passes run whole as well as
// case by case. What the shell and the scenes loaded (images, textures,
// models, shaders: the *resources structs) is not put back: the next start-up
// loads its own, and a handle put back could name memory already freed. The
// player sprite is put back: its start value asks the next start-up to load
// it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "config.h"
#include "game/scenes/entity.h"
#include "game/game.h"
#include "raylib.h"
#include "rtest.h"
#include "game/scenes/scenes.h"
#include "term.h"
#include "game/scenes/world/_render.h"
#include "game/scenes/world/world.h"

namespace {

class gamestate : public ::testing::EmptyTestEventListener {
    std::vector<std::function<void()>> undo;

    template <class T>
    void keep(T &v) {
        undo.push_back([&v, saved = v] { v = saved; });
    }

    // The world's tile map as the case found it: its cells (the map scene's
    // own, beside worldscene) and a copy of tilemaptx, the one resource whose
    // contents are put back (the image left behind stays allocated; the case
    // may have freed the old one).
    void keepmap() {
        const size_t cells = (size_t)world.size * world.size;
        std::vector<unsigned char> tiles(world.tiles, world.tiles + cells);
        Image img = world.tilemaptx;
        const int bytes = img.data ? GetPixelDataSize(img.width, img.height, img.format) : 0;
        std::vector<unsigned char> pixels((unsigned char *)img.data, (unsigned char *)img.data + bytes);
        undo.push_back([tiles, img, pixels]() mutable {
            std::copy(tiles.begin(), tiles.end(), world.tiles);
            img.data = pixels.empty() ? nullptr : malloc(pixels.size());
            if (img.data) memcpy(img.data, pixels.data(), pixels.size());
            world.tilemaptx = img;
        });
    }

    void OnTestStart(const ::testing::TestInfo &) override {
        undo.clear();
        keep(static_cast<shellstate &>(app));
        keep(gui);
        keep(static_cast<menuanimation &>(menum));
        keep(static_cast<worldscene &>(world));
        keepmap();
        keep(rendering);
        keep(sprites);
        // Not game state: the settings and the log levels
        keep(cfg), keep(config::replaying), keep(level.value);
    }

    void OnTestEnd(const ::testing::TestInfo &) override {
        if (IsWindowReady()) {
            // The mode would carry over into the next window (it is a window flag).
            if (IsWindowFullscreen()) ToggleFullscreen();
            CloseWindow();
        }
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) (*it)();
        undo.clear();
        TestSetScripted(false);
        TestSetTime(-1);
        TestSetMonitorRefreshRate(-1);
        TestSetFrameObserver(nullptr, nullptr);
        SetTraceLogLevel(LOG_INFO);  // raylib's level at start
    }
};

// Registered before main runs; gtest owns the listener from then on.
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new gamestate);
    return true;
}();

}  // namespace
