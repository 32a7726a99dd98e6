// The world scene's module state: resources, shader locations and the
// state variables its update, rendering and texture passes share.
#pragma once
#include <map>
#include <vector>
#include "raylib.h"
#include "simplex.h"
#include "../scenes.h"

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
// Toolbar shader uniform locations
extern int timeloc, healthloc, staminaloc, manaloc, energyloc, fatigueloc, radioloc, xploc;

// State variables
extern int texturesupdt;
extern float y;
extern bool drawnworld;
extern float yaccel;
extern short ptx, ptz;
extern unsigned char currenttile;
extern int flip;
extern float playerrotx, playerroty;
extern bool f1, f3;
extern float sped;
extern bool thirdperson;

// Looks up the nine tile-shader locations in tilemat.shader (start-up and F11).
void findtileuniforms();

// Terrain (biome)
typedef unsigned char (*biomefunc)(int x, int z, unsigned char population);
extern biomefunc genbiome[32];
extern FastNoiseLite heatnoise, humiditynoise, populationnoise;

// Procedural textures and sky (_texturegen)
extern FastNoiseLite texturenoise;
extern std::map<float, Color> grass, water, lava;
extern std::map<float, Color> daynight[6];
extern float dragx, dragz;
extern short rows[8][2];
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
