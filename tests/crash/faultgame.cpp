// The game with a deliberate fault, for the crash report's test only: the
// world's update runs as always, and then K, once pressed, does what
// QUARNVALE_FAULT names: "null" writes through a null pointer, "heap" frees
// a block twice (glibc detects it and aborts).
#include <cstdlib>
#include <cstring>

#include "game/game.h"
#include "game/scenes/scenes.h"
#include "game/scenes/world/world.h"
#include "raylib.h"

namespace {

// Kept from the optimiser: the faults must really happen.
int *volatile nowhere = nullptr;
void *volatile block = nullptr;

__attribute__((noinline)) void fault() {
    const char *kind = getenv("QUARNVALE_FAULT");
    if (kind != nullptr && strcmp(kind, "heap") == 0) {
        block = malloc(40);
        free(block);
        free(block);
    } else {
        *nowhere = 1;
    }
}

class faultyworld : public scene {
public:
    void init() override { world.init(); }
    void update() override {
        world.update();
        if (IsKeyPressed(KEY_K)) fault();
    }
    void render() override { world.render(); }
    void close() override { world.close(); }
};

faultyworld faulty;

}  // namespace

int main(int argc, char **argv) {
    app.current = &faulty;
    return program(argc, argv);
}
