// Where on the render target the sea can show. The sea is one square around
// the camera, most of it under the map, where the tile shader drops it; a
// software rasteriser still pays for every fragment it covers (the browser's
// tests depth only after shading). Only the part of the target where the view
// meets the ground plane beyond the map's edge can hold sea, so the sea is
// drawn through a scissor around it, or not at all.
#pragma once
#include "raylib.h"

// A rectangle of target pixels, x and y from the bottom-left corner (as
// rlScissor takes them).
struct targetrect {
    int x, y, w, h;
};

// The pixels of a w x h target where the sea (the plane y = 0 within seahalf
// of seacentre, x and z) outside the map (the square of half-size mapreach
// centred on the origin) can be seen through `view`, with a margin; false
// where none can.
bool seaview(const Camera3D &view, Vector2 seacentre, float seahalf, float mapreach, int w, int h, targetrect &out);
