// Writes the tile atlas res/images/tilesheet.png (16 x 16 cells of 16 px, cell
// (c, r) = tile id 16 r + c) and its four high-altitude variants
// tilesheetl1.png .. tilesheetl4.png. Road cells mark the pixels where the
// game paints grass with pure green (0, 255, 0); no pixel has alpha 254.
#include "assetkit.h"

#include <algorithm>
#include <array>
#include <functional>

using kit::rgba;

namespace {

// The sheet is 16 x 16 cells of 16 px, so SHEET is 256 and tile id 16 r + c sits at pixel (16 c,
// 16 r).
constexpr int CELL = 16, GRID = 16, SHEET = CELL * GRID;
// Pure green that the game replaces with grass; ismarker compares only r, g and b, so alpha never
// matters for it.
constexpr rgba MARKER = {0, 255, 0, 255};

// One tile's pixels, row-major; every painter writes through at, so anything drawn past an edge
// reappears on the opposite side and the tile stays seamless.
struct cell {
    std::array<rgba, CELL * CELL> px{};
    // Both coordinates wrap modulo CELL, negatives included, because C++ % keeps the sign: at(-1,
    // 17) gives -1 % 16 = -1, (-1 + 16) % 16 = 15, so pixel (15, 1).
    rgba &at(int x, int y) { return px[(size_t)(((y % CELL) + CELL) % CELL) * CELL + ((x % CELL) + CELL) % CELL]; }
};

// Noise that repeats every cell, so neighbouring cells of one id join up.
double tnoise(int x, int y, uint32_t seed, double scale = 4.0, int octaves = 3) {
    // The noise period is CELL / scale lattice units, so the pattern repeats exactly every 16 px
    // only when scale divides 16: scale 4 gives period 4, scale 8 gives period 2.
    const int period = (int)(CELL / scale);
    return kit::fbm(x / scale, y / scale, seed, octaves, period, period);
}
// A per-pixel value from hashing the coordinates with the seed; callers centre it with - 0.5 or
// test it against a threshold.
double grain(int x, int y, uint32_t seed) { return kit::unit(kit::hash((uint32_t)x, (uint32_t)y, seed)); }

// Distance to the nearest and second-nearest of 16 jittered points, wrapping
// around the cell (a seamless cellular pattern for stones, cracks and crusts).
struct cellular {
    // Point i starts at the centre of square i of a 4 x 4 grid of 4-px squares and is moved by up
    // to 2 * jitter px per axis: with jitter 0.8, point 5 lies within 1.6 px of (6, 6).
    double px[16], py[16];
    explicit cellular(uint32_t seed, double jitter = 0.8) {
        for (int i = 0; i < 16; i++) {
            px[i] = (i % 4) * 4 + 2 + (kit::unit(kit::hash(seed, i, 1)) - 0.5) * 4 * jitter;
            py[i] = (i / 4) * 4 + 2 + (kit::unit(kit::hash(seed, i, 2)) - 0.5) * 4 * jitter;
        }
    }
    // Distances are measured on a torus (each axis takes the shorter of the direct and the wrapped
    // gap), so the pattern joins across cell edges; d1 and d2 start at 1e9 and a new nearest
    // pushes the old d1 into d2.
    void query(double x, double y, double &d1, double &d2, int &nearest) const {
        d1 = d2 = 1e9;
        nearest = 0;
        for (int i = 0; i < 16; i++) {
            double dx = std::fabs(x - px[i]), dy = std::fabs(y - py[i]);
            dx = std::min(dx, CELL - dx);
            dy = std::min(dy, CELL - dy);
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < d1) {
                d2 = d1;
                d1 = d;
                nearest = i;
            } else if (d < d2) {
                d2 = d;
            }
        }
    }
};

// Always opaque; main forces alpha to 255 again anyway.
rgba rgb(int r, int g, int b) { return {(uint8_t)r, (uint8_t)g, (uint8_t)b, 255}; }

// Base colour modulated by soft noise and per-pixel grain.
void speckle(cell &c, uint32_t seed, rgba base, double soft, double fine) {
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            // The factor is 1 plus centred smooth noise weighted by soft and centred grain
            // weighted by fine; the grain uses seed + 7 so it does not repeat the noise's hash.
            const double f = 1.0 + (tnoise(x, y, seed) - 0.5) * soft + (grain(x, y, seed + 7) - 0.5) * fine;
            c.at(x, y) = kit::shade(base, f);
        }
}

void dots(cell &c, uint32_t seed, int count, rgba colour, int size = 1) {
    kit::rng r(seed);
    for (int i = 0; i < count; i++) {
        const int x = r.range(0, CELL - 1), y = r.range(0, CELL - 1);
        for (int dy = 0; dy < size; dy++)
            for (int dx = 0; dx < size; dx++) c.at(x + dx, y + dy) = kit::shade(colour, 0.9 + 0.2 * r.uniform());
    }
}

// Speckle first, since it paints every pixel; the blades then overwrite single pixels, and a blade
// on the bottom row puts its root on the top row.
void grass(cell &c, uint32_t seed, rgba base) {
    speckle(c, seed, base, 0.35, 0.25);
    kit::rng r(seed + 3);
    for (int i = 0; i < 22; i++) {  // blades: a light tip over a dark root
        const int x = r.range(0, CELL - 1), y = r.range(0, CELL - 1);
        c.at(x, y) = kit::shade(base, 1.3);
        c.at(x, y + 1) = kit::shade(base, 0.75);
    }
}

// Pixels are sampled at their centres; where the nearest two points are almost equally far (d2 -
// d1 < 0.9) the pixel lies on a boundary and becomes mortar.
void stones(cell &c, uint32_t seed, rgba stone, rgba mortar, double jitter) {
    cellular v(seed, jitter);
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            double d1, d2;
            int n;
            v.query(x + 0.5, y + 0.5, d1, d2, n);
            // The tone depends only on the nearest point's index, so each stone is one shade,
            // darkening by 0.08 per px away from its point.
            const double tone = 0.8 + 0.4 * kit::unit(kit::hash(seed, n, 9));
            rgba p = (d2 - d1 < 0.9) ? mortar : kit::shade(stone, tone * (1.05 - 0.08 * d1));
            c.at(x, y) = kit::shade(p, 0.95 + 0.1 * grain(x, y, seed));
        }
}

// Only boundary pixels are overwritten, so this must follow a call that has filled the whole cell.
void cracks(cell &c, uint32_t seed, rgba crack, double width) {
    cellular v(seed, 0.9);
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            double d1, d2;
            int n;
            v.query(x + 0.5, y + 0.5, d1, d2, n);
            if (d2 - d1 < width) c.at(x, y) = crack;
        }
}

// Running bond: rows of 4 px, bricks 8 wide, odd rows shifted by 4; the last row and column of
// each brick are mortar.
void bricks(cell &c, uint32_t seed, rgba brick, rgba mortar) {
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            const int row = y / 4, off = (row % 2) * 4;
            const bool joint = (y % 4 == 3) || ((x + off) % 8 == 7);
            // Each brick gets one hashed tone from its index: in row 1 at x = 5 the shifted x is
            // 9, giving brick 1 * 2 + 1 = 3.
            const int brickid = row * 2 + (x + off) / 8;
            c.at(x, y) = joint ? mortar
                               : kit::shade(brick, 0.85 + 0.25 * kit::unit(kit::hash(seed, brickid)) +
                                                       0.08 * (grain(x, y, seed) - 0.5));
        }
}

// The across coordinate a repeats every 4 px: 0 plain soil, 1 crop, 2 crop with gaps where (b + a)
// % 3 == 0, 3 a furrow shaded to 0.7.
void rows(cell &c, uint32_t seed, rgba soil, rgba crop, bool vertical) {
    speckle(c, seed, soil, 0.2, 0.2);
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            const int a = vertical ? x : y, b = vertical ? y : x;
            if (a % 4 == 1 || (a % 4 == 2 && (b + a) % 3 != 0))
                c.at(x, y) = kit::shade(crop, 0.85 + 0.3 * grain(x, y, seed + 1));
            else if (a % 4 == 3) c.at(x, y) = kit::shade(soil, 0.7);
        }
}

// The floor is speckled first; crowns then overwrite it, later ones over earlier ones.
void trees(cell &c, uint32_t seed, rgba floor, rgba leaf, int count, double radius) {
    speckle(c, seed, floor, 0.3, 0.3);
    kit::rng r(seed + 5);
    for (int i = 0; i < count; i++) {
        const double cx = r.uniform() * CELL, cy = r.uniform() * CELL;
        const double rad = radius * (0.8 + 0.4 * r.uniform());
        // The 13 x 13 window bounds a crown's reach to 6 px from its pixel, enough for the largest
        // radius used here, 3.6 * 1.2 = 4.32.
        for (int y = -6; y <= 6; y++)
            for (int x = -6; x <= 6; x++) {
                // Offsets are taken from the exact centre, using only its fractional part because
                // the writes below add the whole pixel (int)cx.
                const double dx = x + 0.5 - (cx - std::floor(cx)), dy = y + 0.5 - (cy - std::floor(cy));
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d > rad) continue;
                // Lit from the upper left: brighter towards it, a dark rim below right.
                const double light = 1.15 - 0.35 * ((dx + dy) / (2 * rad) + 0.5) - 0.25 * (d / rad);
                c.at((int)cx + x, (int)cy + y) =
                    kit::shade(leaf, light + 0.12 * (grain(x + (int)cx, y + (int)cy, seed) - 0.5));
            }
    }
}

void waves(cell &c, uint32_t seed, rgba deep, rgba light, double amount) {
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            // Scale 8 with 2 octaves: slow noise that bends the diagonal crests and also lifts the
            // base colour by up to 0.3.
            const double n = tnoise(x, y, seed, 8.0, 2);
            const double crest = std::sin((x * 0.39 + y * 0.78) + n * 6.0);
            c.at(x, y) = kit::mix(deep, light, std::max(0.0, crest) * amount + n * 0.3);
        }
}

// Roads: a light packed-earth surface with darker edges; pure green where the
// game lets grass through.
enum { N = 1, E = 2, S = 4, W = 8 };
// The road is an 8-px band (4 .. 11) through a central square, with an arm to each edge named in
// exits; a plaza covers the whole cell except a round green.
void road(cell &c, uint32_t seed, int exits, bool ruts, bool plaza) {
    const rgba surface = rgb(150, 128, 96), edge = rgb(104, 86, 62);
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            const bool mid = x >= 4 && x < 12 && y >= 4 && y < 12;
            bool on = plaza || mid;
            if ((exits & N) && y < 4 && x >= 4 && x < 12) on = true;
            if ((exits & S) && y >= 12 && x >= 4 && x < 12) on = true;
            if ((exits & W) && x < 4 && y >= 4 && y < 12) on = true;
            if ((exits & E) && x >= 12 && y >= 4 && y < 12) on = true;
            if (plaza) {
                const double dx = x - 7.5, dy = y - 7.5;
                // A radius of about 3.1 px around the cell's centre stays grass.
                if (dx * dx + dy * dy < 9.5) on = false;  // a round green in the square
            }
            // Everything not on the road is marker, for the game to fill with grass.
            if (!on) {
                c.at(x, y) = MARKER;
                continue;
            }
            rgba p = kit::shade(surface, 0.9 + 0.2 * tnoise(x, y, seed) + 0.1 * (grain(x, y, seed) - 0.5));
            // Roughly one pixel in fifteen becomes a grey pebble.
            if (grain(x, y, seed + 3) > 0.93) p = rgb(120, 116, 110);  // a pebble
            c.at(x, y) = p;
        }
    // Edges: darken road pixels that touch grass.
    cell copy = c;
    // Neighbours are read from the unchanged copy, so pixels darkened earlier in this pass do not
    // count as grass.
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            auto green = [&](int xx, int yy) {
                // Pixels outside the cell count as road, not grass, so an arm ending at the edge
                // keeps a plain end where the next tile continues it.
                if (xx < 0 || yy < 0 || xx >= CELL || yy >= CELL) return false;
                const rgba q = copy.at(xx, yy);
                return q.r == 0 && q.g == 255 && q.b == 0;
            };
            const rgba p = copy.at(x, y);
            if (p.r == 0 && p.g == 255 && p.b == 0) continue;
            if (green(x - 1, y) || green(x + 1, y) || green(x, y - 1) || green(x, y + 1))
                c.at(x, y) = kit::shade(edge, 0.9 + 0.2 * grain(x, y, seed + 4));
        }
    // Applied after the edge pass, so the new marker strip gets no dark edge; ids 44 (E | W) run
    // horizontally, 45 (N | S) vertically.
    if (ruts) {  // cart track: worn wheel tracks either side of a grass strip
        const bool horizontal = exits & E;
        for (int i = 0; i < CELL; i++) {
            for (int k : {6, 9}) {
                rgba &p = c.at(horizontal ? i : k, horizontal ? k : i);
                p = kit::shade(p, 0.8);
            }
            for (int k : {7, 8}) c.at(horizontal ? i : k, horizontal ? k : i) = MARKER;
        }
    }
}

// Bridges: planks across the direction of travel; `rails` adds posts and
// rails along both sides; `abutment` puts stone under the landward end.
void bridge(cell &c, uint32_t seed, bool alongx, bool rails, bool abutment, bool square) {
    const rgba wood = rgb(138, 96, 56), gap = rgb(58, 38, 24), rail = rgb(92, 60, 34), stone = rgb(128, 124, 118);
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            // Planks are 3 px along the direction of travel; along % 3 == 2 is a gap, at 2, 5, 8,
            // 11 and 14, leaving along 15 as a one-pixel plank 5.
            const int along = alongx ? x : y, across = alongx ? y : x;
            int plank = along / 3;
            bool joint = along % 3 == 2;
            if (square) {  // a landing: planks in a herringbone of 4 x 4 blocks
                // The cell splits into four 8 x 8 quadrants, alternating between planks along x
                // and along y; a joint falls every 4 px and plank ids differ per quadrant through
                // the factor 10.
                const bool turn = ((x / 8) + (y / 8)) % 2;
                plank = (turn ? x : y) / 2 + 10 * ((turn ? y : x) / 8);
                joint = (turn ? x : y) % 4 == 3;
            }
            // One hashed tone per plank, between 0.8 and 1.15 given kit::unit's range.
            const double tone = 0.8 + 0.35 * kit::unit(kit::hash(seed, plank));
            rgba p =
                joint ? gap
                      : kit::shade(wood, tone + 0.12 * (grain(x, y, seed) - 0.5) - 0.1 * ((across + plank) % 5 == 0));
            // The nail test hashes plank and across rather than x and y, so it falls at the same
            // spot on any plank sharing those values.
            if (!joint && grain(plank, across, seed + 2) > 0.97) p = rgb(40, 40, 44);  // a nail
            // The two outer pixels on each side carry the rail: posts at along 0 and 8, the
            // outermost line shaded 0.8, the inner 1.1.
            if (rails && (across < 2 || across > 13)) {
                const bool post = along % 8 == 0;
                p = post ? kit::shade(rail, 0.7) : kit::shade(rail, across == 0 || across == 15 ? 0.8 : 1.1);
            }
            // Stone replaces only the side strips over the first 4 px along.
            if (abutment && along < 4 && (across < 2 || across > 13))
                p = kit::shade(stone, 0.85 + 0.3 * grain(x, y, seed + 5));
            c.at(x, y) = p;
        }
}

// Anything not drawn specially is a ground variant. Each atlas row holds one
// family; along the row the colour and the pattern's seed shift.
void variant(cell &c, int id) {
    // Seeds start at 1000 so no variant repeats a paint seed (500 + id).
    const uint32_t seed = 1000 + id;
    // Column 0 gives k = 0, column 15 gives k = 1.
    const double k = (id % 16) / 15.0;  // place along the row
    const double wobble = kit::unit(kit::hash(id, 77)) - 0.5;
    auto tint = [&](rgba p, double warm) {
        // Brightness runs from 0.91 to 1.09 along the row, plus up to 0.05 from the hashed wobble;
        // warm then raises red and lowers blue by up to 15%, or the reverse: at k = 1 red is
        // scaled by f * 1.15 and blue by f * 0.85.
        const double f = 1 + 0.18 * (k - 0.5) + 0.1 * wobble;
        return rgba{kit::clampbyte(p.r * f * (1 + warm * 0.15)), kit::clampbyte(p.g * f),
                    kit::clampbyte(p.b * f * (1 - warm * 0.15)), 255};
    };
    // warm runs from -1 at column 0 to 1 at column 15.
    const double warm = 2 * k - 1;
    // paint draws all ids 0 .. 31 itself, so rows 2 .. 15 reach this switch and only row 15 (ids
    // 240 .. 245) takes the default.
    switch (id / 16) {
    case 2:
        grass(c, seed, tint(rgb(70, 142, 56), warm));
        break;
    case 3:
        speckle(c, seed, tint(rgb(122, 92, 62), warm), 0.35, 0.3);
        dots(c, seed, 6, rgb(150, 140, 125));
        break;
    case 4:
        speckle(c, seed, tint(rgb(124, 120, 116), warm * 0.5), 0.45, 0.3);
        cracks(c, seed, rgb(78, 74, 70), 0.4);
        break;
    case 5:
        speckle(c, seed, tint(rgb(218, 192, 134), warm), 0.2, 0.2);
        break;
    case 6:
        // Snow rows cool towards blue along the row instead of warming.
        speckle(c, seed, tint(rgb(222, 230, 240), -0.5 * k), 0.15, 0.1);
        dots(c, seed, 5, rgb(190, 204, 228));
        break;
    case 7:
        trees(c, seed, tint(rgb(38, 64, 32), warm), tint(rgb(46, 108, 48), warm), 6, 3.2);
        break;
    case 8:
        grass(c, seed, tint(rgb(74, 148, 60), warm));
        dots(c, seed, 7, kit::mix(rgb(240, 220, 80), rgb(200, 100, 220), k));
        break;
    case 9:
        // id % 2 makes odd ids run their rows vertically.
        rows(c, seed, tint(rgb(112, 80, 52), warm), kit::mix(rgb(96, 150, 60), rgb(222, 192, 88), k), id % 2);
        break;
    case 10:
        stones(c, seed, tint(rgb(148, 144, 136), warm * 0.5), rgb(78, 74, 68), 0.3 + 0.6 * k);
        break;
    case 11:
        bricks(c, seed, tint(kit::mix(rgb(160, 156, 148), rgb(158, 80, 56), k), 0), rgb(112, 106, 98));
        break;
    case 12:
        grass(c, seed, tint(rgb(84, 122, 64), warm));
        dots(c, seed, 8, rgb(62, 96, 104), 2);
        break;
    case 13:
        speckle(c, seed, tint(rgb(166, 100, 70), warm), 0.3, 0.25);
        break;
    case 14:
        speckle(c, seed, tint(rgb(148, 140, 128), warm * 0.5), 0.2, 0.8);
        dots(c, seed, 8, rgb(110, 104, 98));
        break;
    default:
        speckle(c, seed, tint(rgb(60, 52, 48), warm), 0.5, 0.5);
        dots(c, seed, 4, rgb(190, 80, 30));
        break;  // ash
    }
}

void paint(cell &c, int id) {
    // Seeds start at 500 so named tiles and variants draw different patterns.
    const uint32_t s = 500 + id;
    switch (id) {
    case 0:
        speckle(c, s, rgb(126, 96, 64), 0.3, 0.3);
        dots(c, s, 5, rgb(150, 138, 120));
        break;  // dirt
    case 1:
        grass(c, s, rgb(60, 150, 62));
        break;  // grass
    case 2:
        grass(c, s, rgb(44, 110, 44));
        break;  // dark grass
    case 3:
        grass(c, s, rgb(70, 150, 60));
        dots(c, s, 5, rgb(235, 220, 70));
        dots(c, s + 1, 4, rgb(220, 90, 150));
        dots(c, s + 2, 3, rgb(240, 240, 240));
        break;  // meadow
    case 4:
        speckle(c, s, rgb(92, 72, 52), 0.4, 0.2);
        dots(c, s, 4, rgb(70, 90, 100), 2);
        break;  // mud
    case 5:
        speckle(c, s, rgb(52, 44, 40), 0.5, 0.5);
        cracks(c, s, rgb(30, 24, 22), 0.5);
        dots(c, s, 5, rgb(200, 70, 20));
        break;  // scorch
    case 6:
        // Whole-cell soft noise between grey-green and pale grey, with no grain.
        for (int y = 0; y < CELL; y++)
            for (int x = 0; x < CELL; x++)
                c.at(x, y) = kit::mix(rgb(150, 160, 150), rgb(226, 226, 236), tnoise(x, y, s, 8.0, 3));
        break;  // mist
    case 7:
        speckle(c, s, rgb(170, 214, 236), 0.2, 0.1);
        cracks(c, s, rgb(230, 246, 255), 0.35);
        dots(c, s, 3, rgb(255, 255, 255));
        break;  // ice
    case 8:
        speckle(c, s, rgb(236, 240, 248), 0.12, 0.08);
        dots(c, s, 6, rgb(208, 218, 236));
        dots(c, s + 1, 3, rgb(255, 255, 255));
        break;  // snow
    case 9:
        speckle(c, s, rgb(128, 138, 110), 0.4, 0.3);
        dots(c, s, 7, rgb(160, 150, 120));
        dots(c, s + 1, 5, rgb(96, 120, 70), 2);
        break;  // tundra
    case 10:
        trees(c, s, rgb(40, 70, 30), rgb(50, 118, 44), 6, 3.6);
        break;  // broadleaf forest
    case 11:
        speckle(c, s, rgb(120, 116, 112), 0.5, 0.3);
        cracks(c, s, rgb(74, 70, 68), 0.45);
        break;  // rock
    case 12:
        speckle(c, s, rgb(146, 138, 126), 0.2, 0.8);
        break;  // gravel
    case 13:
        rows(c, s, rgb(110, 78, 50), rgb(90, 150, 56), false);
        break;  // farmland
    case 14:
        stones(c, s, rgb(150, 146, 138), rgb(80, 76, 70), 0.4);
        break;  // cobbles
    case 15:
        speckle(c, s, rgb(170, 104, 72), 0.3, 0.2);
        break;  // clay
    case 16:
        speckle(c, s, rgb(232, 226, 222), 0.1, 0.1);
        cracks(c, s, rgb(190, 176, 176), 0.4);
        break;  // salt flat
    case 17:
        grass(c, s, rgb(110, 130, 70));
        trees(c, s, rgb(110, 130, 70), rgb(84, 110, 50), 3, 1.8);
        break;  // shrubland
    case 18:
        // Horizontal ripples every five or so pixels, bent by noise.
        for (int y = 0; y < CELL; y++)
            for (int x = 0; x < CELL; x++)
                c.at(x, y) = kit::shade(rgb(216, 184, 120),
                                        0.92 + 0.1 * std::sin(y * 1.2 + tnoise(x, y, s) * 5) + 0.06 * grain(x, y, s));
        dots(c, s, 3, rgb(110, 112, 60), 2);
        break;  // dry sand
    case 19:
        speckle(c, s, rgb(110, 98, 80), 0.3, 0.3);  // ruins
        // Wall lines at x = 2 and 13 and y = 2 and 11, broken where the grain falls under 0.15 or
        // 0.3.
        for (int y = 0; y < CELL; y++)
            for (int x = 0; x < CELL; x++)
                if (((x == 2 || x == 13) && y > 1 && y < 12 && grain(x, y, s) > 0.15) ||
                    ((y == 2 || y == 11) && x > 1 && x < 14 && grain(x, y, s + 1) > 0.3))
                    c.at(x, y) = kit::shade(rgb(150, 146, 138), 0.8 + 0.3 * grain(x, y, s + 2));
        dots(c, s + 3, 4, rgb(136, 132, 124));
        break;
    case 20:
        speckle(c, s, rgb(232, 212, 160), 0.15, 0.2);
        dots(c, s, 3, rgb(246, 240, 220));
        break;  // beach sand
    case 21:
        speckle(c, s, rgb(200, 186, 156), 0.2, 0.2);
        dots(c, s, 12, rgb(130, 124, 118));
        break;  // pebble beach
    case 22:
        trees(c, s, rgb(36, 56, 34), rgb(30, 86, 52), 7, 3.0);
        break;  // pine forest
    case 23:
        grass(c, s, rgb(86, 120, 54));
        dots(c, s, 10, rgb(120, 150, 60), 2);
        break;  // moss
    case 24:
        bricks(c, s, rgb(160, 156, 148), rgb(110, 106, 100));
        break;  // stone floor
    case 25:
        bricks(c, s, rgb(156, 74, 52), rgb(190, 180, 164));
        break;  // brick
    case 26:
        rows(c, s, rgb(176, 140, 70), rgb(226, 196, 90), true);
        break;  // wheat
    case 27:
        grass(c, s, rgb(72, 118, 78));
        dots(c, s, 6, rgb(60, 96, 110), 2);
        break;  // marsh
    case 28:
        road(c, s, E | W, false, false);
        break;
    case 29:
        road(c, s, N | S, false, false);
        break;
    case 30:
        road(c, s, N | E | S | W, false, false);
        break;
    case 31:
        road(c, s, N | E | S | W, false, true);
        break;
    case 44:
        road(c, s, E | W, true, false);
        break;
    case 45:
        road(c, s, N | S, true, false);
        break;
    case 51:
        speckle(c, s, rgb(46, 36, 34), 0.4, 0.3);
        cracks(c, s, rgb(250, 120, 30), 0.45);
        dots(c, s, 4, rgb(255, 200, 80));
        break;  // boiling crust
    case 246:
        bridge(c, s, true, false, true, false);
        break;
    case 247:
        bridge(c, s, false, false, true, false);
        break;
    case 248:
        bridge(c, s, true, true, false, false);
        break;
    case 249:
        bridge(c, s, false, true, false, false);
        break;
    case 250:
        bridge(c, s, true, false, false, true);
        break;
    case 251:
        waves(c, s, rgb(60, 150, 170), rgb(170, 226, 220), 0.5);
        dots(c, s, 4, rgb(200, 190, 140));
        break;  // shallows
    case 252:
        waves(c, s, rgb(60, 72, 40), rgb(110, 130, 60), 0.4);
        dots(c, s, 6, rgb(90, 140, 60), 2);
        break;  // swamp
    case 253:
        waves(c, s, rgb(26, 20, 30), rgb(90, 70, 110), 0.35);
        break;  // tar
    case 254:
        speckle(c, s, rgb(210, 70, 10), 0.4, 0.2);
        cracks(c, s, rgb(255, 200, 60), 0.6);
        break;  // lava
    case 255:
        waves(c, s, rgb(40, 90, 170), rgb(140, 190, 240), 0.6);
        break;  // water
    default:
        // Every id without its own case, which covers most rows from 2 on.
        variant(c, id);
        break;
    }
}

bool ismarker(rgba p) { return p.r == 0 && p.g == 255 && p.b == 0; }
// Must match the road cases in paint; main relies on it to keep markers only in road cells.
bool isroad(int id) { return (id >= 28 && id <= 31) || id == 44 || id == 45; }

// The colour a cell shows from afar; cells the game paints get the colours it
// paints them with, roads their grass blended in.
rgba representative(cell &c, int id) {
    // Ids 1, 254 and 255 return fixed colours; others average all 256 pixels with marker pixels
    // counted as this grass, rounding to nearest: half marker and half (100, 100, 100) gives (55 +
    // 100) / 2 = 77.5, so red 78.
    const rgba grasscolour = rgb(55, 156, 60);
    if (id == 1) return grasscolour;
    if (id == 254) return rgb(200, 56, 8);
    if (id == 255) return rgb(96, 146, 200);
    double r = 0, g = 0, b = 0;
    for (auto p : c.px) {
        if (ismarker(p)) p = grasscolour;
        r += p.r, g += p.g, b += p.b;
    }
    const double n = CELL * CELL;
    return rgb((int)(r / n + 0.5), (int)(g / n + 0.5), (int)(b / n + 0.5));
}

// One altitude level: blocks of `block` pixels averaged and hazed towards a
// pale sky blue. Road markers stay exact so grass still shows through.
cell level(cell c, int block, double haze) {
    const rgba sky = rgb(168, 188, 214);
    cell out = c;
    // block must divide 16 (2, 4, 8 or 16 here) or the last block would wrap through at onto the
    // first.
    for (int by = 0; by < CELL; by += block)
        for (int bx = 0; bx < CELL; bx += block) {
            double r = 0, g = 0, b = 0;
            int n = 0;
            for (int y = by; y < by + block; y++)
                for (int x = bx; x < bx + block; x++)
                    if (!ismarker(c.at(x, y))) {
                        const rgba p = c.at(x, y);
                        r += p.r, g += p.g, b += p.b, n++;
                    }
            // A block of only markers yields MARKER, but its pixels are all rewritten as MARKER
            // below, so that average is never stored.
            rgba avg = n ? rgb((int)(r / n + 0.5), (int)(g / n + 0.5), (int)(b / n + 0.5)) : MARKER;
            avg = kit::mix(avg, sky, haze);
            avg.a = 255;
            // A hazed average that lands exactly on pure green gets red 1, so the game does not
            // read it as a marker.
            if (ismarker(avg)) avg.r = 1;  // never forge a marker
            for (int y = by; y < by + block; y++)
                for (int x = bx; x < bx + block; x++) out.at(x, y) = ismarker(c.at(x, y)) ? MARKER : avg;
        }
    return out;
}

void save(const std::string &path, std::vector<cell> &cells, const std::vector<rgba> *palette) {
    kit::image img(SHEET, SHEET, 4);
    for (int id = 0; id < GRID * GRID; id++)
        for (int y = 0; y < CELL; y++)
            for (int x = 0; x < CELL; x++) img.set((id % GRID) * CELL + x, (id / GRID) * CELL + y, cells[id].at(x, y));
    // The palette overwrites the sheet's top pixel row: tile t's colour at (t, 0), across the
    // first row of cells.
    if (palette)
        for (int t = 0; t < GRID * GRID; t++) img.set(t, 0, (*palette)[t]);
    kit::savepng(path, img);
}

}  // namespace

int main(int argc, char **argv) {
    const std::string dir = kit::outdir(argc, argv) + "images/";
    std::vector<cell> base(GRID * GRID);
    for (int id = 0; id < GRID * GRID; id++) {
        // Every cell is painted independently with its own seed, so the order of ids does not
        // change the result.
        paint(base[id], id);
        for (auto &p : base[id].px) {
            // Alpha is forced to 255 on every pixel, which keeps 254 out of the sheet.
            p.a = 255;
            if (!isroad(id) && ismarker(p)) p.r = 1;  // pure green belongs to road cells only
        }
    }
    std::vector<rgba> palette(GRID * GRID);
    // Taken from the base cells after the nudge above, before any haze.
    for (int id = 0; id < GRID * GRID; id++) palette[id] = representative(base[id], id);
    save(dir + "tilesheet.png", base, nullptr);

    // Each level averages larger blocks with more haze; at level 4 a block is the whole cell, so
    // each tile becomes one flat colour apart from its markers, and that sheet alone carries the
    // palette row.
    const int blocks[4] = {2, 4, 8, 16};
    const double hazes[4] = {0.08, 0.16, 0.24, 0.32};
    for (int l = 0; l < 4; l++) {
        std::vector<cell> lv(GRID * GRID);
        for (int id = 0; id < GRID * GRID; id++) lv[id] = level(base[id], blocks[l], hazes[l]);
        save(dir + "tilesheetl" + std::to_string(l + 1) + ".png", lv, l == 3 ? &palette : nullptr);
    }
    return 0;
}
