// Support for the menu and world-drawing tests: a private working directory
// with the game's assets, GIF fixtures, and reading pixels back from the GPU.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "raylib.h"
#include "scratchdir.h"

namespace fs = std::filesystem;

// A scratch working directory whose res/ links to the repository's assets,
// except that res/images/sky.gif can be replaced (or left out).
class workdir : public scratchdir {
public:
    enum skyfile { repo, none, own };

    explicit workdir(skyfile sky = repo, const std::string &gif = "") {
        const fs::path src = fs::path(QUARNVALE_SOURCE_DIR) / "res";
        fs::create_directories("res/images");
        for (const auto &e : fs::directory_iterator(src)) {
            if (e.path().filename() == "images") continue;
            fs::create_symlink(e.path(), fs::path("res") / e.path().filename());
        }
        if (fs::exists(src / "images")) {
            for (const auto &e : fs::directory_iterator(src / "images")) {
                if (e.path().filename() == "sky.gif" && sky != repo) continue;
                fs::create_symlink(e.path(), fs::path("res/images") / e.path().filename());
            }
        }
        if (sky == own) write("res/images/sky.gif", gif);
    }
};

// An animated GIF of solid pictures, one palette entry per picture (at most
// four). Each code is written with a clear code after every two pixels, so
// the code width never grows and no compression is needed.
inline std::string solidgif(int w, int h, const std::vector<Color> &pictures) {
    std::string out = "GIF89a";
    auto u16 = [&](int v) {
        out += (char)(v & 255);
        out += (char)((v >> 8) & 255);
    };
    u16(w);
    u16(h);
    out += (char)0xF1;  // global palette of 4 entries
    out += (char)0;
    out += (char)0;
    for (int i = 0; i < 4; i++) {
        Color c = i < (int)pictures.size() ? pictures[i] : Color{0, 0, 0, 255};
        out += (char)c.r;
        out += (char)c.g;
        out += (char)c.b;
    }
    // loop forever
    out += std::string("\x21\xFF\x0B" "NETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (size_t k = 0; k < pictures.size(); k++) {
        out += std::string("\x21\xF9\x04\x04\x0A\x00\x00\x00", 8);  // keep, 0.1 s
        out += (char)0x2C;
        u16(0);
        u16(0);
        u16(w);
        u16(h);
        out += (char)0;
        out += (char)2;  // minimum code size
        std::vector<unsigned char> data;
        unsigned acc = 0;
        int bits = 0;
        auto code = [&](unsigned c) {
            acc |= c << bits;
            bits += 3;
            while (bits >= 8) {
                data.push_back(acc & 255);
                acc >>= 8;
                bits -= 8;
            }
        };
        for (int i = 0; i < w * h; i++) {
            if (i % 2 == 0) code(4);  // clear
            code((unsigned)k);
        }
        code(5);  // end of information
        if (bits > 0) data.push_back(acc & 255);
        for (size_t i = 0; i < data.size(); i += 255) {
            size_t n = std::min<size_t>(255, data.size() - i);
            out += (char)n;
            out.append((const char *)data.data() + i, n);
        }
        out += (char)0;
    }
    out += (char)0x3B;
    return out;
}

// Pixels of a texture as drawn (render textures are stored bottom-up).
struct pixels {
    Image img{};
    bool flipped = false;
    pixels(Texture2D t, bool rendertexture) : img(LoadImageFromTexture(t)), flipped(rendertexture) {}
    ~pixels() { UnloadImage(img); }
    Color at(int x, int y) const {
        const int row = flipped ? img.height - 1 - y : y;
        const unsigned char *p = (const unsigned char *)img.data + ((size_t)row * img.width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

// Colour of src drawn with alpha blending over an opaque dst.
inline Color blend(Color src, Color dst) {
    const float a = src.a / 255.0f;
    auto ch = [a](unsigned char s, unsigned char d) {
        return (unsigned char)std::lround(s * a + d * (1 - a));
    };
    return {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), 255};
}

inline bool near(Color a, Color b, int tol = 1) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

inline std::string str(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}
