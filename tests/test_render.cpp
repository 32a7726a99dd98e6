// The world's drawing: sky geometry, the 3D pass through the tile shader, the
// toolbar and the debug text, checked as arithmetic and as pixels read back.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include "raymath.h"
#include "game/scenes/world/_render.h"
#include "game/scenes/world/seaview.h"
#include "game/scenes/world/skyview.h"
#include "config.h"
#include "game/game.h"
#include "freshgame.h"
#include "menus_support.h"
#include "rlgl.h"
#include "rtest.h"
#include "game/scenes/scenes.h"
#include "stdcapture.h"
#include "term.h"
#include "game/scenes/world/world.h"

namespace {

// ------------------------------------------------------------- arithmetic

TEST(sky_geometry, offsets) {
    struct row {
        float rotx, roty, w, h;
        float yaw, x, y;
    } rows[] = {
        {-90, 150, 1024, 256, 270, 768, 150},  // 0.75 W
        {360, 150, 1024, 256, 0, 0, 150},
        {725, 0, 1024, 256, 5, 5 * 1024 / 360.0f, 0},
        {0, -10, 1024, 256, 0, 0, 246},  // H - 10
        {0, 300, 1024, 100, 0, 0, 0},
        {0, 179.45f, 1024, 100, 0, 0, 79.45f},
        {-720.5f, 0, 1000, 81, 359.5f, 998.6111f, 0},
        {270, 101, 1000, 81, 270, 750, 20},
    };
    for (const row &r : rows) {
        SCOPED_TRACE("rotx " + std::to_string(r.rotx) + " roty " + std::to_string(r.roty));
        const skyoffset o = skyoffsets(r.rotx, r.roty, r.w, r.h);
        EXPECT_FLOAT_EQ(o.yaw, r.yaw);
        EXPECT_NEAR(o.x, r.x, 1e-3);
        EXPECT_NEAR(o.y, r.y, 1e-4);
        EXPECT_GE(o.x, 0);
        EXPECT_LT(o.x, r.w);
        EXPECT_GE(o.y, 0);
        EXPECT_LT(o.y, r.h);
    }
}

TEST(sky_geometry, offsets_use_a_double_remainder) {
    // In single precision the product would come out one step higher.
    EXPECT_EQ(skyoffsets(359.000122f, 0, 1000, 81).x, 997.222534f);
    EXPECT_EQ(skyoffsets(359.000275f, 0, 1000, 81).x, 997.222961f);
}

TEST(sky_geometry, source_is_a_third_wide_and_half_high) {
    const skyoffset o = skyoffsets(-90, -10, 1024, 256);
    const Rectangle s = skysource(o, 1024, 256, 360);
    EXPECT_FLOAT_EQ(s.x, 768);
    EXPECT_FLOAT_EQ(s.y, 246);
    EXPECT_FLOAT_EQ(s.width, 1024 / 3.0f);
    EXPECT_FLOAT_EQ(s.height, 128);
    // The divisor is renderw / 100 in whole numbers.
    EXPECT_FLOAT_EQ(skysource(o, 1024, 256, 720).width, 1024 / 7.0f);
}

TEST(sky_geometry, destination_by_mode) {
    const Rectangle on = skydest(true, 360, 240, 380.0f / 360, 1, 1920, 1080);
    EXPECT_FLOAT_EQ(on.x, 0);
    EXPECT_FLOAT_EQ(on.y, 0);
    EXPECT_FLOAT_EQ(on.width, 380);
    EXPECT_FLOAT_EQ(on.height, 240);
    const Rectangle off = skydest(false, 360, 240, 380.0f / 360, 1, 1920, 1080);
    EXPECT_FLOAT_EQ(off.width, 1920);
    EXPECT_FLOAT_EQ(off.height, 1080);
}

TEST(hud, debug_text) {
    struct row {
        int fps;
        float x, y, z;
        unsigned char tile;
        short tx, tz;
        float speed;
        const char *text;
    } rows[] = {
        {60, 12.7f, 1.6f, -3.2f, 1, 515, 512, 0.1f,
         "60 version:0.03g\nX:12 Y:1 Z:-3\ntile:1 worldx:515 worldz:512\nspeed:6m/s"},
        {59, -3.9f, -0.8f, 0.99f, 255, 0, 1023, 0.03f,
         "59 version:0.03g\nX:-3 Y:0 Z:0\ntile:255 worldx:0 worldz:1023\nspeed:1m/s"},
        {0, 2047.9f, 1.01f, -2047.9f, 28, -1, -2, 0.055f,
         "0 version:0.03g\nX:2047 Y:1 Z:-2047\ntile:28 worldx:-1 worldz:-2\nspeed:3m/s"},
    };
    for (const row &r : rows) EXPECT_EQ(debugtext(r.fps, "0.03g", r.x, r.y, r.z, r.tile, r.tx, r.tz, r.speed), r.text);
}

// The version the HUD shows is the one written in VERSION, not one of its own.
TEST(version, is_the_version_files) {
    std::ifstream file(QUARNVALE_SOURCE_DIR "/VERSION");
    std::string written;
    ASSERT_TRUE(std::getline(file, written));
    EXPECT_EQ(VERSION, written);
}

TEST(hud, toolbar_rectangles) {
    struct row {
        bool internal;
        int th, w, h;
        Rectangle r;
    } rows[] = {
        {true, 30, 380, 240, {0, 210, 360, 30}},      {true, 30, 1920, 1080, {0, 210, 360, 30}},
        {false, 30, 1920, 1080, {0, 880, 1920, 200}}, {false, 30, 380, 240, {0, 190, 380, 50}},
        {false, 30, 380, 479, {0, 429, 380, 50}},     {false, 30, 380, 200, {0, 200, 380, 0}},
    };
    for (const row &r : rows) {
        const Rectangle got = toolbarrect(r.internal, r.th, r.w, r.h, 240);
        EXPECT_FLOAT_EQ(got.x, r.r.x);
        EXPECT_FLOAT_EQ(got.y, r.r.y) << r.w << "x" << r.h;
        EXPECT_FLOAT_EQ(got.width, r.r.width);
        EXPECT_FLOAT_EQ(got.height, r.r.height);
    }
}

TEST(sea, seen_only_past_the_map_edge) {
    const float map = 2048, sea = 8192;
    struct row {
        const char *what;
        Vector3 eye, target;
        bool seen;
        int minw, minh;  // at least this much of the 360 x 240 target when seen
    } rows[] = {
        {"the middle of the map", {0, 2.6f, 0}, {10, 2.6f, 0}, false, 0, 0},
        {"near the edge, facing inland", {1900, 2.6f, 300}, {1890, 2.6f, 300}, false, 0, 0},
        {"near the edge, facing out", {1900, 2.6f, 300}, {1910, 2.6f, 300}, true, 360, 2},
        {"high above the middle, facing down", {0, 120, 0}, {0, 0, 1}, false, 0, 0},
        {"swimming beyond the map, facing it", {3000, 0.8f, -100}, {2990, 0.8f, -100}, true, 360, 120},
    };
    for (const row &r : rows) {
        const Camera3D view = {r.eye, r.target, {0, 1, 0}, 80, CAMERA_PERSPECTIVE};
        targetrect got{-1, -1, -1, -1};
        const bool seen = seaview(view, {r.eye.x, r.eye.z}, sea, map, 360, 240, got);
        EXPECT_EQ(seen, r.seen) << r.what;
        if (!seen || !r.seen) continue;
        EXPECT_TRUE(got.x >= 0 && got.y >= 0 && got.x + got.w <= 360 && got.y + got.h <= 240) << r.what;
        EXPECT_GE(got.w, r.minw) << r.what;
        EXPECT_GE(got.h, r.minh) << r.what;
        // The sea beyond the edge meets the sky at the horizon, mid-height
        // for a level view.
        EXPECT_TRUE(got.y <= 120 && got.y + got.h >= 120) << r.what << ": rows " << got.y << " to " << got.y + got.h;
    }
    // A sea that ends inside the map shows nowhere; an orthographic view
    // gets the whole target.
    targetrect got{};
    const Camera3D out = {{1900, 2.6f, 300}, {1910, 2.6f, 300}, {0, 1, 0}, 80, CAMERA_PERSPECTIVE};
    EXPECT_FALSE(seaview(out, {1900, 300}, 100, map, 360, 240, got));
    Camera3D ortho = out;
    ortho.projection = CAMERA_ORTHOGRAPHIC;
    ASSERT_TRUE(seaview(ortho, {1900, 300}, sea, map, 360, 240, got));
    EXPECT_TRUE(got.x == 0 && got.y == 0 && got.w == 360 && got.h == 240);
}

// Whether the ray through the centre of pixel (px, py) of a w x h target
// (rows bottom-up) misses the plane y = 0 between the clip planes: there the
// sky can show. Worked out along the view's own axes, not its matrix.
bool skypixel(const Camera3D &view, int px, int py, int w, int h, double nearplane, double farplane) {
    const Vector3 f = Vector3Normalize(Vector3Subtract(view.target, view.position));
    const Vector3 r = Vector3Normalize(Vector3CrossProduct(f, view.up));
    const Vector3 u = Vector3CrossProduct(r, f);
    const double ty = std::tan(view.fovy * 0.5 * DEG2RAD), tx = ty * w / h;
    const double x = (px + 0.5) / w * 2 - 1, y = (py + 0.5) / h * 2 - 1;
    const double climb = f.y + r.y * x * tx + u.y * y * ty;  // per unit of view depth
    const double depth = -view.position.y / climb;
    return !(depth > nearplane && depth < farplane);
}

TEST(sky, drawn_around_every_pixel_it_can_show_in) {
    const double nearplane = rlGetCullDistanceNear(), farplane = rlGetCullDistanceFar();
    rlSetClipPlanes(0.2, 1000);  // the world's
    const int w = 360, h = 240;
    struct row {
        const char *what;
        Vector3 eye, target;
        float fovy;
    } rows[] = {
        {"level, on the map", {0, 2.6f, 0}, {10, 2.6f, 0}, 80},
        {"looking up", {0, 2.6f, 0}, {10, 8, 3}, 80},
        {"high, towards the horizon at a slant", {-300, 120, 260}, {200, 60, -400}, 80},
        {"high, looking down", {0, 120, 0}, {0, 0, 1}, 80},
        {"eyes between the layers, a little down", {20, 0.8f, 20}, {28, 0.6f, 20}, 80},
        {"just above the plane, looking down", {0, 0.1f, 0}, {10, -6, 2}, 80},
        {"under the plane", {0, -2, 0}, {10, -1, 3}, 80},
        {"third person's narrower view", {3, 1.6f, 7}, {3, 2.2f, 0}, 160.0f / 3},
    };
    for (const row &r : rows) {
        const Camera3D view = {r.eye, r.target, {0, 1, 0}, r.fovy, CAMERA_PERSPECTIVE};
        int x0 = w, y0 = h, x1 = -1, y1 = -1;  // the pixels the sky can show in
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (skypixel(view, x, y, w, h, 0.2, 1000))
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        targetrect got{-1, -1, -1, -1};
        const bool shows = skyview(view, {r.eye.x, r.eye.z}, 8192, w, h, got);
        EXPECT_EQ(shows, x1 >= 0) << r.what;
        if (!shows || x1 < 0) continue;
        // Around them all, with at most the margin of two pixels more.
        EXPECT_TRUE(got.x <= x0 && got.y <= y0 && got.x + got.w > x1 && got.y + got.h > y1)
            << r.what << ": " << got.x << "," << got.y << " " << got.w << "x" << got.h << " misses " << x0 << "," << y0
            << " to " << x1 << "," << y1;
        EXPECT_TRUE(got.x >= std::max(0, x0 - 3) && got.y >= std::max(0, y0 - 3) &&
                    got.x + got.w <= std::min(w, x1 + 4) && got.y + got.h <= std::min(h, y1 + 4))
            << r.what << ": " << got.x << "," << got.y << " " << got.w << "x" << got.h << " for " << x0 << "," << y0
            << " to " << x1 << "," << y1;
    }
    // Where it cannot be told the whole target gets the sky: a plane seen
    // edge-on, a view reaching past the sea, an orthographic view.
    const Camera3D level = {{0, 2.6f, 0}, {10, 2.6f, 0}, {0, 1, 0}, 80, CAMERA_PERSPECTIVE};
    Camera3D edgeon = level, ortho = level;
    edgeon.position.y = edgeon.target.y = 0;
    ortho.projection = CAMERA_ORTHOGRAPHIC;
    for (const auto &[view, seahalf] :
         {std::pair{edgeon, 8192.0f}, std::pair{level, 900.0f}, std::pair{ortho, 8192.0f}}) {
        targetrect got{};
        ASSERT_TRUE(skyview(view, {0, 0}, seahalf, w, h, got));
        EXPECT_TRUE(got.x == 0 && got.y == 0 && got.w == w && got.h == h) << got.y << " " << got.h;
    }
    rlSetClipPlanes(nearplane, farplane);
}

// ------------------------------------------------------------- on the GPU

class drawing : public freshgame {
protected:
    // world.render() alone into a cleared target of w x h.
    static std::unique_ptr<pixels> shot(int w = 360, int h = 240) {
        RenderTexture2D rt = LoadRenderTexture(w, h);
        BeginTextureMode(rt);
        ClearBackground({0, 0, 0, 255});
        world.render();
        EndTextureMode();
        auto px = std::make_unique<pixels>(rt.texture, true);
        UnloadRenderTexture(rt);
        return px;
    }
    static std::vector<float> uniform(unsigned prog, int loc, int n) {
        std::vector<float> v(16);
        glGetUniformfv(prog, loc, v.data());
        v.resize(n);
        return v;
    }
};

int differingrows(const pixels &a, const pixels &b, int w, int h, int &first, int &last, int &maxx) {
    int n = 0;
    first = h, last = -1, maxx = -1;
    for (int y = 0; y < h; y++) {
        bool any = false;
        for (int x = 0; x < w; x++) {
            Color p = a.at(x, y), q = b.at(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) {
                any = true;
                maxx = std::max(maxx, x);
            }
        }
        if (any) {
            n++;
            first = std::min(first, y);
            last = std::max(last, y);
        }
    }
    return n;
}

// Above the toolbar: the ground, painted by the tile shader from the atlas
// cell of the tile under each pixel, lit by the daylight (the shader lights
// with clamp(1.5 x daylight, 0.1, 1)).
void expectground(const pixels &px, Color clear) {
    Image atlas = LoadImageFromTexture(world.tilesheet);
    ASSERT_EQ(atlas.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    const int cell = atlas.width / 16;
    const Camera3D &c = world.camera;
    const Vector3 f = Vector3Normalize(Vector3Subtract(c.target, c.position));
    const Vector3 r = Vector3Normalize(Vector3CrossProduct(f, c.up));
    const Vector3 u = Vector3CrossProduct(r, f);
    const float th = tanf(c.fovy * 0.5f * DEG2RAD);
    float light[3];
    for (int i = 0; i < 3; i++) light[i] = std::clamp(world.daycol[i] * 1.5f, 0.1f, 1.0f);
    int matched = 0, checked = 0;
    std::vector<int> ids;
    const int y = 240 - world.toolbar.height - 4;
    for (int x = 20; x < 360; x += 40) {
        // The ground point seen through the middle of pixel (x, y).
        const float nx = (x + 0.5f) / 360 * 2 - 1, ny = 1 - (y + 0.5f) / 240 * 2;
        const Vector3 d = Vector3Add(f, Vector3Add(Vector3Scale(r, nx * th * 1.5f), Vector3Scale(u, ny * th)));
        ASSERT_LT(d.y, 0) << "pixel " << x << " looks above the horizon";
        const Vector3 hit = Vector3Add(c.position, Vector3Scale(d, (1 - c.position.y) / d.y));
        const int col = 512 + (int)(hit.x * 0.25f) - (hit.x < 0);
        const int row = 512 - (int)(hit.z * 0.25f) - (hit.z > 0);
        const unsigned char id = world.tiles[row * 1024 + col];
        if (id >= 246) continue;  // water and bridges are drawn by other rules
        checked++;
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        const int tx = (int)((hit.x * 0.25f - (col - 512)) * cell);
        const int ty = (int)(((512 - row) - hit.z * 0.25f) * cell);
        const Color got = px.at(x, y);
        bool found = false;
        // A texel next to the computed one also counts (rounding at texel edges).
        for (int dy = -1; dy <= 1 && !found; dy++)
            for (int dx = -1; dx <= 1 && !found; dx++) {
                const int ax = (id % 16) * cell + std::clamp(tx + dx, 0, cell - 1);
                const int ay = (id / 16) * cell + std::clamp(ty + dy, 0, cell - 1);
                const unsigned char *texel = (const unsigned char *)atlas.data + ((size_t)ay * atlas.width + ax) * 4;
                const Color want = {(unsigned char)(texel[0] * light[0]), (unsigned char)(texel[1] * light[1]),
                                    (unsigned char)(texel[2] * light[2]), 255};
                found = near(got, want, 3);
            }
        EXPECT_TRUE(found) << "pixel " << x << "," << y << " " << str(got) << " tile " << (int)id;
        EXPECT_FALSE(near(got, clear, 0));
        matched += found;
    }
    UnloadImage(atlas);
    EXPECT_GE(checked, 5);
    // An unbound tile map reads id 0 everywhere: other ids must be among those checked.
    EXPECT_TRUE(std::any_of(ids.begin(), ids.end(), [](int id) { return id != 0; }));
    EXPECT_EQ(matched, checked);
}

TEST_F(drawing, first_frame_shows_sky_and_textured_ground) {
    pixels px(app.rndr.texture, true);
    // Top-left: the sky texel at the offsets.
    Image sky = LoadImageFromTexture(world.skytexture);
    ASSERT_GT(sky.width, 0);
    const skyoffset o = skyoffsets(world.playerrotx, world.playerroty, (float)sky.width, (float)sky.height);
    const unsigned char *t =
        (const unsigned char *)sky.data +
        ((size_t)(int)o.y * sky.width + (int)o.x) * (sky.format == PIXELFORMAT_UNCOMPRESSED_R8G8B8 ? 3 : 4);
    EXPECT_TRUE(near(px.at(0, 0), {t[0], t[1], t[2], 255}, 1)) << str(px.at(0, 0));
    UnloadImage(sky);
    expectground(px, app.clra);
}

// F11 reloads the tile shader and rebuilds the map (a new tile-map texture,
// the old one deleted) inside the update of the frame that draws.
TEST_F(drawing, shader_reload_frame_shows_the_same_ground) {
    const unsigned oldshader = world.tilemat.shader.id;
    const unsigned oldmap = world.tilemapp.id;
    TestKeyDown(KEY_F11);
    render();  // the press arrives at the end of this frame
    TestKeyUp(KEY_F11);
    std::string log;
    {
        stdcapture out;
        SetTraceLogLevel(LOG_INFO);  // the frame sets it back to errors
        render();                    // reloads and draws
        log = out.text();
    }
    // The reload happened: the old program and map texture were deleted (GL
    // may hand their names on to the new ones).
    EXPECT_NE(log.find("SHADER: [ID " + std::to_string(oldshader) + "] Unloaded shader program data"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("TEXTURE: [ID " + std::to_string(oldmap) + "] Unloaded texture data"), std::string::npos);
    pixels px(app.rndr.texture, true);
    expectground(px, app.clra);
}

TEST_F(drawing, third_person_uses_third_but_campos_stays_first_person) {
    // The first-person camera looks down on plain ground far from the cube.
    world.camera.position = {100, 50, 100};
    world.camera.target = {100, 0, 101};
    world.camera.up = {0, 1, 0};
    // Between the water (y 0) and ground (y 1) layers, facing the cube.
    world.third.position = {0, 0.3f, 3};
    world.third.target = {0, 0.3f, 0};
    world.third.up = {0, 1, 0};
    world.player.x = 60;
    world.player.z = 60;

    world.thirdperson = true;
    auto third = shot();
    EXPECT_TRUE(near(third->at(180, 120), {255, 255, 255, 255}, 0)) << str(third->at(180, 120));
    const auto campos = uniform(world.tilemat.shader.id, world.camloc, 3);
    EXPECT_EQ(campos, (std::vector<float>{100, 50, 100}));

    world.thirdperson = false;
    auto first = shot();
    EXPECT_FALSE(near(first->at(180, 120), {255, 255, 255, 255}, 8)) << str(first->at(180, 120));
    EXPECT_FALSE(near(first->at(180, 120), third->at(180, 120), 8));
}

TEST_F(drawing, sprite_faces_the_first_person_camera) {
    // Seen through `third` from +z; only the first-person camera turns.
    world.thirdperson = true;
    world.player.x = 20, world.player.y = 1.01f, world.player.z = 20;
    world.third.position = {20, 2, 25};
    world.third.target = {20, 2, 20};
    world.third.up = {0, 1, 0};
    world.camera.position = {20, 2.61f, 20};
    world.camera.up = {0, 1, 0};

    world.camera.target = {20, 2.61f, 10};  // looking along -z, like `third`
    auto facing = shot();
    world.camera.target = {30, 2.61f, 20};  // looking along +x: the sprite is edge-on to `third`
    auto edgeon = shot();
    int first, last, maxx;
    // The sprite shows only while it faces `third`'s way.
    EXPECT_GT(differingrows(*facing, *edgeon, 360, 240, first, last, maxx), 0);
    EXPECT_FALSE(near(facing->at(180, 120), edgeon->at(180, 120), 2))
        << str(facing->at(180, 120)) << " " << str(edgeon->at(180, 120));
}

TEST_F(drawing, tile_uniforms_every_frame) {
    world.flip = 7;
    world.daycol[0] = 0.25f, world.daycol[1] = 0.5f, world.daycol[2] = 0.75f, world.daycol[3] = 0.8f;
    shot();
    const unsigned prog = world.tilemat.shader.id;
    // The shipped tile shader takes all nine uniforms: none may go missing
    // unnoticed (an upload to a missing one is silently dropped).
    const struct {
        const char *name;
        int loc;
    } nine[] = {{"flip", world.fliploc},      {"tilemap", world.tilemaploc},     {"tilesheet", world.sheetloc},
                {"cols", world.colsloc},      {"size", world.sizeloc},           {"campos", world.camloc},
                {"modelmat", world.modelloc}, {"fragColor", world.fragcolorloc}, {"mvp", world.MVPloc}};
    for (const auto &u : nine) {
        EXPECT_NE(u.loc, -1) << u.name;
        EXPECT_EQ(u.loc, glGetUniformLocation(prog, u.name)) << u.name;
    }
    for (const auto &u : nine)
        if (u.loc == -1) return;
    GLint iv[4] = {-1, -1, -1, -1};
    glGetUniformiv(prog, world.fliploc, iv);
    EXPECT_EQ(iv[0], 0);
    EXPECT_EQ(world.flip, 0);
    glGetUniformiv(prog, world.colsloc, iv);
    EXPECT_EQ(iv[0], 16);
    EXPECT_EQ(uniform(prog, world.sizeloc, 2), (std::vector<float>{1024, 1024}));
    EXPECT_EQ(uniform(prog, world.fragcolorloc, 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 0.8f}));
    EXPECT_EQ(uniform(prog, world.modelloc, 16), (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

// The bars start full (the world's stats and a fresh record hold 1 in every
// field) and the shader is handed the stats as they stand, toolbar shown or not.
TEST_F(drawing, toolbar_uniforms_even_while_hidden) {
    const playerstats saved = world.stats;
    const bool shown = world.f1;
    world.f1 = false;
    TestSetTime(42.75);
    struct row {
        const char *name;
        int loc;
        float start, changed;
    } rows[] = {
        {"time", world.timeloc, 42.75f, 42.75f}, {"health", world.healthloc, 1, 0.25f},
        {"stamina", world.staminaloc, 1, 1},     {"mana", world.manaloc, 1, 1},
        {"energy", world.energyloc, 1, 1},       {"fatigue", world.fatigueloc, 1, 1},
        {"radioactivity", world.radioloc, 1, 1}, {"xp", world.xploc, 1, 3},
    };
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "a fresh record, health and xp changed" : "as the world starts");
        if (changed) {
            playerstats fresh;
            EXPECT_EQ(fresh.path, "");
            world.stats = fresh;
            world.stats.health = 0.25f;
            world.stats.xp = 3;
        }
        shot();
        const unsigned prog = world.toolbarshader.id;
        int declared = 0;
        for (const row &r : rows) {
            if (r.loc == -1) continue;
            declared++;
            EXPECT_EQ(uniform(prog, r.loc, 1)[0], changed ? r.changed : r.start) << r.name;
        }
        EXPECT_GT(declared, 0) << "the toolbar shader declares none of its uniforms";
    }
    world.stats = saved;
    world.f1 = shown;
    ASSERT_NE(world.timeloc, -1);
}

TEST_F(drawing, toolbar_covers_its_rectangle) {
    ASSERT_GT(world.toolbar.height, 0);
    const int th = world.toolbar.height;
    for (bool internal : {true, false}) {
        SCOPED_TRACE(internal ? "internal res on" : "internal res off");
        cfg.internalres = internal;
        const int w = internal ? 360 : GetScreenWidth(), h = internal ? 240 : GetScreenHeight();
        world.f1 = true, world.f3 = false;
        auto with = shot(w, h);
        world.f1 = false;
        auto without = shot(w, h);
        int first, last, maxx;
        const int rows = differingrows(*with, *without, w, h, first, last, maxx);
        const Rectangle r = toolbarrect(internal, th, GetScreenWidth(), GetScreenHeight(), app.renderh);
        EXPECT_GT(rows, 0);
        EXPECT_GE(first, (int)r.y);
        EXPECT_EQ(last, std::min(h, (int)(r.y + r.height)) - 1);
    }
}

TEST_F(drawing, debug_text_only_with_toolbar) {
    world.f1 = true, world.f3 = false;
    auto plain = shot();
    world.f3 = true;
    auto text = shot();
    int first, last, maxx;
    EXPECT_GT(differingrows(*text, *plain, 360, 240, first, last, maxx), 0);
    EXPECT_LT(first, 8) << "the text starts in the top-left corner";
    EXPECT_LT(last, 4 * (int)(17 * app.relresx + 2) + 2);

    world.f1 = false;
    auto hidden = shot();
    world.f3 = false;
    auto none = shot();
    EXPECT_EQ(differingrows(*hidden, *none, 360, 240, first, last, maxx), 0);
}

// Beyond the map everything is deep water and the player may swim on until a
// step no longer changes a float position (beyond 2^21 units a swimming step
// rounds away). Wherever that is, the sea runs on to the far clip plane: below
// the horizon no pixel shows the sky, in any direction.
TEST_F(drawing, the_sea_reaches_the_horizon_wherever_the_player_swims) {
    // A sky of one colour the sea never has.
    const Color magenta = {255, 0, 255, 255};
    Image saved = LoadImageFromTexture(world.skytexture);
    const int bytes = world.skytexture.format == PIXELFORMAT_UNCOMPRESSED_R8G8B8 ? 3 : 4;
    std::vector<unsigned char> flat((size_t)world.skytexture.width * world.skytexture.height * bytes, 255);
    for (size_t i = 1; i < flat.size(); i += bytes) flat[i] = 0;
    UpdateTexture(world.skytexture, flat.data());
    struct spot {
        float x, z;
    } spots[] = {{3000, -100}, {6000, 200}, {0, 70000}, {-250000, 90000}, {2097152, -2097152}, {-4194304, 4194304}};
    const Vector2 looks[] = {{1, 0}, {0, 1}, {-1, 0}, {0.6f, -0.8f}};
    for (const spot &at : spots)
        for (const Vector2 &look : looks) {
            SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.z) + " looking " + std::to_string(look.x) +
                         "," + std::to_string(look.y));
            world.camera.position = {at.x, 0.8f, at.z};  // a swimmer's eyes
            world.camera.target = {at.x + 8 * look.x, 0.8f, at.z + 8 * look.y};
            world.camera.up = {0, 1, 0};
            world.thirdperson = false;
            auto px = shot();
            int sky = 0;
            // Below the horizon (row 120), above the toolbar's rows.
            for (int y = 123; y < 200; y += 7)
                for (int x = 0; x < 360; x += 9) sky += near(px->at(x, y), magenta, 2);
            EXPECT_EQ(sky, 0);
            // And above it the sky still shows.
            EXPECT_TRUE(near(px->at(180, 40), magenta, 2)) << str(px->at(180, 40));
        }
    UpdateTexture(world.skytexture, saved.data);
    UnloadImage(saved);
}

// A full turn in steps of 8 frames (15.2 degrees), then a look up and down:
// below the horizon the ground stays textured at every step. The browser's
// test takes the same steps frame for frame; given QUARNVALE_TURN_PICTURES,
// the pictures at steps 0, 6, 12 and 18 are kept there for it to compare.
TEST_F(drawing, the_ground_stays_at_every_heading) {
    const char *keep = getenv("QUARNVALE_TURN_PICTURES");
    auto poll = [] {
        BeginDrawing();
        EndDrawing();
    };
    auto check = [&](const std::string &what, int picture) {
        auto px = shot();
        std::vector<unsigned> colours;
        std::vector<Color> upright;
        for (int y = 0; y < 240; y++)
            for (int x = 0; x < 360; x++) {
                const Color c = px->at(x, y);
                upright.push_back(c);
                if (y >= 150 && y < 205) colours.push_back((unsigned)c.r << 16 | c.g << 8 | c.b);
            }
        std::sort(colours.begin(), colours.end());
        const long distinct = std::unique(colours.begin(), colours.end()) - colours.begin();
        EXPECT_GT(distinct, 20) << what << ": the ground band is flat";
        if (keep == nullptr || picture < 0) return;
        const Image img = {upright.data(), 360, 240, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
        EXPECT_TRUE(ExportImage(img, (std::string(keep) + "/turn" + std::to_string(picture) + ".png").c_str()));
    };
    auto turn = [&](int key) {
        TestKeyDown(key);
        poll();
        for (int i = 0; i < 8; i++) world.update();
        TestKeyUp(key);
        poll();
        world.update();
    };
    const float start = world.playerrotx, pitch = world.playerroty;
    check("the start heading", 0);
    for (int n = 1; n <= 24; n++) {
        turn(KEY_LEFT);
        check("step " + std::to_string(n) + " of the turn", n % 6 == 0 && n < 24 ? n : -1);
    }
    EXPECT_NEAR(world.playerrotx, start - 24 * 8 * 1.9f, 0.01f);
    turn(KEY_UP);
    check("looking up", -1);
    turn(KEY_DOWN);
    turn(KEY_DOWN);
    check("looking down", -1);
    world.playerrotx = start;
    world.playerroty = pitch;
}

TEST_F(drawing, short_model_and_missing_sprite_are_safe) {
    const int meshes = world.worldmodel.meshCount;
    ASSERT_GE(meshes, 3);
    world.worldmodel.meshCount = 1;
    world.player.frame = 9;
    testing::internal::CaptureStdout();
    shot();
    shot();
    const std::string out = testing::internal::GetCapturedStdout();
    world.worldmodel.meshCount = meshes;
    world.player.frame = 0;
    auto count = [&](const char *needle) {
        int n = 0;
        for (size_t at = out.find(needle); at != std::string::npos; at = out.find(needle, at + 1)) n++;
        return n;
    };
    EXPECT_EQ(count("res/models/world.obj has fewer than 3 meshes"), 1);
    EXPECT_EQ(count("the player's frame has no sprite"), 1);
}

}  // namespace
