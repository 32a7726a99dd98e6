// Writes the drawn world res/images/coolworld.png: a 1024 x 1024 8-bit
// grayscale image whose bytes are tile ids. One island in deep water with
// beaches, meadows and forests, snowy mountains in the north, a desert in the
// south-west, a volcano with a lava field in the south-east, a misty valley
// with ruins, a swamp, a river with bridges, villages and the roads between
// them. The map centre (world origin) is grass, where the player starts.
#include "assetkit.h"

#include <algorithm>
#include <queue>
#include <tuple>

namespace {

// MID is 512, the centre cell and the world origin. Every per-cell layer is a flat SIZE*SIZE
// vector in row-major order, so cell (x, y) sits at y*SIZE + x.
constexpr int SIZE = 1024, MID = SIZE / 2;

// Tile ids used here.
enum : uint8_t {
    DIRT = 0,
    GRASS = 1,
    DARKGRASS = 2,
    MEADOW = 3,
    MUD = 4,
    SCORCH = 5,
    MIST = 6,
    ICE = 7,
    SNOW = 8,
    TUNDRA = 9,
    FOREST = 10,
    ROCK = 11,
    GRAVEL = 12,
    FARMLAND = 13,
    COBBLE = 14,
    CLAY = 15,
    SALT = 16,
    SHRUB = 17,
    SAND = 18,
    RUINS = 19,
    BEACH = 20,
    PEBBLES = 21,
    PINE = 22,
    MOSS = 23,
    FLOOR = 24,
    BRICK = 25,
    WHEAT = 26,
    MARSH = 27,
    ROADH = 28,
    ROADV = 29,
    CROSS = 30,
    PLAZA = 31,
    TRACKH = 44,
    TRACKV = 45,
    BOILING = 51,
    // world::land counts only ids below 246 as land. Everything from here up (bridges, landing,
    // shallows, swamp, tar, lava and water) is treated as not land by every pass that checks it.
    BRIDGEENDH = 246,
    BRIDGEENDV = 247,
    BRIDGEH = 248,
    BRIDGEV = 249,
    LANDING = 250,
    SHALLOWS = 251,
    SWAMP = 252,
    TAR = 253,
    LAVA = 254,
    WATER = 255
};

// a may be greater than b, which gives a falling ramp: smoothstep(380, 250, y) is 1 for y <= 250
// and 0 for y >= 380. At y = 315, t = (315-380)/(250-380) = 0.5, and the result is 0.5.
double smoothstep(double a, double b, double v) {
    const double t = std::clamp((v - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
double dist(double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); }

// Holds the layers that the passes share. tile starts as WATER everywhere. river and town are 0/1
// flags. road is 1 on a routed road cell and 2 on a village plaza, which the road retiling pass
// leaves alone.
struct world {
    std::vector<double> height, temp, moist;
    std::vector<uint8_t> tile;
    std::vector<uint8_t> river, road, town;  // flags
    world()
        : height(SIZE * SIZE),
          temp(SIZE * SIZE),
          moist(SIZE * SIZE),
          tile(SIZE * SIZE, WATER),
          river(SIZE * SIZE),
          road(SIZE * SIZE),
          town(SIZE * SIZE) {}
    // No bounds check; callers test inside() first when x or y may fall off the map.
    static int at(int x, int y) { return y * SIZE + x; }
    static bool inside(int x, int y) { return x >= 0 && y >= 0 && x < SIZE && y < SIZE; }
    bool land(int x, int y) const { return tile[at(x, y)] < 246; }
};

// biome() turns height into coast bands: below SEA-0.025 is water, below SEA is shallows, and
// below SEA+0.012 is beach.
constexpr double SEA = 0.40;
// Feature sites (column, row); rows grow southwards (towards -z).
constexpr double VOLCANOX = 770, VOLCANOY = 760;
constexpr double DESERTX = 250, DESERTY = 790;
constexpr double MISTX = 790, MISTY = 300;
constexpr double SWAMPX = 790, SWAMPY = 480;

void terrain(world &w) {
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            // Domain warp: the sample point moves by 70*(fbm-0.5) on each axis, which makes the
            // coast and ridges ragged instead of circular.
            const double wx = x + 70 * (kit::fbm(x / 230.0, y / 230.0, 11, 3) - 0.5);
            const double wy = y + 70 * (kit::fbm(x / 230.0 + 40, y / 230.0, 12, 3) - 0.5);
            // d is 0 at the centre and 1 at the middle of each edge. The -0.42*d*d term sinks the
            // edges, so land forms one central island.
            const double d = dist(wx, wy, MID, MID) / MID;
            double h = 0.5 * kit::fbm(wx / 140.0, wy / 140.0, 21, 6) + 0.34 - 0.42 * d * d;
            // A mountain range across the north.
            const double ridge = 1 - std::fabs(2 * kit::fbm(wx / 90.0, wy / 90.0, 31, 4) - 1);
            // Mask for the northern range: full strength for rows 190..250 and columns 300..700,
            // fading to 0 by rows 90 and 380 and by columns 140 and 880.
            const double north =
                smoothstep(380, 250, y) * smoothstep(90, 190, y) * smoothstep(140, 300, x) * smoothstep(880, 700, x);
            // ridge peaks where fbm is 0.5, which gives sharp crest lines. Inside the mask this
            // adds 0.12 plus up to 0.45 more.
            h += north * (0.12 + 0.45 * ridge * ridge);
            // The volcano's cone.
            const double rv = dist(x, y, VOLCANOX, VOLCANOY);
            // Adds 0.5 at the crater and 0 at 85 cells out. The 1.6 power makes the flanks
            // concave.
            h += 0.5 * std::pow(std::max(0.0, 1 - rv / 85), 1.6);
            // Home ground around the centre: gentle and dry.
            const double rc = dist(x, y, MID, MID);
            // Blends toward the height clamped into [0.47, 0.55], fully at the centre and half at
            // 30 cells. The clamp's floor lies above SEA+0.012, so the start area is land and
            // never steep.
            h = h * smoothstep(0, 60, rc) + std::clamp(h, 0.47, 0.55) * (1 - smoothstep(0, 60, rc));
            // Deep water all along the border.
            const int border = std::min(std::min(x, y), std::min(SIZE - 1 - x, SIZE - 1 - y));
            // SEA-0.05 is below SEA-0.025, so the 24-cell border always becomes WATER in biome().
            if (border < 24) h = std::min(h, SEA - 0.05);
            w.height[world::at(x, y)] = h;

            // Temperature rises southwards, from about 0.15 at row 0 to about 1.0 at the bottom
            // row, with noise. High ground is then cooled: at h = 0.75 it loses 0.22.
            double t = 0.15 + 0.85 * (y / (double)SIZE) + 0.25 * (kit::fbm(x / 200.0, y / 200.0, 41, 3) - 0.5);
            t -= 1.1 * std::max(0.0, h - 0.55);
            // The desert gets +0.25 within 60 cells of its site, fading to nothing at 260 cells.
            // The moisture terms below dry it out and wet the swamp in the same way.
            t += 0.25 * smoothstep(260, 60, dist(x, y, DESERTX, DESERTY));
            w.temp[world::at(x, y)] = t;
            double m = kit::fbm(x / 150.0, y / 150.0, 51, 4);
            m -= 0.45 * smoothstep(240, 80, dist(x, y, DESERTX, DESERTY));
            m += 0.3 * smoothstep(140, 40, dist(x, y, SWAMPX, SWAMPY));
            w.moist[world::at(x, y)] = m;
        }
}

uint8_t biome(const world &w, int x, int y) {
    const int i = world::at(x, y);
    const double h = w.height[i], t = w.temp[i], m = w.moist[i];
    const double g = kit::unit(kit::hash(x, y, 7));
    // Around the start: meadows in patches, with copses and flowers.
    const double home = dist(x, y, MID, MID) + 25 * (kit::fbm(x / 20.0, y / 20.0, 8, 2) - 0.5);
    if (home < 60 && h >= SEA + 0.012) {
        const double n = kit::fbm(x / 7.0, y / 7.0, 9, 3);
        return n < 0.38 ? MEADOW : n < 0.52 ? GRASS : n < 0.6 ? DARKGRASS : FOREST;
    }
    if (h < SEA - 0.025) return WATER;
    if (h < SEA) return SHALLOWS;
    if (h < SEA + 0.012) return t > 0.75 && g < 0.15 ? PEBBLES : (t < 0.35 ? GRAVEL : BEACH);
    if (h > 1.0) return ICE;
    if (h > 0.86) return SNOW;
    if (h > 0.74) return g < 0.08 ? GRAVEL : ROCK;
    // Cold is tested before the desert bands, so a cold cell never becomes sand even when it is
    // dry.
    if (t < 0.28) return h > 0.62 ? SNOW : (m > 0.55 ? PINE : (g < 0.5 ? TUNDRA : SNOW));
    if (t < 0.42) return m > 0.5 ? PINE : (m > 0.4 ? TUNDRA : (g < 0.3 ? GRAVEL : TUNDRA));
    if (t > 0.95 && m < 0.3) return m < 0.12 ? SALT : (g < 0.07 ? SHRUB : SAND);
    if (t > 0.85 && m < 0.4) return m < 0.3 ? (g < 0.25 ? SHRUB : SAND) : (g < 0.5 ? CLAY : SHRUB);
    if (m > 0.62) return t > 0.7 ? FOREST : (g < 0.5 ? PINE : FOREST);
    if (m > 0.55) return g < 0.25 ? DARKGRASS : FOREST;
    if (m < 0.38) return g < 0.15 ? MEADOW : GRASS;
    return g < 0.1 ? DARKGRASS : (g < 0.18 ? MEADOW : GRASS);
}

void volcano(world &w) {
    kit::rng r(901);
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            // The rings use a radius warped by up to ±20 cells, so their edges are ragged. Cells
            // that are already non-land are skipped.
            const double rv = dist(x, y, VOLCANOX, VOLCANOY) + 40 * (kit::fbm(x / 16.0, y / 16.0, 61, 3) - 0.5);
            uint8_t &t = w.tile[world::at(x, y)];
            if (t >= 246) continue;
            if (rv < 12) t = LAVA;
            else if (rv < 22) t = BOILING;
            else if (rv < 60) t = kit::unit(kit::hash(x, y, 62)) < 0.12 ? BOILING : SCORCH;
            else if (rv < 78 && kit::unit(kit::hash(x, y, 63)) < smoothstep(78, 60, rv)) t = SCORCH;
        }
    // Lava flows run down the flanks from the crater, wavering about their
    // outward course.
    for (int f = 0; f < 6; f++) {
        // Six flows spaced about 60 degrees (1.047 rad) apart, each turned by up to 0.6 rad more.
        // The rng seed is fixed, so every run draws the same flows.
        const double a = f * 1.047 + r.uniform() * 0.6;
        double x = VOLCANOX + 10 * std::cos(a), y = VOLCANOY + 10 * std::sin(a);
        const int length = r.range(45, 80);
        for (int s = 0; s < length; s++) {
            // The heading wanders up to ±1.75 rad from the outward angle a, and it changes
            // smoothly along the flow. f*5 gives each flow its own slice of the noise.
            const double heading = a + 3.5 * (kit::fbm(s / 9.0, f * 5.0, 64, 2) - 0.5);
            x += std::cos(heading), y += std::sin(heading);
            // For the first two thirds of a flow, a 3x3 brush is used: lava in the middle and
            // boiling at the edges. The tail is a single lava cell.
            const int width = s < length * 2 / 3 ? 1 : 0;
            for (int oy = -width; oy <= width; oy++)
                for (int ox = -width; ox <= width; ox++) {
                    const int cx = (int)x + ox, cy = (int)y + oy;
                    // LAVA is not land, so flows leave water and earlier lava alone but can
                    // overwrite boiling ground and scorch.
                    if (!world::inside(cx, cy) || !w.land(cx, cy)) continue;
                    w.tile[world::at(cx, cy)] = (ox == 0 && oy == 0) || width == 0 ? LAVA : BOILING;
                }
        }
    }
    // A lava field at the foot of the cone, with tar pits around it.
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            // The field is centred 60 cells east and 70 south of the crater. Lava already placed
            // is let through so it can be retiled; all other non-land is skipped.
            const double rf = dist(x, y, VOLCANOX + 60, VOLCANOY + 70);
            if (rf > 50 || (!w.land(x, y) && w.tile[world::at(x, y)] != LAVA)) continue;
            const double n = kit::fbm(x / 12.0, y / 12.0, 65, 3);
            uint8_t &t = w.tile[world::at(x, y)];
            // The lava and boiling thresholds drop near the field's centre. At rf <= 10 lava needs
            // n > 0.44; at rf = 50 it needs n > 0.56. Tar only appears beyond 30 cells.
            if (n > 0.56 - 0.12 * smoothstep(50, 10, rf)) t = LAVA;
            else if (n > 0.5 - 0.1 * smoothstep(50, 10, rf)) t = BOILING;
            else if (n < 0.3 && rf > 30) t = TAR;
            else t = SCORCH;
        }
}

void misty(world &w) {
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            if (!w.land(x, y)) continue;
            // Mist fills a noisy 45-cell core, with 12% moss. From 45 to 60 cells, mist is
            // scattered with a chance that falls to 0 at the edge.
            const double r = dist(x, y, MISTX, MISTY) + 25 * (kit::fbm(x / 30.0, y / 30.0, 71, 3) - 0.5);
            const double g = kit::unit(kit::hash(x, y, 72));
            uint8_t &t = w.tile[world::at(x, y)];
            if (r < 45) t = g < 0.12 ? MOSS : MIST;
            else if (r < 60 && g < smoothstep(60, 45, r)) t = MIST;
        }
    // Ruins of an old hold inside the mist: broken walls on a square grid.
    for (int y = (int)MISTY - 22; y <= (int)MISTY + 22; y++)
        for (int x = (int)MISTX - 22; x <= (int)MISTX + 22; x++) {
            if (!w.land(x, y)) continue;
            // Adding 11 before the second modulo keeps the offset non-negative for cells west or
            // north of the site. For example, an offset of -3 gives gx = 8.
            const int gx = ((x - (int)MISTX) % 11 + 11) % 11, gy = ((y - (int)MISTY) % 11 + 11) % 11;
            const double g = kit::unit(kit::hash(x, y, 73));
            // Walls run every 11 cells across the ±22 square, with about 30% of cells knocked out.
            // The single cell at offset (5, 5) in each 11x11 room becomes FLOOR, which gives 16
            // floor cells in a 4x4 grid of rooms.
            if ((gx == 0 || gy == 0) && g < 0.7) w.tile[world::at(x, y)] = RUINS;
            else if ((gx == 5 && gy == 5)) w.tile[world::at(x, y)] = FLOOR;
        }
}

void swamp(world &w) {
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            // The swamp only takes low land, at height 0.6 or below, within a noisy radius of 70.
            if (!w.land(x, y) || w.height[world::at(x, y)] > 0.6) continue;
            const double r = dist(x, y, SWAMPX, SWAMPY) + 30 * (kit::fbm(x / 40.0, y / 40.0, 81, 3) - 0.5);
            if (r > 70) continue;
            const double n = kit::fbm(x / 9.0, y / 9.0, 82, 3);
            uint8_t &t = w.tile[world::at(x, y)];
            if (n > 0.58) t = SWAMP;
            else if (n > 0.5) t = MARSH;
            else if (n < 0.32) t = MUD;
            else t = kit::unit(kit::hash(x, y, 83)) < 0.3 ? FOREST : MARSH;
        }
}

// Lowest-cost path between two cells over 4-neighbours; `cost` < 0 blocks a
// cell. A turn costs extra, so paths run straight with few bends.
template <class costfn>
std::vector<int> findpath(int sx, int sy, int tx, int ty, costfn cost, double turncost) {
    // This is Dijkstra over (cell, heading) states, four per cell, so the search can charge for
    // turns. State s is cell*4 + heading.
    const int states = SIZE * SIZE * 4;
    std::vector<double> best(states, 1e30);
    std::vector<int> from(states, -1);
    using item = std::tuple<double, int>;
    std::priority_queue<item, std::vector<item>, std::greater<item>> open;
    const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
    for (int d = 0; d < 4; d++) {
        // The start is seeded with cost 0 in all four headings, so the first step never pays a
        // turn.
        best[world::at(sx, sy) * 4 + d] = 0;
        open.emplace(0.0, world::at(sx, sy) * 4 + d);
    }
    int goal = -1;
    while (!open.empty()) {
        auto [c, s] = open.top();
        open.pop();
        // Queue entries made stale by a cheaper later push are skipped here.
        if (c > best[s]) continue;
        const int cell = s / 4, dir = s % 4, x = cell % SIZE, y = cell / SIZE;
        // The search stops the first time the target is popped. Both callers only return positive
        // step costs, so that cost is the lowest one.
        if (x == tx && y == ty) {
            goal = s;
            break;
        }
        for (int d = 0; d < 4; d++) {
            // Stepping straight back is never allowed.
            if (d == (dir + 2) % 4) continue;
            const int nx = x + dx[d], ny = y + dy[d];
            if (!world::inside(nx, ny)) continue;
            // The step cost belongs to the cell being entered. Negative values block it.
            const double step = cost(nx, ny, d);
            if (step < 0) continue;
            const double nc = c + step + (d != dir ? turncost : 0);
            const int ns = world::at(nx, ny) * 4 + d;
            if (nc < best[ns]) {
                best[ns] = nc;
                from[ns] = s;
                open.emplace(nc, ns);
            }
        }
    }
    std::vector<int> path;
    // Walks the from links back to a start state, whose from is -1. The path includes both end
    // cells. If the target was never reached, goal stays -1 and the path is empty.
    for (int s = goal; s >= 0; s = from[s]) path.push_back(s / 4);
    std::reverse(path.begin(), path.end());
    return path;
}

// The river rises in a mountain tarn and runs past the home village to the
// southern sea; it is carved two to three cells wide.
void riverandlakes(world &w) {
    // Uses a noisy radius scaled by the lake's size. Below 0.8 the cell becomes WATER whatever it
    // was. From 0.8 to 1.0, land becomes shallows. From 1.0 to 1.12, land becomes a pebble rim,
    // except snow.
    auto lake = [&](double cx, double cy, double radius, uint32_t seed) {
        for (int y = (int)(cy - radius * 1.5); y <= (int)(cy + radius * 1.5); y++)
            for (int x = (int)(cx - radius * 1.5); x <= (int)(cx + radius * 1.5); x++) {
                if (!world::inside(x, y)) continue;
                const double r = dist(x, y, cx, cy) / radius + 0.5 * (kit::fbm(x / 12.0, y / 12.0, seed, 2) - 0.5);
                if (r < 0.8) w.tile[world::at(x, y)] = WATER;
                else if (r < 1.0 && w.land(x, y)) w.tile[world::at(x, y)] = SHALLOWS;
                else if (r < 1.12 && w.land(x, y) && w.tile[world::at(x, y)] != SNOW) w.tile[world::at(x, y)] = PEBBLES;
            }
    };
    lake(430, 300, 16, 91);  // the tarn
    lake(610, 650, 13, 92);  // a lake in the south meadows
    lake(300, 520, 10, 93);  // a pond in the west
    // Each pair of consecutive waypoints is routed on its own, and the seven points give six legs.
    // The river starts in the tarn and its last point is in the southern border water.
    const int waypoints[][2] = {{430, 300}, {455, 400}, {450, 470}, {462, 560}, {500, 690}, {470, 820}, {480, 1000}};
    auto cost = [&](int x, int y, int) {
        const double h = w.height[world::at(x, y)];
        // Ground above height 0.5 costs 40 extra per unit, so the river keeps to low ground. The
        // noise term makes it meander. The turn cost is 0, so bends are free.
        return 1.0 + 40 * std::max(0.0, h - 0.5) + 10 * kit::fbm(x / 24.0, y / 24.0, 94, 3);
    };
    for (int k = 0; k + 1 < 7; k++) {
        auto path = findpath(waypoints[k][0], waypoints[k][1], waypoints[k + 1][0], waypoints[k + 1][1], cost, 0.0);
        for (size_t i = 0; i < path.size(); i++) {
            const int x = path[i] % SIZE, y = path[i] / SIZE;
            // Each path cell stamps a square from -1 to width-1, which is width+1 cells across.
            // South of row 600 the width gains 1, so the river widens downstream.
            const int width = 1 + (int)(2.2 * kit::fbm(y / 40.0, x / 40.0, 95, 2)) + (y > 600);
            for (int oy = -1; oy <= width - 1; oy++)
                for (int ox = -1; ox <= width - 1; ox++) {
                    const int cx = x + ox, cy = y + oy;
                    if (!world::inside(cx, cy)) continue;
                    // The river flag is kept apart from the tile so that roads() can tell river
                    // water, where bridges are allowed, from other water.
                    w.river[world::at(cx, cy)] = 1;
                    w.tile[world::at(cx, cy)] = WATER;
                }
        }
    }
    // Reeds and wet ground along the banks.
    for (int y = 1; y < SIZE - 1; y++)
        for (int x = 1; x < SIZE - 1; x++) {
            if (!w.land(x, y)) continue;
            bool bank = false;
            // o = 0..3 picks the east, west, south and north neighbours. The loop skips the outer
            // ring of cells, so every neighbour is inside the map.
            for (int o = 0; o < 4; o++) bank |= w.river[world::at(x + (o == 0) - (o == 1), y + (o == 2) - (o == 3))];
            const uint8_t t = w.tile[world::at(x, y)];
            if (bank && (t == GRASS || t == DARKGRASS || t == MEADOW) && kit::unit(kit::hash(x, y, 96)) < 0.45)
                w.tile[world::at(x, y)] = MARSH;
        }
}

struct village {
    int x, y, radius;
};

void buildvillage(world &w, const village &v, uint32_t seed) {
    kit::rng r(seed);
    // Inside the radius, the disc is flagged as town and paved, with 20% of cells left as grass.
    // Out to twice the radius, only the listed open ground becomes fields.
    for (int y = v.y - v.radius * 2; y <= v.y + v.radius * 2; y++)
        for (int x = v.x - v.radius * 2; x <= v.x + v.radius * 2; x++) {
            if (!world::inside(x, y) || !w.land(x, y)) continue;
            const double d = dist(x, y, v.x, v.y);
            const uint8_t t = w.tile[world::at(x, y)];
            if (d < v.radius) {
                w.town[world::at(x, y)] = 1;
                w.tile[world::at(x, y)] = kit::unit(kit::hash(x, y, seed)) < 0.2 ? GRASS : COBBLE;
            } else if (d < v.radius * 2 && (t == GRASS || t == MEADOW || t == DARKGRASS || t == TUNDRA || t == SAND)) {
                // Fields around the village in bands of 6 cells.
                const int band = ((x - v.x + 600) / 6 + (y - v.y + 600) / 9) % 4;
                w.tile[world::at(x, y)] = band == 0 ? (uint8_t)WHEAT : band == 1 ? (uint8_t)FARMLAND : t;
            }
        }
    // Houses: brick blocks with a stone floor inside.
    for (int h = 0; h < v.radius; h++) {
        // radius attempts at placing houses. Houses that land within 3 cells of the centre are
        // dropped, keeping the plaza clear. Later houses overwrite earlier ones.
        const int hx = v.x + r.range(-v.radius + 2, v.radius - 5), hy = v.y + r.range(-v.radius + 2, v.radius - 5);
        if (std::abs(hx - v.x) < 3 && std::abs(hy - v.y) < 3) continue;
        const int hw = r.range(3, 4), hh = r.range(3, 4);
        for (int y = hy; y < hy + hh; y++)
            for (int x = hx; x < hx + hw; x++)
                if (w.town[world::at(x, y)])
                    w.tile[world::at(x, y)] =
                        (x == hx || y == hy || x == hx + hw - 1 || y == hy + hh - 1) ? BRICK : FLOOR;
    }
    w.tile[world::at(v.x, v.y)] = PLAZA;
    // A road value of 2 makes this cell a road for pathfinding. The max() in roads() keeps it at
    // 2, and the retiling pass leaves the plaza tile in place.
    w.road[world::at(v.x, v.y)] = 2;
}

void roads(world &w, const std::vector<village> &villages, const std::vector<std::pair<int, int>> &links) {
    auto cost = [&](int x, int y, int) -> double {
        const int i = world::at(x, y);
        // Road flags are set after each link is routed, so later links in the list reuse earlier
        // roads. The order of links changes the network.
        if (w.road[i]) return 0.6;  // share existing roads
        const uint8_t t = w.tile[i];
        if (t == LAVA || t == BOILING || t == TAR || t == SWAMP) return -1;
        if (t == WATER || t == SHALLOWS) {
            // Bridges only across the river, and only straight.
            if (!w.river[i]) return -1;
            // A river cell costs 40, so crossings stay short. The turn cost of 12 discourages
            // bends on them.
            return 40.0;
        }
        if (w.town[i]) return 1.5;
        const double h = w.height[i];
        double c = 1.0 + 30 * std::max(0.0, h - 0.62);
        if (t == FOREST || t == PINE) c += 1.5;
        if (t == ROCK || t == SNOW || t == ICE) c += 6;
        // Houses are not blocked, only made costly, so roads go around them when they can.
        if (t == BRICK || t == FLOOR) c += 20;
        return c;
    };
    for (auto [a, b] : links) {
        auto path = findpath(villages[a].x, villages[a].y, villages[b].x, villages[b].y, cost, 12.0);
        for (int cell : path) w.road[cell] = std::max<uint8_t>(w.road[cell], 1);
    }
    // Pick each road cell's tile from its neighbours.
    auto isway = [&](int x, int y) { return world::inside(x, y) && w.road[world::at(x, y)]; };
    // Writes go to a copy, so every test in this pass reads the tiles as they were before it.
    std::vector<uint8_t> out = w.tile;
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) {
            const int i = world::at(x, y);
            if (!w.road[i] || w.road[i] == 2) continue;
            const bool n = isway(x, y - 1), s = isway(x, y + 1), e = isway(x + 1, y), wv = isway(x - 1, y);
            // A cell is horizontal only with an east or west road neighbour and no north or south
            // one; a dead end counts too. Junctions, corners and cells with no road neighbour get
            // CROSS, or LANDING on water.
            const bool horizontal = (e || wv) && !n && !s, vertical = (n || s) && !e && !wv;
            const uint8_t t = w.tile[i];
            if (t == WATER || t == SHALLOWS) {
                // A water cell is a bridge end when a road neighbour along its axis is land.
                // Example: on an east-west crossing, the first water cell has a land road to its
                // west and becomes BRIDGEENDH; the cells after it become BRIDGEH.
                const bool landh = (e && w.land(x + 1, y)) || (wv && w.land(x - 1, y));
                const bool landv = (n && w.land(x, y - 1)) || (s && w.land(x, y + 1));
                out[i] = horizontal ? (landh ? BRIDGEENDH : BRIDGEH)
                         : vertical ? (landv ? BRIDGEENDV : BRIDGEV)
                                    : LANDING;
                continue;
            }
            // Roads inside villages are paved; out in the country they are tracks.
            const bool country = !w.town[i] && kit::fbm(x / 50.0, y / 50.0, 97, 2) > 0.55;
            if (horizontal) out[i] = country ? TRACKH : ROADH;
            else if (vertical) out[i] = country ? TRACKV : ROADV;
            else out[i] = CROSS;
        }
    w.tile = out;
}

// A wooden pier from the south-coast village out to sea, with a landing at
// its head.
void pier(world &w, int vx, int vy) {
    int y = vy;
    // Walks south down the village's column while the ground is land, laying a road on cells that
    // are not already roads. It stops 30 rows short of the bottom edge.
    while (y < SIZE - 30 && w.land(vx, y)) {
        if (!w.road[world::at(vx, y)]) w.tile[world::at(vx, y)] = y == vy ? PLAZA : ROADV;
        y++;
    }
    const int start = y;
    // Up to 14 cells of pier run out over the sea, the first of them a bridge end. This loop and
    // the landing below write whatever tile was there.
    for (; y < start + 14 && y < SIZE - 30; y++) w.tile[world::at(vx, y)] = y == start ? BRIDGEENDV : BRIDGEV;
    for (int dy = 0; dy < 3; dy++)
        for (int dx = -1; dx <= 1; dx++) w.tile[world::at(vx + dx, y + dy)] = LANDING;
}

}  // namespace

int main(int argc, char **argv) {
    const std::string dir = kit::outdir(argc, argv) + "images/";
    world w;
    // Order matters. Biomes need the height, temperature and moisture layers. The feature passes
    // then overwrite biomes. The rivers cut through all of them. Villages skip water, roads need
    // the town and river flags, and the pier comes last.
    terrain(w);
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++) w.tile[world::at(x, y)] = biome(w, x, y);
    volcano(w);
    misty(w);
    swamp(w);
    riverandlakes(w);

    // The home village lies just north-east of the world origin, in view of
    // the starting camera; the others are spread over the island.
    const std::vector<village> villages = {
        {MID + 14, MID - 14, 7},  // home
        {300, 420, 6},            // west, past the river
        {640, 210, 5},            // under the mountains
        {700, 520, 6},            // east
        {330, 690, 5},            // desert oasis
        {560, 830, 5},            // south coast
        {(int)MISTX - 30, (int)MISTY + 40, 3},
        {(int)VOLCANOX - 110, (int)VOLCANOY - 30, 4},
    };
    // Each village gets its own seed, 200 + index, so its houses and paving are the same on every
    // run.
    for (size_t i = 0; i < villages.size(); i++) buildvillage(w, villages[i], 200 + (uint32_t)i);
    // Each pair indexes the villages list. For example, {0, 1} joins home to the west village.
    const std::vector<std::pair<int, int>> links = {{0, 1}, {0, 2}, {0, 3}, {0, 5}, {1, 4},
                                                    {4, 5}, {3, 7}, {2, 6}, {3, 6}, {5, 7}};
    roads(w, villages, links);
    // villages[5] is the south-coast village.
    pier(w, villages[5].x, villages[5].y);

    // The player starts on the cell at the origin: keep a patch of grass there.
    for (int y = MID - 3; y <= MID + 3; y++)
        for (int x = MID - 3; x <= MID + 3; x++)
            if (!w.road[world::at(x, y)]) w.tile[world::at(x, y)] = GRASS;

    // A single channel, so each pixel byte is the cell's tile id.
    kit::image img(SIZE, SIZE, 1);
    img.px = w.tile;
    kit::savepng(dir + "coolworld.png", img);
    return 0;
}
