// The GL layer on a real GL 3.3 context (a hidden window under Xvfb): the
// default state, render textures and the batch, shaders and their fallbacks,
// blending, 3D projection, and GPU calls made without a context.
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "raylib.h"
#include "raymath.h"
#include "rlgl.h"
#include "rtest.h"

#include "platform_fixture.h"

namespace {

// One frame that draws into a render texture
void drawInto(const RenderTexture2D &rt, const std::function<void()> &draw) {
    // BeginDrawing opens the frame before BeginTextureMode redirects drawing to rt, and
    // EndTextureMode runs before EndDrawing, so the nesting is strict. The tests call readPixel
    // only after this returns, so everything the callback batched has gone through EndTextureMode.
    BeginDrawing();
    BeginTextureMode(rt);
    draw();
    EndTextureMode();
    EndDrawing();
}

// A 1x1 RGBA texture of one colour
unsigned int solidTexture(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    // The four bytes are in R, G, B, A order to match R8G8B8A8, and the final 1 is the mipmap
    // count. The caller owns the returned id and releases it with rlUnloadTexture.
    unsigned char px[4] = {r, g, b, a};
    return rlLoadTexture(px, 1, 1, RL_PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, 1);
}

// A batched quad sampling the middle of a texture
void texturedQuad(unsigned int tex, float x, float y, float w, float h, Color c) {
    // The quad binds tex for its own vertices only, and the rlSetTexture(0) at the end sends later
    // draws back to the default texture. The texture coordinate is set once, so all four corners
    // sample the same point, which for a 1x1 texture is its only texel. With y pointing down, the
    // corner order (x,y), (x,y+h), (x+w,y+h), (x+w,y) runs counter-clockwise on screen. That
    // matters because default_gl_state shows culling enabled with GL_CCW front faces.
    rlSetTexture(tex);
    rlBegin(RL_QUADS);
    rlColor4ub(c.r, c.g, c.b, c.a);
    rlTexCoord2f(0.5f, 0.5f);
    rlVertex2f(x, y);
    rlVertex2f(x, y + h);
    rlVertex2f(x + w, y + h);
    rlVertex2f(x + w, y);
    rlEnd();
    rlSetTexture(0);
}

// Reads pixel (x, y) of a render texture in picture coordinates (y down);
// the texture holds its rows bottom-up.
Pixel readPixel(const RenderTexture2D &rt, int x, int y) {
    // The caller must free the buffer rlReadTexturePixels returns. The offset assumes 4 bytes per
    // pixel and flips the row. Example: on an 8x8 target, pixel (3,5) reads row 8-1-5=2, at byte
    // offset (2*8+3)*4 = 76.
    unsigned char *data =
        (unsigned char *)rlReadTexturePixels(rt.texture.id, rt.texture.width, rt.texture.height, rt.texture.format);
    EXPECT_NE(data, nullptr);
    // The EXPECT_NE above has already recorded the failure. The -1 channels make every later
    // comparison on this pixel fail as well, rather than reading through a null pointer.
    if (data == nullptr) return Pixel{-1, -1, -1, -1};
    const unsigned char *p = data + ((size_t)(rt.texture.height - 1 - y) * rt.texture.width + x) * 4;
    Pixel px{p[0], p[1], p[2], p[3]};
    free(data);
    return px;
}

// The default tolerance of 1 absorbs GPU rounding in blended results. Checks of exact values, such
// as clears or unblended draws, pass 0.
void expectPixelNear(Pixel got, Pixel want, int tolerance = 1) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_NEAR(got.a, want.a, tolerance);
}

// ---------------------------------------------------------------------------
// GL state and render textures

TEST_F(core, default_gl_state) {
    // The test checks the state the window leaves behind: blending on with SRC_ALPHA /
    // ONE_MINUS_SRC_ALPHA, no depth test, and back-face culling with counter-clockwise front
    // faces. The later pixel tests depend on each of these.
    EXPECT_EQ(rlGetVersion(), RL_OPENGL_33);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint v = 0;
    glGetIntegerv(GL_FRONT_FACE, &v);
    EXPECT_EQ(v, GL_CCW);
    glGetIntegerv(GL_DEPTH_FUNC, &v);
    EXPECT_EQ(v, GL_LEQUAL);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &v);
    EXPECT_EQ(v, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST_RGB, &v);
    EXPECT_EQ(v, GL_ONE_MINUS_SRC_ALPHA);
    // Render size matches screen size for this window, so projections computed from either agree.
    EXPECT_EQ(GetScreenWidth(), WIN_W);
    EXPECT_EQ(GetScreenHeight(), WIN_H);
    EXPECT_EQ(GetRenderWidth(), WIN_W);
    EXPECT_EQ(GetRenderHeight(), WIN_H);

    // The default texture: 1x1 opaque white
    unsigned char *white =
        (unsigned char *)rlReadTexturePixels(rlGetTextureIdDefault(), 1, 1, RL_PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    // ASSERT rather than EXPECT, because the next line dereferences the buffer.
    ASSERT_NE(white, nullptr);
    // No byte can exceed 255, so the sum reaches 4*255 only when all four channels are 255.
    EXPECT_EQ(white[0] + white[1] + white[2] + white[3], 4 * 255);
    free(white);
}

TEST_F(core, render_texture_is_rgba8_nearest_repeat_with_depth) {
    RenderTexture2D rt = LoadRenderTexture(64, 32);
    ASSERT_GT(rt.id, 0u);
    EXPECT_TRUE(IsRenderTextureValid(rt));
    EXPECT_EQ(rt.texture.width, 64);
    EXPECT_EQ(rt.texture.height, 32);
    EXPECT_EQ(rt.texture.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    EXPECT_EQ(rt.texture.mipmaps, 1);
    EXPECT_EQ(rt.depth.format, 19);
    EXPECT_GT(rt.depth.id, 0u);

    GLint v = 0;
    // The test binds the texture only to query it, then restores binding 0 so later raylib draws
    // do not start with a stray binding.
    glBindTexture(GL_TEXTURE_2D, rt.texture.id);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &v);
    EXPECT_EQ(v, GL_RGBA8);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &v);
    EXPECT_EQ(v, GL_NEAREST);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &v);
    EXPECT_EQ(v, GL_NEAREST);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &v);
    EXPECT_EQ(v, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);

    // A complete framebuffer whose depth attachment is a renderbuffer, not a texture, is why the
    // checks after unloading use glIsRenderbuffer for depth.id.
    glBindFramebuffer(GL_FRAMEBUFFER, rt.id);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &v);
    EXPECT_EQ(v, GL_RENDERBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    UnloadRenderTexture(rt);
    // rt was passed by value, so its fields still hold the old ids. Each must no longer name a
    // live GL object.
    EXPECT_FALSE(glIsFramebuffer(rt.id));
    EXPECT_FALSE(glIsTexture(rt.texture.id));
    EXPECT_FALSE(glIsRenderbuffer(rt.depth.id));
}

TEST_F(core, clear_background_fills_the_target) {
    // The list includes alpha 0 and alpha 128. A clear writes the colour as it is, with no
    // blending, which is why the comparison uses tolerance 0.
    const Color colours[] = {{0, 0, 0, 255}, {255, 0, 0, 255}, {12, 200, 99, 255}, {1, 2, 3, 0}, {255, 255, 255, 128}};
    RenderTexture2D rt = LoadRenderTexture(8, 8);
    for (Color c : colours) {
        drawInto(rt, [&] { ClearBackground(c); });
        expectPixelNear(readPixel(rt, 3, 5), Pixel{c.r, c.g, c.b, c.a}, 0);
    }
    UnloadRenderTexture(rt);
}

TEST_F(core, rectangle_blends_into_render_texture_top_down) {
    RenderTexture2D rt = LoadRenderTexture(64, 32);
    drawInto(rt, [&] {
        ClearBackground(Color{0, 0, 255, 255});
        // The rectangle covers x 8..23 and y 4..11. Those are the inclusive corners sampled below,
        // and the three neighbours just outside it must stay pure blue.
        DrawRectangle(8, 4, 16, 8, Color{255, 0, 0, 128});
    });

    // src*a + dst*(1-a) on every channel, alpha included
    float a = 128 / 255.0f;
    // With a = 128/255 ≈ 0.502: red = 128, blue = lround(255*0.498) = 127, and alpha =
    // lround(64.25 + 127) = 191. Alpha blends with the same factors because GL_BLEND_SRC_ALPHA is
    // GL_SRC_ALPHA.
    Pixel blended{(int)lroundf(255 * a), 0, (int)lroundf(255 * (1 - a)), (int)lroundf(128 * a + 255 * (1 - a))};
    expectPixelNear(readPixel(rt, 8, 4), blended);                     // top-left corner of the rectangle
    expectPixelNear(readPixel(rt, 23, 11), blended);                   // bottom-right corner
    expectPixelNear(readPixel(rt, 8, 3), Pixel{0, 0, 255, 255}, 0);    // just above
    expectPixelNear(readPixel(rt, 24, 11), Pixel{0, 0, 255, 255}, 0);  // just right
    expectPixelNear(readPixel(rt, 8, 12), Pixel{0, 0, 255, 255}, 0);   // just below
    UnloadRenderTexture(rt);
}

TEST_F(core, batch_overflows_keep_every_quad) {
    // More quads than one batch holds, and more texture switches than draw calls
    unsigned int other = solidTexture(255, 255, 255, 255);
    RenderTexture2D rt = LoadRenderTexture(100, 100);
    drawInto(rt, [&] {
        ClearBackground(BLACK);
        for (int i = 0; i < 10000; i++) {
            // Each index maps to one pixel: x = i % 100 and y = i / 100. For example, i = 4321
            // lands on (21, 43). The % 100 on y never changes a value below 10000.
            int x = i % 100, y = (i / 100) % 100;
            // Among the first 600 quads, odd ones use other and even ones use the default texture.
            // That alternates the texture about 600 times before the plain rectangles fill the
            // rest.
            if (i < 600 && (i % 2)) {
                texturedQuad(other, (float)x, (float)y, 1, 1, Color{0, 255, 0, 255});
            } else {
                DrawRectangle(x, y, 1, 1, Color{0, 255, 0, 255});
            }
        }
    });
    unsigned char *data = (unsigned char *)rlReadTexturePixels(rt.texture.id, 100, 100, rt.texture.format);
    ASSERT_NE(data, nullptr);
    int green = 0;
    // The comparison is a bool, which adds 0 or 1. Only red and green are tested, so a missing
    // quad shows up as a black pixel, whose green is 0.
    for (int i = 0; i < 100 * 100; i++) green += data[i * 4] == 0 && data[i * 4 + 1] == 255;
    free(data);
    EXPECT_EQ(green, 100 * 100);
    UnloadRenderTexture(rt);
    rlUnloadTexture(other);
}

TEST_F(core, textured_quad_after_triangles_keeps_its_texture) {
    unsigned int tex = solidTexture(255, 0, 0, 255);
    RenderTexture2D rt = LoadRenderTexture(8, 8);
    drawInto(rt, [&] {
        // An untextured primitive followed by a textured one: if the texture switch were lost, the
        // quad would draw with the default white texture, and pixel (6,4) would read white instead
        // of red.
        ClearBackground(BLACK);
        // An untextured triangle in the top-left corner (counter-clockwise on screen)
        rlBegin(RL_TRIANGLES);
        rlColor4ub(0, 0, 255, 255);
        rlVertex2f(0, 0);
        rlVertex2f(0, 2);
        rlVertex2f(2, 0);
        rlEnd();
        // Then a white quad on the red texture over the right half
        texturedQuad(tex, 4, 0, 4, 8, WHITE);
    });
    // Pixel (0,0) lies inside the triangle. Pixel (6,4) lies inside the quad, which covers x 4..7,
    // and shows the red texel times the white vertex colour.
    expectPixelNear(readPixel(rt, 0, 0), Pixel{0, 0, 255, 255}, 0);
    expectPixelNear(readPixel(rt, 6, 4), Pixel{255, 0, 0, 255}, 0);
    UnloadRenderTexture(rt);
    rlUnloadTexture(tex);
}

// ---------------------------------------------------------------------------
// Shaders

const char *PLAIN_VS =
    "#version 330\n"
    "in vec3 vertexPosition; in vec2 vertexTexCoord; in vec4 vertexColor;\n"
    "out vec2 fragTexCoord; out vec4 fragColor;\n"
    "uniform mat4 mvp;\n"
    "void main() { fragTexCoord = vertexTexCoord; fragColor = vertexColor; gl_Position = mvp*vec4(vertexPosition, "
    "1.0); }\n";

// Every uniform contributes to the output so none is optimised out
const char *UNIFORMS_FS =
    "#version 330\n"
    "in vec2 fragTexCoord; in vec4 fragColor; out vec4 finalColor;\n"
    "uniform float uf; uniform vec2 uv2; uniform vec3 uv3; uniform vec4 uv4;\n"
    "uniform int ui; uniform ivec2 uiv2; uniform ivec3 uiv3; uniform ivec4 uiv4;\n"
    "uniform mat4 um; uniform sampler2D texture1; uniform vec4 colDiffuse;\n"
    "void main() {\n"
    "  float s = uf + uv2.x + uv3.y + uv4.w + float(ui + uiv2.y + uiv3.z + uiv4.x) + um[1][2];\n"
    "  finalColor = fragColor*colDiffuse + 1e-9*s*texture(texture1, fragTexCoord);\n"
    "}\n";

// name labels the SCOPED_TRACE, load produces the shader under test, and lines lists substrings
// that must each appear somewhere in the captured log.
struct FallbackCase {
    const char *name;
    std::function<Shader()> load;
    std::vector<std::string> lines;
};

TEST_F(core, broken_shaders_fall_back_to_the_default) {
    // The cases fail at different stages: file loading, fragment compile, vertex compile (with
    // nullptr for the fragment source), and link. Each stage has its own log lines, but all of
    // them must end at the default shader.
    const std::vector<FallbackCase> cases = {
        {"missing files",
         [] { return LoadShader("no/such.vs", "no/such.fs"); },
         {"WARNING: FILEIO: [no/such.vs] Failed to open text file",
          "WARNING: FILEIO: [no/such.fs] Failed to open text file"}},
        {"fragment does not compile",
         [] { return LoadShaderFromMemory(PLAIN_VS, "#version 330\nvoid main() { nonsense; }\n"); },
         {"Failed to compile fragment shader code",
          "Compile error: ", "WARNING: SHADER: Failed to load custom shader code, using default shader"}},
        {"vertex does not compile",
         [] { return LoadShaderFromMemory("#version 330\nvoid main() { gl_Position = x; }\n", nullptr); },
         {"Failed to compile vertex shader code",
          "Compile error: ", "WARNING: SHADER: Failed to load custom shader code, using default shader"}},
        {"does not link",
         [] {
             // Both stages compile, but the fragment stage has no main, so only linking can fail.
             return LoadShaderFromMemory(PLAIN_VS, "#version 330\nout vec4 c;\nvoid notMain() { c = vec4(1.0); }\n");
         },
         {"Failed to link shader program",
          "Link error: ", "WARNING: SHADER: Failed to load custom shader code, using default shader"}},
    };
    RenderTexture2D rt = LoadRenderTexture(16, 16);
    for (const FallbackCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The capture is made inside the loop, so each case sees only the log of its own load.
        LogCapture log;
        Shader s = c.load();
        std::string out = log.take();
        // A fallback hands back the default program id and the very same locs pointer, not a copy.
        // Unloading it must therefore leave both in place, which the glIsProgram check below
        // confirms for the next iteration.
        EXPECT_EQ(s.id, rlGetShaderIdDefault());
        EXPECT_EQ(s.locs, rlGetShaderLocsDefault());
        EXPECT_TRUE(IsShaderValid(s));
        for (const std::string &line : c.lines) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;

        // It draws like the default shader
        drawInto(rt, [&] {
            ClearBackground(BLACK);
            BeginShaderMode(s);
            DrawRectangle(0, 0, 16, 16, Color{10, 20, 30, 255});
            EndShaderMode();
        });
        // A colour drawn with the fallback must come out unchanged, just as the default shader
        // draws it.
        expectPixelNear(readPixel(rt, 5, 5), Pixel{10, 20, 30, 255}, 0);
        UnloadShader(s);  // leaves the shared default alone
        EXPECT_TRUE(glIsProgram(rlGetShaderIdDefault()));
    }
    UnloadRenderTexture(rt);
}

TEST_F(core, custom_shader_locations_and_attribute_bindings) {
    Shader s = LoadShaderFromMemory(PLAIN_VS, UNIFORMS_FS);
    ASSERT_GT(s.id, 0u);
    ASSERT_NE(s.id, rlGetShaderIdDefault());
    ASSERT_NE(s.locs, nullptr);
    // The vertex attributes land at fixed locations: 0 for position, 1 for texcoord and 3 for
    // colour. The normal is -1 because PLAIN_VS declares no normal input.
    EXPECT_EQ(s.locs[SHADER_LOC_VERTEX_POSITION], 0);
    EXPECT_EQ(s.locs[SHADER_LOC_VERTEX_TEXCOORD01], 1);
    EXPECT_EQ(s.locs[SHADER_LOC_VERTEX_COLOR], 3);
    EXPECT_EQ(s.locs[SHADER_LOC_VERTEX_NORMAL], -1);
    EXPECT_EQ(s.locs[SHADER_LOC_MATRIX_MVP], glGetUniformLocation(s.id, "mvp"));
    EXPECT_EQ(s.locs[SHADER_LOC_COLOR_DIFFUSE], glGetUniformLocation(s.id, "colDiffuse"));
    // texture1 fills the specular map slot. The diffuse slot stays -1 because texture1 is the only
    // sampler UNIFORMS_FS declares.
    EXPECT_EQ(s.locs[SHADER_LOC_MAP_SPECULAR], glGetUniformLocation(s.id, "texture1"));
    EXPECT_EQ(s.locs[SHADER_LOC_MAP_DIFFUSE], -1);
    EXPECT_EQ(GetShaderLocationAttrib(s, "vertexColor"), 3);
    UnloadShader(s);
    EXPECT_FALSE(glIsProgram(s.id));
}

TEST_F(core, missing_uniform_warns_and_gives_minus_one) {
    Shader s = LoadShaderFromMemory(PLAIN_VS, UNIFORMS_FS);
    // The capture starts after loading, so the exact comparison below proves two things: the
    // failed lookup logs one warning line, and the successful lookup of uf logs nothing.
    LogCapture log;
    int missing = GetShaderLocation(s, "notThere");
    int present = GetShaderLocation(s, "uf");
    std::string out = log.take();
    EXPECT_EQ(missing, -1);
    EXPECT_GE(present, 0);
    EXPECT_EQ(out, "WARNING: SHADER: [ID " + std::to_string(s.id) + "] Failed to find shader uniform: notThere\n");
    // Uploads to -1 are ignored
    float one = 1.0f;
    SetShaderValue(s, missing, &one, SHADER_UNIFORM_FLOAT);
    // Nothing in the test has raised a GL error before this point, so GL_NO_ERROR shows the upload
    // to -1 reached no GL call that failed.
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    UnloadShader(s);
}

// type is the SHADER_UNIFORM_* constant passed to SetShaderValue. isInt picks which source array
// is uploaded and which glGetUniform*v reads it back.
struct UniformCase {
    const char *name;
    int type;
    int count;  // components
    bool isInt;
};

TEST_F(core, shader_values_round_trip) {
    Shader s = LoadShaderFromMemory(PLAIN_VS, UNIFORMS_FS);
    ASSERT_NE(s.id, rlGetShaderIdDefault());
    const UniformCase cases[] = {
        {"uf", SHADER_UNIFORM_FLOAT, 1, false},  {"uv2", SHADER_UNIFORM_VEC2, 2, false},
        {"uv3", SHADER_UNIFORM_VEC3, 3, false},  {"uv4", SHADER_UNIFORM_VEC4, 4, false},
        {"ui", SHADER_UNIFORM_INT, 1, true},     {"uiv2", SHADER_UNIFORM_IVEC2, 2, true},
        {"uiv3", SHADER_UNIFORM_IVEC3, 3, true}, {"uiv4", SHADER_UNIFORM_IVEC4, 4, true},
    };
    for (const UniformCase &c : cases) {
        SCOPED_TRACE(c.name);
        int loc = GetShaderLocation(s, c.name);
        ASSERT_GE(loc, 0);
        float f[4] = {1.5f, -2.25f, 3.0f, 4.75f};
        int i[4] = {7, -8, 9, 10};
        // Unbinding first means the check below proves that SetShaderValue made s current itself,
        // rather than finding it already in use.
        glUseProgram(0);
        SetShaderValue(s, loc, c.isInt ? (const void *)i : (const void *)f, c.type);
        GLint prog = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &prog);
        EXPECT_EQ((unsigned int)prog, s.id);  // left bound
        if (c.isInt) {
            int got[4] = {};
            // Only the first count components are compared. The rest of got keeps its zero
            // initialisation.
            glGetUniformiv(s.id, loc, got);
            for (int k = 0; k < c.count; k++) EXPECT_EQ(got[k], i[k]);
        } else {
            float got[4] = {};
            glGetUniformfv(s.id, loc, got);
            for (int k = 0; k < c.count; k++) EXPECT_FLOAT_EQ(got[k], f[k]);
        }
    }

    // A matrix goes up in name order m0..m15, untransposed
    Matrix m = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
    int mloc = GetShaderLocation(s, "um");
    SetShaderValueMatrix(s, mloc, m);
    float got[16] = {};
    glGetUniformfv(s.id, mloc, got);
    for (int k = 0; k < 16; k++) EXPECT_FLOAT_EQ(got[k], (float)k);

    // SAMPLER2D goes through as an unsigned upload, which GL refuses for a sampler
    int sloc = GetShaderLocation(s, "texture1");
    int unit = 3;
    // The loop drains any earlier errors, so the glGetError that follows reports only the sampler
    // upload.
    while (glGetError() != GL_NO_ERROR) {}
    SetShaderValue(s, sloc, &unit, SHADER_UNIFORM_SAMPLER2D);
    EXPECT_EQ(glGetError(), (GLenum)GL_INVALID_OPERATION);
    int sampler = -1;
    glGetUniformiv(s.id, sloc, &sampler);
    // The refused upload leaves the sampler at its initial unit 0. Uploading the same value as
    // SHADER_UNIFORM_INT then succeeds, because samplers take integer uniforms.
    EXPECT_EQ(sampler, 0);
    SetShaderValue(s, sloc, &unit, SHADER_UNIFORM_INT);
    glGetUniformiv(s.id, sloc, &sampler);
    EXPECT_EQ(sampler, 3);
    UnloadShader(s);
}

TEST_F(core, shader_textures_take_units_one_to_four) {
    Shader s = LoadShaderFromMemory(PLAIN_VS, UNIFORMS_FS);
    int loc = GetShaderLocation(s, "texture1");
    Texture2D tex[5];
    for (Texture2D &t : tex) t = Texture2D{solidTexture(255, 255, 255, 255), 1, 1, 1, 7};

    RenderTexture2D rt = LoadRenderTexture(4, 4);
    BeginDrawing();
    // This texture is registered before the target switch. The unit sequence below starting at 1
    // shows that the earlier registration did not survive BeginTextureMode.
    SetShaderValueTexture(s, loc, tex[4]);  // forgotten: BeginTextureMode flushes
    BeginTextureMode(rt);
    // Each new texture takes the next free unit, a known one keeps its unit,
    // and a fifth finds none free
    struct Step {
        int texture;
        int unit;
    } steps[] = {{0, 1}, {1, 2}, {0, 1}, {2, 3}, {3, 4}, {4, 4}};
    for (const Step &st : steps) {
        SetShaderValueTexture(s, loc, tex[st.texture]);
        int unit = -1;
        glGetUniformiv(s.id, loc, &unit);
        EXPECT_EQ(unit, st.unit) << "texture " << st.texture;
    }
    // A flush with vertices binds them on their units and empties the registry
    DrawRectangle(0, 0, 4, 4, WHITE);
    EndTextureMode();
    EndDrawing();
    // Units GL_TEXTURE1 to GL_TEXTURE4 must hold tex[0] to tex[3], in the order they were first
    // registered.
    for (int i = 0; i < 4; i++) {
        glActiveTexture(GL_TEXTURE1 + i);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ((unsigned int)bound, tex[i].id) << "unit " << i + 1;
    }
    // Unit 0 is made active again before later texture calls, which would otherwise bind on unit
    // 4.
    glActiveTexture(GL_TEXTURE0);
    SetShaderValueTexture(s, loc, tex[4]);
    int unit = -1;
    glGetUniformiv(s.id, loc, &unit);
    // After the flush the registry is empty, so tex[4], which once found no unit, now gets unit 1.
    EXPECT_EQ(unit, 1);
    UnloadRenderTexture(rt);
    UnloadShader(s);
}

TEST_F(core, flush_forces_white_col_diffuse_and_samples_registered_textures) {
    // Output = vertex colour x colDiffuse x texel of texture1
    const char *fs =
        "#version 330\n"
        "in vec2 fragTexCoord; in vec4 fragColor; out vec4 finalColor;\n"
        "uniform vec4 colDiffuse; uniform sampler2D texture1;\n"
        "void main() { finalColor = fragColor*colDiffuse*texture(texture1, vec2(0.5)); }\n";
    Shader s = LoadShaderFromMemory(PLAIN_VS, fs);
    ASSERT_NE(s.id, rlGetShaderIdDefault());
    Texture2D t = {solidTexture(128, 255, 64, 255), 1, 1, 1, 7};
    float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    // colDiffuse is set to red beforehand. If it survived the flush, the output would lose its
    // green and blue, and the pixel check below would fail.
    SetShaderValue(s, s.locs[SHADER_LOC_COLOR_DIFFUSE], red, SHADER_UNIFORM_VEC4);

    RenderTexture2D rt = LoadRenderTexture(8, 8);
    drawInto(rt, [&] {
        ClearBackground(BLACK);
        BeginShaderMode(s);
        SetShaderValueTexture(s, GetShaderLocation(s, "texture1"), t);
        DrawRectangle(0, 0, 8, 8, WHITE);
        EndShaderMode();
    });
    // White vertex colour times colDiffuse forced to white times the texel gives back the texel
    // (128, 255, 64). The default tolerance allows for rounding in the multiply.
    expectPixelNear(readPixel(rt, 4, 4), Pixel{128, 255, 64, 255});
    float got[4] = {};
    glGetUniformfv(s.id, s.locs[SHADER_LOC_COLOR_DIFFUSE], got);
    // A green component of 1.0 shows that the forced white was written into the program's uniform,
    // not only used for one draw.
    EXPECT_FLOAT_EQ(got[1], 1.0f);
    UnloadRenderTexture(rt);
    rlUnloadTexture(t.id);
    UnloadShader(s);
}

TEST_F(core, blend_mode_switches_and_restores) {
    RenderTexture2D rt = LoadRenderTexture(4, 4);
    drawInto(rt, [&] {
        ClearBackground(Color{100, 0, 0, 255});
        BeginBlendMode(BLEND_ADDITIVE);
        GLint dst = 0;
        glGetIntegerv(GL_BLEND_DST_RGB, &dst);
        EXPECT_EQ(dst, GL_ONE);
        DrawRectangle(0, 0, 4, 4, Color{100, 50, 0, 255});
        EndBlendMode();
        glGetIntegerv(GL_BLEND_DST_RGB, &dst);
        EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    });
    // EndBlendMode flushes before switching back, so the rectangle went down additively
    expectPixelNear(readPixel(rt, 1, 1), Pixel{200, 50, 0, 255});
    UnloadRenderTexture(rt);
}

TEST_F(core, scissor_keeps_drawing_inside_its_box) {
    RenderTexture2D rt = LoadRenderTexture(4, 4);
    drawInto(rt, [&] {
        ClearBackground(Color{0, 0, 0, 255});
        // This flush draws whatever is already batched before the scissor applies. The second
        // flush, just before disabling it, makes sure the rectangle is drawn while the scissor is
        // still on.
        rlDrawRenderBatchActive();
        rlEnableScissorTest();
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        rlScissor(1, 0, 2, 1);  // from the bottom-left corner
        GLint box[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        // Each component is a single digit, so they pack into one decimal number: x=1, y=0, w=2,
        // h=1 gives 1000 + 0 + 20 + 1 = 1021.
        EXPECT_EQ(box[0] * 1000 + box[1] * 100 + box[2] * 10 + box[3], 1021);
        DrawRectangle(0, 0, 4, 4, Color{0, 200, 0, 255});
        rlDrawRenderBatchActive();
        rlDisableScissorTest();
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    });
    // The render texture reads back top-down: its bottom row is row 3.
    for (int x = 0; x < 4; x++)
        for (int y = 0; y < 4; y++) {
            // In GL's bottom-left space the box covers row 0 and x 1..2. In readPixel's top-down
            // picture that row is y = 3.
            const bool inbox = y == 3 && (x == 1 || x == 2);
            expectPixelNear(readPixel(rt, x, y), inbox ? Pixel{0, 200, 0, 255} : Pixel{0, 0, 0, 255});
        }
    UnloadRenderTexture(rt);
}

// ---------------------------------------------------------------------------
// 3D

struct ProjectionCase {
    const char *name;
    // With a target size of 0 the case draws to the window, and the aspect ratio comes from WIN_W
    // and WIN_H.
    int targetW, targetH;  // 0: the window
    float fovy;
    double nearPlane, farPlane;
};

TEST_F(core, mode_3d_projection_follows_the_current_target) {
    const ProjectionCase cases[] = {
        {"window", 0, 0, 60.0f, 0.01, 1000.0},
        {"wide texture", 64, 32, 45.0f, 0.01, 1000.0},
        {"tall texture", 30, 90, 90.0f, 0.5, 200.0},
    };
    Camera3D cam = {{0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.0f, CAMERA_PERSPECTIVE};
    for (const ProjectionCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The near and far planes set here are the ones the m10 and m14 checks expect BeginMode3D
        // to use.
        rlSetClipPlanes(c.nearPlane, c.farPlane);
        RenderTexture2D rt = {};
        float aspect = (float)WIN_W / WIN_H;
        BeginDrawing();
        if (c.targetW) {
            rt = LoadRenderTexture(c.targetW, c.targetH);
            BeginTextureMode(rt);
            aspect = (float)c.targetW / c.targetH;
        }
        // The 2D projection is captured before BeginMode3D so that it can be compared byte for
        // byte after EndMode3D.
        Matrix before = rlGetMatrixProjection();
        cam.fovy = c.fovy;
        BeginMode3D(cam);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        Matrix p = rlGetMatrixProjection();
        Matrix v = rlGetMatrixModelview();
        // t is the cotangent of half the vertical field of view. Example: the tall case has fovy
        // 90, so t = 1, and its aspect is 30/90 = 1/3, so m0 must be 3.
        double t = 1.0 / tan(c.fovy * 0.5 * M_PI / 180.0);
        EXPECT_NEAR(p.m5, t, 1e-4);
        EXPECT_NEAR(p.m0, t / aspect, 1e-4);
        // These are the standard GL perspective depth terms. For near 0.5 and far 200: m10 =
        // -200.5/199.5 ≈ -1.005 and m14 = -200/199.5 ≈ -1.0025.
        EXPECT_NEAR(p.m10, -(c.farPlane + c.nearPlane) / (c.farPlane - c.nearPlane), 1e-4);
        EXPECT_NEAR(p.m14, -2 * c.farPlane * c.nearPlane / (c.farPlane - c.nearPlane), 1e-4);
        EXPECT_FLOAT_EQ(p.m11, -1.0f);
        // The camera sits at z = 10 looking at the origin, so the view matrix translates by -10
        // along z.
        EXPECT_FLOAT_EQ(v.m14, -10.0f);  // the eye 10 units back
        EndMode3D();
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        Matrix after = rlGetMatrixProjection();
        EXPECT_EQ(memcmp(&before, &after, sizeof(Matrix)), 0);  // 2D projection restored
        if (c.targetW) {
            EndTextureMode();
            UnloadRenderTexture(rt);
        }
        EndDrawing();
    }
}

// Real raylib has no GL once CloseWindow ran (nor before InitWindow): every
// GPU call there crashes it. Ours names the call in an error line and does
// nothing, so a game that unloads too late fails its tests instead.
std::string contextError(const std::string &function) {
    return "ERROR: GL: " + function +
           "() called without an OpenGL context (window closed or not yet open), nothing done\n";
}

// This is a plain TEST with no fixture, so no window exists until InitWindow below. The first load
// checks the case before any context has been made.
TEST(core_context, gpu_calls_without_a_window_are_reported_and_do_nothing) {
    // GenImageColor is CPU-only, so it works without a window. The image is used both before and
    // after the context exists.
    Image cpu = GenImageColor(2, 2, RED);
    {
        LogCapture log;
        Texture2D early = LoadTextureFromImage(cpu);
        EXPECT_EQ(early.id, 0u);
        EXPECT_EQ(log.take(), contextError("LoadTextureFromImage"));
    }

    SetConfigFlags(FLAG_WINDOW_HIDDEN);
    InitWindow(WIN_W, WIN_H, "context test");
    ASSERT_TRUE(IsWindowReady());
    Texture2D tex = LoadTextureFromImage(cpu);
    Shader shader = LoadShaderFromMemory(PLAIN_VS, UNIFORMS_FS);
    ASSERT_NE(shader.id, rlGetShaderIdDefault());
    int loc = GetShaderLocation(shader, "uf");
    RenderTexture2D rt = LoadRenderTexture(4, 4);
    // The mesh has only positions, which point at the stack array corners. The false argument
    // makes it a static upload, and a nonzero vaoId confirms it reached the GPU.
    Mesh mesh = {};
    float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    mesh.vertexCount = 3;
    mesh.triangleCount = 1;
    mesh.vertices = corners;
    UploadMesh(&mesh, false);
    ASSERT_GT(mesh.vaoId, 0u);
    Material material = LoadMaterialDefault();
    material.shader = shader;
    Model model = {};
    Font font = GetFontDefault();
    font.texture = tex;  // not the built-in font, so unloading it would reach the GPU
    // Every resource above was created while the context was live. From here on, each call that
    // would touch them must only log.
    CloseWindow();
    ASSERT_FALSE(IsWindowReady());

    const float one = 1.0f;
    const Camera3D camera = {{0, 0, 5}, {0, 0, 0}, {0, 1, 0}, 45, CAMERA_PERSPECTIVE};
    struct Call {
        const char *function;
        std::function<void()> call;
    };
    const std::vector<Call> calls = {
        {"UnloadTexture", [&] { UnloadTexture(tex); }},
        {"UpdateTexture", [&] { UpdateTexture(tex, cpu.data); }},
        {"LoadTexture", [] { EXPECT_EQ(LoadTexture("no/such.png").id, 0u); }},
        {"LoadImageFromTexture", [&] { EXPECT_EQ(LoadImageFromTexture(tex).data, nullptr); }},
        {"SetTextureFilter", [&] { SetTextureFilter(tex, TEXTURE_FILTER_BILINEAR); }},
        {"SetTextureWrap", [&] { SetTextureWrap(tex, TEXTURE_WRAP_CLAMP); }},
        {"UnloadShader", [&] { UnloadShader(shader); }},
        {"LoadShader", [] { EXPECT_EQ(LoadShader(nullptr, nullptr).id, 0u); }},
        {"LoadShaderFromMemory", [] { EXPECT_EQ(LoadShaderFromMemory(PLAIN_VS, UNIFORMS_FS).id, 0u); }},
        {"GetShaderLocation", [&] { EXPECT_EQ(GetShaderLocation(shader, "uf"), -1); }},
        {"SetShaderValue", [&] { SetShaderValue(shader, loc, &one, SHADER_UNIFORM_FLOAT); }},
        {"SetShaderValueMatrix", [&] { SetShaderValueMatrix(shader, loc, MatrixIdentity()); }},
        {"SetShaderValueTexture", [&] { SetShaderValueTexture(shader, loc, tex); }},
        {"LoadRenderTexture", [] { EXPECT_EQ(LoadRenderTexture(4, 4).id, 0u); }},
        {"UnloadRenderTexture", [&] { UnloadRenderTexture(rt); }},
        {"UploadMesh",
         [&] {
             // The copy keeps the original mesh intact for the later UnloadMesh and DrawMesh
             // cases. A zero vaoId afterwards shows nothing was created.
             Mesh copy = mesh;
             copy.vaoId = 0;
             UploadMesh(&copy, false);
             EXPECT_EQ(copy.vaoId, 0u);
         }},
        {"UnloadMesh", [&] { UnloadMesh(mesh); }},
        {"DrawMesh", [&] { DrawMesh(mesh, material, MatrixIdentity()); }},
        {"UnloadMaterial", [&] { UnloadMaterial(material); }},
        {"LoadModel", [] { EXPECT_EQ(LoadModel("no/such.obj").meshCount, 0); }},
        {"UnloadModel", [&] { UnloadModel(model); }},
        {"UnloadFont", [&] { UnloadFont(font); }},
        {"ClearBackground", [] { ClearBackground(BLACK); }},
        {"EndDrawing", [] { EndDrawing(); }},
        {"BeginTextureMode", [&] { BeginTextureMode(rt); }},
        {"EndTextureMode", [] { EndTextureMode(); }},
        {"BeginShaderMode", [&] { BeginShaderMode(shader); }},
        {"EndShaderMode", [] { EndShaderMode(); }},
        {"BeginMode3D", [&] { BeginMode3D(camera); }},
        {"EndMode3D", [] { EndMode3D(); }},
        {"DrawTexturePro",
         [&] {
             DrawTexturePro(tex, {0, 0, 2, 2}, {0, 0, 2, 2}, {0, 0}, 0, WHITE);
         }},
        {"DrawRectangle", [] { DrawRectangle(0, 0, 2, 2, WHITE); }},
        {"DrawTextEx",
         [&] {
             DrawTextEx(font, "a", {0, 0}, 10, 1, WHITE);
         }},
        {"DrawCube",
         [] {
             DrawCube({0, 0, 0}, 1, 1, 1, WHITE);
         }},
        {"DrawBillboardRec",
         [&] {
             DrawBillboardRec(camera, tex, {0, 0, 1, 1}, {0, 0, 0}, {1, 1}, WHITE);
         }},
        {"rlEnableColorBlend", [] { rlEnableColorBlend(); }},
        {"rlDisableBackfaceCulling", [] { rlDisableBackfaceCulling(); }},
        {"rlEnableScissorTest", [] { rlEnableScissorTest(); }},
        {"rlScissor", [] { rlScissor(0, 0, 1, 1); }},
    };
    // A fresh capture for each call ties the single expected line to that one function.
    for (const Call &c : calls) {
        LogCapture log;
        c.call();
        EXPECT_EQ(log.take(), contextError(c.function));
    }

    // CPU-only work stays quiet, and zero handles never reach the GPU (as in
    // raylib, which checks them first)
    LogCapture log;
    // An empty texture, an empty render texture and location -1 all return before the context
    // check. UnloadImage needs no GPU, so none of these may log anything.
    UnloadTexture(Texture2D{});
    UnloadRenderTexture(RenderTexture2D{});
    SetShaderValue(shader, -1, &one, SHADER_UNIFORM_FLOAT);
    UnloadImage(cpu);
    EXPECT_EQ(log.take(), "");
    // The CPU halves the skipped unloads left behind
    free(material.maps);
    free(shader.locs);
    // mesh.vertices points at the stack array corners, so it must not be passed to free.
    free(mesh.vboId);
}

}  // namespace
