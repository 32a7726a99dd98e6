// The world scene: what it loaded, what its frames change, and the functions
// its update, rendering and texture passes share.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "raylib.h"
#include "libs/simplex.h"
#include "game/commandline.h"
#include "game/scenes/scenes.h"

// Where one build of the tile shader takes its uniforms.
struct tilelocations {
    int tilemap, sheet, mvp, model, size, fragcolor, cam, cols, flip;
};

// The drawn world the game plays with no --map.
inline constexpr const char *defaultdrawnworld = "res/images/coolworld.png";

// Remembers the last unusable image reported so a bad asset is named once,
// not on every texture tick.
struct badimage {
    const char *file = nullptr;
    const void *data = nullptr;
    int width = 0, height = 0, format = 0;
    bool matches(const char *f, const Image &img) const {
        return file == f && data == img.data && width == img.width && height == img.height && format == img.format;
    }
    // True the first time a given image is reported.
    bool fresh(const char *f, const Image &img) {
        if (matches(f, img)) return false;
        *this = {f, img.data, img.width, img.height, img.format};
        return true;
    }
    void clear() { *this = {}; }
};

// What the world scene loaded: images, textures, shaders and the model, with
// the uniform locations of its shaders.
struct worldresources {
    Model worldmodel{};
    // The tile map as an image (four tile ids per texel until the first
    // terrain pass, one after) and as the texture the tile shader reads.
    Image tilemaptx{};
    Texture2D tilemapp{};
    Material tilemat{};
    // The tile atlas, on the GPU and the CPU copy the texture passes paint.
    Texture2D tilesheet{};
    Image sheet{};
    Image skybox{};
    Texture skytexture{};
    Texture toolbar{};
    Shader toolbarshader{};
    // Tile shader uniform locations
    int tilemaploc = 0, sheetloc = 0, MVPloc = 0, modelloc = 0, sizeloc = 0, fragcolorloc = 0, camloc = 0, colsloc = 0,
        fliploc = 0;
    // The lower layer's build of the tile shader (tile.fs with WATERLAYER
    // defined: no discard, so the GPU rejects the water under the ground
    // before shading it) and its locations. Without it the lower layer takes
    // tilemat's.
    Shader watershader{};
    tilelocations waterlocs{};
    // Toolbar shader uniform locations
    int timeloc = 0, healthloc = 0, staminaloc = 0, manaloc = 0, energyloc = 0, fatigueloc = 0, radioloc = 0, xploc = 0;
};

// What the world's frames change: the player and cameras, the day clock, the
// keys' toggles, the texture passes' noise and clocks.
struct worldscene {
    Color skycolor{};
    std::vector<unsigned char> buildings;
    int data[4] = {};
    bool mustupdate = true;  // the tile map is rebuilt by the next update
    short world = 0;         // the generated world's number
    bool paused = false;
    std::vector<entity> entities;
    entity player;  // read from its definition file
    playerstats stats;
    Camera3D camera{};
    Camera3D third{};
    Camera3D *cameras[2] = {};  // first person, third person

    float worldSizeV[2] = {};
    float daycol[4] = {0.8f, 0.8f, 0.8f, 0.8f};
    char daytime = 2;
    float hourcycle = 0;
    int texturesupdt = 120;
    float y = -0.1f;
    bool drawnworld = true;
    // The drawn world's file: the shipped world, or the player's map (--map).
    std::string drawnworldfile = defaultdrawnworld;
    float yaccel = 0;
    short ptx = 0, ptz = 0;
    unsigned char currenttile = 0;
    int flip = 0;
    float playerrotx = 0;
    float playerroty = 150;
    bool f1 = true;
    bool f3 = false;
    float sped = 0;
    bool thirdperson = false;

    // The noise every texture pass shares, and the terrain's three fields.
    FastNoiseLite texturenoise, heatnoise, humiditynoise, populationnoise;
    float dragx = 0, dragz = 0;
    char row = 0;  // the sky band the next texture tick paints
    bool first = true;
    // Files the current tile sheet and sky image came from, named in warnings
    // about images the texture passes cannot paint; loaders keep them current.
    const char *sheetfile = "res/images/tilesheet.png";
    const char *skyfile = "res/images/sky.png";
    badimage badsheet, badsky;
};

// The world scene. Its tile map's cells are its own; a test puts them back by
// hand (its size never changes).
class map : public scene, public worldresources, public worldscene {
public:
    unsigned char *tiles;
    short size;

    map();
    ~map();
    void init() override;
    void render() override;
    void update() override;
    void close() override;
    void updatechunks();
};

// Looks up the nine tile-shader locations in tilemat.shader and in
// watershader (start-up and F11) and points each build's map samplers at the
// two textures' uniforms.
void findtileuniforms();
// Loads both builds of the tile shader, tilemat's and watershader, and looks
// up their locations (start-up and F11).
void loadtileshader();
// Unloads both builds (safe to repeat).
void unloadtileshader();
// Replaces the tile atlas, texture and CPU copy, with the one in file.
void loadatlas(const char *file);

// The tile map and the atlas reach the tile shader as maps of tilemat: a mesh
// draw binds its material's maps (map i on texture unit i, its sampler set
// through the shader's locs[SHADER_LOC_MAP_DIFFUSE + i]) and no other texture.
// Map 0 keeps the default material's white texture for a shader without them.
constexpr int tilemapslot = MATERIAL_MAP_METALNESS;
constexpr int sheetslot = MATERIAL_MAP_NORMAL;

// Releases the world's GPU objects (safe to repeat; each is cleared once gone).
void releaseworldgpu();

// Terrain (biome)
typedef unsigned char (*biomefunc)(int x, int z, unsigned char population);
extern const biomefunc genbiome[32];
unsigned char colddesert(int x, int z, unsigned char population);
unsigned char permafrost(int x, int z, unsigned char population);
unsigned char snowyhills(int x, int z, unsigned char population);
unsigned char glaciers(int x, int z, unsigned char population);
unsigned char arctictundra(int x, int z, unsigned char population);
unsigned char tundra(int x, int z, unsigned char population);
unsigned char alpinetundra(int x, int z, unsigned char population);
unsigned char taiga(int x, int z, unsigned char population);
unsigned char rockydesert(int x, int z, unsigned char population);
unsigned char openshrubland(int x, int z, unsigned char population);
unsigned char borealforest(int x, int z, unsigned char population);
unsigned char tempebroad(int x, int z, unsigned char population);
unsigned char semi_arid(int x, int z, unsigned char population);
unsigned char grassland(int x, int z, unsigned char population);
unsigned char temperatecone(int x, int z, unsigned char population);
unsigned char woodland(int x, int z, unsigned char population);
unsigned char desert(int x, int z, unsigned char population);
unsigned char savanna(int x, int z, unsigned char population);
unsigned char mediterranean(int x, int z, unsigned char population);
unsigned char rainforest(int x, int z, unsigned char population);
unsigned char saline(int x, int z, unsigned char population);
unsigned char tropicalsavanna(int x, int z, unsigned char population);
unsigned char tropical(int x, int z, unsigned char population);
unsigned char tropicalrain(int x, int z, unsigned char population);
unsigned char scorched(int x, int z, unsigned char population);
unsigned char lumen(int x, int z, unsigned char population);
unsigned char badlands(int x, int z, unsigned char population);
unsigned char mangrove(int x, int z, unsigned char population);
unsigned char boiling(int x, int z, unsigned char population);
unsigned char moltenruins(int x, int z, unsigned char population);
unsigned char ruins(int x, int z, unsigned char population);
unsigned char mist(int x, int z, unsigned char population);

// Plays the map source the command line chose (before start-up): the drawn
// world from the player's file, or the generator with its world number.
void choosemap(const launchoptions &o);
// Resets the three terrain noise fields for world number `worldnumber` (start-up).
void configureterrain(short worldnumber);
// Index into genbiome of a chunk's heat and humidity (kept inside the table).
unsigned char biomemask(float heat, float humidity);
// The population a chunk passes to its biome function.
unsigned char populationbyte(float population);

// Map cell of a world position (one cell is 4 x 4 units); cells beyond the
// map's edge are deep water, as the tile shader draws them.
int cellcolumn(float x);
int cellrow(float z);
unsigned char tileofcell(const unsigned char *tiles, int size, int column, int maprow);

// Procedural textures and sky (_texturegen)
extern const std::map<float, Color> grass, water, lava;
extern const std::map<float, Color> daynight[6];
constexpr int skybands = 12;
extern const short rows[skybands][2];
void updatetextures();
void gensky(int startx, int startz, int width, int height);
// Colour of v on a ramp: the stops enclosing v blended, clamped to the end stops.
Color rampcolor(const std::map<float, Color> &ramp, float v);
// Sky colour of a noise sample: sky1 from 0.8 up, sky3 below 0.4, blended between.
Color skyshade(float idx, Color sky1, Color sky3);
