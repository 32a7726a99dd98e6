// Small shared kit for the asset generators: a seeded hash/PRNG, value noise,
// colour helpers and PNG output. Everything is integer-seeded and free of
// global state, so the generators produce the same bytes on every run.
#pragma once
#include <stb_image_write.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace kit {

// 32-bit integer hash (lowbias32 style mixer).
inline uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
inline uint32_t hash(uint32_t a, uint32_t b) { return hash(a ^ hash(b + 0x9e3779b9U)); }
inline uint32_t hash(uint32_t a, uint32_t b, uint32_t c) { return hash(a, hash(b, c)); }

// Hash to [0, 1).
inline double unit(uint32_t h) { return (h >> 8) * (1.0 / 16777216.0); }

// Deterministic PRNG (xorshift32 seeded through the hash).
struct rng {
    uint32_t s;
    explicit rng(uint32_t seed) : s(hash(seed) | 1U) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    double uniform() { return unit(next()); }
    int range(int lo, int hi) { return hi <= lo ? lo : lo + (int)(next() % (uint32_t)(hi - lo + 1)); }
};

inline double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

// Value noise on an integer lattice; `period` > 0 wraps x (and y when periody > 0)
// so that tiles and panoramas join without seams.
inline double lattice(int x, int y, uint32_t seed, int period, int periody) {
    if (period > 0) x = ((x % period) + period) % period;
    if (periody > 0) y = ((y % periody) + periody) % periody;
    return unit(hash((uint32_t)x, (uint32_t)y, seed));
}
inline double vnoise(double x, double y, uint32_t seed, int period = 0, int periody = 0) {
    double fx = std::floor(x), fy = std::floor(y);
    int ix = (int)fx, iy = (int)fy;
    double tx = smooth(x - fx), ty = smooth(y - fy);
    double a = lattice(ix, iy, seed, period, periody), b = lattice(ix + 1, iy, seed, period, periody);
    double c = lattice(ix, iy + 1, seed, period, periody), d = lattice(ix + 1, iy + 1, seed, period, periody);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}
// Fractal sum in [0, 1); each octave doubles the frequency (and the period).
inline double fbm(double x, double y, uint32_t seed, int octaves, int period = 0, int periody = 0) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; o++) {
        sum += amp * vnoise(x, y, seed + 101U * (uint32_t)o, period, periody);
        norm += amp;
        amp *= 0.5;
        x *= 2;
        y *= 2;
        period *= 2;
        periody *= 2;
    }
    return sum / norm;
}

struct rgba {
    uint8_t r, g, b, a;
};
inline uint8_t clampbyte(double v) { return (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : (int)(v + 0.5)); }
inline rgba mix(rgba p, rgba q, double t) {
    return {clampbyte(p.r + (q.r - p.r) * t), clampbyte(p.g + (q.g - p.g) * t), clampbyte(p.b + (q.b - p.b) * t),
            clampbyte(p.a + (q.a - p.a) * t)};
}
inline rgba shade(rgba p, double f) { return {clampbyte(p.r * f), clampbyte(p.g * f), clampbyte(p.b * f), p.a}; }

// An 8-bit image with 1 to 4 channels.
struct image {
    int w = 0, h = 0, ch = 4;
    std::vector<uint8_t> px;
    image(int w_, int h_, int ch_) : w(w_), h(h_), ch(ch_), px((size_t)w_ * h_ * ch_, 0) {}
    uint8_t *at(int x, int y) { return &px[((size_t)y * w + x) * ch]; }
    const uint8_t *at(int x, int y) const { return &px[((size_t)y * w + x) * ch]; }
    void set(int x, int y, rgba c) {
        uint8_t *p = at(x, y);
        const uint8_t v[4] = {c.r, c.g, c.b, c.a};
        for (int i = 0; i < ch; i++) p[i] = v[i];
    }
    rgba get(int x, int y) const {
        const uint8_t *p = at(x, y);
        if (ch == 1) return {p[0], p[0], p[0], 255};
        if (ch == 3) return {p[0], p[1], p[2], 255};
        return {p[0], p[1], p[2], p[3]};
    }
};

// A PNG file's bytes
inline std::string pngbytes(const image &img) {
    stbi_write_png_compression_level = 9;
    stbi_write_force_png_filter = -1;
    std::string png;
    const auto append = [](void *to, void *data, int size) { ((std::string *)to)->append((const char *)data, size); };
    if (!stbi_write_png_to_func(append, &png, img.w, img.h, img.ch, img.px.data(), img.w * img.ch)) {
        std::fprintf(stderr, "cannot encode a %d x %d PNG\n", img.w, img.h);
        std::exit(1);
    }
    return png;
}

inline void savetext(const std::string &path, const std::string &text) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(f);
}

inline void savepng(const std::string &path, const image &img) { savetext(path, pngbytes(img)); }

// The output directory is the one command-line argument.
inline std::string outdir(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <res-dir>\n", argv[0]);
        std::exit(2);
    }
    return std::string(argv[1]) + "/";
}

}  // namespace kit
