#include "seaview.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include "raymath.h"
#include "rlgl.h"

namespace {

struct point4 {
    double x, y, z, w;
};

point4 transform(const Matrix &m, point4 p) {
    return {m.m0 * p.x + m.m4 * p.y + m.m8 * p.z + m.m12 * p.w, m.m1 * p.x + m.m5 * p.y + m.m9 * p.z + m.m13 * p.w,
            m.m2 * p.x + m.m6 * p.y + m.m10 * p.z + m.m14 * p.w, m.m3 * p.x + m.m7 * p.y + m.m11 * p.z + m.m15 * p.w};
}

// Signed distance to one of the six clip planes: inside where >= 0.
double inside(const point4 &p, int plane) {
    const double c[3] = {p.x, p.y, p.z};
    return plane % 2 == 0 ? p.w + c[plane / 2] : p.w - c[plane / 2];
}

// The polygon (clip coordinates) cut to the view volume, plane by plane.
std::vector<point4> cliptoview(std::vector<point4> poly) {
    for (int plane = 0; plane < 6 && !poly.empty(); plane++) {
        std::vector<point4> kept;
        for (size_t i = 0; i < poly.size(); i++) {
            const point4 &a = poly[i], &b = poly[(i + 1) % poly.size()];
            const double da = inside(a, plane), db = inside(b, plane);
            if (da >= 0) kept.push_back(a);
            if ((da >= 0) != (db >= 0)) {
                const double t = da / (da - db);
                kept.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z),
                                a.w + t * (b.w - a.w)});
            }
        }
        poly.swap(kept);
    }
    return poly;
}

}  // namespace

bool seaview(const Camera3D &view, Vector2 seacentre, float seahalf, float mapreach, int w, int h, targetrect &out) {
    if (w <= 0 || h <= 0) return false;
    if (view.projection != CAMERA_PERSPECTIVE) {
        out = {0, 0, w, h};
        return true;
    }
    // The camera as BeginMode3D sets it up for this target.
    const double nearplane = rlGetCullDistanceNear(), farplane = rlGetCullDistanceFar();
    const Matrix proj = MatrixPerspective(view.fovy * DEG2RAD, (double)w / h, nearplane, farplane);
    const Matrix look = MatrixLookAt(view.position, view.target, view.up);
    // The sea past the map's four edges as four strips, from a unit inside
    // each edge (the shader's own on-map test decides there) to the sea's end.
    const double edge = mapreach - 1.0;
    const double x0 = seacentre.x - seahalf, x1 = seacentre.x + seahalf;
    const double z0 = seacentre.y - seahalf, z1 = seacentre.y + seahalf;
    const double strips[4][4] = {{std::max(edge, x0), x1, z0, z1},
                                 {x0, std::min(-edge, x1), z0, z1},
                                 {x0, x1, std::max(edge, z0), z1},
                                 {x0, x1, z0, std::min(-edge, z1)}};
    double left = w, right = 0, bottom = h, top = 0;
    for (const auto &s : strips) {
        if (s[0] >= s[1] || s[2] >= s[3]) continue;
        std::vector<point4> poly;
        for (const auto &c : {std::pair{s[0], s[2]}, std::pair{s[1], s[2]}, std::pair{s[1], s[3]},
                              std::pair{s[0], s[3]}})
            poly.push_back(transform(proj, transform(look, {c.first, 0.0, c.second, 1.0})));
        for (const point4 &p : cliptoview(poly)) {
            if (p.w <= 0) continue;
            const double px = (p.x / p.w + 1.0) * 0.5 * w, py = (p.y / p.w + 1.0) * 0.5 * h;
            left = std::min(left, px), right = std::max(right, px);
            bottom = std::min(bottom, py), top = std::max(top, py);
        }
    }
    if (left > right || bottom > top) return false;
    // Two pixels of margin against the GPU's own rounding.
    const int x = std::max(0, (int)std::floor(left) - 2), y = std::max(0, (int)std::floor(bottom) - 2);
    out = {x, y, std::min(w, (int)std::ceil(right) + 2) - x, std::min(h, (int)std::ceil(top) + 2) - y};
    return out.w > 0 && out.h > 0;
}
