// The world's drawing was made cheaper (the sky without blending and only
// through a scissor where it can show, the lower ground layer through a build
// of the tile shader without discard, the sea dropped before the tile shader
// reads the map, the sea drawn only through a scissor where it can show):
// every pixel of every frame must stay what the plain drawing gave. That
// drawing lives here as the reference, with the tile shader the drawing tests
// hold as their reference (tests/fixtures/tile_before.fs); both are drawn from
// the same state, frame after frame, and compared channel by channel.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <cstring>
#include <memory>
#include <string>
#include "game/scenes/world/_render.h"
#include "config.h"
#include "game/game.h"
#include "freshgame.h"
#include "menus_support.h"
#include "rlgl.h"
#include "rtest.h"
#include "game/scenes/scenes.h"
#include "game/scenes/world/world.h"

namespace {

// The frame as it was drawn before: the whole sky blended over the clear colour,
// then the 3D pass with all three ground meshes through the reference tile
// shader (no water build, the whole sea), then the HUD. (The rest of the 3D pass and the HUD
// are the game's own: this change left them as they were.)
void plainorder(Shader reference) {
    const float W = (float)world.skytexture.width, H = (float)world.skytexture.height;
    DrawTexturePro(world.skytexture, skysource(skyoffsets(world.playerrotx, world.playerroty, W, H), W, H, app.renderw),
                   skydest(cfg.internalres, app.renderw, app.renderh, app.relresx, app.relresy, GetScreenWidth(),
                           GetScreenHeight()),
                   {0, 0}, 0, WHITE);
    const Shader shipped = world.tilemat.shader, water = world.watershader;
    world.tilemat.shader = reference;
    world.watershader = Shader{};
    rendering.clipsea = false;
    findtileuniforms();
    drawscene(world);
    rendering.clipsea = true;
    world.tilemat.shader = shipped;
    world.watershader = water;
    findtileuniforms();
    drawhud(world);
}

class picture : public freshgame {
protected:
    int compared = 0;
    Shader reference{};

    void SetUp() override {
        freshgame::SetUp();
        world.f3 = true;  // the debug text too
        const std::string before = std::string(QUARNVALE_SOURCE_DIR) + "/tests/fixtures/tile_before.fs";
        reference = LoadShader("res/shaders/tile.vs", before.c_str());
        ASSERT_NE(reference.id, rlGetShaderIdDefault());
    }
    void TearDown() override {
        if (IsWindowReady()) UnloadShader(reference);
        freshgame::TearDown();
    }

    // One frame's off-screen picture as the shell draws it: the target the
    // shell would make for the current setting, cleared to its colour.
    std::unique_ptr<pixels> frame(bool plain) {
        const int w = cfg.internalres ? app.renderw : GetScreenWidth();
        const int h = cfg.internalres ? app.renderh : GetScreenHeight();
        RenderTexture2D rt = LoadRenderTexture(w, h);
        BeginTextureMode(rt);
        ClearBackground(app.clra);
        if (plain) plainorder(reference);
        else world.render();
        EndTextureMode();
        auto px = std::make_unique<pixels>(rt.texture, true);
        UnloadRenderTexture(rt);
        return px;
    }

    // Both orders from the same state; every channel of every pixel equal.
    std::unique_ptr<pixels> same(const std::string &when) {
        auto now = frame(false), then = frame(true);
        const int w = now->img.width, h = now->img.height;
        EXPECT_EQ(w, then->img.width);
        EXPECT_EQ(h, then->img.height);
        long differ = 0;
        int fx = -1, fy = -1;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const Color a = now->at(x, y), b = then->at(x, y);
                if (a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) continue;
                if (differ++ == 0) fx = x, fy = y;
            }
        EXPECT_EQ(differ, 0) << when << " (" << w << " x " << h << "): first at " << fx << "," << fy << " "
                             << str(now->at(fx, fy)) << " where the plain order drew " << str(then->at(fx, fy));
        compared++;
        return now;
    }

    static bool equal(const pixels &a, const pixels &b) {
        const size_t n = (size_t)a.img.width * a.img.height * 4;
        return a.img.width == b.img.width && a.img.height == b.img.height &&
               memcmp(a.img.data, b.img.data, n) == 0;
    }

    // Key presses reach the scene at a poll, as in the shell's frame.
    static void poll() {
        BeginDrawing();
        EndDrawing();
    }

    // A walk forward while turning, compared every 13th update and on every
    // texture tick; returns the number of ticks.
    int walk(int updates, const std::string &what) {
        TestKeyDown(KEY_W);
        TestKeyDown(KEY_RIGHT);
        poll();
        int ticks = 0;
        for (int i = 1; i <= updates; i++) {
            world.update();
            const bool tick = world.texturesupdt == 0;
            ticks += tick;
            if (tick || i % 13 == 0) same(what + ", update " + std::to_string(i) + (tick ? " (texture tick)" : ""));
        }
        TestKeyUp(KEY_RIGHT);
        TestKeyUp(KEY_W);
        poll();
        return ticks;
    }

    // Views that put the sky, both ground layers, shores, the far sea and
    // the sprite on screen.
    void views(const std::string &what) {
        const Camera3D keep = world.camera, keepthird = world.third;
        const entity keepplayer = world.player;
        world.camera.position = {-300, 120, 260};  // high over water and shores
        world.camera.target = {-200, 0, 140};
        same(what + ", high view");
        world.camera.target = {200, 60, -400};
        same(what + ", high view towards the horizon");
        world.camera.position = {3000, 0.8f, -100};  // a swimmer beyond the map
        world.camera.target = {2992, 0.8f, -100};
        same(what + ", swimming towards the map");
        // Near the map's edge and near a corner, all round: the sea beyond the
        // edge at every heading, from a slant to a sliver at the horizon.
        for (const Vector3 eye : {Vector3{1900, 2.6f, 300}, Vector3{-1700, 9, 1950}}) {
            for (int k = 0; k < 8; k++) {
                const float a = k * PI / 4 + 0.3f;
                world.camera.position = eye;
                world.camera.target = {eye.x + 10 * cosf(a), eye.y - 0.4f * (k % 3), eye.z + 10 * sinf(a)};
                same(what + ", near the map's edge, heading " + std::to_string(k));
            }
        }
        world.camera.position = {20, 0.8f, 20};  // eyes between the two layers
        world.camera.target = {28, 0.9f, 20};
        same(what + ", eyes between the layers");

        // Third person, low behind the player: the sprite against the sky and
        // the ground, the cube beyond.
        world.thirdperson = true;
        world.player.x = 3, world.player.y = 1.01f, world.player.z = 3;
        world.camera.position = {3, 2.61f, 3};
        world.camera.target = {3, 2.61f, -7};
        world.third.position = {3, 1.6f, 7};
        world.third.target = {3, 2.2f, 0};
        auto third = same(what + ", third person");
        world.third.position = {0.5f, 0.3f, 4};  // between the layers, facing the cube
        world.third.target = {0, 0.3f, 0};
        same(what + ", third person between the layers");
        world.thirdperson = false;
        EXPECT_FALSE(equal(*third, *frame(false))) << "third person showed what first person shows";

        world.camera = keep, world.third = keepthird, world.player = keepplayer;
    }

    // Day (phase 2) or night (phase 5): the sky repainted whole, the
    // daylight tint with it.
    static void timeofday(char phase) {
        world.daytime = phase;
        world.hourcycle = 0;
        world.first = true;
        updatetextures();
    }
};

TEST_F(picture, walks_ticks_day_and_night_and_views_at_internal_resolution) {
    ASSERT_TRUE(cfg.internalres);
    ASSERT_NE(world.watershader.id, rlGetShaderIdDefault()) << "the water build of the tile shader did not load";
    auto start = same("first frame");
    EXPECT_GE(walk(130, "walking by day"), 2);
    EXPECT_FALSE(equal(*start, *frame(false))) << "the walk changed nothing on screen";
    views("day");

    timeofday(2);
    const float day = world.daycol[0] + world.daycol[1] + world.daycol[2];
    auto noon = same("day");
    timeofday(5);
    EXPECT_LT(world.daycol[0] + world.daycol[1] + world.daycol[2], day * 0.5f);
    EXPECT_FALSE(equal(*noon, *same("night")));
    walk(40, "walking by night");
    views("night");

    // The menu over the world, and the toolbar hidden.
    gui.page = 0;
    same("in-game menu");
    gui.page = -1;
    world.f1 = false;
    same("toolbar hidden");
    world.f1 = true;
    EXPECT_GT(compared, 20);
}

TEST_F(picture, window_sized_target_and_shader_reload) {
    // Without internal resolution the scene draws at window size.
    cfg.internalres = false;
    SetWindowSize(960, 540);
    poll();
    EXPECT_EQ(GetScreenWidth(), 960);
    walk(26, "window size, walking");
    views("window size");

    // F11 reloads both builds of the tile shader and rebuilds the map.
    const unsigned before = world.tilemat.shader.id, waterbefore = world.watershader.id;
    TestKeyDown(KEY_F11);
    poll();
    TestKeyUp(KEY_F11);
    world.update();
    EXPECT_TRUE(world.tilemat.shader.id != before || glIsProgram(before) == GL_FALSE) << "F11 reloaded nothing";
    EXPECT_TRUE(world.watershader.id != waterbefore || glIsProgram(waterbefore) == GL_FALSE)
        << "the water build stayed";
    EXPECT_NE(world.watershader.id, rlGetShaderIdDefault());
    same("window size, after F11");
    cfg.internalres = true;
    same("internal resolution, after F11");
    walk(13, "internal resolution after F11, walking");
}

}  // namespace
