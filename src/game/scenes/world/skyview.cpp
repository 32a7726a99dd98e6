#include "game/scenes/world/skyview.h"

#include <algorithm>
#include <cmath>
#include "raymath.h"
#include "rlgl.h"

namespace {

// An interval of normalized device coordinates; empty when lo > hi.
struct span {
    double lo, hi;
};

// Where on [-1, 1] a t <= bound.
span atmost(double a, double bound) {
    if (a > 0) return {-1, std::min(1.0, bound / a)};
    if (a < 0) return {std::max(-1.0, bound / a), 1};
    return bound >= 0 ? span{-1, 1} : span{1, -1};
}

// The bounding box of the part of the square [-1, 1]^2 where a x + b y + c
// <= 0: a column has such a point where the row at one end of [-1, 1] does,
// and the other way round.
struct box {
    span x, y;
};
box halfplane(double a, double b, double c) { return {atmost(a, std::fabs(b) - c), atmost(b, std::fabs(a) - c)}; }

span hull(span p, span q) {
    if (p.lo > p.hi) return q;
    if (q.lo > q.hi) return p;
    return {std::min(p.lo, q.lo), std::max(p.hi, q.hi)};
}

// Pixels [first, first + count) around an interval of [-1, 1] over n pixels,
// with two of margin against the GPU's own rounding.
bool pixelspan(span s, int n, int &first, int &count) {
    if (s.lo > s.hi) return false;
    first = std::max(0, (int)std::floor((s.lo + 1) * 0.5 * n) - 2);
    count = std::min(n, (int)std::ceil((s.hi + 1) * 0.5 * n) + 2) - first;
    return count > 0;
}

}  // namespace

bool skyview(const Camera3D &view, Vector2 seacentre, float seahalf, int w, int h, targetrect &out) {
    if (w <= 0 || h <= 0) return false;
    out = {0, 0, w, h};
    if (view.projection != CAMERA_PERSPECTIVE) return true;
    // The camera as BeginMode3D sets it up for this target.
    const double nearplane = rlGetCullDistanceNear(), farplane = rlGetCullDistanceFar();
    const double ty = std::tan(view.fovy * 0.5 * DEG2RAD), tx = ty * w / h;
    const double eye = view.position.y;
    // Every point in view lies within this of the eye.
    const double reach = farplane * std::sqrt(1 + tx * tx + ty * ty);
    if (eye == 0 || std::fabs(view.position.x - seacentre.x) + reach > seahalf ||
        std::fabs(view.position.z - seacentre.y) + reach > seahalf)
        return true;
    // The ray through (x, y) (device coordinates), one unit of view depth
    // long, climbs a x + b y + c: the view matrix's second column holds the
    // heights of its right, up and backward axes.
    const Matrix look = MatrixLookAt(view.position, view.target, view.up);
    const double s = eye > 0 ? -1 : 1, e = std::fabs(eye);
    const double a = s * look.m4 * tx, b = s * look.m5 * ty, c = -s * look.m6;
    // Falling a x + b y + c towards the plane per unit of depth, the ray meets
    // it at depth e / (a x + b y + c): beyond the far plane where that
    // descent is at most e / far, before the near one where it is at least
    // e / near. There the sky can show.
    const box pastfar = halfplane(a, b, c - e / farplane);
    const box beforenear = halfplane(-a, -b, e / nearplane - c);
    return pixelspan(hull(pastfar.x, beforenear.x), w, out.x, out.w) &&
           pixelspan(hull(pastfar.y, beforenear.y), h, out.y, out.h);
}
