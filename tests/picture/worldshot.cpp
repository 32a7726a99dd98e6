// Draws the game's first world frames exactly as the game does, with the
// clock and input scripted so that every build draws the same frames, and
// saves frame N with the platform's screenshot key: comparing the pictures of
// two builds (Linux and Windows) compares what they draw, frame for frame.
// Runs in a directory holding res/ (and save.cfg if wanted).
// Usage: worldshot FRAMES [menu]   (writes screenshot000.png there; with
// "menu", Escape opens the in-game menu on the second frame)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/game.h"
#include "raylib.h"
#include "rtest.h"

int main(int argc, char **argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 0;
    const bool menu = argc > 2 && std::strcmp(argv[2], "menu") == 0;
    if (frames < (menu ? 3 : 1) || (argc > 2 && !menu)) {
        std::fprintf(stderr, "usage: worldshot FRAMES [menu]\n");
        return 2;
    }
    init();
    if (!IsWindowReady()) return 1;
    TestSetScripted(true);
    for (int i = 0; i < frames; i++) {
        TestSetTime(i / 60.0);
        if (menu && i == 0) TestKeyDown(KEY_ESCAPE);
        if (menu && i == 1) TestKeyUp(KEY_ESCAPE);
        // The key goes down before the last frame and is seen at its end
        if (i == frames - 1) TestKeyDown(KEY_F12);
        render();
    }
    close();
    return 0;
}
