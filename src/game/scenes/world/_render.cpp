// Drawing the world: the sky, the ground through the tile shader, the origin
// cube and the player sprite, then the toolbar, the debug text and the menu.
#include <algorithm>
#include <cmath>
#include "game/scenes/world/_render.h"
#include "config.h"
#include "game/game.h"
#include "rlgl.h"
#include "term.h"
#include "game/scenes/world/seaview.h"
#include "game/scenes/world/skyview.h"
#include "game/scenes/world/world.h"

skyoffset skyoffsets(float rotx, float roty, float w, float h) {
    skyoffset off;
    off.yaw = std::fmod(rotx, 360.0f);
    if (off.yaw < 0) off.yaw += 360;
    // An empty sky texture has no width to wrap around.
    off.x = w > 0 ? (float)std::fmod((double)off.yaw * w / 360, (double)w) : 0;
    off.y = h > 0 ? (float)std::fmod((double)roty, (double)h) : 0;
    if (off.x < 0) off.x += w;
    if (off.y < 0) off.y += h;
    return off;
}

Rectangle skysource(skyoffset off, float w, float h, short targetw) {
    const float q = (float)(targetw / 100);
    return {off.x, off.y, w / q, h * 0.5f};
}

Rectangle skydest(bool internalres, short targetw, short targeth, float stretchx, float stretchy, int screenw,
                  int screenh) {
    if (internalres) return {0, 0, targetw * stretchx, targeth * stretchy};
    return {0, 0, (float)screenw, (float)screenh};
}

Rectangle toolbarrect(bool internalres, int th, int screenw, int screenh, short targeth) {
    if (internalres) return {0, (float)(240 - th), 360, (float)th};
    const int k = screenh / targeth;
    return {0, (float)(screenh - 50 * k), (float)screenw, (float)(50 * k)};
}

std::string debugtext(int fps, const std::string &version, float posx, float posy, float posz, unsigned char tile,
                      short tilex, short tilez, float speed) {
    return std::to_string(fps) + " version:" + version + "\nX:" + std::to_string((int)posx) +
           " Y:" + std::to_string((int)posy) + " Z:" + std::to_string((int)posz) +
           "\ntile:" + std::to_string((int)tile) + " worldx:" + std::to_string(tilex) +
           " worldz:" + std::to_string(tilez) + "\nspeed:" + std::to_string((int)(speed * 60)) + "m/s";
}

namespace {

constexpr Color white = {255, 255, 255, 255};
constexpr Matrix identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Says once what is missing, instead of every frame.
void warnonce(bool &said, const char *text) {
    if (said) return;
    said = true;
    warning("%s", text);
}

// Formats whose texels read back with alpha 1.
bool opaqueformat(int format) {
    switch (format) {
    case PIXELFORMAT_UNCOMPRESSED_GRAYSCALE:
    case PIXELFORMAT_UNCOMPRESSED_R5G6B5:
    case PIXELFORMAT_UNCOMPRESSED_R8G8B8:
    case PIXELFORMAT_UNCOMPRESSED_R32:
    case PIXELFORMAT_UNCOMPRESSED_R32G32B32:
        return true;
    default:
        return false;
    }
}

// Half the side of the sea square: its farthest vertex out, either way.
float halfside(const Mesh &mesh) {
    float half = 0;
    for (int i = 0; mesh.vertices != nullptr && i < mesh.vertexCount; i++)
        half = std::max({half, std::fabs(mesh.vertices[3 * i]), std::fabs(mesh.vertices[3 * i + 2])});
    return half;
}

// Where on the target the sea can show beyond the map's edge (seaview.h).
bool seashows(const map &m, const Mesh &sea, targetrect &r) {
    const Vector2 centre = {m.camera.position.x, m.camera.position.z};
    const float mapreach = 2.0f * std::min(m.worldSizeV[0], m.worldSizeV[1]);  // 4 units a cell
    return seaview(*m.cameras[m.thirdperson], centre, halfside(sea), mapreach, rlGetFramebufferWidth(),
                   rlGetFramebufferHeight(), r);
}

targetrect bounding(const targetrect &a, const targetrect &b) {
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

// Where the sky must be drawn: where it can show past the plane the lower
// layer and the sea cover, and where the sea meets the map's edge, since far
// off a pixel there can fall between the two (and shows the sky). False where
// nothing of it shows.
bool skyshows(const map &m, targetrect &r) {
    const Mesh &sea = m.worldmodel.meshes[2];
    const Vector2 centre = {m.camera.position.x, m.camera.position.z};
    bool any = skyview(*m.cameras[m.thirdperson], centre, halfside(sea), r.w, r.h, r);
    targetrect edge{};
    if (seashows(m, sea, edge)) {
        r = any ? bounding(r, edge) : edge;
        any = true;
    }
    return any;
}

// Whether the ground will cover the plane y = 0 opaquely wherever it is in
// view: all three meshes through the tile shader.
bool groundcovers() {
    return rendering.clipsky && world.worldmodel.meshes != nullptr && world.worldmodel.meshCount >= 3 &&
           world.tilemat.shader.id > 0 && world.tilemat.shader.id != rlGetShaderIdDefault();
}

// An opaque sky under a white tint replaces what it covers, so it goes in
// without blending: the same pixels, without reading the target back. Where
// the ground will cover it, it is left out (skyview.h).
void drawsky(const map &m) {
    const float W = (float)m.skytexture.width;
    const float H = (float)m.skytexture.height;
    const skyoffset off = skyoffsets(m.playerrotx, m.playerroty, W, H);
    const bool opaque = opaqueformat(m.skytexture.format);
    targetrect r = {0, 0, rlGetFramebufferWidth(), rlGetFramebufferHeight()};
    if (groundcovers() && !skyshows(m, r)) return;
    rlDrawRenderBatchActive();
    if (opaque) rlDisableColorBlend();
    rlEnableScissorTest();
    rlScissor(r.x, r.y, r.w, r.h);
    DrawTexturePro(m.skytexture, skysource(off, W, H, app.renderw),
                   skydest(cfg.internalres, app.renderw, app.renderh, app.relresx, app.relresy, GetScreenWidth(),
                           GetScreenHeight()),
                   {0, 0}, 0, white);
    rlDrawRenderBatchActive();
    rlDisableScissorTest();
    rlEnableColorBlend();
}

// Uniforms both builds of the tile shader take alike.
void uploadtileuniforms(Shader sh, const tilelocations &l, const float campos[3], const int &cols) {
    SetShaderValue(sh, l.flip, &world.flip, SHADER_UNIFORM_INT);
    SetShaderValue(sh, l.cols, &cols, SHADER_UNIFORM_INT);
    SetShaderValue(sh, l.size, world.worldSizeV, SHADER_UNIFORM_VEC2);
    SetShaderValue(sh, l.cam, campos, SHADER_UNIFORM_VEC3);
    SetShaderValueMatrix(sh, l.model, identity);
    SetShaderValue(sh, l.fragcolor, world.daycol, SHADER_UNIFORM_VEC4);
}

bool haswatershader() { return world.watershader.id > 0 && world.watershader.id != rlGetShaderIdDefault(); }

void uploadgrounduniforms(const float campos[3], const int &cols) {
    // Material maps, not SetShaderValueTexture: that one only reaches the
    // batch, and the ground is drawn with DrawMesh.
    if (world.tilemat.maps != nullptr) {
        world.tilemat.maps[tilemapslot].texture = world.tilemapp;
        world.tilemat.maps[sheetslot].texture = world.tilesheet;
    }
    const tilelocations ground = {world.tilemaploc,   world.sheetloc, world.MVPloc,  world.modelloc, world.sizeloc,
                                  world.fragcolorloc, world.camloc,   world.colsloc, world.fliploc};
    uploadtileuniforms(world.tilemat.shader, ground, campos, cols);
    if (haswatershader()) uploadtileuniforms(world.watershader, world.waterlocs, campos, cols);
}

}  // namespace

worlddrawing rendering;

namespace {

// The sea travels with the eye. It is drawn through a scissor around the part
// of the target where it can show beyond the map's edge, and not at all where
// it cannot: over the map the shader drops it anyway.
void drawsea(const Mesh &sea, const map &m) {
    if (!rendering.clipsea) {
        DrawMesh(sea, m.tilemat, identity);
        return;
    }
    targetrect r{};
    if (!seashows(m, sea, r)) return;
    rlDrawRenderBatchActive();
    rlEnableScissorTest();
    rlScissor(r.x, r.y, r.w, r.h);
    DrawMesh(sea, m.tilemat, identity);
    rlDisableScissorTest();
}

// Upper layer, lower layer, sea: the lower layer through its own build of the
// shader, so what the upper layer covers is rejected before it is shaded.
void drawground(const map &m) {
    // The ground is three meshes; a short model draws what it has.
    int count = m.worldmodel.meshCount < 3 ? m.worldmodel.meshCount : 3;
    if (count < 3 || m.worldmodel.meshes == nullptr) {
        warnonce(rendering.saidshortmodel, "res/models/world.obj has fewer than 3 meshes; drawing only those it has");
        if (m.worldmodel.meshes == nullptr) count = 0;
    }
    Material water = m.tilemat;
    if (haswatershader()) water.shader = m.watershader;
    for (int i = 0; i < count && i < 2; i++) DrawMesh(m.worldmodel.meshes[i], i == 1 ? water : m.tilemat, identity);
    if (count == 3) drawsea(m.worldmodel.meshes[2], m);
}

void drawplayer(const map &m) {
    const entity &pl = m.player;
    const int f = pl.frame;
    if (f < 0 || (size_t)f >= pl.fs.size() || pl.fs[f] == nullptr) {
        warnonce(rendering.saidnosprite,
                 "res/defaultplayer/player.json: the player's frame has no sprite; the player is not drawn");
        return;
    }
    DrawBillboardRec(m.camera, *pl.fs[f], {0, 0, 1, 2}, {pl.x, pl.y + 1, pl.z}, {1, 2}, white);
}

void uploadtoolbaruniforms(const playerstats &s) {
    const float time = (float)GetTime();
    const Shader sh = world.toolbarshader;
    SetShaderValue(sh, world.timeloc, &time, SHADER_UNIFORM_FLOAT);
    SetShaderValue(sh, world.healthloc, &s.health, SHADER_UNIFORM_FLOAT);
    SetShaderValue(sh, world.staminaloc, &s.stamina, SHADER_UNIFORM_FLOAT);
    SetShaderValue(sh, world.manaloc, &s.mana, SHADER_UNIFORM_FLOAT);
    SetShaderValue(sh, world.energyloc, &s.energy, SHADER_UNIFORM_FLOAT);
    SetShaderValue(sh, world.fatigueloc, &s.fatigue, SHADER_UNIFORM_FLOAT);
    SetShaderValue(sh, world.radioloc, &s.radioactivity, SHADER_UNIFORM_FLOAT);
    SetShaderValue(sh, world.xploc, &s.xp, SHADER_UNIFORM_FLOAT);
}

}  // namespace

void map::render() {
    drawsky(*this);
    drawscene(*this);
    drawhud(*this);
}

void drawscene(const map &m) {
    const Vector3 eye = m.camera.position;
    const float campos[3] = {eye.x, eye.y, eye.z};
    const int cols = 16;
    world.flip = 0;  // a uniform of the tile shader, always 0

    BeginMode3D(*m.cameras[m.thirdperson]);
    rlEnableColorBlend();
    uploadgrounduniforms(campos, cols);
    rlDisableBackfaceCulling();
    drawground(m);
    DrawCube({0, 0, 0}, 1, 1, 1, white);
    // The sprite faces the first-person camera, whichever camera looks.
    drawplayer(m);
    EndMode3D();
}

void drawhud(const map &m) {
    uploadtoolbaruniforms(m.stats);
    const std::string pos =
        debugtext(GetFPS(), VERSION, m.player.x, m.player.y, m.player.z, m.currenttile, m.ptx, m.ptz, m.sped);
    if (m.f1) {
        BeginShaderMode(m.toolbarshader);
        DrawTexturePro(m.toolbar, {0, 0, (float)m.toolbar.width, (float)m.toolbar.height},
                       toolbarrect(cfg.internalres, m.toolbar.height, GetScreenWidth(), GetScreenHeight(), app.renderh),
                       {0, 0}, 0, white);
        EndShaderMode();
        if (m.f3) DrawTextEx(app.menufont, pos.c_str(), {0, 0}, 17 * app.relresx, 2 * app.relresy, white);
    }
    rendermenu();
}
