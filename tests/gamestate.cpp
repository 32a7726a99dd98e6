// Linked into every test_* program: the game's shared state (the shell's
// globals, the world scene's module state, the menus, the settings, the log
// level) is noted when a case starts and put back when it ends, and a window
// a case left open is closed. So each case starts as the first one in a
// process does, and a program passes run whole as well as case by case.
// Resources (images, textures, models) are not put back: the next start-up
// loads its own, and a handle put back could name memory already freed.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "config.h"
#include "entity.h"
#include "game.h"
#include "raylib.h"
#include "rtest.h"
#include "scenes.h"
#include "term.h"
#include "world.h"

namespace {

class gamestate : public ::testing::EmptyTestEventListener {
    std::vector<std::function<void()>> undo;

    template <class T>
    void keep(T &v) {
        undo.push_back([&v, saved = v] { v = saved; });
    }

    void OnTestStart(const ::testing::TestInfo &) override {
        undo.clear();
        // The shell
        keep(winwidth), keep(winheight), keep(prevresx), keep(prevresy), keep(scale), keep(renderw),
            keep(renderh), keep(relresx), keep(relresy), keep(changescene), keep(nextscene), keep(clra), keep(col),
            keep(closed), keep(current);
        // Menus and settings
        keep(p), keep(page), keep(pagem), keep(vsync), keep(cfg), keep(level.value);
        // The world scene
        keep(world.mustupdate), keep(world.camera), keep(world.third), keep(world.player), keep(world.stats),
            keep(world.world), keep(world.paused);
        for (float &c : daycol) keep(c);
        keep(daytime), keep(hourcycle), keep(texturesupdt), keep(y), keep(drawnworld), keep(yaccel),
            keep(ptx), keep(ptz), keep(currenttile), keep(flip), keep(playerrotx), keep(playerroty), keep(f1),
            keep(f3), keep(sped), keep(thirdperson);
        keep(texturenoise), keep(heatnoise), keep(humiditynoise), keep(populationnoise), keep(dragx), keep(dragz),
            keep(row), keep(first), keep(sheetfile), keep(singletex);
    }

    void OnTestEnd(const ::testing::TestInfo &) override {
        if (IsWindowReady()) CloseWindow();
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) (*it)();
        undo.clear();
        TestSetScripted(false);
        TestSetTime(-1);
        TestSetMonitorRefreshRate(-1);
        SetTraceLogLevel(LOG_INFO);  // raylib's level at start
    }
};

// Registered before main runs; gtest owns the listener from then on.
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new gamestate);
    return true;
}();

}  // namespace
