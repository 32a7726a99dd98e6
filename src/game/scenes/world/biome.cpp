// The biomes of the generated world: one function per biome giving the tile
// id of a cell, and the table the generator indexes by heat and humidity.
#include "game/scenes/world/world.h"

// Some biomes mix two grounds in one-cell stripes by the column's parity.
unsigned char colddesert(int, int, unsigned char) { return 8; }
unsigned char permafrost(int, int, unsigned char) { return 8; }
unsigned char snowyhills(int, int, unsigned char) { return 8; }
unsigned char glaciers(int, int, unsigned char) { return 7; }

unsigned char arctictundra(int x, int, unsigned char) { return 8 + (x & 1); }
unsigned char tundra(int, int, unsigned char) { return 9; }
unsigned char alpinetundra(int x, int, unsigned char) { return 9 ^ (x & 1); }
unsigned char taiga(int x, int, unsigned char) { return 9 ^ (x & 1); }

unsigned char rockydesert(int, int, unsigned char) { return 11; }
unsigned char openshrubland(int, int, unsigned char) { return 18; }
unsigned char borealforest(int x, int, unsigned char) { return 9 + (x & 1); }
unsigned char tempebroad(int, int, unsigned char) { return 10; }

unsigned char semi_arid(int, int, unsigned char) { return 18; }
unsigned char grassland(int, int, unsigned char) { return 1; }
unsigned char temperatecone(int x, int, unsigned char) { return (x & 1) ? 10 : 1; }
unsigned char woodland(int, int, unsigned char) { return 1; }

unsigned char desert(int, int, unsigned char) { return 18; }
unsigned char savanna(int, int, unsigned char) { return 18; }
unsigned char mediterranean(int, int, unsigned char) { return 1; }
unsigned char rainforest(int, int, unsigned char) { return 1; }

unsigned char saline(int, int, unsigned char) { return 16; }
unsigned char tropicalsavanna(int, int, unsigned char) { return 1; }
unsigned char tropical(int, int, unsigned char) { return 1; }
unsigned char tropicalrain(int, int, unsigned char) { return 1; }

unsigned char scorched(int, int, unsigned char) { return 5; }
unsigned char lumen(int, int, unsigned char) { return 5; }
unsigned char badlands(int, int, unsigned char) { return 16; }
unsigned char mangrove(int, int, unsigned char) { return 1; }

unsigned char boiling(int, int, unsigned char) { return 51; }
unsigned char moltenruins(int x, int, unsigned char) { return (x & 1) ? 254 : 51; }
unsigned char ruins(int, int, unsigned char) { return 19; }
unsigned char mist(int, int, unsigned char) { return 6; }

// Four biomes per heat level, coldest level first, driest first within a level.
const biomefunc genbiome[32] = {
    colddesert,  permafrost,    snowyhills,    glaciers,   arctictundra, tundra,          alpinetundra,  taiga,
    rockydesert, openshrubland, borealforest,  tempebroad, semi_arid,    grassland,       temperatecone, woodland,
    desert,      savanna,       mediterranean, rainforest, saline,       tropicalsavanna, tropical,      tropicalrain,
    scorched,    lumen,         badlands,      mangrove,   boiling,      moltenruins,     ruins,         mist,
};
