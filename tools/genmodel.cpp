// Writes the ground model res/models/world.obj: three flat meshes, drawn with
// the tile shader, which paints every point from the tile map.
//   ground: y = 1, the map's extent (x, z in [-2048, 2048]); feet stand at 1.01.
//   water:  y = 0, the same extent; liquids show here, below floating feet
//           at -0.8 + 1.6 = 0.8 eye height, and shores show as banks.
//   sea:    y = 0, a square of 2 x 8192 around the origin. The tile shader
//           moves vertices beyond twice the map's reach (4096) with the camera
//           and drops the sea over the map, so wherever the player swims it
//           reaches past the far clip plane (1000): up to 8192 out covers a
//           vertical field of view of 120 degrees at an aspect of 3.9 to 1.
//           No farther: where a vertex lies tens of thousands of units out,
//           a rasteriser's plane equations lose so much precision that the
//           sea's depth and world position come out wrong and it covers the
//           ground (WebGL through SwiftShader does, turned off the start
//           heading).
#include "assetkit.h"

#include <array>

namespace {

struct objwriter {
    std::string text;
    int vertices = 0;
    void object(const char *name) { text += std::string("o ") + name + "\n"; }
    // One quad as two triangles, corners given counter-clockwise seen from above.
    void quad(const std::array<std::array<double, 2>, 4> &xz, double y, double extent) {
        char line[160];
        for (auto &c : xz) {
            std::snprintf(line, sizeof line, "v %.1f %.1f %.1f\n", c[0], y, c[1]);
            text += line;
        }
        for (auto &c : xz) {
            std::snprintf(line, sizeof line, "vt %.6f %.6f\n", (c[0] + extent) / (2 * extent),
                          (c[1] + extent) / (2 * extent));
            text += line;
        }
        text += "vn 0.0 1.0 0.0\n";
        const int b = vertices;
        const int n = b / 4 + 1;
        std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", b + 1, b + 1, n, b + 2, b + 2, n, b + 3,
                      b + 3, n);
        text += line;
        std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", b + 1, b + 1, n, b + 3, b + 3, n, b + 4,
                      b + 4, n);
        text += line;
        vertices += 4;
    }
};

}  // namespace

int main(int argc, char **argv) {
    const std::string dir = kit::outdir(argc, argv) + "models/";
    const double map = 2048, sea = 8192;
    objwriter obj;
    obj.text = "# quarnvale ground: upper ground layer, lower water layer, outer sea\n";
    // Counter-clockwise from above (+y): (-x, +z) -> (+x, +z) -> (+x, -z) -> (-x, -z).
    obj.object("ground");
    obj.quad({{{-map, map}, {map, map}, {map, -map}, {-map, -map}}}, 1.0, map);
    obj.object("water");
    obj.quad({{{-map, map}, {map, map}, {map, -map}, {-map, -map}}}, 0.0, map);
    obj.object("sea");
    obj.quad({{{-sea, sea}, {sea, sea}, {sea, -sea}, {-sea, -sea}}}, 0.0, sea);
    kit::savetext(dir + "world.obj", obj.text);
    return 0;
}
