// The platform tests' shared ground: a hidden window with a real GL 3.3
// context under Xvfb (`core` for the 320x200 resizable window, `gl` for a
// 64x64 one working in a throw-away directory), one frame, log capture and
// reading pixels back from a render texture in picture order.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <ostream>
#include <string>
#include <vector>

#include "raylib.h"
#include "rlgl.h"
#include "rtest.h"

#include "resource_fixtures.h"

using Bytes = std::vector<unsigned char>;

inline constexpr int WIN_W = 320;
inline constexpr int WIN_H = 200;

inline void frame() {
    BeginDrawing();
    EndDrawing();
}

// Catches what the layer logs (it logs to stdout, as raylib does)
struct LogCapture {
    LogCapture() { testing::internal::CaptureStdout(); }
    std::string take() { return testing::internal::GetCapturedStdout(); }
};

class core : public ::testing::Test {
protected:
    void SetUp() override {
        SetConfigFlags(FLAG_WINDOW_HIDDEN | FLAG_WINDOW_RESIZABLE);
        InitWindow(WIN_W, WIN_H, "core test");
        ASSERT_TRUE(IsWindowReady());
        TestSetScripted(true);
    }
    void TearDown() override {
        TestSetScripted(false);
        CloseWindow();
    }
};

class gl : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fixtures::EnterTempDir("gl");
        SetConfigFlags(FLAG_WINDOW_HIDDEN);
        InitWindow(64, 64, "resources");
        ASSERT_TRUE(IsWindowReady());
        TestSetScripted(true);
    }
    void TearDown() override {
        TestSetScripted(false);
        CloseWindow();
        fixtures::LeaveTempDir(dir_);
    }
    std::string dir_;
};

struct Pixel {
    int r, g, b, a;
    bool operator==(const Pixel &o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

inline std::ostream &operator<<(std::ostream &os, const Pixel &p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

inline const Pixel RED_PX = {255, 0, 0, 255}, GREEN_PX = {0, 255, 0, 255}, BLUE_PX = {0, 0, 255, 255},
                   WHITE_PX = {255, 255, 255, 255}, BLACK_PX = {0, 0, 0, 255};

// The whole render texture in picture order (row 0 = top); it is stored bottom-up
inline std::vector<Pixel> ReadPicture(const RenderTexture2D &rt) {
    Image img = LoadImageFromTexture(rt.texture);
    std::vector<Pixel> out;
    if (img.data == NULL) return out;
    const unsigned char *d = (const unsigned char *)img.data;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            const unsigned char *p = d + ((size_t)(img.height - 1 - y) * img.width + x) * 4;
            out.push_back(Pixel{p[0], p[1], p[2], p[3]});
        }
    UnloadImage(img);
    return out;
}

inline Pixel PixelAt(const RenderTexture2D &rt, int x, int y) {
    std::vector<Pixel> pic = ReadPicture(rt);
    if (pic.empty()) return Pixel{-1, -1, -1, -1};
    return pic[(size_t)y * rt.texture.width + x];
}

inline Texture2D TextureFromPixels(int w, int h, int format, const Bytes &bytes) {
    Image img = {(void *)bytes.data(), w, h, 1, format};
    return LoadTextureFromImage(img);
}
