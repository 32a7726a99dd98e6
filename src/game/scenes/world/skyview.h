// Where on the render target the sky can show. The lower ground layer and the
// sea together cover the plane y = 0 wherever the view meets it between the
// near and the far clip plane, and the ground is drawn opaque, so under that
// part of the target the sky would only be painted over: it is drawn through
// a scissor around the rest, or not at all.
#pragma once
#include "raylib.h"
#include "game/scenes/world/seaview.h"

// The pixels of a w x h target where `view` does not meet the plane y = 0
// between its clip planes, with a margin; the whole target where that cannot
// be told (a plane seen edge-on, a view reaching past the sea, which lies
// within seahalf of seacentre, x and z); false where the plane covers it all.
bool skyview(const Camera3D &view, Vector2 seacentre, float seahalf, int w, int h, targetrect &out);
