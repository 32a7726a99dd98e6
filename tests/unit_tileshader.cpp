// The tile shader, compiled by a real GL context and drawn over known maps:
// each ground point shows the atlas cell of the map cell the movement code
// puts it in, at its place inside that cell; beyond the map's edge lies deep
// water; the upper layer leaves liquids to the lower one, which shows water
// under bridges and shades the ground at shores.
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "raylib.h"

namespace {

const std::string SHADERS = std::string(QUARNVALE_SOURCE_DIR) + "/res/shaders/";
constexpr int VIEW = 256;           // pixels per side of the rendered square
constexpr float SPAN = 32.0f;       // world units per side, close up
constexpr unsigned char CLEAR = 3;  // clear colour value, not an id the test maps use

std::string readfile(const std::string &path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Tile id of map cell (column, row) in the test map: every id occurs,
// neighbours differ.
int mapid(int c, int r) { return (c * 7 + r * 13) % 256; }

// The world-to-cell mapping of the movement code.
int column(float x) { return 512 + (int)std::trunc(x * 0.25f) - (x < 0 ? 1 : 0); }
int row(float z) { return 512 - (int)std::trunc((double)z * 0.25) - (z > 0 ? 1 : 0); }

class tile_shader : public ::testing::Test {
protected:
    GLuint program = 0, vao = 0, vbo = 0, tilemap = 0, atlas = 0, fbo = 0, colour = 0;

    void SetUp() override {
        // The platform layer's hidden window for its GL 3.3 context, drawn in
        // with GL itself: culling and depth test off, as the draws below assume
        SetTraceLogLevel(LOG_WARNING);
        SetConfigFlags(FLAG_WINDOW_HIDDEN);
        InitWindow(64, 64, "tileshader");
        ASSERT_TRUE(IsWindowReady());
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);

        program = glCreateProgram();
        for (auto [type, file] : {std::pair{GL_VERTEX_SHADER, "tile.vs"}, std::pair{GL_FRAGMENT_SHADER, "tile.fs"}}) {
            const std::string src = readfile(SHADERS + file);
            const char *text = src.c_str();
            GLuint s = glCreateShader(type);
            glShaderSource(s, 1, &text, nullptr);
            glCompileShader(s);
            GLint ok = 0;
            glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
            char log[2048] = "";
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            ASSERT_TRUE(ok) << file << ": " << log;
            glAttachShader(program, s);
        }
        glBindAttribLocation(program, 0, "vertexPosition");
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        ASSERT_TRUE(ok);

        // 1024 x 1024 one-channel map, the way the game uploads its grayscale image.
        std::vector<unsigned char> ids(1024 * 1024);
        for (int r = 0; r < 1024; r++)
            for (int c = 0; c < 1024; c++) ids[r * 1024 + c] = (unsigned char)mapid(c, r);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glGenTextures(1, &tilemap);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, tilemap);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1024, 1024, 0, GL_RED, GL_UNSIGNED_BYTE, ids.data());
        nearest();
        // Atlas: red = the cell's id, green = 16 x texel column + texel row inside the cell.
        std::vector<unsigned char> sheet(256 * 256 * 4);
        for (int y = 0; y < 256; y++)
            for (int x = 0; x < 256; x++) {
                unsigned char *p = &sheet[(y * 256 + x) * 4];
                p[0] = (unsigned char)((y / 16) * 16 + x / 16);
                p[1] = (unsigned char)((x % 16) * 16 + y % 16);
                p[2] = 77;
                p[3] = 255;
            }
        glGenTextures(1, &atlas);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, atlas);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, sheet.data());
        nearest();

        glGenTextures(1, &colour);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, VIEW, VIEW, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);

        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
    }

    void TearDown() override {
        CloseWindow();
        SetTraceLogLevel(LOG_INFO);
    }

    static void nearest() {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }

    // Draws the plane y = height seen straight from above, the square
    // [x0, x0 + span] x [z0, z0 + span], with +x to the right and +z up, under
    // a grey daylight tint (0.7 is full day); returns RGBA rows bottom first.
    std::vector<unsigned char> draw(float x0, float z0, float height, float daylight = 0.7f, float span = SPAN) {
        const float v[] = {x0, height, z0, x0 + span, height, z0,        x0 + span, height, z0 + span,
                           x0, height, z0, x0 + span, height, z0 + span, x0,        height, z0 + span};
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(0);
        // clip x = (x - x0) / span * 2 - 1, clip y = (z - z0) / span * 2 - 1 (column-major).
        const float s = 2.0f / span;
        const float mvp[16] = {s, 0, 0, 0, 0, 0, 0, 0, 0, s, 0, 0, -x0 * s - 1, -z0 * s - 1, 0, 1};
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        glUseProgram(program);
        glUniformMatrix4fv(glGetUniformLocation(program, "mvp"), 1, GL_FALSE, mvp);
        glUniformMatrix4fv(glGetUniformLocation(program, "modelmat"), 1, GL_FALSE, identity);
        glUniform1i(glGetUniformLocation(program, "tilemap"), 1);
        glUniform1i(glGetUniformLocation(program, "tilesheet"), 2);
        glUniform1i(glGetUniformLocation(program, "cols"), 16);
        glUniform1i(glGetUniformLocation(program, "flip"), 0);
        glUniform2f(glGetUniformLocation(program, "size"), 1024.0f, 1024.0f);
        glUniform3f(glGetUniformLocation(program, "campos"), x0 + span / 2, height + 2.6f, z0 + span / 2);
        glUniform4f(glGetUniformLocation(program, "fragColor"), daylight, daylight, daylight, 0.8f);
        glViewport(0, 0, VIEW, VIEW);
        glClearColor(CLEAR / 255.0f, CLEAR / 255.0f, CLEAR / 255.0f, CLEAR / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_BLEND);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        std::vector<unsigned char> px(VIEW * VIEW * 4);
        glReadPixels(0, 0, VIEW, VIEW, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
        return px;
    }

    struct expectation {
        bool drawn;
        int id;        // atlas cell shown
        int texel;     // 16 x texel column + texel row
        double shade;  // factor on the atlas colour
    };

    // What the shader must show at world (x, z) on one layer.
    static expectation expect(float x, float z, bool upper) {
        const int c = column(x), r = row(z);
        int id = (c >= 0 && r >= 0 && c < 1024 && r < 1024) ? mapid(c, r) : 255;
        const bool liquid = id >= 251, bridge = id >= 246 && id <= 250;
        if (upper && liquid) return {false, 0, 0, 0};
        if (!upper && bridge) id = 255;
        // Inside the cell: x runs left to right, atlas rows run towards -z.
        const double relx = x * 0.25 - (c - 512), rely = (512 - r) - z * 0.25;
        const int tx = (int)std::floor(relx * 16), ty = (int)std::floor(rely * 16);
        const bool ground = id < 251;
        return {true, id, tx * 16 + ty, (!upper && ground) ? 0.55 : 1.0};
    }

    void check(float x0, float z0, bool upper) {
        const std::vector<unsigned char> px = draw(x0, z0, upper ? 1.0f : 0.0f);
        int wrong = 0, drawn = 0, dropped = 0;
        for (int j = 0; j < VIEW; j++)
            for (int i = 0; i < VIEW; i++) {
                const float x = x0 + (i + 0.5f) * SPAN / VIEW, z = z0 + (j + 0.5f) * SPAN / VIEW;
                const unsigned char *p = &px[(j * VIEW + i) * 4];
                const expectation e = expect(x, z, upper);
                bool ok;
                if (!e.drawn) {
                    ok = p[0] == CLEAR && p[1] == CLEAR && p[2] == CLEAR;
                    dropped++;
                } else {
                    ok = std::abs(p[0] - e.id * e.shade) <= 1.0 && std::abs(p[1] - e.texel * e.shade) <= 1.0 &&
                         std::abs(p[2] - 77 * e.shade) <= 1.0 && p[3] == 255;
                    drawn++;
                }
                if (!ok && ++wrong <= 3) {  // report the first few only
                    ADD_FAILURE() << "at x " << x << " z " << z << " (column " << column(x) << ", row " << row(z)
                                  << "): got " << (int)p[0] << "," << (int)p[1] << "," << (int)p[2]
                                  << (e.drawn
                                          ? " expected id " + std::to_string(e.id) + " texel " + std::to_string(e.texel)
                                          : std::string(" expected nothing drawn"));
                }
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(drawn, 0);
        if (upper) {
            EXPECT_GT(dropped, 0) << "the test map has liquid cells here";
        }
    }
};

struct area {
    const char *what;
    float x0, z0;
};
const area AREAS[] = {
    {"around the origin", -16, -16}, {"east edge", 2032, -16},   {"west edge", -2064, 8},
    {"north edge", -4, 2032},        {"south edge", 100, -2064}, {"north-west corner, beyond", -2070, 2040},
};

TEST_F(tile_shader, upper_layer_draws_ground_cells_and_leaves_liquids_out) {
    for (const area &a : AREAS) {
        SCOPED_TRACE(a.what);
        check(a.x0, a.z0, true);
    }
}

TEST_F(tile_shader, lower_layer_draws_water_beyond_the_edge_and_under_bridges_and_shades_banks) {
    for (const area &a : AREAS) {
        SCOPED_TRACE(a.what);
        check(a.x0, a.z0, false);
    }
}

TEST_F(tile_shader, night_dims_the_ground_but_keeps_it_visible) {
    const std::vector<unsigned char> day = draw(-16, -16, 1.0f), night = draw(-16, -16, 1.0f, 0.02f);
    long sumday = 0, sumnight = 0;
    for (int i = 0; i < VIEW * VIEW; i++) {
        if (day[i * 4] == CLEAR && day[i * 4 + 2] == CLEAR) continue;
        sumday += day[i * 4 + 2];
        sumnight += night[i * 4 + 2];
    }
    ASSERT_GT(sumday, 0);
    EXPECT_LT(sumnight * 4, sumday);
    EXPECT_GT(sumnight * 20, sumday);
}

TEST_F(tile_shader, far_away_each_pixel_still_shows_its_own_cell) {
    // 2.5 world units per pixel: a pixel spans 10 atlas texels, so the shader
    // averages several; they must all come from the pixel's own cell. (The
    // view stays within 500 units of the camera, short of the distance haze;
    // no pixel centre falls on a cell boundary.)
    const float span = 640.0f, x0 = -320.5f, z0 = -320.5f;
    const std::vector<unsigned char> px = draw(x0, z0, 1.0f, 0.7f, span);
    int wrong = 0, drawn = 0;
    for (int j = 0; j < VIEW; j++)
        for (int i = 0; i < VIEW; i++) {
            const float x = x0 + (i + 0.5f) * span / VIEW, z = z0 + (j + 0.5f) * span / VIEW;
            const expectation e = expect(x, z, true);
            const unsigned char *p = &px[(j * VIEW + i) * 4];
            if (!e.drawn) continue;
            drawn++;
            if (p[0] != e.id && ++wrong <= 3)
                ADD_FAILURE() << "at x " << x << " z " << z << ": shows id " << (int)p[0] << ", cell holds " << e.id;
        }
    EXPECT_GT(drawn, VIEW * VIEW / 2);
    EXPECT_EQ(wrong, 0);
}

}  // namespace
