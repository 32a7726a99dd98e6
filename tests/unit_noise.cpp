// FastNoiseLite: 2D and 3D values against the fastnoise-lite npm package
// (run through node as an oracle), and the 4D Perlin extension against a
// plain reference written here.
#include "libs/simplex.h"
#include "pingpongnoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using FNL = FastNoiseLite;

// ---- The oracle table

struct Sample {
    std::string group;
    int dims = 0;
    int seed = 0;
    std::string noise, rotation, fractal;
    int octaves = 0;
    float frequency = 0, lacunarity = 0, gain = 0, weighted = 0, pingpong = 0;
    float x = 0, y = 0, z = 0;
    double expected = 0;
};

struct OracleTable {
    std::string header;
    std::vector<Sample> samples;
};

// The node script's output and exit status. A program that cannot start node
// (the Windows build, under Wine) is handed that output in the file named by
// QUARNVALE_NOISE_ORACLE instead.
static std::string oracleOutput(int &status) {
    std::string out;
    if (const char *saved = std::getenv("QUARNVALE_NOISE_ORACLE")) {
        std::ifstream file(saved, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(file), {});
        status = file.is_open() && !out.empty() ? 0 : -1;
        return out;
    }
    std::string cmd = "cd '" QUARNVALE_SOURCE_DIR "/tests/oracle' && node noise_oracle.mjs 2>&1";
    FILE *pipe = popen(cmd.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    status = pclose(pipe);
    return out;
}

// Runs the node script once per process. Any failure to run it fails the
// test: a missing oracle must never look like a pass.
static const OracleTable &oracle() {
    static OracleTable table;
    static bool loaded = false;
    if (loaded) return table;
    loaded = true;

    int status = 0;
    const std::string out = oracleOutput(status);
    if (status != 0) {
        ADD_FAILURE() << "the noise oracle did not run (status " << status
                      << "); install it with scripts/setup.sh (node + npm fastnoise-lite). Output:\n"
                      << out.substr(0, 2000);
        return table;
    }

    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("# ", 0) == 0) {
            table.header = line.substr(2);
            continue;
        }
        std::istringstream f(line);
        Sample s;
        std::string z;
        f >> s.group >> s.dims >> s.seed >> s.noise >> s.rotation >> s.fractal >> s.octaves >> s.frequency >>
            s.lacunarity >> s.gain >> s.weighted >> s.pingpong >> s.x >> s.y >> z >> s.expected;
        if (!f) {
            ADD_FAILURE() << "unreadable oracle line: " << line;
            continue;
        }
        s.z = z == "-" ? 0.0f : std::strtof(z.c_str(), nullptr);
        table.samples.push_back(s);
    }
    return table;
}

static FNL::NoiseType noiseType(const std::string &name) {
    static const std::map<std::string, FNL::NoiseType> m = {
        {"OpenSimplex2", FNL::NoiseType_OpenSimplex2}, {"OpenSimplex2S", FNL::NoiseType_OpenSimplex2S},
        {"Cellular", FNL::NoiseType_Cellular},         {"Perlin", FNL::NoiseType_Perlin},
        {"ValueCubic", FNL::NoiseType_ValueCubic},     {"Value", FNL::NoiseType_Value},
    };
    return m.at(name);
}

static FNL::RotationType3D rotationType(const std::string &name) {
    static const std::map<std::string, FNL::RotationType3D> m = {
        {"None", FNL::RotationType3D_None},
        {"ImproveXYPlanes", FNL::RotationType3D_ImproveXYPlanes},
        {"ImproveXZPlanes", FNL::RotationType3D_ImproveXZPlanes},
    };
    return m.at(name);
}

static FNL::FractalType fractalType(const std::string &name) {
    static const std::map<std::string, FNL::FractalType> m = {
        {"None", FNL::FractalType_None},
        {"FBm", FNL::FractalType_FBm},
        {"Ridged", FNL::FractalType_Ridged},
        {"PingPong", FNL::FractalType_PingPong},
    };
    return m.at(name);
}

static FNL configured(const Sample &s) {
    if (s.group == "defaults") {
        FNL n;
        if (s.fractal != "None") n.SetFractalType(fractalType(s.fractal));
        return n;
    }
    FNL n(s.seed);
    n.SetNoiseType(noiseType(s.noise));
    n.SetRotationType3D(rotationType(s.rotation));
    n.SetFrequency(s.frequency);
    n.SetFractalType(fractalType(s.fractal));
    n.SetFractalOctaves(s.octaves);
    n.SetFractalLacunarity(s.lacunarity);
    n.SetFractalGain(s.gain);
    n.SetFractalWeightedStrength(s.weighted);
    n.SetFractalPingPongStrength(s.pingpong);
    return n;
}

// The port computes in doubles, we in floats. Near the origin the two agree
// to 1e-5; far out the float coordinates themselves are coarse (a float at
// 1e5 has steps of ~0.008), so the allowance grows with the largest
// coordinate the deepest octave sees.
static double tolerance(const Sample &s) {
    double c = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) * s.frequency;
    if (s.fractal != "None") c *= std::pow(std::max(1.0f, s.lacunarity), std::max(0, s.octaves - 1));
    EXPECT_LE(c, 5000.0) << "the oracle table holds a point too far out to compare";
    return std::max(1e-5, c * 2e-6);
}

// Every sample is checked twice: with float coordinates, as the game asks,
// and with double coordinates, which (as in the library) stay double up to
// the lattice cell, as the port's do.
static int compareGroup(const std::string &group) {
    const OracleTable &t = oracle();
    int compared = 0, failures = 0;
    for (const Sample &s : t.samples) {
        if (s.group != group) continue;
        FNL n = configured(s);
        double x = s.x, y = s.y, z = s.z;
        float gotFloat = s.dims == 2 ? n.GetNoise(s.x, s.y) : n.GetNoise(s.x, s.y, s.z);
        float gotDouble = s.dims == 2 ? n.GetNoise(x, y) : n.GetNoise(x, y, z);
        compared++;
        double tol = tolerance(s);
        bool ok = std::fabs(gotDouble - s.expected) <= tol && std::fabs(gotFloat - s.expected) <= tol;
        if (!ok && failures++ < 20)
            ADD_FAILURE() << s.dims << "D " << s.noise << " rot " << s.rotation << " " << s.fractal << " seed "
                          << s.seed << " oct " << s.octaves << " freq " << s.frequency << " lac " << s.lacunarity
                          << " gain " << s.gain << " ws " << s.weighted << " pp " << s.pingpong << " at (" << s.x
                          << ", " << s.y << ", " << s.z << "): float " << gotFloat << ", double " << gotDouble
                          << ", oracle " << s.expected << ", tolerance " << tol;
    }
    EXPECT_EQ(failures, 0) << "samples off the oracle in group " << group;
    return compared;
}

TEST(noise_oracle, is_the_pinned_package) { EXPECT_EQ(oracle().header, "fastnoise-lite 1.1.1"); }

TEST(noise_oracle, fresh_object_matches_library_defaults) { EXPECT_GT(compareGroup("defaults"), 200); }

TEST(noise_oracle, game_configurations_match) {
    // Terrain (2D value, three seeds, two frequencies), grass, water and lava.
    std::set<std::string> seen;
    for (const Sample &s : oracle().samples)
        if (s.group == "game") seen.insert(std::to_string(s.dims) + s.noise + s.fractal + std::to_string(s.seed));
    EXPECT_TRUE(seen.count("2ValueNone0") && seen.count("2ValueNone1") && seen.count("2ValueNone2"));
    EXPECT_TRUE(seen.count("3ValueNone1337") && seen.count("3OpenSimplex2SPingPong1337") &&
                seen.count("3PerlinPingPong1337"));
    EXPECT_GT(compareGroup("game"), 200);
}

TEST(noise_oracle, every_noise_type_with_every_fractal_matches) {
    // The table must hold each noise type x fractal x weighted strength x dims.
    std::set<std::string> combos;
    std::set<int> octaves;
    for (const Sample &s : oracle().samples)
        if (s.group == "matrix") {
            combos.insert(std::to_string(s.dims) + s.noise + s.fractal + std::to_string(s.weighted > 0));
            octaves.insert(s.octaves);
        }
    EXPECT_EQ(combos.size(), 2u * 5 * 4 * 2);
    EXPECT_EQ(octaves, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_GT(compareGroup("matrix"), 2000);
}

TEST(noise_oracle, rotated_domains_match) { EXPECT_GT(compareGroup("rotation"), 200); }

// ---- Library surface

TEST(noise, defaults_of_the_settings_no_oracle_sees) {
    FNL n;
    EXPECT_EQ(n.mSeed, 1337);
    EXPECT_EQ(n.mWeightedStrength, 0.0f);
    EXPECT_EQ(n.mCellularDistanceFunction, FNL::CellularDistanceFunction_EuclideanSq);
    EXPECT_EQ(n.mCellularReturnType, FNL::CellularReturnType_Distance);
    EXPECT_EQ(n.mCellularJitterModifier, 1.0f);
    EXPECT_EQ(n.mDomainWarpType, FNL::DomainWarpType_OpenSimplex2);
    EXPECT_EQ(n.mWarpTransformType3D, FNL::TransformType3D_DefaultOpenSimplex2);
    EXPECT_EQ(n.mDomainWarpAmp, 1.0f);
    EXPECT_EQ(n.mRotationType3D, FNL::RotationType3D_None);
    EXPECT_EQ(n.mTransformType4D, FNL::TransformType4D_None);
}

TEST(noise, setters_keep_derived_settings_in_step) {
    FNL n(42);
    EXPECT_EQ(n.mSeed, 42);
    EXPECT_EQ(n.mFractalBounding, 1 / 1.75f);  // 3 octaves, gain 0.5
    n.SetFractalOctaves(1);
    EXPECT_EQ(n.mFractalBounding, 1.0f);
    n.SetFractalOctaves(4);
    EXPECT_EQ(n.mFractalBounding, 1 / 1.875f);
    n.SetFractalGain(-0.5f);  // the bounding uses |gain|
    EXPECT_EQ(n.mFractalBounding, 1 / 1.875f);

    EXPECT_EQ(n.mTransformType3D, FNL::TransformType3D_DefaultOpenSimplex2);
    n.SetNoiseType(FNL::NoiseType_Perlin);
    EXPECT_EQ(n.mTransformType3D, FNL::TransformType3D_None);
    n.SetRotationType3D(FNL::RotationType3D_ImproveXZPlanes);
    EXPECT_EQ(n.mTransformType3D, FNL::TransformType3D_ImproveXZPlanes);
    EXPECT_EQ(n.mWarpTransformType3D, FNL::TransformType3D_ImproveXZPlanes);
    n.SetRotationType3D(FNL::RotationType3D_None);
    n.SetDomainWarpType(FNL::DomainWarpType_BasicGrid);
    EXPECT_EQ(n.mWarpTransformType3D, FNL::TransformType3D_None);

    n.SetCellularDistanceFunction(FNL::CellularDistanceFunction_Manhattan);
    n.SetCellularReturnType(FNL::CellularReturnType_Distance2Add);
    n.SetCellularJitter(0.25f);
    n.SetDomainWarpAmp(30);
    EXPECT_EQ(n.mCellularDistanceFunction, FNL::CellularDistanceFunction_Manhattan);
    EXPECT_EQ(n.mCellularReturnType, FNL::CellularReturnType_Distance2Add);
    EXPECT_EQ(n.mCellularJitterModifier, 0.25f);
    EXPECT_EQ(n.mDomainWarpAmp, 30.0f);
    // No setter touches the 4D transforms.
    EXPECT_EQ(n.mTransformType4D, FNL::TransformType4D_None);
    EXPECT_EQ(n.mWarpTransformType4D, FNL::TransformType4D_None);
}

// ---- Four dimensions, against a plain reference

static constexpr float kS = 0.57735026f;

// Gradient g: component g/8 is zero, the other three take the signs of the
// bits of g%8, most significant first, set bit = negative.
static void referenceGradient(int g, float out[4]) {
    int zeroAxis = g / 8, bits = g % 8, bit = 2;
    for (int a = 0; a < 4; a++) {
        if (a == zeroAxis) out[a] = 0;
        else out[a] = ((bits >> bit--) & 1) ? -kS : kS;
    }
}

static float quintic(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Straightforward 4D Perlin: sum over the 16 corners of the corner's weight
// (product of faded offsets) times its gradient dot, in doubles.
static double referencePerlin4(int seed, float px, float py, float pz, float pw) {
    const float p[4] = {px, py, pz, pw};
    const uint32_t primes[4] = {501125321u, 1136930381u, 1720413743u, 1889255599u};
    int cell[4];
    double frac[4], fade[4];
    for (int a = 0; a < 4; a++) {
        cell[a] = (int)std::floor(p[a]);
        frac[a] = (double)p[a] - cell[a];
        fade[a] = quintic((float)frac[a]);
    }
    double sum = 0;
    for (int corner = 0; corner < 16; corner++) {
        uint32_t h = (uint32_t)seed;
        double weight = 1, dot = 0;
        float g[4];
        int bits[4];
        for (int a = 0; a < 4; a++) {
            bits[a] = (corner >> a) & 1;
            h ^= (uint32_t)(cell[a] + bits[a]) * primes[a];
            weight *= bits[a] ? fade[a] : 1 - fade[a];
        }
        h *= 668265261u;
        h ^= h >> 15;
        referenceGradient((h >> 2) & 31, g);
        for (int a = 0; a < 4; a++) dot += g[a] * (frac[a] - bits[a]);
        sum += weight * dot;
    }
    return sum * 0.87060547;
}

static FNL sky() {
    // The sky's configuration: the lava pass's Perlin ping-pong, frequency 0.5, 4 octaves.
    return pingpongnoise(FNL::NoiseType_Perlin, 0.5f, 4);
}

static std::vector<std::array<float, 4>> points4(int count, float range, unsigned seed) {
    // A fixed LCG: the same points on every run and platform.
    std::vector<std::array<float, 4>> pts;
    uint32_t state = seed;
    for (int i = 0; i < count; i++) {
        std::array<float, 4> p;
        for (float &c : p) {
            state = state * 1664525u + 1013904223u;
            c = (float)((state >> 8) * (1.0 / 16777216.0) * 2 - 1) * range;
        }
        pts.push_back(p);
    }
    return pts;
}

TEST(noise_4d, gradient_table_rows) {
    const float *t = Lookup<float>::Gradients4D;
    for (int g = 0; g < 32; g++) {
        float want[4];
        referenceGradient(g, want);
        int zeros = 0;
        for (int a = 0; a < 4; a++) {
            EXPECT_EQ(t[g * 4 + a], want[a]) << "entry " << g << " component " << a;
            zeros += t[g * 4 + a] == 0;
        }
        EXPECT_EQ(zeros, 1) << "entry " << g;
    }
}

TEST(noise_4d, single_perlin_matches_plain_reference) {
    FNL n;
    n.SetNoiseType(FNL::NoiseType_Perlin);
    for (int seed : {1337, 0, -1, 99991})
        for (const auto &p : points4(400, 40, 7 + seed)) {
            float got = n.SinglePerlin(seed, p[0], p[1], p[2], p[3]);
            EXPECT_NEAR(got, referencePerlin4(seed, p[0], p[1], p[2], p[3]), 2e-6)
                << "seed " << seed << " at " << p[0] << " " << p[1] << " " << p[2] << " " << p[3];
            EXPECT_EQ(got, n.GenNoiseSingle(seed, p[0], p[1], p[2], p[3]));
        }
}

TEST(noise_4d, lattice_points_give_zero) {
    FNL n = sky();
    for (int seed : {0, 5, -77})
        for (int x = -3; x <= 3; x++)
            EXPECT_EQ(n.SinglePerlin(seed, (float)x, (float)(x * 2), (float)-x, (float)(5 - x)), 0.0f);
    // At frequency 0.5 even coordinates stay on the lattice in every octave,
    // so every octave of an FBm sum adds exactly nothing.
    n.SetFractalType(FNL::FractalType_FBm);
    for (float w : {0.0f, 2.0f, -2.0f, 10.0f})
        for (float x : {0.0f, 2.0f, -4.0f, 6.0f}) EXPECT_EQ(n.GetNoise(x, -6.0f, 14.0f, w), 0.0f) << x << " " << w;
}

TEST(noise_4d, negative_coordinates_fall_into_the_cell_below) {
    FNL n;
    n.SetNoiseType(FNL::NoiseType_Perlin);
    // -0.5 lies in cell -1 with offset 0.5; the reference uses floor.
    for (float c : {-0.5f, -1.25f, -3.75f, -0.001f})
        for (int seed : {1, 2, 3}) {
            float got = n.SinglePerlin(seed, c, 0.3f, -c, 0.7f);
            EXPECT_NEAR(got, referencePerlin4(seed, c, 0.3f, -c, 0.7f), 2e-6) << c;
            // Truncation toward zero would put -0.5 into cell 0: another value.
            double truncated = referencePerlin4(seed, c + 1, 0.3f, -c, 0.7f);
            EXPECT_GT(std::fabs(got - truncated), 1e-4) << c;
        }
    // At a negative whole number the offset is exactly 1 in the cell below;
    // the field is continuous there.
    float at = n.SinglePerlin(9, -2.0f, 0.4f, 0.6f, 0.2f);
    float justAbove = n.SinglePerlin(9, std::nextafter(-2.0f, 0.0f), 0.4f, 0.6f, 0.2f);
    float justBelow = n.SinglePerlin(9, std::nextafter(-2.0f, -3.0f), 0.4f, 0.6f, 0.2f);
    EXPECT_NEAR(at, justAbove, 1e-5);
    EXPECT_NEAR(at, justBelow, 1e-5);
}

// The fractal forms written out from their definition, octave by octave.
static float manualFractal(const FNL &n, float x, float y, float z, float w, bool scaleW) {
    x *= n.mFrequency;
    y *= n.mFrequency;
    z *= n.mFrequency;
    w *= n.mFrequency;
    float sum = 0, amp = n.mFractalBounding;
    for (int o = 0; o < n.mOctaves; o++) {
        float v = n.SinglePerlin(n.mSeed + o, x, y, z, w);
        switch (n.mFractalType) {
        case FNL::FractalType_FBm:
            sum += v * amp;
            amp *= n.mGain * (1 + (v * 0.5f - 0.5f) * n.mWeightedStrength);
            break;
        case FNL::FractalType_Ridged:
            sum += (1 - 2 * std::fabs(v)) * amp;
            amp *= n.mGain * (1 - std::fabs(v) * n.mWeightedStrength);
            break;
        default: {
            float t = (v + 1) * n.mPingPongStrength;
            t -= std::trunc(t * 0.5f) * 2;
            t = t < 1 ? t : 2 - t;
            sum += (t * 2 - 1) * amp;
            amp *= n.mGain * (1 + (t - 1) * n.mWeightedStrength);
            break;
        }
        }
        x *= n.mLacunarity;
        y *= n.mLacunarity;
        z *= n.mLacunarity;
        if (scaleW) w *= n.mLacunarity;
    }
    return sum;
}

TEST(noise_4d, every_octave_sees_the_same_w) {
    struct Case {
        FNL::FractalType fractal;
        float weighted;
        int octaves;
    };
    const Case cases[] = {
        {FNL::FractalType_PingPong, 0, 4}, {FNL::FractalType_PingPong, 0.7f, 3}, {FNL::FractalType_FBm, 0, 4},
        {FNL::FractalType_FBm, 0.7f, 5},   {FNL::FractalType_Ridged, 0, 4},      {FNL::FractalType_Ridged, 0.7f, 2},
    };
    for (const Case &c : cases) {
        FNL n = sky();
        n.SetFractalType(c.fractal);
        n.SetFractalWeightedStrength(c.weighted);
        n.SetFractalOctaves(c.octaves);
        int differsFromScaledW = 0;
        for (const auto &p : points4(200, 3, 11)) {
            // w = 0.02 becomes 0.01 at frequency 0.5, in every octave
            float w = 0.02f + p[3] * 0.01f;
            float got = n.GetNoise(p[0], p[1], p[2], w);
            EXPECT_NEAR(got, manualFractal(n, p[0], p[1], p[2], w, false), 1e-6)
                << "fractal " << c.fractal << " ws " << c.weighted;
            differsFromScaledW += std::fabs(got - manualFractal(n, p[0], p[1], p[2], w, true)) > 1e-4;
        }
        EXPECT_GT(differsFromScaledW, 100) << "fractal " << c.fractal;
    }
    // Without a fractal: one octave at the frequency-scaled point.
    FNL n = sky();
    n.SetFractalType(FNL::FractalType_None);
    EXPECT_EQ(n.GetNoise(1.5f, -2.25f, 0.75f, 0.02f), n.SinglePerlin(1337, 0.75f, -1.125f, 0.375f, 0.01f));
}

TEST(noise_4d, ping_pong_of_the_sky_stays_in_range) {
    FNL n = sky();
    EXPECT_EQ(n.mFractalBounding, 1 / 1.875f);
    float lo = 1, hi = -1;
    for (const auto &p : points4(20000, 6, 3)) {
        float v = n.GetNoise(p[0], p[1], p[2], p[3]);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, -1.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(hi - lo, 2.0f);
    EXPECT_GT(hi - lo, 0.5f);  // not a flat field
}

TEST(noise_4d, not_periodic) {
    FNL n = sky();
    auto pts = points4(300, 5, 21);
    struct Shift {
        float dx, dy, dz, dw;
    };
    const Shift shifts[] = {
        {0, 0, 0, 0.37f}, {0, 0, 0, 0.5f}, {0, 0, 0, 1.25f}, {1, 1, 1, 1}, {3, -2, 5, 7}, {0, 0, 0, 2},
    };
    for (const Shift &s : shifts) {
        int changed = 0;
        for (const auto &p : pts) {
            float a = n.SinglePerlin(1337, p[0], p[1], p[2], p[3]);
            float b = n.SinglePerlin(1337, p[0] + s.dx, p[1] + s.dy, p[2] + s.dz, p[3] + s.dw);
            changed += std::fabs(a - b) > 1e-4;
        }
        EXPECT_GT(changed, 250) << "shift " << s.dx << " " << s.dy << " " << s.dz << " " << s.dw;
    }
}

TEST(noise_4d, quintic_fade_and_scale_along_an_edge) {
    // On the edge from lattice point (0,0,0,0) to (1,0,0,0) only the two end
    // corners count and only their gradients' x components: the value is
    // 0.87060547 * lerp(gx0 * t, gx1 * (t - 1), q(t)).
    FNL n;
    n.SetNoiseType(FNL::NoiseType_Perlin);
    for (int seed : {0, 1, 2, 3, 4, 5, 6, 7}) {
        float g0[4], g1[4];
        uint32_t h0 = (uint32_t)seed * 668265261u;
        h0 ^= h0 >> 15;
        uint32_t h1 = ((uint32_t)seed ^ 501125321u) * 668265261u;
        h1 ^= h1 >> 15;
        referenceGradient((h0 >> 2) & 31, g0);
        referenceGradient((h1 >> 2) & 31, g1);
        for (float t : {0.125f, 0.25f, 0.5f, 0.625f, 0.9f}) {
            float q = t * t * t * (t * (t * 6 - 15) + 10);
            float a = g0[0] * t, b = g1[0] * (t - 1);
            float want = (a + q * (b - a)) * 0.87060547f;
            EXPECT_NEAR(n.SinglePerlin(seed, t, 0, 0, 0), want, 1e-6) << "seed " << seed << " t " << t;
        }
    }
}
