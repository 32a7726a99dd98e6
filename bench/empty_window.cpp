// Opens the game's window with its OpenGL 3.3 context through the platform
// layer, presents one cleared frame and exits: timed from exec to exit, it is
// what the system's windowing and GL take before the game's own start-up
// (assets, the world) begins, on Linux and under Wine alike.
#include "raylib.h"

int main(void) {
    SetTraceLogLevel(LOG_WARNING);
    SetConfigFlags(FLAG_WINDOW_RESIZABLE);
    InitWindow(380, 240, "quarnvale");
    if (!IsWindowReady()) return 1;
    BeginDrawing();
    ClearBackground(BLACK);
    EndDrawing();
    CloseWindow();
    return 0;
}
