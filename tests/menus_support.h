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
#include "../tools/gifwriter.h"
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

// An animated GIF of solid pictures (at most 256), one palette entry per
// picture, each shown for 0.1 s.
inline std::string solidgif(int w, int h, const std::vector<Color> &pictures) {
    std::vector<uint8_t> palette;
    for (Color c : pictures) palette.insert(palette.end(), {c.r, c.g, c.b});
    gif::writer out(w, h, palette);
    for (size_t k = 0; k < pictures.size(); k++) out.frame(std::vector<uint8_t>((size_t)w * h, (uint8_t)k), 10);
    const std::vector<uint8_t> bytes = out.finish();
    return std::string(bytes.begin(), bytes.end());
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
    auto ch = [a](unsigned char s, unsigned char d) { return (unsigned char)std::lround(s * a + d * (1 - a)); };
    return {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), 255};
}

inline bool near(Color a, Color b, int tol = 1) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

inline std::string str(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}
