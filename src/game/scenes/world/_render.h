// Pieces of the world's drawing that are plain arithmetic, kept apart so they
// can be checked without a frame.
#pragma once
#include <string>
#include "raylib.h"

class map;

// Top-left corner of the visible part of the sky panorama (w x h texels) for
// a heading of rotx degrees and a pitch indicator of roty texels.
struct skyoffset {
    float yaw;  // rotx brought into [0, 360)
    float x;    // in [0, w)
    float y;    // in [0, h)
};
skyoffset skyoffsets(float rotx, float roty, float w, float h);

// Part of the panorama shown and where it goes.
Rectangle skysource(skyoffset off, float w, float h, short targetw);
Rectangle skydest(bool internalres, short targetw, short targeth, float stretchx, float stretchy, int screenw,
                  int screenh);

// Where the toolbar image (th pixels high) is stretched to.
Rectangle toolbarrect(bool internalres, int th, int screenw, int screenh, short targeth);

// The four lines of the debug text.
std::string debugtext(int fps, const std::string &version, float posx, float posy, float posz, unsigned char tile,
                      short tilex, short tilez, float speed);

// How the world is drawn: the clipping of the sea and the sky (on in play,
// off for a drawing to compare against) and what it has said once.
struct worlddrawing {
    // The sea drawn only where it can show beyond the map's edge (seaview.h).
    bool clipsea = true;
    // The sky drawn only where it can show (skyview.h).
    bool clipsky = true;
    bool saidshortmodel = false;  // the model has fewer meshes than the ground
    bool saidnosprite = false;    // the player's frame has no sprite
};
extern worlddrawing rendering;

// A world frame is the sky, then drawscene, then drawhud.
// The 3D pass: the ground through the tile shader, the origin cube and the
// player's sprite.
void drawscene(const map &m);
// The toolbar, the debug text and the in-game menu over the world.
void drawhud(const map &m);
