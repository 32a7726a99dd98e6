// FastNoiseLite-compatible noise: the library's class, names, enums and
// defaults, answering 2D and 3D queries with the library's values, plus our
// four-dimensional Perlin extension for the sky.
//
// Everything here is computed the way the library does it: coordinates in
// the caller's floating-point type up to the lattice cell (float in the game),
// float arithmetic in the same order after that, and lattice hashing in
// wrapping 32-bit unsigned arithmetic. Build without fast-math and with
// -ffp-contract=off so the results stay bit-for-bit reproducible.
// Not provided: cellular noise (gives 0) and domain warping (its settings
// are kept).
//
// Everything is inline: the tile textures sample this ~100k times per tick.
// Laid out like the library it stands in for, tables included (clang-format
// leaves it as it is).
// clang-format off
#pragma once

#include <array>
#include <concepts>
#include <cstdint>

// The per-sample helpers must inline even at -O2: GCC otherwise keeps some
// gradient lookups and the 4D face blends as calls (the sky's 4-octave 4D
// query was ~30% slower, OpenSimplex2S ~20%).
#define FNL_INLINE [[gnu::always_inline]] inline
// Placed after a lambda's parameter list (face, corner and add), where GCC applies it to the
// lambda's call operator.
#define FNL_LAMBDA_INLINE __attribute__((always_inline))

// Gradient tables shared by the Perlin and simplex generators.
template <typename T>
struct Lookup
{
private:
    // 24 unit vectors at 7.5 + 15k degrees as (sin, cos), repeated five
    // times, then 8 at 22.5 + 45k degrees: 128 entries, so a 7-bit hash
    // picks one.
    static constexpr T Ring24[48] = {
        0.130526192220052, 0.99144486137381, 0.38268343236509, 0.923879532511287,
        0.608761429008721, 0.793353340291235, 0.793353340291235, 0.608761429008721,
        0.923879532511287, 0.38268343236509, 0.99144486137381, 0.130526192220052,
        0.99144486137381, -0.130526192220052, 0.923879532511287, -0.38268343236509,
        0.793353340291235, -0.608761429008721, 0.608761429008721, -0.793353340291235,
        0.38268343236509, -0.923879532511287, 0.130526192220052, -0.99144486137381,
        -0.130526192220052, -0.99144486137381, -0.38268343236509, -0.923879532511287,
        -0.608761429008721, -0.793353340291235, -0.793353340291235, -0.608761429008721,
        -0.923879532511287, -0.38268343236509, -0.99144486137381, -0.130526192220052,
        -0.99144486137381, 0.130526192220052, -0.923879532511287, 0.38268343236509,
        -0.793353340291235, 0.608761429008721, -0.608761429008721, 0.793353340291235,
        -0.38268343236509, 0.923879532511287, -0.130526192220052, 0.99144486137381,
    };
    // The 16 floats that fill entries 240 to 255 of Gradients2D.
    static constexpr T Ring8[16] = {
        0.38268343236509, 0.923879532511287, 0.923879532511287, 0.38268343236509,
        0.923879532511287, -0.38268343236509, 0.38268343236509, -0.923879532511287,
        -0.38268343236509, -0.923879532511287, -0.923879532511287, -0.38268343236509,
        -0.923879532511287, 0.38268343236509, -0.38268343236509, 0.923879532511287,
    };
    // The 12 cube edge midpoints, padded to 4 floats each.
    static constexpr T Edges12[48] = {
        0, 1, 1, 0,   0, -1, 1, 0,   0, 1, -1, 0,   0, -1, -1, 0,
        1, 0, 1, 0,   -1, 0, 1, 0,   1, 0, -1, 0,   -1, 0, -1, 0,
        1, 1, 0, 0,   -1, 1, 0, 0,   1, -1, 0, 0,   -1, -1, 0, 0,
    };
    // The 16 floats that fill entries 240 to 255 of Gradients3D.
    static constexpr T Edges4[16] = {
        1, 1, 0, 0,   0, -1, 1, 0,   -1, 1, 0, 0,   0, -1, -1, 0,
    };

    // Floats 0 to 239 are Ring24 five times over (240 = 5 x 48) and 240 to 255 are Ring8; for
    // example g[50] is Ring24[2].
    static constexpr std::array<T, 256> makeGradients2D()
    {
        std::array<T, 256> g{};
        for (int i = 0; i < 240; i++) g[i] = Ring24[i % 48];
        for (int i = 0; i < 16; i++) g[240 + i] = Ring8[i];
        return g;
    }
    // Built the same way as makeGradients2D: Edges12 five times, then Edges4.
    static constexpr std::array<T, 256> makeGradients3D()
    {
        std::array<T, 256> g{};
        for (int i = 0; i < 240; i++) g[i] = Edges12[i % 48];
        for (int i = 0; i < 16; i++) g[240 + i] = Edges4[i];
        return g;
    }

public:
    // GradCoord reads this at an even index h and at h | 1.
    static constexpr std::array<T, 256> Gradients2D = makeGradients2D(); // 128 x (x, y)
    // GradCoord reads this at a multiple of four h and at h | 1 and h | 2; every fourth float is
    // padding.
    static constexpr std::array<T, 256> Gradients3D = makeGradients3D(); // 64 x (x, y, z, 0)

    static constexpr T S4 = (T)0.57735026; // 1/sqrt(3): every 4D gradient has three of these and one zero
    // 32 x (x, y, z, w): one zero component per group of eight, sign patterns in binary order.
    static constexpr T Gradients4D[128] = {
        0, S4, S4, S4,    0, S4, S4, -S4,
        0, S4, -S4, S4,   0, S4, -S4, -S4,
        0, -S4, S4, S4,   0, -S4, S4, -S4,
        0, -S4, -S4, S4,  0, -S4, -S4, -S4,
        S4, 0, S4, S4,    S4, 0, S4, -S4,
        S4, 0, -S4, S4,   S4, 0, -S4, -S4,
        -S4, 0, S4, S4,   -S4, 0, S4, -S4,
        -S4, 0, -S4, S4,  -S4, 0, -S4, -S4,
        S4, S4, 0, S4,    S4, S4, 0, -S4,
        S4, -S4, 0, S4,   S4, -S4, 0, -S4,
        -S4, S4, 0, S4,   -S4, S4, 0, -S4,
        -S4, -S4, 0, S4,  -S4, -S4, 0, -S4,
        S4, S4, S4, 0,    S4, S4, -S4, 0,
        S4, -S4, S4, 0,   S4, -S4, -S4, 0,
        -S4, S4, S4, 0,   -S4, S4, -S4, 0,
        -S4, -S4, S4, 0,  -S4, -S4, -S4, 0,
    };
};

// Settings are held in public fields with setters; some setters also recompute derived fields (the
// 3D transforms, the fractal bounding). GetNoise applies the frequency and any skew or rotation,
// then GenFractal runs one octave or a loop of them through GenNoiseSingle, which picks the
// generator from mNoiseType.
class FastNoiseLite
{
public:
    // NoiseType_Cellular gives 0 from every GenNoiseSingle overload, and only NoiseType_Perlin has
    // a 4D form.
    enum NoiseType
    {
        NoiseType_OpenSimplex2,
        NoiseType_OpenSimplex2S,
        NoiseType_Cellular,
        NoiseType_Perlin,
        NoiseType_ValueCubic,
        NoiseType_Value
    };

    enum RotationType3D
    {
        RotationType3D_None,
        RotationType3D_ImproveXYPlanes,
        RotationType3D_ImproveXZPlanes
    };

    // The two domain-warp types reach GenFractal's default case and give a single octave.
    enum FractalType
    {
        FractalType_None,
        FractalType_FBm,
        FractalType_Ridged,
        FractalType_PingPong,
        FractalType_DomainWarpProgressive,
        FractalType_DomainWarpIndependent
    };

    enum CellularDistanceFunction
    {
        CellularDistanceFunction_Euclidean,
        CellularDistanceFunction_EuclideanSq,
        CellularDistanceFunction_Manhattan,
        CellularDistanceFunction_Hybrid
    };

    enum CellularReturnType
    {
        CellularReturnType_CellValue,
        CellularReturnType_Distance,
        CellularReturnType_Distance2,
        CellularReturnType_Distance2Add,
        CellularReturnType_Distance2Sub,
        CellularReturnType_Distance2Mul,
        CellularReturnType_Distance2Div
    };

    enum DomainWarpType
    {
        DomainWarpType_OpenSimplex2,
        DomainWarpType_OpenSimplex2Reduced,
        DomainWarpType_BasicGrid
    };

    // Never set directly: UpdateTransformType3D and UpdateWarpTransformType3D derive it from the
    // rotation and the noise or warp type.
    enum TransformType3D
    {
        TransformType3D_None,
        TransformType3D_ImproveXYPlanes,
        TransformType3D_ImproveXZPlanes,
        TransformType3D_DefaultOpenSimplex2
    };

    // 4D queries are never transformed: no setter moves these off None.
    enum TransformType4D
    {
        TransformType4D_None,
        TransformType4D_ImproveXYPlanes,
        TransformType4D_ImproveXZPlanes,
        TransformType4D_ImproveXYZPlanes,
        TransformType4D_DefaultOpenSimplex2
    };

    // Only the seed is taken here; the other settings keep their initializers.
    FastNoiseLite(int seed = 1337)
    {
        mSeed = seed;
    }

    void SetSeed(int seed) { mSeed = seed; }
    void SetFrequency(float frequency) { mFrequency = frequency; }

    // The default 3D transform depends on whether the type is a simplex one, so it is recomputed
    // here.
    void SetNoiseType(NoiseType noiseType)
    {
        mNoiseType = noiseType;
        UpdateTransformType3D();
    }

    // Both 3D transforms depend on the rotation, so both are recomputed.
    void SetRotationType3D(RotationType3D rotationType3D)
    {
        mRotationType3D = rotationType3D;
        UpdateTransformType3D();
        UpdateWarpTransformType3D();
    }

    void SetFractalType(FractalType fractalType) { mFractalType = fractalType; }

    // Changes the octave count, so mFractalBounding is recomputed; SetFractalGain does the same.
    void SetFractalOctaves(int octaves)
    {
        mOctaves = octaves;
        CalculateFractalBounding();
    }

    void SetFractalLacunarity(float lacunarity) { mLacunarity = lacunarity; }

    void SetFractalGain(float gain)
    {
        mGain = gain;
        CalculateFractalBounding();
    }

    void SetFractalWeightedStrength(float weightedStrength) { mWeightedStrength = weightedStrength; }
    void SetFractalPingPongStrength(float pingPongStrength) { mPingPongStrength = pingPongStrength; }

    void SetCellularDistanceFunction(CellularDistanceFunction cellularDistanceFunction)
    {
        mCellularDistanceFunction = cellularDistanceFunction;
    }
    void SetCellularReturnType(CellularReturnType cellularReturnType) { mCellularReturnType = cellularReturnType; }
    void SetCellularJitter(float cellularJitter) { mCellularJitterModifier = cellularJitter; }

    // Only the warp transform is recomputed; mTransformType3D does not depend on the warp type.
    void SetDomainWarpType(DomainWarpType domainWarpType)
    {
        mDomainWarpType = domainWarpType;
        UpdateWarpTransformType3D();
    }
    void SetDomainWarpAmp(float domainWarpAmp) { mDomainWarpAmp = domainWarpAmp; }

    // Noise at (x, y), roughly in [-1, 1]. As in the library the coordinates
    // keep the caller's floating-point type up to the lattice cell; float is
    // the normal case, mixed or integer arguments go through float.
    template <std::floating_point FNfloat>
    float GetNoise(FNfloat x, FNfloat y) const
    {
        // The skew is applied once, before the octave loop; later octaves only scale the already
        // skewed coordinates, so octave k samples at lacunarity^k times the first one.
        TransformNoiseCoordinate(x, y);
        // The lambda captures x and y by reference: each call samples at the current coordinates
        // and then scales them for the next call.
        return GenFractal([&](int seed) {
            float n = GenNoiseSingle(seed, x, y);
            x *= mLacunarity;
            y *= mLacunarity;
            return n;
        });
    }
    // Calls such as GetNoise(1, 2) land here: int does not satisfy std::floating_point, so the
    // template is not viable and the arguments convert to float.
    float GetNoise(float x, float y) const { return GetNoise<float>(x, y); }

    // Noise at (x, y, z), roughly in [-1, 1].
    template <std::floating_point FNfloat>
    float GetNoise(FNfloat x, FNfloat y, FNfloat z) const
    {
        // The 3D skew or rotation comes from mTransformType3D, set by the setters.
        TransformNoiseCoordinate(x, y, z);
        return GenFractal([&](int seed) {
            float n = GenNoiseSingle(seed, x, y, z);
            x *= mLacunarity;
            y *= mLacunarity;
            z *= mLacunarity;
            return n;
        });
    }
    float GetNoise(float x, float y, float z) const { return GetNoise<float>(x, y, z); }

    // Noise at (x, y, z, w), roughly in [-1, 1]. Octaves of a fractal scale
    // x, y and z by the lacunarity but keep w: w is the sky's clock, and every
    // octave has to see the same moment.
    float GetNoise(float x, float y, float z, float w) const
    {
        // No skew or rotation in 4D, only the frequency.
        x *= mFrequency;
        y *= mFrequency;
        z *= mFrequency;
        w *= mFrequency;
        return GenFractal([&](int seed) {
            float n = GenNoiseSingle(seed, x, y, z, w);
            x *= mLacunarity;
            // w is left out on purpose, as the comment above GetNoise says.
            y *= mLacunarity;
            z *= mLacunarity;
            return n;
        });
    }

    // One octave of the 4D noise. Only Perlin has a 4D form; other types give 0.
    float GenNoiseSingle(int seed, float x, float y, float z, float w) const
    {
        // All other noise types, including the simplex ones, give 0 in 4D.
        switch (mNoiseType)
        {
        case NoiseType_Perlin:
            return SinglePerlin(seed, x, y, z, w);
        default:
            return 0;
        }
    }

    // A 4D Perlin octave: the cell's 16 corners each take the dot of a hashed gradient with the
    // offset to the point, and the results are blended with quintic weights along x, y, z and then
    // w.
    float SinglePerlin(int seed, float x, float y, float z, float w) const
    {
        int x0 = FastFloor(x);
        int y0 = FastFloor(y);
        int z0 = FastFloor(z);
        int w0 = FastFloor(w);

        // The fractions lie in [0, 1); the *d1 values are the offsets to the far corner on each
        // axis.
        float xd0 = (float)(x - x0);
        float yd0 = (float)(y - y0);
        float zd0 = (float)(z - z0);
        float wd0 = (float)(w - w0);
        float xd1 = xd0 - 1;
        float yd1 = yd0 - 1;
        float zd1 = zd0 - 1;
        float wd1 = wd0 - 1;

        float xs = InterpQuintic(xd0);
        float ys = InterpQuintic(yd0);
        float zs = InterpQuintic(zd0);
        float ws = InterpQuintic(wd0);

        // Lattice indices are multiplied in uint32_t so negative cells and large products wrap
        // instead of overflowing a signed int.
        uint32_t px0 = (uint32_t)x0 * (uint32_t)PrimeX;
        uint32_t py0 = (uint32_t)y0 * (uint32_t)PrimeY;
        uint32_t pz0 = (uint32_t)z0 * (uint32_t)PrimeZ;
        uint32_t pw0 = (uint32_t)w0 * (uint32_t)PrimeW;
        // Equal to (x0 + 1) * PrimeX modulo 2^32, got with an add instead of a multiply.
        uint32_t px1 = px0 + (uint32_t)PrimeX;
        uint32_t py1 = py0 + (uint32_t)PrimeY;
        uint32_t pz1 = pz0 + (uint32_t)PrimeZ;
        uint32_t pw1 = pw0 + (uint32_t)PrimeW;

        // One z-w face of the cell: blend along x, then y.
        auto face = [&](uint32_t pz, uint32_t pw, float zd, float wd) FNL_LAMBDA_INLINE {
            float xf0 = Lerp(GradCoord(seed, px0, py0, pz, pw, xd0, yd0, zd, wd),
                             GradCoord(seed, px1, py0, pz, pw, xd1, yd0, zd, wd), xs);
            float xf1 = Lerp(GradCoord(seed, px0, py1, pz, pw, xd0, yd1, zd, wd),
                             GradCoord(seed, px1, py1, pz, pw, xd1, yd1, zd, wd), xs);
            return Lerp(xf0, xf1, ys);
        };
        // Each call blends one (z, w) face; the faces are blended along z for each w, then along w
        // on the return line.
        float zf0 = Lerp(face(pz0, pw0, zd0, wd0), face(pz1, pw0, zd1, wd0), zs);
        float zf1 = Lerp(face(pz0, pw1, zd0, wd1), face(pz1, pw1, zd1, wd1), zs);

        // The fixed scale factor applied to this octave's output.
        return Lerp(zf0, zf1, ws) * 0.87060547f;
    }

    // Settings, with the library's defaults.
    int mSeed = 1337;
    float mFrequency = 0.01f;
    NoiseType mNoiseType = NoiseType_OpenSimplex2;
    RotationType3D mRotationType3D = RotationType3D_None;
    // Matches the default noise type, OpenSimplex2, as UpdateTransformType3D would set it.
    TransformType3D mTransformType3D = TransformType3D_DefaultOpenSimplex2;
    // Never read or changed in the shown code: 4D queries are untransformed.
    TransformType4D mTransformType4D = TransformType4D_None;

    FractalType mFractalType = FractalType_None;
    int mOctaves = 3;
    float mLacunarity = 2.0f;
    float mGain = 0.5f;
    float mWeightedStrength = 0.0f;
    float mPingPongStrength = 2.0f;

    // Equals what CalculateFractalBounding gives for the default 3 octaves and gain 0.5: 1 / (1 +
    // 0.5 + 0.25).
    float mFractalBounding = 1 / 1.75f;

    CellularDistanceFunction mCellularDistanceFunction = CellularDistanceFunction_EuclideanSq;
    CellularReturnType mCellularReturnType = CellularReturnType_Distance;
    float mCellularJitterModifier = 1.0f;

    DomainWarpType mDomainWarpType = DomainWarpType_OpenSimplex2;
    TransformType3D mWarpTransformType3D = TransformType3D_DefaultOpenSimplex2;
    TransformType4D mWarpTransformType4D = TransformType4D_None;
    float mDomainWarpAmp = 1.0f;

    // Per-axis multipliers for lattice indices; always cast to uint32_t before use, so the
    // products wrap.
    static const int PrimeX = 501125321;
    static const int PrimeY = 1136930381;
    static const int PrimeZ = 1720413743;
    static const int PrimeW = 1889255599;

private:
    // The seed advances per octave, wrapping at INT_MAX.
    FNL_INLINE static int NextSeed(int& seed)
    {
        // Returns the seed before the increment, so the first octave uses mSeed itself; the add
        // goes through uint32_t so INT_MAX turns into INT_MIN without signed overflow.
        int s = seed;
        seed = (int)((uint32_t)seed + 1u);
        return s;
    }

    FNL_INLINE static float FastMin(float a, float b) { return a < b ? a : b; }
    FNL_INLINE static float FastAbs(float f) { return f < 0 ? -f : f; }
    template <typename FNfloat>
    FNL_INLINE static int FastFloor(FNfloat f) { return f >= 0 ? (int)f : (int)f - 1; }
    template <typename FNfloat>
    FNL_INLINE static int FastRound(FNfloat f) { return f >= 0 ? (int)(f + 0.5f) : (int)(f - 0.5f); }
    // Gives a at t = 0 and b at t = 1.
    FNL_INLINE static float Lerp(float a, float b, float t) { return a + t * (b - a); }
    // 3t^2 - 2t^3: 0 at 0, 1 at 1, with zero slope at both ends.
    FNL_INLINE static float InterpHermite(float t) { return t * t * (3 - 2 * t); }
    // 6t^5 - 15t^4 + 10t^3: like the Hermite curve, but the second derivative is zero at the ends
    // too.
    FNL_INLINE static float InterpQuintic(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

    // A cubic through b at t = 0 and c at t = 1, shaped by the neighbours a and d; at t = 1 the
    // terms sum to k + (a - b - k) + (c - a) + b = c.
    FNL_INLINE static float CubicLerp(float a, float b, float c, float d, float t)
    {
        float k = (d - c) - (a - b);
        return t * t * t * k + t * t * ((a - b) - k) + t * (c - a) + b;
    }

    // A triangle wave of period 2 in [0, 1]: t = 3.4 drops (int)(1.7) * 2 = 2 to give 1.4, then 2
    // - 1.4 = 0.6.
    FNL_INLINE static float PingPong(float t)
    {
        t -= (float)((int)(t * 0.5f) * 2);
        return t < 1 ? t : 2 - t;
    }

    // Sums the amplitudes 1, |gain|, |gain|^2, ... over mOctaves terms and stores the reciprocal,
    // so the fractal sum stays roughly in [-1, 1]; with 1 or fewer octaves the sum is just 1.
    void CalculateFractalBounding()
    {
        float gain = FastAbs(mGain);
        float amp = gain;
        float ampFractal = 1.0f;
        for (int i = 1; i < mOctaves; i++)
        {
            ampFractal += amp;
            amp *= gain;
        }
        mFractalBounding = 1 / ampFractal;
    }

    // An explicit rotation wins; otherwise simplex types get the default rotation and the others
    // none.
    void UpdateTransformType3D()
    {
        switch (mRotationType3D)
        {
        case RotationType3D_ImproveXYPlanes:
            mTransformType3D = TransformType3D_ImproveXYPlanes;
            break;
        case RotationType3D_ImproveXZPlanes:
            mTransformType3D = TransformType3D_ImproveXZPlanes;
            break;
        default:
            mTransformType3D = IsSimplexType(mNoiseType) ? TransformType3D_DefaultOpenSimplex2 : TransformType3D_None;
            break;
        }
    }

    // As UpdateTransformType3D, but the default depends on the warp type: BasicGrid takes no
    // transform.
    void UpdateWarpTransformType3D()
    {
        switch (mRotationType3D)
        {
        case RotationType3D_ImproveXYPlanes:
            mWarpTransformType3D = TransformType3D_ImproveXYPlanes;
            break;
        case RotationType3D_ImproveXZPlanes:
            mWarpTransformType3D = TransformType3D_ImproveXZPlanes;
            break;
        default:
            mWarpTransformType3D = mDomainWarpType == DomainWarpType_BasicGrid ? TransformType3D_None
                                                                               : TransformType3D_DefaultOpenSimplex2;
            break;
        }
    }

    // Decides both the 2D skew and the default 3D rotation.
    FNL_INLINE static bool IsSimplexType(NoiseType t) { return t == NoiseType_OpenSimplex2 || t == NoiseType_OpenSimplex2S; }

    // ---- Hashing: wrapping 32-bit arithmetic on primed lattice coordinates

    static constexpr uint32_t HashMul = 0x27d4eb2d;

    // Seed and primed indices are XORed and then multiplied, wrapping in 32 bits.
    FNL_INLINE static uint32_t Hash(int seed, uint32_t xp, uint32_t yp) { return ((uint32_t)seed ^ xp ^ yp) * HashMul; }
    FNL_INLINE static uint32_t Hash(int seed, uint32_t xp, uint32_t yp, uint32_t zp)
    {
        return ((uint32_t)seed ^ xp ^ yp ^ zp) * HashMul;
    }
    FNL_INLINE static uint32_t Hash(int seed, uint32_t xp, uint32_t yp, uint32_t zp, uint32_t wp)
    {
        return ((uint32_t)seed ^ xp ^ yp ^ zp ^ wp) * HashMul;
    }

    // A lattice value in [-1, 1).
    FNL_INLINE static float HashToValue(uint32_t h)
    {
        // Squares the hash, mixes high bits in with a shift, then reads the bits as signed int32
        // and scales by 2^-31; INT32_MIN maps to -1, and no value maps to +1.
        h *= h;
        h ^= h << 19;
        return (float)(int32_t)h * (1 / 2147483648.0f);
    }
    // Used by the value-noise generators: a value per corner, no gradient.
    FNL_INLINE static float ValCoord(int seed, uint32_t xp, uint32_t yp) { return HashToValue(Hash(seed, xp, yp)); }
    FNL_INLINE static float ValCoord(int seed, uint32_t xp, uint32_t yp, uint32_t zp) { return HashToValue(Hash(seed, xp, yp, zp)); }

    // After the xor-shift, masking with 127 << 1 leaves an even index 0 to 254, choosing one of
    // 128 (x, y) pairs.
    FNL_INLINE static float GradCoord(int seed, uint32_t xp, uint32_t yp, float xd, float yd)
    {
        uint32_t h = Hash(seed, xp, yp);
        h ^= h >> 15;
        h &= 127 << 1;
        const auto& g = Lookup<float>::Gradients2D;
        return xd * g[h] + yd * g[h | 1];
    }

    // Masking with 63 << 2 leaves a multiple of four from 0 to 252, choosing one of 64 gradients;
    // the fourth float of each is not read.
    FNL_INLINE static float GradCoord(int seed, uint32_t xp, uint32_t yp, uint32_t zp, float xd, float yd, float zd)
    {
        uint32_t h = Hash(seed, xp, yp, zp);
        h ^= h >> 15;
        h &= 63 << 2;
        const auto& g = Lookup<float>::Gradients3D;
        return xd * g[h] + yd * g[h | 1] + zd * g[h | 2];
    }

    // (h >> 2) & 31 chooses one of the 32 four-float gradients of Gradients4D.
    FNL_INLINE static float GradCoord(int seed, uint32_t xp, uint32_t yp, uint32_t zp, uint32_t wp, float xd, float yd, float zd,
                           float wd)
    {
        uint32_t h = Hash(seed, xp, yp, zp, wp);
        h ^= h >> 15;
        const float* g = Lookup<float>::Gradients4D + ((h >> 2) & 31) * 4;
        return xd * g[0] + yd * g[1] + zd * g[2] + wd * g[3];
    }

    // ---- Frequency and the simplex types' skew / 3D rotations

    template <typename FNfloat>
    void TransformNoiseCoordinate(FNfloat& x, FNfloat& y) const
    {
        // Frequency first, so the skew acts on the scaled coordinates.
        x *= mFrequency;
        y *= mFrequency;
        if (IsSimplexType(mNoiseType))
        {
            // F2 = (sqrt(3) - 1) / 2, about 0.366: at x = y = 1, t is about 0.732 and both become
            // about 1.732, moving the point onto the skewed simplex lattice.
            const FNfloat SQRT3 = (FNfloat)1.7320508075688772935274463415059;
            const FNfloat F2 = 0.5f * (SQRT3 - 1);
            FNfloat t = (x + y) * F2;
            x += t;
            y += t;
        }
    }

    // Frequency and then the transform chosen in mTransformType3D; the xy and xz cases rotate so
    // that one plane of the input lies on well-behaved slices of the lattice.
    template <typename FNfloat>
    void TransformNoiseCoordinate(FNfloat& x, FNfloat& y, FNfloat& z) const
    {
        x *= mFrequency;
        y *= mFrequency;
        z *= mFrequency;
        switch (mTransformType3D)
        {
        case TransformType3D_ImproveXYPlanes:
        {
            // The sum is taken before x and y change, and z is scaled before x and y use it, so
            // the order of these lines matters.
            FNfloat xy = x + y;
            FNfloat s2 = xy * -(FNfloat)0.211324865405187;
            z *= (FNfloat)0.577350269189626;
            x += s2 - z;
            y = y + s2 - z;
            z += xy * (FNfloat)0.577350269189626;
            break;
        }
        case TransformType3D_ImproveXZPlanes:
        {
            FNfloat xz = x + z;
            FNfloat s2 = xz * -(FNfloat)0.211324865405187;
            y *= (FNfloat)0.577350269189626;
            x += s2 - y;
            z += s2 - y;
            y += xz * (FNfloat)0.577350269189626;
            break;
        }
        case TransformType3D_DefaultOpenSimplex2:
        {
            // r = 2/3 (x + y + z) and each axis becomes r minus itself: (1, 0, 0) goes to (-1/3,
            // 2/3, 2/3), still of length 1.
            const FNfloat R3 = (FNfloat)(2.0 / 3.0);
            FNfloat r = (x + y + z) * R3; // a rotation, not a skew
            x = r - x;
            y = r - y;
            z = r - z;
            break;
        }
        default:
            break;
        }
    }

    // ---- Fractal forms. `octave(seed)` samples one octave at the current
    // coordinates and then moves them on by the lacunarity.

    template <class Octave>
    float GenFractal(Octave&& octave) const
    {
        // The octave callable is passed on as an lvalue reference; every loop calls it mOctaves
        // times with consecutive seeds.
        switch (mFractalType)
        {
        case FractalType_FBm:
            return GenFractalFBm(octave);
        case FractalType_Ridged:
            return GenFractalRidged(octave);
        case FractalType_PingPong:
            return GenFractalPingPong(octave);
        default:
            // None and the domain-warp types: one octave at mSeed, with no bounding scale.
            return octave(mSeed);
        }
    }

    template <class Octave>
    float GenFractalFBm(Octave& octave) const
    {
        int seed = mSeed;
        float sum = 0;
        // Starting at mFractalBounding keeps the sum of all octave amplitudes near 1.
        float amp = mFractalBounding;
        for (int i = 0; i < mOctaves; i++)
        {
            float noise = octave(NextSeed(seed));
            sum += noise * amp;
            // With weighted strength 0 the amplitude is untouched; at 1 it is scaled by (noise +
            // 1) / 2, so noise 0 halves the next octave's weight before the gain.
            amp *= Lerp(1.0f, FastMin(noise + 1, 2) * 0.5f, mWeightedStrength);
            amp *= mGain;
        }
        return sum;
    }

    template <class Octave>
    float GenFractalRidged(Octave& octave) const
    {
        int seed = mSeed;
        float sum = 0;
        float amp = mFractalBounding;
        for (int i = 0; i < mOctaves; i++)
        {
            float noise = FastAbs(octave(NextSeed(seed)));
            // |noise| of 0 adds +amp and |noise| of 1 adds -amp, so the ridges are where the
            // octave crosses zero.
            sum += (noise * -2 + 1) * amp;
            // As in FBm, but weighted by 1 - |noise|.
            amp *= Lerp(1.0f, 1 - noise, mWeightedStrength);
            amp *= mGain;
        }
        return sum;
    }

    template <class Octave>
    float GenFractalPingPong(Octave& octave) const
    {
        int seed = mSeed;
        float sum = 0;
        float amp = mFractalBounding;
        for (int i = 0; i < mOctaves; i++)
        {
            // Shifts the octave to [0, 2] and folds it: noise 0.2 at strength 2 gives 2.4, which
            // PingPong turns into 0.4.
            float noise = PingPong((octave(NextSeed(seed)) + 1) * mPingPongStrength);
            // Maps the folded value from [0, 1] to [-1, 1] before weighting; 0.4 adds -0.2 * amp.
            sum += (noise - 0.5f) * 2 * amp;
            amp *= Lerp(1.0f, noise, mWeightedStrength);
            amp *= mGain;
        }
        return sum;
    }

    // ---- Single octaves

    template <typename FNfloat>
    float GenNoiseSingle(int seed, FNfloat x, FNfloat y) const
    {
        // 2D OpenSimplex2 goes to SingleSimplex; 3D uses SingleOpenSimplex2.
        switch (mNoiseType)
        {
        case NoiseType_OpenSimplex2:
            return SingleSimplex(seed, x, y);
        case NoiseType_OpenSimplex2S:
            return SingleOpenSimplex2S(seed, x, y);
        case NoiseType_Perlin:
            return SinglePerlin(seed, x, y);
        case NoiseType_ValueCubic:
            return SingleValueCubic(seed, x, y);
        case NoiseType_Value:
            return SingleValue(seed, x, y);
        default: // cellular is not provided
            return 0;
        }
    }

    template <typename FNfloat>
    float GenNoiseSingle(int seed, FNfloat x, FNfloat y, FNfloat z) const
    {
        switch (mNoiseType)
        {
        case NoiseType_OpenSimplex2:
            return SingleOpenSimplex2(seed, x, y, z);
        case NoiseType_OpenSimplex2S:
            return SingleOpenSimplex2S(seed, x, y, z);
        case NoiseType_Perlin:
            return SinglePerlin(seed, x, y, z);
        case NoiseType_ValueCubic:
            return SingleValueCubic(seed, x, y, z);
        case NoiseType_Value:
            return SingleValue(seed, x, y, z);
        default: // cellular is not provided
            return 0;
        }
    }

    // Value noise: a hashed value at each corner, blended with Hermite weights; no scale factor.
    template <typename FNfloat>
    float SingleValue(int seed, FNfloat x, FNfloat y) const
    {
        int x0 = FastFloor(x);
        int y0 = FastFloor(y);
        float xs = InterpHermite((float)(x - x0));
        float ys = InterpHermite((float)(y - y0));

        uint32_t px0 = (uint32_t)x0 * (uint32_t)PrimeX;
        uint32_t py0 = (uint32_t)y0 * (uint32_t)PrimeY;
        uint32_t px1 = px0 + (uint32_t)PrimeX;
        uint32_t py1 = py0 + (uint32_t)PrimeY;

        float xf0 = Lerp(ValCoord(seed, px0, py0), ValCoord(seed, px1, py0), xs);
        float xf1 = Lerp(ValCoord(seed, px0, py1), ValCoord(seed, px1, py1), xs);
        return Lerp(xf0, xf1, ys);
    }

    // The 3D form: eight corners, blended along x, then y, then z.
    template <typename FNfloat>
    float SingleValue(int seed, FNfloat x, FNfloat y, FNfloat z) const
    {
        int x0 = FastFloor(x);
        int y0 = FastFloor(y);
        int z0 = FastFloor(z);
        float xs = InterpHermite((float)(x - x0));
        float ys = InterpHermite((float)(y - y0));
        float zs = InterpHermite((float)(z - z0));

        uint32_t px0 = (uint32_t)x0 * (uint32_t)PrimeX;
        uint32_t py0 = (uint32_t)y0 * (uint32_t)PrimeY;
        uint32_t pz0 = (uint32_t)z0 * (uint32_t)PrimeZ;
        uint32_t px1 = px0 + (uint32_t)PrimeX;
        uint32_t py1 = py0 + (uint32_t)PrimeY;
        uint32_t pz1 = pz0 + (uint32_t)PrimeZ;

        float xf00 = Lerp(ValCoord(seed, px0, py0, pz0), ValCoord(seed, px1, py0, pz0), xs);
        float xf10 = Lerp(ValCoord(seed, px0, py1, pz0), ValCoord(seed, px1, py1, pz0), xs);
        float xf01 = Lerp(ValCoord(seed, px0, py0, pz1), ValCoord(seed, px1, py0, pz1), xs);
        float xf11 = Lerp(ValCoord(seed, px0, py1, pz1), ValCoord(seed, px1, py1, pz1), xs);

        float yf0 = Lerp(xf00, xf10, ys);
        float yf1 = Lerp(xf01, xf11, ys);
        return Lerp(yf0, yf1, zs);
    }

    // Cubic value noise on the 4 x 4 corners around the cell, interpolated with CubicLerp along x
    // and then y.
    template <typename FNfloat>
    float SingleValueCubic(int seed, FNfloat x, FNfloat y) const
    {
        int x1 = FastFloor(x);
        int y1 = FastFloor(y);
        float xs = (float)(x - x1);
        float ys = (float)(y - y1);

        // Four lattice columns and rows around the cell: -1, 0, +1, +2.
        uint32_t px[4], py[4];
        for (int i = 0; i < 4; i++)
        {
            // The (i - 1) term wraps to all-ones for i = 0, so px[0] is (x1 - 1) * PrimeX modulo
            // 2^32.
            px[i] = (uint32_t)x1 * (uint32_t)PrimeX + (uint32_t)(i - 1) * (uint32_t)PrimeX;
            py[i] = (uint32_t)y1 * (uint32_t)PrimeY + (uint32_t)(i - 1) * (uint32_t)PrimeY;
        }
        float row[4];
        for (int j = 0; j < 4; j++)
            row[j] = CubicLerp(ValCoord(seed, px[0], py[j]), ValCoord(seed, px[1], py[j]),
                               ValCoord(seed, px[2], py[j]), ValCoord(seed, px[3], py[j]), xs);
        // The result is divided by 1.5^2, one factor of 1.5 per axis.
        return CubicLerp(row[0], row[1], row[2], row[3], ys) * (1 / (1.5f * 1.5f));
    }

    // The 3D form reads 64 corners: rows along x, planes along y, then z.
    template <typename FNfloat>
    float SingleValueCubic(int seed, FNfloat x, FNfloat y, FNfloat z) const
    {
        int x1 = FastFloor(x);
        int y1 = FastFloor(y);
        int z1 = FastFloor(z);
        float xs = (float)(x - x1);
        float ys = (float)(y - y1);
        float zs = (float)(z - z1);

        uint32_t px[4], py[4], pz[4];
        for (int i = 0; i < 4; i++)
        {
            px[i] = (uint32_t)x1 * (uint32_t)PrimeX + (uint32_t)(i - 1) * (uint32_t)PrimeX;
            py[i] = (uint32_t)y1 * (uint32_t)PrimeY + (uint32_t)(i - 1) * (uint32_t)PrimeY;
            pz[i] = (uint32_t)z1 * (uint32_t)PrimeZ + (uint32_t)(i - 1) * (uint32_t)PrimeZ;
        }
        float plane[4];
        for (int k = 0; k < 4; k++)
        {
            float row[4];
            for (int j = 0; j < 4; j++)
                row[j] = CubicLerp(ValCoord(seed, px[0], py[j], pz[k]), ValCoord(seed, px[1], py[j], pz[k]),
                                   ValCoord(seed, px[2], py[j], pz[k]), ValCoord(seed, px[3], py[j], pz[k]), xs);
            plane[k] = CubicLerp(row[0], row[1], row[2], row[3], ys);
        }
        // Divided by 1.5^3, one factor per axis as in 2D.
        return CubicLerp(plane[0], plane[1], plane[2], plane[3], zs) * (1 / (1.5f * 1.5f * 1.5f));
    }

    // 2D Perlin: four corners, each the dot of a hashed gradient with the offset to the point,
    // blended with quintic weights.
    template <typename FNfloat>
    float SinglePerlin(int seed, FNfloat x, FNfloat y) const
    {
        int x0 = FastFloor(x);
        int y0 = FastFloor(y);

        float xd0 = (float)(x - x0);
        float yd0 = (float)(y - y0);
        float xd1 = xd0 - 1;
        float yd1 = yd0 - 1;

        float xs = InterpQuintic(xd0);
        float ys = InterpQuintic(yd0);

        uint32_t px0 = (uint32_t)x0 * (uint32_t)PrimeX;
        uint32_t py0 = (uint32_t)y0 * (uint32_t)PrimeY;
        uint32_t px1 = px0 + (uint32_t)PrimeX;
        uint32_t py1 = py0 + (uint32_t)PrimeY;

        float xf0 = Lerp(GradCoord(seed, px0, py0, xd0, yd0), GradCoord(seed, px1, py0, xd1, yd0), xs);
        float xf1 = Lerp(GradCoord(seed, px0, py1, xd0, yd1), GradCoord(seed, px1, py1, xd1, yd1), xs);

        // The fixed scale factor for this generator.
        return Lerp(xf0, xf1, ys) * 1.4247691104677813f;
    }

    // The 3D form with eight corners, blended along x, then y, then z.
    template <typename FNfloat>
    float SinglePerlin(int seed, FNfloat x, FNfloat y, FNfloat z) const
    {
        int x0 = FastFloor(x);
        int y0 = FastFloor(y);
        int z0 = FastFloor(z);

        float xd0 = (float)(x - x0);
        float yd0 = (float)(y - y0);
        float zd0 = (float)(z - z0);
        float xd1 = xd0 - 1;
        float yd1 = yd0 - 1;
        float zd1 = zd0 - 1;

        float xs = InterpQuintic(xd0);
        float ys = InterpQuintic(yd0);
        float zs = InterpQuintic(zd0);

        uint32_t px0 = (uint32_t)x0 * (uint32_t)PrimeX;
        uint32_t py0 = (uint32_t)y0 * (uint32_t)PrimeY;
        uint32_t pz0 = (uint32_t)z0 * (uint32_t)PrimeZ;
        uint32_t px1 = px0 + (uint32_t)PrimeX;
        uint32_t py1 = py0 + (uint32_t)PrimeY;
        uint32_t pz1 = pz0 + (uint32_t)PrimeZ;

        float xf00 = Lerp(GradCoord(seed, px0, py0, pz0, xd0, yd0, zd0), GradCoord(seed, px1, py0, pz0, xd1, yd0, zd0), xs);
        float xf10 = Lerp(GradCoord(seed, px0, py1, pz0, xd0, yd1, zd0), GradCoord(seed, px1, py1, pz0, xd1, yd1, zd0), xs);
        float xf01 = Lerp(GradCoord(seed, px0, py0, pz1, xd0, yd0, zd1), GradCoord(seed, px1, py0, pz1, xd1, yd0, zd1), xs);
        float xf11 = Lerp(GradCoord(seed, px0, py1, pz1, xd0, yd1, zd1), GradCoord(seed, px1, py1, pz1, xd1, yd1, zd1), xs);

        float yf0 = Lerp(xf00, xf10, ys);
        float yf1 = Lerp(xf01, xf11, ys);

        return Lerp(yf0, yf1, zs) * 0.964921414852142333984375f;
    }

    // Simplex kernel falloff: (a^2)^2 times the corner's gradient dot.
    FNL_INLINE static float Kernel(float a) { return (a * a) * (a * a); }

    // 2D OpenSimplex2 is plain simplex noise on the skewed grid.
    template <typename FNfloat>
    float SingleSimplex(int seed, FNfloat x, FNfloat y) const
    {
        const float SQRT3 = 1.7320508075688772935274463415059f;
        // G2 = (3 - sqrt(3)) / 6, about 0.211, unskews the cell back to real space.
        const float G2 = (3 - SQRT3) / 6;

        int i = FastFloor(x);
        int j = FastFloor(y);
        float xi = (float)(x - i);
        float yi = (float)(y - j);

        // Subtracting t gives the offset (x0, y0) from the cell's (0, 0) corner in unskewed space.
        float t = (xi + yi) * G2;
        float x0 = xi - t;
        float y0 = yi - t;

        uint32_t pi = (uint32_t)i * (uint32_t)PrimeX;
        uint32_t pj = (uint32_t)j * (uint32_t)PrimeY;

        float n0, n1, n2;

        // Each corner counts only within squared radius 0.5, where a is positive.
        float a = 0.5f - x0 * x0 - y0 * y0;
        n0 = a <= 0 ? 0 : Kernel(a) * GradCoord(seed, pi, pj, x0, y0);

        // The kernel term of the far corner (1, 1), derived from a and t instead of from its
        // squared distance.
        float c = (float)(2 * (1 - 2 * G2) * (1 / G2 - 2)) * t + ((float)(-2 * (1 - 2 * G2) * (1 - 2 * G2)) + a);
        if (c <= 0)
            n2 = 0;
        else
        {
            // The far corner's offset: one unskewed step of 1 - 2 G2 back on each axis.
            float x2 = x0 + (2 * (float)G2 - 1);
            float y2 = y0 + (2 * (float)G2 - 1);
            n2 = Kernel(c) * GradCoord(seed, pi + (uint32_t)PrimeX, pj + (uint32_t)PrimeY, x2, y2);
        }

        // The third corner depends on the triangle: (0, 1) when y0 > x0, else (1, 0).
        if (y0 > x0)
        {
            float x1 = x0 + (float)G2;
            float y1 = y0 + ((float)G2 - 1);
            float b = 0.5f - x1 * x1 - y1 * y1;
            n1 = b <= 0 ? 0 : Kernel(b) * GradCoord(seed, pi, pj + (uint32_t)PrimeY, x1, y1);
        }
        else
        {
            float x1 = x0 + ((float)G2 - 1);
            float y1 = y0 + (float)G2;
            float b = 0.5f - x1 * x1 - y1 * y1;
            n1 = b <= 0 ? 0 : Kernel(b) * GradCoord(seed, pi + (uint32_t)PrimeX, pj, x1, y1);
        }

        // The fixed scale factor for the three summed corners.
        return (n0 + n1 + n2) * 99.83685446303647f;
    }

    // 3D OpenSimplex2: two offset rotated cube grids, nearest corner of each
    // plus one neighbour.
    template <typename FNfloat>
    float SingleOpenSimplex2(int seed, FNfloat x, FNfloat y, FNfloat z) const
    {
        // Nearest lattice point, so each offset lies in [-0.5, 0.5].
        int i = FastRound(x);
        int j = FastRound(y);
        int k = FastRound(z);
        float x0 = (float)(x - i);
        float y0 = (float)(y - j);
        float z0 = (float)(z - k);

        // Truncation gives -1 for x0 >= 0 and +1 for x0 < 0: at x0 = 0.3, (int)(-1.3) | 1 = -1; at
        // x0 = -0.3, (int)(-0.7) | 1 = 1.
        int xNSign = (int)(-1.0f - x0) | 1;
        int yNSign = (int)(-1.0f - y0) | 1;
        int zNSign = (int)(-1.0f - z0) | 1;

        // Equals |x0|, since the sign is opposite to x0.
        float ax0 = xNSign * -x0;
        float ay0 = yNSign * -y0;
        float az0 = zNSign * -z0;

        uint32_t pi = (uint32_t)i * (uint32_t)PrimeX;
        uint32_t pj = (uint32_t)j * (uint32_t)PrimeY;
        uint32_t pk = (uint32_t)k * (uint32_t)PrimeZ;

        float value = 0;
        // Kernel term of the nearest corner, with squared radius 0.6.
        float a = (0.6f - x0 * x0) - (y0 * y0 + z0 * z0);

        // Exactly two passes: l = 0 reads the first cube grid, l = 1 the second, offset by half a
        // cell.
        for (int l = 0;; l++)
        {
            if (a > 0)
                value += Kernel(a) * GradCoord(seed, pi, pj, pk, x0, y0, z0);

            // b becomes the kernel term of the neighbour one step along the chosen axis, got from
            // a instead of recomputing the squared distance.
            float b = a + 1;
            uint32_t pi1 = pi, pj1 = pj, pk1 = pk;
            float x1 = x0, y1 = y0, z1 = z0;

            // The neighbour is on the axis with the largest |offset|; on ties x is chosen over y
            // and z, and y over z.
            if (ax0 >= ay0 && ax0 >= az0)
            {
                x1 += xNSign;
                b -= xNSign * 2 * x1;
                pi1 -= (uint32_t)xNSign * (uint32_t)PrimeX;
            }
            else if (ay0 > ax0 && ay0 >= az0)
            {
                y1 += yNSign;
                b -= yNSign * 2 * y1;
                pj1 -= (uint32_t)yNSign * (uint32_t)PrimeY;
            }
            else
            {
                z1 += zNSign;
                b -= zNSign * 2 * z1;
                pk1 -= (uint32_t)zNSign * (uint32_t)PrimeZ;
            }

            if (b > 0)
                value += Kernel(b) * GradCoord(seed, pi1, pj1, pk1, x1, y1, z1);

            // The second grid has been read; leaving here skips the update for a third pass.
            if (l == 1)
                break;

            // On the second grid, offsets along each axis are 0.5 minus those on the first.
            ax0 = 0.5f - ax0;
            ay0 = 0.5f - ay0;
            az0 = 0.5f - az0;

            x0 = xNSign * ax0;
            y0 = yNSign * ay0;
            z0 = zNSign * az0;

            a += (0.75f - ax0) - (ay0 + az0);

            // xNSign >> 1 is all ones for -1 and 0 for +1, so the index moves up one cell on
            // exactly those axes where the sign was -1.
            pi += (uint32_t)(xNSign >> 1) & (uint32_t)PrimeX;
            pj += (uint32_t)(yNSign >> 1) & (uint32_t)PrimeY;
            pk += (uint32_t)(zNSign >> 1) & (uint32_t)PrimeZ;

            xNSign = -xNSign;
            yNSign = -yNSign;
            zNSign = -zNSign;

            // The second grid hashes with the complemented seed, so its gradients differ from the
            // first's at equal indices.
            seed = ~seed;
        }

        // The fixed scale factor for the up to four summed corners.
        return value * 32.69428253173828125f;
    }

    // 2D OpenSimplex2S: simplex with a wider kernel and four contributing
    // corners picked by the region of the rhombus cell.
    template <typename FNfloat>
    float SingleOpenSimplex2S(int seed, FNfloat x, FNfloat y) const
    {
        const FNfloat SQRT3 = (FNfloat)1.7320508075688772935274463415059;
        const FNfloat G2 = (3 - SQRT3) / 6;
        // As uint32_t so every lattice sum below wraps.
        const uint32_t PX = PrimeX, PY = PrimeY;

        int i = FastFloor(x);
        int j = FastFloor(y);
        float xi = (float)(x - i);
        float yi = (float)(y - j);

        uint32_t pi = (uint32_t)i * PX;
        uint32_t pj = (uint32_t)j * PY;
        uint32_t pi1 = pi + PX;
        uint32_t pj1 = pj + PY;

        float t = (xi + yi) * (float)G2;
        float x0 = xi - t;
        float y0 = yi - t;

        // Squared radius 2/3; the two base corners are always added without checking a0 or a1.
        float a0 = (2.0f / 3.0f) - x0 * x0 - y0 * y0;
        float value = Kernel(a0) * GradCoord(seed, pi, pj, x0, y0);

        // The far corner (1, 1), derived from a0 and t as in SingleSimplex.
        float a1 = (float)(2 * (1 - 2 * G2) * (1 / G2 - 2)) * t + ((float)(-2 * (1 - 2 * G2) * (1 - 2 * G2)) + a0);
        float x1 = x0 - (float)(1 - 2 * G2);
        float y1 = y0 - (float)(1 - 2 * G2);
        value += Kernel(a1) * GradCoord(seed, pi1, pj1, x1, y1);

        // Adds a corner only where its kernel term is positive.
        auto corner = [&](uint32_t cx, uint32_t cy, float dx, float dy) FNL_LAMBDA_INLINE {
            float a = (2.0f / 3.0f) - dx * dx - dy * dy;
            if (a > 0)
                value += Kernel(a) * GradCoord(seed, cx, cy, dx, dy);
        };

        float xmyi = xi - yi;
        // t > G2 holds exactly when xi + yi > 1, the upper triangle of the cell.
        if (t > G2)
        {
            // That is, 2 xi - yi > 1: far enough along x for the corner (2, 1); otherwise (0, 1).
            if (xi + xmyi > 1)
                corner(pi + (PX << 1), pj + PY, x0 + (float)(3 * G2 - 2), y0 + (float)(3 * G2 - 1));
            else
                corner(pi, pj + PY, x0 + (float)G2, y0 + (float)(G2 - 1));

            // That is, 2 yi - xi > 1: the corner (1, 2); otherwise (1, 0).
            if (yi - xmyi > 1)
                corner(pi + PX, pj + (PY << 1), x0 + (float)(3 * G2 - 1), y0 + (float)(3 * G2 - 2));
            else
                corner(pi + PX, pj, x0 + (float)(G2 - 1), y0 + (float)G2);
        }
        else
        {
            // That is, 2 xi - yi < 0: the corner (-1, 0); otherwise (1, 0).
            if (xi + xmyi < 0)
                corner(pi - PX, pj, x0 + (float)(1 - G2), y0 - (float)G2);
            else
                corner(pi + PX, pj, x0 + (float)(G2 - 1), y0 + (float)G2);

            // That is, 2 yi < xi: the corner (0, -1); otherwise (0, 1).
            if (yi < xmyi)
                corner(pi, pj - PY, x0 - (float)G2, y0 - (float)(G2 - 1));
            else
                corner(pi, pj + PY, x0 + (float)G2, y0 + (float)(G2 - 1));
        }

        // The fixed scale factor for the summed corners.
        return value * 18.24196194486065f;
    }

    // 3D OpenSimplex2S: two offset rotated cube grids, each contributing its
    // nearest corner and the neighbours whose kernels reach the point.
    template <typename FNfloat>
    float SingleOpenSimplex2S(int seed, FNfloat x, FNfloat y, FNfloat z) const
    {
        const uint32_t PX = PrimeX, PY = PrimeY, PZ = PrimeZ;

        int i = FastFloor(x);
        int j = FastFloor(y);
        int k = FastFloor(z);
        float xi = (float)(x - i);
        float yi = (float)(y - j);
        float zi = (float)(z - k);

        uint32_t pi = (uint32_t)i * PX;
        uint32_t pj = (uint32_t)j * PY;
        uint32_t pk = (uint32_t)k * PZ;
        // The second grid's seed, offset by a fixed amount through uint32_t so the add wraps.
        int seed2 = (int)((uint32_t)seed + 1293373u);

        // -1 when the point lies in the lower half of the cell on that axis, else 0.
        int xNMask = (int)(-0.5f - xi);
        int yNMask = (int)(-0.5f - yi);
        int zNMask = (int)(-0.5f - zi);
        // Traced: xi = 0.7 gives (int)(-1.2) = -1 and xi = 0.2 gives (int)(-0.7) = 0. As unsigned
        // the masks are all ones or zero, so xm & PX adds one cell on x only where the mask is -1.
        uint32_t xm = (uint32_t)xNMask, ym = (uint32_t)yNMask, zm = (uint32_t)zNMask;

        // Offset from the first grid's corner nearer on each axis: 0.7 - 1 = -0.3, 0.2 + 0 = 0.2.
        float x0 = xi + xNMask;
        float y0 = yi + yNMask;
        float z0 = zi + zNMask;
        // Squared radius 0.75 for every corner here.
        float a0 = 0.75f - x0 * x0 - y0 * y0 - z0 * z0;
        float value = Kernel(a0) * GradCoord(seed, pi + (xm & PX), pj + (ym & PY), pk + (zm & PZ), x0, y0, z0);

        // Offset from the cell centre, the second grid's corner, hashed at (i + 1, j + 1, k + 1)
        // with seed2.
        float x1 = xi - 0.5f;
        float y1 = yi - 0.5f;
        float z1 = zi - 0.5f;
        float a1 = 0.75f - x1 * x1 - y1 * y1 - z1 * z1;
        value += Kernel(a1) * GradCoord(seed2, pi + PX, pj + PY, pk + PZ, x1, y1, z1);

        // Plus or minus 2 x1: added to a0 it gives the kernel term of the first grid's corner
        // flipped along x, without recomputing the squared distance.
        float xAFlipMask0 = ((xNMask | 1) << 1) * x1;
        float yAFlipMask0 = ((yNMask | 1) << 1) * y1;
        float zAFlipMask0 = ((zNMask | 1) << 1) * z1;
        // The matching change for a second-grid corner moved one cell along x, added to a1.
        float xAFlipMask1 = (-2 - (xNMask * 4)) * x1 - 1.0f;
        float yAFlipMask1 = (-2 - (yNMask * 4)) * y1 - 1.0f;
        float zAFlipMask1 = (-2 - (zNMask * 4)) * z1 - 1.0f;

        // The direction from the nearer corner towards the other corner on each axis; x0 - xs is
        // the offset to it.
        int xs = xNMask | 1, ys = yNMask | 1, zs = zNMask | 1; // -1 or +1

        auto add = [&](float a, int s, uint32_t cx, uint32_t cy, uint32_t cz, float dx, float dy, float dz) FNL_LAMBDA_INLINE {
            value += Kernel(a) * GradCoord(s, cx, cy, cz, dx, dy, dz);
        };

        // If the a4 corner counts, the a5 corner is not tried; skip9 and skipD pair a8 with a9 and
        // aC with aD the same way.
        bool skip5 = false;
        // Flip along x first; only if it does not reach the point are the y-z flip and the second
        // grid's x move tried.
        float a2 = xAFlipMask0 + a0;
        if (a2 > 0)
            add(a2, seed, pi + (~xm & PX), pj + (ym & PY), pk + (zm & PZ), x0 - xs, y0, z0);
        else
        {
            float a3 = yAFlipMask0 + zAFlipMask0 + a0;
            if (a3 > 0)
                add(a3, seed, pi + (xm & PX), pj + (~ym & PY), pk + (~zm & PZ), x0, y0 - ys, z0 - zs);

            float a4 = xAFlipMask1 + a1;
            if (a4 > 0)
            {
                // xm & (PX * 2) moves the second-grid index on x from i + 1 to i + 2 or leaves it,
                // as the mask says.
                add(a4, seed2, pi + (xm & (PX * 2)), pj + PY, pk + PZ, xs + x1, y1, z1);
                skip5 = true;
            }
        }

        bool skip9 = false;
        // The y counterpart of the x group above.
        float a6 = yAFlipMask0 + a0;
        if (a6 > 0)
            add(a6, seed, pi + (xm & PX), pj + (~ym & PY), pk + (zm & PZ), x0, y0 - ys, z0);
        else
        {
            float a7 = xAFlipMask0 + zAFlipMask0 + a0;
            if (a7 > 0)
                add(a7, seed, pi + (~xm & PX), pj + (ym & PY), pk + (~zm & PZ), x0 - xs, y0, z0 - zs);

            float a8 = yAFlipMask1 + a1;
            if (a8 > 0)
            {
                add(a8, seed2, pi + PX, pj + (ym & (PY << 1)), pk + PZ, x1, ys + y1, z1);
                skip9 = true;
            }
        }

        bool skipD = false;
        // The z counterpart.
        float aA = zAFlipMask0 + a0;
        if (aA > 0)
            add(aA, seed, pi + (xm & PX), pj + (ym & PY), pk + (~zm & PZ), x0, y0, z0 - zs);
        else
        {
            float aB = xAFlipMask0 + yAFlipMask0 + a0;
            if (aB > 0)
                add(aB, seed, pi + (~xm & PX), pj + (~ym & PY), pk + (zm & PZ), x0 - xs, y0 - ys, z0);

            float aC = zAFlipMask1 + a1;
            if (aC > 0)
            {
                add(aC, seed2, pi + PX, pj + PY, pk + (zm & (PZ << 1)), x1, y1, zs + z1);
                skipD = true;
            }
        }

        // The second-grid corner moved on both y and z, tried only when a4 did not count.
        if (!skip5)
        {
            float a5 = yAFlipMask1 + zAFlipMask1 + a1;
            if (a5 > 0)
                add(a5, seed2, pi + PX, pj + (ym & (PY << 1)), pk + (zm & (PZ << 1)), x1, ys + y1, zs + z1);
        }

        if (!skip9)
        {
            float a9 = xAFlipMask1 + zAFlipMask1 + a1;
            if (a9 > 0)
                add(a9, seed2, pi + (xm & (PX * 2)), pj + PY, pk + (zm & (PZ << 1)), xs + x1, y1, zs + z1);
        }

        if (!skipD)
        {
            float aD = xAFlipMask1 + yAFlipMask1 + a1;
            if (aD > 0)
                add(aD, seed2, pi + (xm & (PX << 1)), pj + (ym & (PY << 1)), pk + PZ, xs + x1, ys + y1, z1);
        }

        // The fixed scale factor for the summed corners.
        return value * 9.046026385208288f;
    }
};

#undef FNL_INLINE
#undef FNL_LAMBDA_INLINE
