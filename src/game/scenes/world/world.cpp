// The world scene: its resources, their loading and release, the tile-map
// export at shutdown and the in-game menu's own page.
#include "game/scenes/world/world.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "game/assetpath.h"
#include "config.h"
#include "folders.h"
#include "game/game.h"
#include "game/io.h"
#include "rlgl.h"
#include "term.h"

namespace {

void closemenu() { gui.page = -1; }
void nothing() {}
void openoptions() { gui.page = 1; }
void tomainmenu() {
    app.changescene = true;
    app.nextscene = 0;
}

// The buttons live as long as the program (objects of their own, so nothing
// is left allocated at exit).
menubutton worldbuttons[] = {
    {0, 20, 360, 20, 0, "return", closemenu}, {0, 60, 360, 20, 1, "save", nothing},
    {0, 90, 360, 20, 2, "load", nothing},     {0, 140, 360, 20, 1, "options", openoptions},
    {0, 180, 360, 20, 2, "exit", tomainmenu},
};

menupage worldpage() {
    menupage pg;
    pg.ID = 0;
    for (menubutton &b : worldbuttons) pg.items.push_back(&b);
    return pg;
}

// The page and its buttons live for the whole run.
menupage ingame = worldpage();

// The first three channels of pixel t of the export palette, black where the
// palette has no such pixel.
void palettecolour(const Image &palette, unsigned char t, unsigned char *out) {
    if ((long)t < (long)palette.width * palette.height) {
        const unsigned char *px = (const unsigned char *)palette.data + 4 * (size_t)t;
        out[0] = px[0];
        out[1] = px[1];
        out[2] = px[2];
    } else {
        out[0] = out[1] = out[2] = 0;
    }
}

}  // namespace

std::vector<menupage *> ingamepages() { return {&ingame, &gui.options, &gui.graphics, &gui.sound, &gui.controls}; }

map::map() {
    size = 1024;
    tiles = new unsigned char[(size_t)size * size];

    // Four tile ids per RGBA texel until the first terrain pass reinterprets
    // the bytes as a grayscale map. malloc: the image is released by raylib.
    size_t bytes = (size_t)size * size;
    tilemaptx.data = malloc(bytes);
    memset(tilemaptx.data, 255, bytes);
    tilemaptx.width = size / 4;
    tilemaptx.height = size;
    tilemaptx.mipmaps = 1;
    tilemaptx.format = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
}

namespace {

struct uniform {
    int *loc;
    const char *name;
};

void lookup(Shader s, std::initializer_list<uniform> uniforms) {
    for (const uniform &u : uniforms) *u.loc = GetShaderLocation(s, u.name);
}

}  // namespace

namespace {

tilelocations findlocations(Shader s) {
    tilelocations l{};
    lookup(s, {{&l.tilemap, "tilemap"},
               {&l.sheet, "tilesheet"},
               {&l.mvp, "mvp"},
               {&l.model, "modelmat"},
               {&l.size, "size"},
               {&l.fragcolor, "fragColor"},
               {&l.cam, "campos"},
               {&l.cols, "cols"},
               {&l.flip, "flip"}});
    return l;
}

// The locs array is the shader's own; a tile shader that did not build left
// the default shader, whose locs the whole batch shares: untouched.
void pointtilesamplers(Shader &sh, const tilelocations &l) {
    if (sh.locs == nullptr || sh.id == rlGetShaderIdDefault()) return;
    sh.locs[SHADER_LOC_MAP_DIFFUSE + tilemapslot] = l.tilemap;
    sh.locs[SHADER_LOC_MAP_DIFFUSE + sheetslot] = l.sheet;
}

// tile.fs with "#define WATERLAYER" after its #version line; a tile shader
// whose files cannot be read has no water build.
Shader loadwatershader() {
    char *vs = LoadFileText(assetpath("res/shaders/tile.vs"));
    char *fs = LoadFileText(assetpath("res/shaders/tile.fs"));
    Shader s{};
    if (vs != nullptr && fs != nullptr) {
        std::string code = fs;
        const size_t line = code.rfind("#version", 0) == 0 ? code.find('\n') : std::string::npos;
        code.insert(line == std::string::npos ? 0 : line + 1, "#define WATERLAYER\n");
        s = LoadShaderFromMemory(vs, code.c_str());
    }
    UnloadFileText(vs);
    UnloadFileText(fs);
    return s;
}

}  // namespace

void findtileuniforms() {
    const tilelocations g = findlocations(world.tilemat.shader);
    world.tilemaploc = g.tilemap;
    world.sheetloc = g.sheet;
    world.MVPloc = g.mvp;
    world.modelloc = g.model;
    world.sizeloc = g.size;
    world.fragcolorloc = g.fragcolor;
    world.camloc = g.cam;
    world.colsloc = g.cols;
    world.fliploc = g.flip;
    pointtilesamplers(world.tilemat.shader, g);
    world.waterlocs = findlocations(world.watershader);
    pointtilesamplers(world.watershader, world.waterlocs);
}

void loadtileshader() {
    // Reloaded by F11 at any time: a failure there must not pass unseen (the
    // ground would just turn white).
    world.tilemat.shader = LoadShader(assetpath("res/shaders/tile.vs", true), assetpath("res/shaders/tile.fs", true));
    world.watershader = loadwatershader();
    findtileuniforms();
}

void unloadtileshader() {
    // UnloadShader leaves the default shader (a failed load's stand-in) alone.
    if (world.tilemat.shader.id > 0) UnloadShader(world.tilemat.shader);
    world.tilemat.shader = Shader{};
    if (world.watershader.id > 0) UnloadShader(world.watershader);
    world.watershader = Shader{};
}

void loadatlas(const char *file) {
    UnloadTexture(world.tilesheet);
    UnloadImage(world.sheet);
    world.tilesheet = LoadTexture(assetpath(file));
    world.sheet = LoadImageFromTexture(world.tilesheet);
    world.sheetfile = file;  // so a bad atlas is reported under its own name
}

void map::init() {
    player.init();
    worldSizeV[0] = (float)size;
    worldSizeV[1] = (float)size;

    camera.position = {0, 1.3f, 0};
    camera.target = {8, 0, 8};
    camera.up = {0, 1, 0};
    camera.fovy = (float)cfg.fov;
    camera.projection = CAMERA_PERSPECTIVE;

    third.position = {0, 2, 0};
    third.target = {8, 0, 8};
    third.up = {0, 1, 0};
    third.fovy = (float)(cfg.fov * 2.0 / 3.0);
    third.projection = CAMERA_PERSPECTIVE;

    skycolor = {255, 255, 255, 255};
    skybox = LoadImage(assetpath(skyfile));
    cameras[0] = &camera;
    cameras[1] = &third;
    tilemapp = LoadTextureFromImage(tilemaptx);
    tilemat = LoadMaterialDefault();
    toolbarshader = LoadShader(assetpath("res/shaders/toolbar.vs"), assetpath("res/shaders/toolbar.fs"));
    toolbar = LoadTexture(assetpath("res/images/menubar.png"));
    rlSetClipPlanes(0.2, 1000.0);
    tilesheet = LoadTexture(assetpath(sheetfile));
    loadtileshader();
    lookup(toolbarshader, {{&timeloc, "time"},
                           {&healthloc, "health"},
                           {&staminaloc, "stamina"},
                           {&manaloc, "mana"},
                           {&energyloc, "energy"},
                           {&fatigueloc, "fatigue"},
                           {&radioloc, "radioactivity"},
                           {&xploc, "xp"}});

    worldmodel = LoadModel(assetpath("res/models/world.obj"));
    echo("meshcount %i", worldmodel.meshCount);
    echo("materialcount %i", worldmodel.materialCount);
    if (worldmodel.meshCount < 3)
        warning("res/models/world.obj has %i meshes, the ground needs 3", worldmodel.meshCount);

    configureterrain(world);
    sheet = LoadImageFromTexture(tilesheet);
    skytexture = LoadTextureFromImage(skybox);
    updatetextures();
}

void choosemap(const launchoptions &o) {
    world.drawnworld = o.source != mapsource::generated;
    if (o.source == mapsource::file) world.drawnworldfile = o.mapfile;
    world.world = o.seed;
}

void map::close() {
    size_t cells = (size_t)size * size;
    unsigned char *out = (unsigned char *)malloc(cells * 3);

    // The level-4 atlas doubles as the export palette: pixel t is tile t's colour.
    const char *palettefile = "res/images/tilesheetl4.png";
    loadatlas(palettefile);

    Image palette = sheet;
    if (palette.data == nullptr || palette.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8A8) {
        warning("%s is missing or not RGBA; tilemap.bmp is written black", palettefile);
        palette.width = palette.height = 0;
    } else if ((long)palette.width * palette.height < 256) {
        warning("%s has fewer than 256 pixels; tiles without a colour are written black", palettefile);
    }

    const unsigned char *ids = (const unsigned char *)tilemaptx.data;
    for (size_t i = 0; i < cells; i++) palettecolour(palette, ids[i], out + 3 * i);

    savebmp(writepath("tilemap.bmp").c_str(), out, tilemaptx.width, tilemaptx.height);
    free(out);

    // The window closes right after this: GPU objects must go now, as the
    // graphics library has no GL left afterwards.
    releaseworldgpu();
}

namespace {

void release(Texture2D &t) {
    if (t.id > 0) UnloadTexture(t);
    t = Texture2D{};
}

}  // namespace

void releaseworldgpu() {
    if (world.worldmodel.meshes != nullptr || world.worldmodel.materials != nullptr) UnloadModel(world.worldmodel);
    world.worldmodel = Model{};
    release(world.tilesheet);
    release(world.tilemapp);
    release(world.skytexture);
    release(world.toolbar);
    // tilemat's maps only borrow the textures above; its shader is its own.
    if (world.tilemat.maps != nullptr) {
        world.tilemat.maps[tilemapslot].texture = Texture2D{};
        world.tilemat.maps[sheetslot].texture = Texture2D{};
    }
    unloadtileshader();
    if (world.toolbarshader.id > 0) UnloadShader(world.toolbarshader);
    world.toolbarshader = Shader{};
    if (app.menufont.texture.id > 0 || app.menufont.recs != nullptr || app.menufont.glyphs != nullptr)
        UnloadFont(app.menufont);
    app.menufont = Font{};
}

map::~map() {
    // Normally close() has released the GPU objects before the window closed;
    // if it never ran, they are released only while a window (and so a GL
    // context) still exists; after that they died with the context.
    if (IsWindowReady()) releaseworldgpu();
    UnloadImage(sheet);
    UnloadImage(skybox);
    UnloadImage(tilemaptx);
    sheet.data = skybox.data = tilemaptx.data = nullptr;
}
