// The world scene's module state: resources, shader locations and the
// state variables its update, rendering and texture passes share.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "raylib.h"
#include "libs/simplex.h"
#include "game/commandline.h"
#include "game/scenes/scenes.h"

// Resources
extern Model worldmodel;
extern Image tilemaptx;
extern Material tilemat;
extern Texture2D tilesheet;
extern Image sheet;
extern Texture2D tilemapp;
extern float worldSizeV[2];
extern Matrix model;
extern float daycol[4];
extern char daytime;
extern float hourcycle;
extern Image skybox;
extern Texture skytexture;
extern Texture toolbar;
extern Shader toolbarshader;
extern Camera3D *cameras[2];

// Tile shader uniform locations
extern int tilemaploc, sheetloc, MVPloc, modelloc, sizeloc, fragcolorloc, camloc, colsloc, fliploc;
// Where one build of the tile shader takes its uniforms.
struct tilelocations {
    int tilemap, sheet, mvp, model, size, fragcolor, cam, cols, flip;
};
// The lower layer's build of the tile shader (tile.fs with WATERLAYER
// defined: no discard, so the GPU rejects the water under the ground before
// shading it) and its locations. Without it the lower layer takes tilemat's.
extern Shader watershader;
extern tilelocations waterlocs;
// Toolbar shader uniform locations
extern int timeloc, healthloc, staminaloc, manaloc, energyloc, fatigueloc, radioloc, xploc;

// State variables
extern int texturesupdt;
extern float y;
extern bool drawnworld;
// The drawn world's file: the shipped world, or the player's map (--map).
extern std::string drawnworldfile;
// The drawn world the game plays with no --map.
extern const char *const defaultdrawnworld;
extern float yaccel;
extern short ptx, ptz;
extern unsigned char currenttile;
extern int flip;
extern float playerrotx, playerroty;
extern bool f1, f3;
extern float sped;
extern bool thirdperson;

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
extern biomefunc genbiome[32];
extern FastNoiseLite heatnoise, humiditynoise, populationnoise;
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
extern FastNoiseLite texturenoise;
extern std::map<float, Color> grass, water, lava;
extern std::map<float, Color> daynight[6];
extern float dragx, dragz;
constexpr int skybands = 12;
extern short rows[skybands][2];
extern char row;
extern bool first;
void updatetextures();
void gensky(int startx, int startz, int width, int height);
// Colour of v on a ramp: the stops enclosing v blended, clamped to the end stops.
Color rampcolor(const std::map<float, Color> &ramp, float v);
// Sky colour of a noise sample: sky1 from 0.8 up, sky3 below 0.4, blended between.
Color skyshade(float idx, Color sky1, Color sky3);
// Files the current tile sheet and sky image came from, named in warnings
// about images the texture passes cannot paint; loaders keep them current.
extern const char *sheetfile;
extern const char *skyfile;
