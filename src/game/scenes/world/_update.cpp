// The world's frame update (keys, menu, movement, cameras, atlas level, the
// texture and day clocks) and the tile map's two sources.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "libs/cyclestamp.h"
#include "game/mapfile.h"
#include "game/game.h"
#include "game/io.h"
#include "raymath.h"
#include "term.h"
#include "game/scenes/world/world.h"

namespace {

// Truncation toward zero of a value that may lie far outside int's range.
long truncated(double v) {
    if (!(v > -1e9)) return -1000000000L;
    if (v > 1e9) return 1000000000L;
    return (long)v;
}

short toshort(long v) { return (short)(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

float sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// The atlas for each height band; going up or down a band swaps it. Only the
// first rule that matches fires.
struct atlasrule {
    bool up;
    float height;
    const char *file;
};
const atlasrule atlasrules[] = {
    {true, 150, "res/images/tilesheetl1.png"}, {false, 150, "res/images/tilesheet.png"},
    {true, 200, "res/images/tilesheetl2.png"}, {false, 200, "res/images/tilesheetl1.png"},
    {true, 280, "res/images/tilesheetl3.png"}, {false, 280, "res/images/tilesheetl2.png"},
    {true, 360, "res/images/tilesheetl4.png"}, {false, 360, "res/images/tilesheetl3.png"},
};

const char *atlasfor(float height, int prevy) {
    for (const atlasrule &r : atlasrules) {
        int limit = (int)r.height;
        if (r.up && height >= r.height && prevy <= limit - 1) return r.file;
        if (!r.up && height < r.height && prevy >= limit) return r.file;
    }
    return nullptr;
}

}  // namespace

void configureterrain(short worldnumber) {
    struct field {
        FastNoiseLite *noise;
        int seed;
        float frequency;
        int octaves;
    };
    const field fields[] = {
        {&world.heatnoise, worldnumber * 3 + 2, 0.1f, 1},
        {&world.humiditynoise, worldnumber * 3 + 1, 0.4f, 3},
        {&world.populationnoise, worldnumber * 3, 0.1f, 1},
    };
    for (const field &f : fields) {
        *f.noise = FastNoiseLite(f.seed);
        f.noise->SetNoiseType(FastNoiseLite::NoiseType_Value);
        f.noise->SetFrequency(f.frequency);
        f.noise->SetFractalType(FastNoiseLite::FractalType_None);
        f.noise->SetFractalOctaves(f.octaves);
        f.noise->SetDomainWarpType(FastNoiseLite::DomainWarpType_BasicGrid);
    }
}

unsigned char biomemask(float heat, float humidity) {
    signed char heatpos = (signed char)(int)(heat * 4.0 + 4.0);
    signed char humiditypos = (signed char)(int)(humidity * 2.0 + 2.0);
    unsigned char mask = (unsigned char)(heatpos * 4 + humiditypos);
    // A heat of exactly 1.0 (or the hottest level at humidity 1.0) lies past
    // the table's end: such chunks take its last biome.
    return mask > 31 ? 31 : mask;
}

unsigned char populationbyte(float population) { return (unsigned char)(int)population; }

int cellcolumn(float x) { return (int)(512 + truncated(x * 0.25f) - (x < 0 ? 1 : 0)); }

int cellrow(float z) { return (int)(512 - truncated(z * 0.25) - (z > 0 ? 1 : 0)); }

unsigned char tileofcell(const unsigned char *tiles, int size, int column, int maprow) {
    if (column < 0 || column >= size || maprow < 0 || maprow >= size) return 255;
    return tiles[(size_t)maprow * size + column];
}

void map::updatechunks() {
    int start = cyclestamp();
    int genstart = cyclestamp();

    if (!drawnworld && size >= 64) {
        unsigned char *pixels = (unsigned char *)tilemaptx.data;
        int chunks = size / 64;
        for (int cz = 0; cz < chunks; cz++) {
            for (int cx = 0; cx < chunks; cx++) {
                float heat = heatnoise.GetNoise((float)cx, (float)cz);
                float humidity = humiditynoise.GetNoise((float)cx, (float)cz);
                float population = populationnoise.GetNoise((float)cx, (float)cz);
                const biomefunc biome = genbiome[biomemask(heat, humidity)];
                unsigned char people = populationbyte(population);
                for (int z = cz * 64; z < cz * 64 + 64; z++) {
                    for (int x = cx * 64; x < cx * 64 + 64; x++) {
                        unsigned char tile = biome(x, z, people);
                        pixels[z * size + x] = tile;
                        tiles[z * size + x] = tile;
                    }
                }
            }
        }
    }

    int genend = cyclestamp();
    int setstart = cyclestamp();
    int setend = cyclestamp();
    int end = cyclestamp();

    size_t cells = (size_t)size * size;
    if (drawnworld) {
        Image loaded;
        const std::string why = readmapfile(drawnworldfile.c_str(), size, loaded);
        if (why.empty()) {
            UnloadImage(tilemaptx);
            tilemaptx = loaded;
        } else {
            // The previous map stays (all water before the first one).
            warning("%s; keeping the previous map", why.c_str());
        }
        memcpy(tiles, tilemaptx.data, cells);
    }

    bool naturallygray = tilemaptx.format == PIXELFORMAT_UNCOMPRESSED_GRAYSCALE;
    char widthtext[32], formattext[32];
    format_number(tilemaptx.width, widthtext);
    format_number(tilemaptx.format, formattext);
    echo("size: %s, format: %s", widthtext, formattext);

    // Same bytes, one tile id per texel from now on.
    tilemaptx.format = PIXELFORMAT_UNCOMPRESSED_GRAYSCALE;
    if (!naturallygray) tilemaptx.width *= 4;

    UnloadTexture(tilemapp);
    tilemapp = LoadTextureFromImage(tilemaptx);
    UpdateTexture(tilemapp, tilemaptx.data);

    char total[32], gen[32], set[32];
    format_number(cyclespan(start, end), total);
    format_number(cyclespan(genstart, genend), gen);
    format_number(cyclespan(setstart, setend), set);
    success("cycles: %s", total);
    success("terrain gen cycles: %s\nset cycles: %s", gen, set);
}

namespace {

// F11 reloads the tile shader; the map is rebuilt with it.
void shaderreloadkey(map &w) {
    if (!IsKeyPressed(KEY_F11)) return;
    w.mustupdate = true;
    unloadtileshader();
    loadtileshader();
}

// F1 and F3 show or hide the toolbar and the debug line (traced on release).
void hudkeys() {
    if (IsKeyReleased(KEY_F1)) {
        fatal("f1 %i", world.f1);
        world.f1 = !world.f1;
    }
    if (IsKeyReleased(KEY_F3)) {
        fatal("f3 %i", world.f3);
        world.f3 = !world.f3;
    }
}

// Escape opens or closes the in-game menu; an open page takes the mouse.
void menukeys() {
    if (IsKeyPressed(KEY_ESCAPE)) gui.page = gui.page != -1 ? -1 : 0;
    if (gui.page != -1) menumouse(gui.menu, gui.page);
}

// The tile under the player, from where the last update left them.
void locateplayer(map &w) {
    int column = cellcolumn(w.player.x);
    int maprow = cellrow(w.player.z);
    w.ptx = toshort(column);
    w.ptz = toshort(maprow);
    w.currenttile = tileofcell(w.tiles, w.size, column, maprow);
}

// The movement keys held this frame.
struct movekeys {
    bool sprinting, jumping;
    int forward, back, right, left;
    int turnright, turnleft, pitchdown, pitchup;
};

movekeys readmovekeys() {
    movekeys k;
    k.sprinting = IsKeyDown(KEY_LEFT_SHIFT) || IsKeyDown(KEY_RIGHT_SHIFT);
    k.jumping = IsKeyDown(KEY_SPACE);
    k.forward = IsKeyDown(KEY_W);
    k.back = IsKeyDown(KEY_S);
    k.right = IsKeyDown(KEY_D);
    k.left = IsKeyDown(KEY_A);
    k.turnright = IsKeyDown(KEY_RIGHT);
    k.turnleft = IsKeyDown(KEY_LEFT);
    k.pitchdown = IsKeyDown(KEY_DOWN);
    k.pitchup = IsKeyDown(KEY_UP);
    return k;
}

// This frame's step along the view (forward) and across it (right).
struct walkstep {
    float forward, right;
};

// The step the keys ask for, with gravity (or buoyancy) applied to yaccel,
// the drag of deep liquid, and the speed the HUD shows.
walkstep walk(map &w, const movekeys &k) {
    float movespeed = k.sprinting ? 0.11f : 0.01f;
    if (w.yaccel != 0) movespeed *= 3;  // airborne
    float mf = (k.forward - k.back) * movespeed;
    float mr = (k.right - k.left) * movespeed;

    const entity &player = w.player;
    bool liquid = w.currenttile >= 251 || (w.currenttile >= 246 && w.currenttile <= 250 && player.y < 1.0);
    bool onground = liquid ? (double)player.y <= -0.8 : player.y <= 1.0;

    if (onground) {
        w.yaccel = (float)((liquid ? -0.8 : 1.01) - (double)player.y);
    } else {
        double lift = 1.1111111111111112 * (double)w.yaccel + 1;
        w.yaccel = (float)((double)w.yaccel - 0.005 * (lift * lift));
    }

    if (!((double)player.y > -0.79)) {
        double drag = 1.0 / (1 + 6 * (int)liquid);
        mf = (float)(mf * drag);
        mr = (float)(mr * drag);
    }

    w.sped = (float)((double)sqrtf(mf * mf + mr * mr) * (k.sprinting ? 0.5 : 1.0));
    return {mf, mr};
}

// The tile one unit beyond the step decides: stepping onto land from above
// stops the fall at ground level, and climbing out of liquid is refused (a
// swimmer rises to the bank, under a bridge one just stops).
void meetterrain(map &w, walkstep &step) {
    float &mf = step.forward, &mr = step.right;
    const entity &player = w.player;
    float tsin = sinf(player.yaw), tcos = cosf(player.yaw);
    float vf = mf + sign(mf), vr = mr + sign(mr);
    float targetx = tcos * vf - tsin * vr + player.x;
    float targetz = tcos * vr + player.z + tsin * vf;
    unsigned char targettile = tileofcell(w.tiles, w.size, cellcolumn(targetx), cellrow(targetz));

    if (w.currenttile != targettile) echo("currenttile %i targettile %i", w.currenttile, targettile);
    if (targettile <= 250 && (double)player.y >= 1.01 && (double)(player.y + w.yaccel) < 1.01)
        w.yaccel = (float)(1.01 - (double)player.y);
    if (w.currenttile != targettile) echo("currenttile %i targettile %i", w.currenttile, targettile);

    if (targettile <= 249 && w.currenttile >= 246 && player.y < 1.0) {
        w.yaccel = w.currenttile >= 251 ? 0.05f : 0.0f;
        mf = mr = 0;
    }
}

// Degrees to turn (x) and pitch (y) this frame.
Vector2 turnkeys(const movekeys &k) { return {(k.turnright - k.turnleft) * 1.9f, (k.pitchdown - k.pitchup) * 1.9f}; }

// Standing on land: Space jumps, otherwise the vertical speed stops.
void jump(map &w, const movekeys &k) {
    if (w.currenttile <= 250 && 1.0 <= w.player.y && (double)w.player.y <= 1.02) w.yaccel = k.jumping ? 0.1f : 0.0f;
}

// Moves and turns the camera; the pitch indicator stays within its range.
void movecamera(map &w, walkstep step, Vector2 turn) {
    UpdateCameraPro(&w.camera, {step.forward, step.right, w.yaccel}, {turn.x, turn.y, 0}, 0);

    w.playerrotx += turn.x;
    if ((w.playerroty > 179 && turn.y > 0) || (w.playerroty < 101 && turn.y < 0)) turn.y = 0;
    w.playerroty += turn.y * 0.5f;
}

// The player follows the camera, feet 1.6 below the eyes; returns the view
// direction.
Vector3 followcamera(map &w) {
    w.player.x = w.camera.position.x;
    w.player.y = (float)((double)w.camera.position.y - 1.6);
    w.player.z = w.camera.position.z;
    Vector3 forward = Vector3Normalize(Vector3Subtract(w.camera.target, w.camera.position));
    w.player.yaw = atan2f(forward.z, forward.x);
    return forward;
}

// Crossing a height band swaps the atlas.
void swapatlasband(const map &w, int prevy) {
    if (const char *atlas = atlasfor(w.player.y, prevy)) {
        loadatlas(atlas);
        updatetextures();
    }
}

// Texture tick (the first update, then every 61st) drives the day clock.
void tickclocks() {
    if (world.texturesupdt++ >= 60) {
        world.texturesupdt = 0;
        world.y = (float)((double)world.y + 0.1);
        updatetextures();
        world.hourcycle = (float)((double)world.hourcycle + 0.001);
        if (world.hourcycle >= 1.0) {
            world.hourcycle = 0;
            world.daytime = world.daytime == 5 ? 0 : world.daytime + 1;
        }
    }
}

// The third-person camera: six units behind the eyes, one up, same target.
void placethirdcamera(map &w, Vector3 forward) {
    Vector3 behind = Vector3Scale(Vector3Normalize(forward), -6);
    w.third.position = Vector3Add(Vector3Add(w.camera.position, behind), {0, 1, 0});
    w.third.target = w.camera.target;
}

}  // namespace

void map::update() {
    shaderreloadkey(*this);
    if (mustupdate) {
        updatechunks();
        mustupdate = false;
    }
    hudkeys();
    menukeys();
    locateplayer(*this);

    const movekeys keys = readmovekeys();
    walkstep step = walk(*this, keys);
    meetterrain(*this, step);
    const Vector2 turn = turnkeys(keys);
    jump(*this, keys);
    movecamera(*this, step, turn);

    int prevy = (int)truncated(player.y);
    const Vector3 forward = followcamera(*this);
    swapatlasband(*this, prevy);
    tickclocks();
    placethirdcamera(*this, forward);

    if (IsKeyPressed(KEY_F5)) thirdperson = !thirdperson;
}
