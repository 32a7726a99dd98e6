// Linked into every test_* program: the game's shared state (the shell's
// globals, the world scene's module state, the menus, the settings, the log
// level) is noted when a case starts and put back when it ends, and a window
// a case left open is closed (windowed again first). So each case starts as the first one in a
// process does, and a program passes run whole as well as case by case.
// Resources (images, textures, models) are not put back: the next start-up
// loads its own, and a handle put back could name memory already freed.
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
#include "game/scenes/world/world.h"

namespace {

class gamestate : public ::testing::EmptyTestEventListener {
    std::vector<std::function<void()>> undo;

    template <class T>
    void keep(T &v) {
        undo.push_back([&v, saved = v] { v = saved; });
    }

    // The tile map as the case found it: the cells and a copy of the image
    // (the one left behind stays allocated; the case may have freed the old).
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
        // The shell
        keep(static_cast<shellstate &>(app));
        // Menus and settings
        keep(gui), keep(cfg), keep(config::replaying), keep(level.value);
        // The world scene: what its frames change, and its tile map
        keep(static_cast<worldscene &>(world));
        keep(singletex);
        keepmap();
        // The main menu
        keep(static_cast<menuanimation &>(menum));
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
