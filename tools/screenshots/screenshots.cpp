// The pictures in docs/images, taken from the game itself: its own start-up,
// frames and menus, driven frame by frame with scripted input on a fixed
// clock, so every run draws the same frames. Each picture is the frame the
// game drew (its 360 x 240 internal resolution), as the window shows it.
// Run it in a working directory whose res/ holds the game's assets
// (scripts/screenshots.sh does).
//   usage: screenshots <out-dir> afternoon|evening|seeds   one game's pictures
//          screenshots --list                        every name, one a line
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../gifwriter.h"
#include "config.h"
#include "game/game.h"
#include "game/scenes/world/world.h"
#include "palette.h"
#include "raylib.h"
#include "rtest.h"

namespace {

// Every file each game writes, in the order it writes them.
const char *const afternoonfiles[] = {"day.png", "walk.gif", "third-person.png", "in-game-menu.png", "main-menu.png"};
const char *const eveningfiles[] = {"dusk.png"};
// Generated worlds worth visiting (docs/maps.md), each seen from the start.
const short seeds[] = {7, 1337, 2827};
const char *const seedfiles[] = {"seed-7.gif", "seed-1337.gif", "seed-2827.gif"};

std::string outdir;

void play(int n) {
    for (int i = 0; i < n; i++) render();
}

// Scripted input reaches the game at the end of a frame, so the update of the
// frame after that sees it.
void press(int key) {
    TestKeyDown(key);
    render();
    TestKeyUp(key);
    render();
}

void click(float x, float y) {
    TestMouseMove(x, y);
    TestMouseButton(MOUSE_BUTTON_LEFT, true);
    render();
    TestMouseButton(MOUSE_BUTTON_LEFT, false);
    play(2);
}

// The last frame the game drew, top row first, as RGB triples.
std::vector<uint8_t> lastframe(int &w, int &h) {
    Image img = LoadImageFromTexture(app.rndr.texture);
    w = img.width, h = img.height;
    std::vector<uint8_t> rgb;
    rgb.reserve((size_t)w * h * 3);
    // Render textures are stored bottom-up.
    for (int row = h - 1; row >= 0; row--) {
        const uint8_t *p = (const uint8_t *)img.data + (size_t)row * w * 4;
        for (int x = 0; x < w; x++) rgb.insert(rgb.end(), p + x * 4, p + x * 4 + 3);
    }
    UnloadImage(img);
    return rgb;
}

bool save(const char *name) {
    int w, h;
    std::vector<uint8_t> rgb = lastframe(w, h);
    Image img = {rgb.data(), w, h, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8};
    return ExportImage(img, (outdir + "/" + name).c_str());
}

// The smallest rectangle holding every pixel that differs between two
// pictures of w x h (one pixel when none does).
struct rect {
    int x, y, w, h;
};
rect changed(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b, int w, int h) {
    int x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (a[(size_t)y * w + x] != b[(size_t)y * w + x])
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x0 > x1) return {0, 0, 1, 1};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::vector<uint8_t> cut(const std::vector<uint8_t> &picture, int w, rect r) {
    std::vector<uint8_t> out;
    for (int y = r.y; y < r.y + r.h; y++)
        out.insert(out.end(), picture.begin() + (long)y * w + r.x, picture.begin() + (long)y * w + r.x + r.w);
    return out;
}

// Sprints straight on and keeps every fourth frame (15 a second). The sky and
// the toolbar hold still while walking, so each GIF frame after the first
// redraws only the rectangle that changed.
bool writefile(const char *name, const std::vector<uint8_t> &bytes) {
    FILE *out = fopen((outdir + "/" + name).c_str(), "wb");
    if (!out) return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return fclose(out) == 0 && ok;
}

// The last frame in `colours` colours: the grainy ground of a wide view
// costs a true-colour PNG three times the bytes.
bool savefew(const char *name, int colours) {
    int w = 0, h = 0;
    std::vector<std::vector<uint8_t>> frame = {lastframe(w, h)};
    palette::mapper map(palette::mediancut(frame, colours));
    gif::writer gif(w, h, map.table());
    gif.frame(map.indices(frame[0]), 0);
    return writefile(name, gif.finish());
}

bool walk(const char *name) {
    std::vector<std::vector<uint8_t>> kept;
    int w = 0, h = 0;
    TestKeyDown(KEY_W);
    TestKeyDown(KEY_LEFT_SHIFT);
    for (int i = 0; i < 80; i++) {
        render();
        if (i % 4 == 0) kept.push_back(lastframe(w, h));
    }
    TestKeyUp(KEY_W);
    TestKeyUp(KEY_LEFT_SHIFT);
    render();
    palette::mapper colours(palette::mediancut(kept, 128));
    gif::writer gif(w, h, colours.table());
    std::vector<uint8_t> before;
    for (auto &f : kept) {
        std::vector<uint8_t> now = colours.indices(f);
        if (before.empty()) gif.frame(now, 7);
        else {
            const rect r = changed(before, now, w, h);
            gif.patch(cut(now, w, r), 7, r.x, r.y, r.w, r.h);
        }
        before = std::move(now);
    }
    return writefile(name, gif.finish());
}

// The window's pointer coordinates of the menu buttons used here.
constexpr float midx = 190;

// Puts the player on the tile at (column, row) of the map, eyes at their
// height, looking level along (dx, dz); the next update follows the camera.
void standon(int column, int row, float dx, float dz) {
    const float x = (column - 512) * 4.0f + 2, z = (512 - row) * 4.0f - 2;
    const float eye = world.camera.position.y;
    world.camera.position = {x, eye, z};
    world.camera.target = {x + 8 * dx, eye, z + 8 * dz};
    render();
}

// Started in the afternoon (as the game always starts): the world, a
// sprint, third person and both menus.
bool afternoon() {
    const char *const *name = afternoonfiles;
    play(30);                 // the first update builds the map; let the water move a little
    standon(830, 770, 1, 0);  // the edge of the lava field, the sea beyond
    bool ok = save(*name++);
    standon(560, 500, -1, 0.2f);  // on the road west to a village
    ok = walk(*name++) && ok;
    press(KEY_F5);
    ok = save(*name++) && ok;
    press(KEY_F5);
    press(KEY_ESCAPE);
    ok = save(*name++) && ok;
    click(midx, 190);  // the in-game menu's "exit": to the main menu
    play(20);
    return save(*name) && ok;
}

// A game started at dusk, so that the start-up paints the whole sky in the
// evening's colours (later the sky follows the clock one band at a time).
bool evening() {
    play(30);
    standon(790, 745, 1, 0);  // in the lava field
    return save(eveningfiles[0]);
}

// The generated worlds of `seeds`, as --generate starts them (the first
// update builds the map), seen from high above the start, looking down over
// its patchwork of biomes (one per 64 x 64 tiles) a moment into the fall.
bool generated() {
    bool ok = true;
    play(30);
    for (size_t i = 0; i < sizeof seeds / sizeof *seeds; i++) {
        world.world = seeds[i];
        configureterrain(world.world);
        world.mustupdate = true;
        world.camera.position = {0, 110, 0};
        world.camera.target = {150, 20, -40};
        play(2);
        ok = savefew(seedfiles[i], 32) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 2 && strcmp(argv[1], "--list") == 0) {
        for (const char *n : afternoonfiles) puts(n);
        for (const char *n : eveningfiles) puts(n);
        for (const char *n : seedfiles) puts(n);
        return 0;
    }
    const bool dusk = argc == 3 && strcmp(argv[2], "evening") == 0;
    const bool seeded = argc == 3 && strcmp(argv[2], "seeds") == 0;
    if (argc != 3 || (!dusk && !seeded && strcmp(argv[2], "afternoon") != 0)) {
        fprintf(stderr, "usage: screenshots <out-dir> afternoon|evening|seeds | screenshots --list\n");
        return 2;
    }
    outdir = argv[1];
    if (dusk) {
        world.daytime = 3;
        world.hourcycle = 0.5f;
    }
    cfg = config();
    TestSetScripted(true);
    TestSetTime(12.5);
    TestSetMonitorRefreshRate(60);
    world.drawnworld = !seeded;
    init();
    const bool ok = dusk ? evening() : seeded ? generated() : afternoon();
    close();
    if (!ok) fprintf(stderr, "screenshots: could not write every picture to %s\n", outdir.c_str());
    return ok ? 0 : 1;
}
