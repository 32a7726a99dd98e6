// A long scripted session on the real window: walking, sprinting, jumping,
// swimming, F11 reloads, F5, both menus, internal resolution toggled, and the
// window minimised and resized to extremes. Resident memory must stay flat and
// GL must report no error. QUARNVALE_LONGRUN_FRAMES sets the length: 20 000
// in the suite, 100 000 with `make longrun`. And whole frames across every
// edge and corner of the map, and (with `make longrun`) the swim from the spawn
// across the far corner, for the sanitizers and heap checks to watch.
#include "worldtest.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
        if (!app.closed) close();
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
            app.changescene = true;
            app.nextscene = 0;
            frames(100);
            app.changescene = true;
            app.nextscene = 1;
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
        ASSERT_FALSE(app.closed);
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
    ASSERT_TRUE(IsWindowReady());
    for (bool internal : {false, true}) {
        cfg.internalres = internal;
        frames(5);
        MinimizeWindow();
        frames(60);
        RestoreWindow();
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
    EXPECT_FALSE(app.closed);
    EXPECT_EQ(glerrors, 0);
}

// ------------------------------------------------------------ the map's edge

// The map covers 512 cells of 4 units on each side of the origin.
constexpr float edge = 2048;
constexpr float diag = 0.70710678f;

// A point on the map's edge and the way out of the map there (unit length).
struct crossing {
    const char *name;
    float x, z;
    float dx, dz;
};

// The tile map and its image as bytes, to show that nothing was written into
// them (the update reads them at indices made from the player's position).
std::string mapbytes() {
    size_t cells = (size_t)world.size * world.size;
    return std::string((const char *)world.tiles, cells) + std::string((const char *)world.tilemaptx.data, cells);
}

class mapedge : public longrun {
protected:
    void SetUp() override {
        longrun::SetUp();
        world.f3 = true;  // the debug line shows the cell beyond the edge
        frame();    // the first update loads the map
    }
    // How far beyond the edge the player is (negative: still on the map).
    static float beyond(const crossing &c) { return (world.player.x - c.x) * c.dx + (world.player.z - c.z) * c.dz; }
    static bool offmap() { return world.ptx < 0 || world.ptx > 1023 || world.ptz < 0 || world.ptz > 1023; }
    static void release() {
        for (int k : {KEY_W, KEY_LEFT_SHIFT, KEY_SPACE}) TestKeyUp(k);
    }
    // Frames with the keys held until the player is `until` units beyond the
    // edge (or back inside, for a negative value reached from outside). On the
    // frame nearest the edge F11 reloads the shader and the map and a texture
    // tick falls. False if it takes more than `most` frames.
    bool moveuntil(const crossing &c, float until, int most) {
        bool outward = until > beyond(c);
        bool reloaded = false;
        for (int i = 0; i < most; i++) {
            float at = beyond(c);
            if (outward ? at >= until : at <= until) return reloaded;
            if (!reloaded && std::fabs(at) < 0.5f) {
                world.texturesupdt = 60;
                tap(KEY_F11);
                reloaded = true;
            } else {
                frame();
            }
        }
        return false;
    }
};

// On land up to the edge: a few frames' walk, then sprinting and jumping
// over it into the deep water beyond, swimming out, and back onto the map.
TEST_F(mapedge, walk_sprint_jump_and_swim_across_every_side_and_corner) {
    const crossing crossings[] = {
        {"+x side", edge, 300, 1, 0},
        {"-x side", -edge, -700, -1, 0},
        {"+z side", -250, edge, 0, 1},
        {"-z side", 900, -edge, 0, -1},
        {"+x+z corner", edge, edge, diag, diag},
        {"+x-z corner", edge, -edge, diag, -diag},
        {"-x+z corner", -edge, edge, -diag, diag},
        {"-x-z corner", -edge, -edge, -diag, -diag},
    };
    for (const crossing &c : crossings) {
        SCOPED_TRACE(c.name);
        // A strip of grass from 8 units inside up to the edge.
        for (float d = -8; d < 0; d += 0.5f) {
            float x = c.x + d * c.dx, z = c.z + d * c.dz;
            settile(cellcolumn(x), cellrow(z), 1);
        }
        placeplayer(c.x - 6 * c.dx, 1.01f, c.z - 6 * c.dz, c.dx, c.dz);
        TestKeyDown(KEY_W);
        frames(20);
        TestKeyDown(KEY_LEFT_SHIFT);
        frames(10);
        TestKeyDown(KEY_SPACE);
        EXPECT_TRUE(moveuntil(c, 6, 1500)) << "stopped " << beyond(c) << " beyond the edge";
        EXPECT_TRUE(offmap()) << world.ptx << "," << world.ptz;
        EXPECT_EQ(world.currenttile, 255);
        const std::string reloaded = mapbytes();
        frames(61);  // treading water out there, a texture tick
        release();
        EXPECT_EQ(mapbytes(), reloaded) << "the map changed while the player was off it";

        // Turned round, swimming back over the edge onto the map.
        placeplayer(world.player.x, world.player.y, world.player.z, -c.dx, -c.dz);
        for (int k : {KEY_W, KEY_LEFT_SHIFT, KEY_SPACE}) TestKeyDown(k);
        EXPECT_TRUE(moveuntil(c, -3, 3000)) << "stopped " << beyond(c) << " beyond the edge";
        release();
        EXPECT_FALSE(offmap()) << world.ptx << "," << world.ptz;
        EXPECT_EQ(mapbytes(), reloaded);
        EXPECT_EQ(glerrors, 0);
        ASSERT_FALSE(app.closed);
    }
}

// Holding W + Shift + Space from the spawn heads diagonally to the map's far
// corner and past it: some 33 000 frames, with `make longrun`. The suite swims
// the last stretch only, from 30 units inside the corner to 30 beyond.
TEST_F(mapedge, swim_from_the_spawn_across_the_far_corner) {
    const crossing corner = {"+x+z corner", edge, edge, diag, diag};
    const bool fromspawn = framecount() >= 40000;
    const float stretch = fromspawn ? 100 : 30;  // units beyond the corner
    if (!fromspawn) placeplayer(edge - stretch, -0.8f, edge - stretch, diag, diag);
    const std::string before = mapbytes();
    for (int k : {KEY_W, KEY_LEFT_SHIFT, KEY_SPACE}) TestKeyDown(k);
    long n = 0;
    for (; n < 50000 && beyond(corner) < stretch; n++) frame();
    release();
    printf("swim: %ld frames, at x %.1f z %.1f, cell %d,%d\n", n, world.player.x, world.player.z, world.ptx, world.ptz);
    EXPECT_GE(beyond(corner), stretch);
    EXPECT_TRUE(offmap()) << world.ptx << "," << world.ptz;
    EXPECT_EQ(world.currenttile, 255);
    EXPECT_EQ(mapbytes(), before);
    EXPECT_EQ(glerrors, 0);
}

}  // namespace
