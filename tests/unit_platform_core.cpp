// The platform core on a real GL 3.3 context (a hidden window under Xvfb):
// input edges through the test seam, the one-shot close request, render
// textures and the batch, shaders and their fallbacks, 3D projection, frame
// timing and the log lines.
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "raylib.h"
#include "raymath.h"
#include "rlgl.h"
#include "rtest.h"
#include "rinternal.h"

#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

namespace {

// Every window in this file is opened at this size; the screen-size, render-size, log-line and
// aspect-ratio checks all depend on it.
constexpr int WIN_W = 320;
constexpr int WIN_H = 200;

// A frame with nothing drawn; the tests use it to reach the input poll and the frame bookkeeping
// in EndDrawing.
void frame()
{
    BeginDrawing();
    EndDrawing();
}

// One frame that draws into a render texture
void drawInto(const RenderTexture2D &rt, const std::function<void()> &draw)
{
    // BeginTextureMode comes inside BeginDrawing and EndTextureMode before EndDrawing, so whatever
    // draw adds is drawn into rt and finished within the frame.
    BeginDrawing();
    BeginTextureMode(rt);
    draw();
    EndTextureMode();
    EndDrawing();
}

// A 1x1 RGBA texture of one colour
unsigned int solidTexture(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    // The final argument is the mipmap count, so the texture has its single base level only.
    unsigned char px[4] = { r, g, b, a };
    return rlLoadTexture(px, 1, 1, RL_PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, 1);
}

// A batched quad sampling the middle of a texture
void texturedQuad(unsigned int tex, float x, float y, float w, float h, Color c)
{
    // A single texture coordinate at the centre is set before the first vertex and reused by all
    // four, so any texture is sampled at its middle; for a 1x1 texture that is its only texel.
    rlSetTexture(tex);
    rlBegin(RL_QUADS);
    rlColor4ub(c.r, c.g, c.b, c.a);
    rlTexCoord2f(0.5f, 0.5f);
    rlVertex2f(x, y);
    rlVertex2f(x, y + h);
    rlVertex2f(x + w, y + h);
    rlVertex2f(x + w, y);
    rlEnd();
    // The texture is reset to 0 after rlEnd, so later shape draws do not pick up tex.
    rlSetTexture(0);
}

// Channels are ints so that a failed read can return -1 and EXPECT_NEAR can take differences.
struct Pixel { int r, g, b, a; };

// Reads pixel (x, y) of a render texture in picture coordinates (y down);
// the texture holds its rows bottom-up.
Pixel readPixel(const RenderTexture2D &rt, int x, int y)
{
    // The whole texture is read back for every pixel asked for; that is simple, and the textures
    // here are at most 100x100.
    unsigned char *data = (unsigned char *)rlReadTexturePixels(rt.texture.id, rt.texture.width, rt.texture.height,
                                                               rt.texture.format);
    EXPECT_NE(data, nullptr);
    if (data == nullptr) return Pixel{ -1, -1, -1, -1 };
    // Row flip, for example: height 32 and y 4 read stored row 31 - 4 = 27.
    const unsigned char *p = data + ((size_t)(rt.texture.height - 1 - y)*rt.texture.width + x)*4;
    Pixel px{ p[0], p[1], p[2], p[3] };
    free(data);
    return px;
}

// The default tolerance of 1 absorbs rounding in blended values; exact colours are checked with 0.
void expectPixelNear(Pixel got, Pixel want, int tolerance = 1)
{
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_NEAR(got.a, want.a, tolerance);
}

// Each test gets a new hidden, resizable 320x200 window with scripted mode on; scripted mode is
// switched off again before the window closes.
class Core : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetConfigFlags(FLAG_WINDOW_HIDDEN | FLAG_WINDOW_RESIZABLE);
        InitWindow(WIN_W, WIN_H, "core test");
        // An ASSERT in SetUp ends the test before its body runs when the window cannot open.
        ASSERT_TRUE(IsWindowReady());
        TestSetScripted(true);
    }
    void TearDown() override
    {
        TestSetScripted(false);
        CloseWindow();
    }
};

// ---------------------------------------------------------------------------
// Input

struct InputDevice {
    const char *name;
    // set(true) scripts a press and set(false) a release; the four queries read the state as it
    // was at the last poll.
    std::function<void(bool)> set;  // scripted press (true) or release (false)
    std::function<bool()> pressed, down, released, up;
};

// A key and a mouse button must follow the same edge table, so both are wrapped in the same
// interface.
std::vector<InputDevice> devices()
{
    return {
        { "key W", [](bool d) { d ? TestKeyDown(KEY_W) : TestKeyUp(KEY_W); },
          [] { return IsKeyPressed(KEY_W); }, [] { return IsKeyDown(KEY_W); },
          [] { return IsKeyReleased(KEY_W); }, [] { return IsKeyUp(KEY_W); } },
        { "left button", [](bool d) { TestMouseButton(MOUSE_BUTTON_LEFT, d); },
          [] { return IsMouseButtonPressed(MOUSE_BUTTON_LEFT); }, [] { return IsMouseButtonDown(MOUSE_BUTTON_LEFT); },
          [] { return IsMouseButtonReleased(MOUSE_BUTTON_LEFT); }, [] { return IsMouseButtonUp(MOUSE_BUTTON_LEFT); } },
    };
}

struct EdgeStep {
    std::vector<bool> events;  // scripted before this frame's poll
    bool pressed, down, released, up;
};

TEST_F(Core, InputEdgesFlipOnlyAtThePoll)
{
    // Each step lists the events scripted before its frame and the four states expected after the
    // poll; row six, press then release between polls, leaves no press and no hold visible at all.
    const std::vector<EdgeStep> steps = {
        { {}, false, false, false, true },
        { { true }, true, true, false, false },        // pressed for one frame
        { {}, false, true, false, false },             // then held
        { { false }, false, false, true, true },       // released for one frame
        { {}, false, false, false, true },
        { { true, false }, false, false, false, true },  // press and release between polls: invisible
        { { true }, true, true, false, false },
        { { false, true }, false, true, false, false },  // release and press again: still held
    };
    for (const InputDevice &dev : devices()) {
        for (size_t i = 0; i < steps.size(); i++) {
            for (bool e : steps[i].events) dev.set(e);
            // Nothing changes before the poll in EndDrawing
            if (i > 0) {
                EXPECT_EQ(dev.pressed(), steps[i - 1].pressed) << dev.name << " step " << i << " before poll";
                EXPECT_EQ(dev.down(), steps[i - 1].down) << dev.name << " step " << i << " before poll";
            }
            frame();
            // The trace is only set after the frame, so it labels the post-poll checks.
            SCOPED_TRACE(std::string(dev.name) + " step " + std::to_string(i));
            EXPECT_EQ(dev.pressed(), steps[i].pressed);
            EXPECT_EQ(dev.down(), steps[i].down);
            EXPECT_EQ(dev.released(), steps[i].released);
            EXPECT_EQ(dev.up(), steps[i].up);
        }
        // The last step leaves the input held, so it is released and polled before the next device
        // is tested.
        dev.set(false);
        frame();
    }
}

TEST_F(Core, KeyPressedQueueRecordsPressesBetweenPolls)
{
    // A is pressed and released before the poll, so IsKeyPressed misses it, but the press queue
    // keeps A and then D in the order they came, and gives 0 once it is empty.
    TestKeyDown(KEY_A);
    TestKeyUp(KEY_A);
    TestKeyDown(KEY_D);
    frame();
    EXPECT_FALSE(IsKeyPressed(KEY_A));
    EXPECT_EQ(GetKeyPressed(), KEY_A);
    EXPECT_EQ(GetKeyPressed(), KEY_D);
    EXPECT_EQ(GetKeyPressed(), 0);
    // The queue empties at every poll
    TestKeyDown(KEY_S);
    frame();
    frame();
    EXPECT_EQ(GetKeyPressed(), 0);
}

TEST_F(Core, KeyCodesOutOfRangeReadAsNotPressed)
{
    // Zero, a negative code and codes of 512 and above must neither be stored nor read as pressed.
    for (int key : { 0, -1, 512, 1000 }) {
        TestKeyDown(key);
        frame();
        EXPECT_FALSE(IsKeyDown(key)) << key;
        EXPECT_FALSE(IsKeyPressed(key)) << key;
    }
}

TEST_F(Core, MousePositionIsTheLastMoveTruncated)
{
    EXPECT_EQ(GetMouseX(), 0);
    EXPECT_EQ(GetMouseY(), 0);
    TestMouseMove(10.0f, 10.0f);
    // Only the last move before the poll counts: 12.75, 30.5 gives 12, 30 as integers and the
    // exact floats from GetMousePosition.
    TestMouseMove(12.75f, 30.5f);
    EXPECT_EQ(GetMouseX(), 0);  // not before the poll
    frame();
    EXPECT_EQ(GetMouseX(), 12);
    EXPECT_EQ(GetMouseY(), 30);
    EXPECT_FLOAT_EQ(GetMousePosition().x, 12.75f);
    EXPECT_FLOAT_EQ(GetMousePosition().y, 30.5f);
    // Not clamped to the window
    TestMouseMove(-5.5f, 900.0f);
    frame();
    // The integer position truncates towards zero: -5.5 gives -5, where rounding down would give
    // -6.
    EXPECT_EQ(GetMouseX(), -5);
    EXPECT_EQ(GetMouseY(), 900);
}

// ---------------------------------------------------------------------------
// Closing

TEST_F(Core, CloseRequestIsSeenForOneFrame)
{
    // The close request only shows after the poll, and only for the frame that follows it.
    frame();
    EXPECT_FALSE(WindowShouldClose());
    TestRequestClose();
    EXPECT_FALSE(WindowShouldClose());
    frame();
    EXPECT_TRUE(WindowShouldClose());
    frame();
    EXPECT_FALSE(WindowShouldClose());
}

TEST_F(Core, ExitKeyClosesUnlessDisabled)
{
    // Escape closes by default, but only on the frame of its press; holding it does not ask again.
    TestKeyDown(KEY_ESCAPE);
    frame();
    EXPECT_TRUE(WindowShouldClose());
    EXPECT_TRUE(IsKeyPressed(KEY_ESCAPE));
    frame();  // held: no new press
    EXPECT_FALSE(WindowShouldClose());
    TestKeyUp(KEY_ESCAPE);
    // The key is released and polled so that the next Escape is a new press.
    frame();

    // With no exit key set, Escape still reads as pressed but no longer closes the window.
    SetExitKey(KEY_NULL);
    TestKeyDown(KEY_ESCAPE);
    frame();
    EXPECT_FALSE(WindowShouldClose());
    EXPECT_TRUE(IsKeyPressed(KEY_ESCAPE));
}

TEST(CoreNoWindow, FrameCallsWithoutAWindowAreReportedAndHarmless)
{
    // A program whose window failed to open still runs its frame code once;
    // raylib would crash in its first GL call, ours names each and goes on
    EXPECT_FALSE(IsWindowReady());
    EXPECT_TRUE(WindowShouldClose());
    // EndDrawing without a context must not count a frame, so the frame count is read before and
    // after.
    const unsigned long long frames = TestGetFrameCount();
    testing::internal::CaptureStdout();
    BeginDrawing();
    ClearBackground(BLACK);
    DrawRectangle(0, 0, 10, 10, RED);
    BeginMode3D(Camera3D{ { 0, 0, 5 }, { 0, 0, 0 }, { 0, 1, 0 }, 45.0f, CAMERA_PERSPECTIVE });
    EndMode3D();
    EndDrawing();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(TestGetFrameCount(), frames);
    EXPECT_TRUE(WindowShouldClose());
    // (GetTime may add GLFW's own warning: it is not initialised)
    std::string errors;
    // Only the ERROR lines are collected, newline included, so other output such as a GLFW warning
    // does not disturb the comparison.
    for (size_t at = out.find("ERROR: "); at != std::string::npos; at = out.find("ERROR: ", at + 1))
        errors += out.substr(at, out.find('\n', at) + 1 - at);
    std::string expected;
    // BeginDrawing is not in the list: without a window it reports nothing, and each of the other
    // calls reports exactly once.
    for (const char *function : { "ClearBackground", "DrawRectangle", "BeginMode3D", "EndMode3D", "EndDrawing" })
        expected += std::string("ERROR: GL: ") + function +
                    "() called without an OpenGL context (window closed or not yet open), nothing done\n";
    EXPECT_EQ(errors, expected);
}

// ---------------------------------------------------------------------------
// GL state and render textures

TEST_F(Core, DefaultGlState)
{
    // The state set at start-up: GL 3.3, alpha blending, depth test off, back-face culling with
    // counter-clockwise front faces, a LEQUAL depth test and a render size equal to the window.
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
    EXPECT_EQ(GetScreenWidth(), WIN_W);
    EXPECT_EQ(GetScreenHeight(), WIN_H);
    EXPECT_EQ(GetRenderWidth(), WIN_W);
    EXPECT_EQ(GetRenderHeight(), WIN_H);

    // The default texture: 1x1 opaque white
    unsigned char *white = (unsigned char *)rlReadTexturePixels(rlGetTextureIdDefault(), 1, 1,
                                                                RL_PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    ASSERT_NE(white, nullptr);
    // Each channel is at most 255, so a sum of 4*255 means every channel is 255.
    EXPECT_EQ(white[0] + white[1] + white[2] + white[3], 4*255);
    free(white);
}

TEST_F(Core, RenderTextureIsRgba8NearestRepeatWithDepth)
{
    // A render texture is an RGBA8 colour texture with one level, nearest filtering and repeat
    // wrapping, plus a depth renderbuffer, and together they make a complete framebuffer.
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

    glBindFramebuffer(GL_FRAMEBUFFER, rt.id);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &v);
    EXPECT_EQ(v, GL_RENDERBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    UnloadRenderTexture(rt);
    // After UnloadRenderTexture none of the three GL names is still alive.
    EXPECT_FALSE(glIsFramebuffer(rt.id));
    EXPECT_FALSE(glIsTexture(rt.texture.id));
    EXPECT_FALSE(glIsRenderbuffer(rt.depth.id));
}

TEST_F(Core, ClearBackgroundFillsTheTarget)
{
    // The colours include alpha 0 and 128: clearing writes the colour exactly as given and is not
    // blended.
    const Color colours[] = { { 0, 0, 0, 255 }, { 255, 0, 0, 255 }, { 12, 200, 99, 255 }, { 1, 2, 3, 0 }, { 255, 255, 255, 128 } };
    RenderTexture2D rt = LoadRenderTexture(8, 8);
    for (Color c : colours) {
        drawInto(rt, [&] { ClearBackground(c); });
        expectPixelNear(readPixel(rt, 3, 5), Pixel{ c.r, c.g, c.b, c.a }, 0);
    }
    UnloadRenderTexture(rt);
}

TEST_F(Core, RectangleBlendsIntoRenderTextureTopDown)
{
    RenderTexture2D rt = LoadRenderTexture(64, 32);
    drawInto(rt, [&] {
        ClearBackground(Color{ 0, 0, 255, 255 });
        DrawRectangle(8, 4, 16, 8, Color{ 255, 0, 0, 128 });
    });

    // src*a + dst*(1-a) on every channel, alpha included
    float a = 128/255.0f;
    // With a = 128/255: red 255a = 128, blue 255(1 - a) = 127, and alpha 128a + 255(1 - a) = 64.25
    // + 127 = 191.
    Pixel blended{ (int)lroundf(255*a), 0, (int)lroundf(255*(1 - a)), (int)lroundf(128*a + 255*(1 - a)) };
    expectPixelNear(readPixel(rt, 8, 4), blended);     // top-left corner of the rectangle
    expectPixelNear(readPixel(rt, 23, 11), blended);   // bottom-right corner
    expectPixelNear(readPixel(rt, 8, 3), Pixel{ 0, 0, 255, 255 }, 0);   // just above
    expectPixelNear(readPixel(rt, 24, 11), Pixel{ 0, 0, 255, 255 }, 0); // just right
    expectPixelNear(readPixel(rt, 8, 12), Pixel{ 0, 0, 255, 255 }, 0);  // just below
    UnloadRenderTexture(rt);
}

// The 10,000 one-pixel quads are more than one batch holds, so the batch must be flushed several
// times without losing any.
TEST_F(Core, BatchOverflowsKeepEveryQuad)
{
    // More quads than one batch holds, and more texture switches than draw calls
    unsigned int other = solidTexture(255, 255, 255, 255);
    RenderTexture2D rt = LoadRenderTexture(100, 100);
    drawInto(rt, [&] {
        ClearBackground(BLACK);
        for (int i = 0; i < 10000; i++) {
            // Quad i lands at (i % 100, i / 100), so each pixel of the 100x100 target is drawn
            // exactly once.
            int x = i % 100, y = (i / 100) % 100;
            // Among the first 600 quads every odd one uses the white texture and every even one
            // the default, so the texture changes on every quad.
            if (i < 600 && (i % 2)) {
                texturedQuad(other, (float)x, (float)y, 1, 1, Color{ 0, 255, 0, 255 });
            } else {
                DrawRectangle(x, y, 1, 1, Color{ 0, 255, 0, 255 });
            }
        }
    });
    unsigned char *data = (unsigned char *)rlReadTexturePixels(rt.texture.id, 100, 100, rt.texture.format);
    ASSERT_NE(data, nullptr);
    int green = 0;
    // A pixel counts as green when red is 0 and green is 255, so one missing quad leaves a black
    // pixel and the count falls short.
    for (int i = 0; i < 100*100; i++) green += data[i*4] == 0 && data[i*4 + 1] == 255;
    free(data);
    EXPECT_EQ(green, 100*100);
    UnloadRenderTexture(rt);
    rlUnloadTexture(other);
}

TEST_F(Core, TexturedQuadAfterTrianglesKeepsItsTexture)
{
    // A triangle with the default texture is followed by a quad with a red texture; each must keep
    // its own texture across the switch.
    unsigned int tex = solidTexture(255, 0, 0, 255);
    RenderTexture2D rt = LoadRenderTexture(8, 8);
    drawInto(rt, [&] {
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
    // Pixel (0, 0) must be the untextured blue, and pixel (6, 4) red, from the texel multiplied by
    // white.
    expectPixelNear(readPixel(rt, 0, 0), Pixel{ 0, 0, 255, 255 }, 0);
    expectPixelNear(readPixel(rt, 6, 4), Pixel{ 255, 0, 0, 255 }, 0);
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
    "void main() { fragTexCoord = vertexTexCoord; fragColor = vertexColor; gl_Position = mvp*vec4(vertexPosition, 1.0); }\n";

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

// stdout is captured from construction until take; gtest allows one such capture at a time, so
// each capture is taken before the next one starts.
struct LogCapture {
    LogCapture() { testing::internal::CaptureStdout(); }
    std::string take() { return testing::internal::GetCapturedStdout(); }
};

struct FallbackCase {
    const char *name;
    std::function<Shader()> load;
    std::vector<std::string> lines;
};

TEST_F(Core, BrokenShadersFallBackToTheDefault)
{
    // The cases are: both files missing, a fragment shader that does not compile, a vertex shader
    // that does not compile (with a null fragment), and a program that does not link because its
    // fragment shader has no main.
    const std::vector<FallbackCase> cases = {
        { "missing files", [] { return LoadShader("no/such.vs", "no/such.fs"); },
          { "WARNING: FILEIO: [no/such.vs] Failed to open text file",
            "WARNING: FILEIO: [no/such.fs] Failed to open text file" } },
        { "fragment does not compile", [] { return LoadShaderFromMemory(PLAIN_VS, "#version 330\nvoid main() { nonsense; }\n"); },
          { "Failed to compile fragment shader code", "Compile error: ",
            "WARNING: SHADER: Failed to load custom shader code, using default shader" } },
        { "vertex does not compile", [] { return LoadShaderFromMemory("#version 330\nvoid main() { gl_Position = x; }\n", nullptr); },
          { "Failed to compile vertex shader code", "Compile error: ",
            "WARNING: SHADER: Failed to load custom shader code, using default shader" } },
        { "does not link", [] { return LoadShaderFromMemory(PLAIN_VS,
              "#version 330\nout vec4 c;\nvoid notMain() { c = vec4(1.0); }\n"); },
          { "Failed to link shader program", "Link error: ",
            "WARNING: SHADER: Failed to load custom shader code, using default shader" } },
    };
    RenderTexture2D rt = LoadRenderTexture(16, 16);
    for (const FallbackCase &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Shader s = c.load();
        std::string out = log.take();
        // A fallback hands back the default shader's own id and locs pointer.
        EXPECT_EQ(s.id, rlGetShaderIdDefault());
        EXPECT_EQ(s.locs, rlGetShaderLocsDefault());
        EXPECT_TRUE(IsShaderValid(s));
        // Each expected text only has to appear somewhere in the output; order is not checked.
        for (const std::string &line : c.lines) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;

        // It draws like the default shader
        drawInto(rt, [&] {
            ClearBackground(BLACK);
            BeginShaderMode(s);
            DrawRectangle(0, 0, 16, 16, Color{ 10, 20, 30, 255 });
            EndShaderMode();
        });
        expectPixelNear(readPixel(rt, 5, 5), Pixel{ 10, 20, 30, 255 }, 0);
        UnloadShader(s);  // leaves the shared default alone
        // The default program must still exist after UnloadShader was given the fallback.
        EXPECT_TRUE(glIsProgram(rlGetShaderIdDefault()));
    }
    UnloadRenderTexture(rt);
}

TEST_F(Core, CustomShaderLocationsAndAttributeBindings)
{
    // Attributes are bound to fixed slots: position 0, texcoord 1, colour 3, and the normal is -1
    // because the vertex shader has none.
    Shader s = LoadShaderFromMemory(PLAIN_VS, UNIFORMS_FS);
    ASSERT_GT(s.id, 0u);
    ASSERT_NE(s.id, rlGetShaderIdDefault());
    ASSERT_NE(s.locs, nullptr);
    EXPECT_EQ(s.locs[SHADER_LOC_VERTEX_POSITION], 0);
    EXPECT_EQ(s.locs[SHADER_LOC_VERTEX_TEXCOORD01], 1);
    EXPECT_EQ(s.locs[SHADER_LOC_VERTEX_COLOR], 3);
    EXPECT_EQ(s.locs[SHADER_LOC_VERTEX_NORMAL], -1);
    EXPECT_EQ(s.locs[SHADER_LOC_MATRIX_MVP], glGetUniformLocation(s.id, "mvp"));
    EXPECT_EQ(s.locs[SHADER_LOC_COLOR_DIFFUSE], glGetUniformLocation(s.id, "colDiffuse"));
    // The "texture1" uniform fills the specular map slot, while the diffuse map slot stays -1
    // because the shader declares no sampler for it.
    EXPECT_EQ(s.locs[SHADER_LOC_MAP_SPECULAR], glGetUniformLocation(s.id, "texture1"));
    EXPECT_EQ(s.locs[SHADER_LOC_MAP_DIFFUSE], -1);
    EXPECT_EQ(GetShaderLocationAttrib(s, "vertexColor"), 3);
    UnloadShader(s);
    EXPECT_FALSE(glIsProgram(s.id));
}

TEST_F(Core, MissingUniformWarnsAndGivesMinusOne)
{
    Shader s = LoadShaderFromMemory(PLAIN_VS, UNIFORMS_FS);
    LogCapture log;
    int missing = GetShaderLocation(s, "notThere");
    int present = GetShaderLocation(s, "uf");
    std::string out = log.take();
    EXPECT_EQ(missing, -1);
    EXPECT_GE(present, 0);
    // The output is exactly one warning line, so looking up the uniform that exists logs nothing.
    EXPECT_EQ(out, "WARNING: SHADER: [ID " + std::to_string(s.id) + "] Failed to find shader uniform: notThere\n");
    // Uploads to -1 are ignored
    float one = 1.0f;
    SetShaderValue(s, missing, &one, SHADER_UNIFORM_FLOAT);
    // An upload to location -1 must not raise a GL error.
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    UnloadShader(s);
}

struct UniformCase {
    const char *name;
    int type;
    // count is how many components are compared when the uniform is read back.
    int count;      // components
    bool isInt;
};

TEST_F(Core, ShaderValuesRoundTrip)
{
    Shader s = LoadShaderFromMemory(PLAIN_VS, UNIFORMS_FS);
    ASSERT_NE(s.id, rlGetShaderIdDefault());
    const UniformCase cases[] = {
        { "uf", SHADER_UNIFORM_FLOAT, 1, false }, { "uv2", SHADER_UNIFORM_VEC2, 2, false },
        { "uv3", SHADER_UNIFORM_VEC3, 3, false }, { "uv4", SHADER_UNIFORM_VEC4, 4, false },
        { "ui", SHADER_UNIFORM_INT, 1, true },    { "uiv2", SHADER_UNIFORM_IVEC2, 2, true },
        { "uiv3", SHADER_UNIFORM_IVEC3, 3, true }, { "uiv4", SHADER_UNIFORM_IVEC4, 4, true },
    };
    for (const UniformCase &c : cases) {
        SCOPED_TRACE(c.name);
        int loc = GetShaderLocation(s, c.name);
        ASSERT_GE(loc, 0);
        float f[4] = { 1.5f, -2.25f, 3.0f, 4.75f };
        int i[4] = { 7, -8, 9, 10 };
        // No program is bound before each upload, so finding s bound afterwards shows that
        // SetShaderValue binds it and leaves it bound.
        glUseProgram(0);
        SetShaderValue(s, loc, c.isInt ? (const void *)i : (const void *)f, c.type);
        GLint prog = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &prog);
        EXPECT_EQ((unsigned int)prog, s.id);  // left bound
        if (c.isInt) {
            int got[4] = {};
            glGetUniformiv(s.id, loc, got);
            for (int k = 0; k < c.count; k++) EXPECT_EQ(got[k], i[k]);
        } else {
            float got[4] = {};
            glGetUniformfv(s.id, loc, got);
            for (int k = 0; k < c.count; k++) EXPECT_FLOAT_EQ(got[k], f[k]);
        }
    }

    // A matrix goes up in name order m0..m15, untransposed
    Matrix m = { 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15 };
    int mloc = GetShaderLocation(s, "um");
    SetShaderValueMatrix(s, mloc, m);
    float got[16] = {};
    glGetUniformfv(s.id, mloc, got);
    for (int k = 0; k < 16; k++) EXPECT_FLOAT_EQ(got[k], (float)k);

    // SAMPLER2D goes through as an unsigned upload, which GL refuses for a sampler
    int sloc = GetShaderLocation(s, "texture1");
    int unit = 3;
    // Earlier GL errors are drained so that the next check only sees the error from this upload.
    while (glGetError() != GL_NO_ERROR) {}
    SetShaderValue(s, sloc, &unit, SHADER_UNIFORM_SAMPLER2D);
    EXPECT_EQ(glGetError(), (GLenum)GL_INVALID_OPERATION);
    int sampler = -1;
    glGetUniformiv(s.id, sloc, &sampler);
    // The refused upload leaves the sampler at 0, while the plain int upload that follows sets it
    // to 3.
    EXPECT_EQ(sampler, 0);
    SetShaderValue(s, sloc, &unit, SHADER_UNIFORM_INT);
    glGetUniformiv(s.id, sloc, &sampler);
    EXPECT_EQ(sampler, 3);
    UnloadShader(s);
}

TEST_F(Core, ShaderTexturesTakeUnitsOneToFour)
{
    Shader s = LoadShaderFromMemory(PLAIN_VS, UNIFORMS_FS);
    int loc = GetShaderLocation(s, "texture1");
    Texture2D tex[5];
    for (Texture2D &t : tex) t = Texture2D{ solidTexture(255, 255, 255, 255), 1, 1, 1, 7 };

    RenderTexture2D rt = LoadRenderTexture(4, 4);
    BeginDrawing();
    SetShaderValueTexture(s, loc, tex[4]);  // forgotten: BeginTextureMode flushes
    BeginTextureMode(rt);
    // Each new texture takes the next free unit, a known one keeps its unit,
    // and a fifth finds none free
    struct Step { int texture; int unit; } steps[] = { { 0, 1 }, { 1, 2 }, { 0, 1 }, { 2, 3 }, { 3, 4 }, { 4, 4 } };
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
    // After the flush, units 1 to 4 must hold textures 0 to 3 in the order they were registered.
    for (int i = 0; i < 4; i++) {
        glActiveTexture(GL_TEXTURE1 + i);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ((unsigned int)bound, tex[i].id) << "unit " << i + 1;
    }
    // Unit 0 is made active again so that later GL calls do not land on unit 4.
    glActiveTexture(GL_TEXTURE0);
    // The flush emptied the registry, so texture 4 now takes the first unit, 1.
    SetShaderValueTexture(s, loc, tex[4]);
    int unit = -1;
    glGetUniformiv(s.id, loc, &unit);
    EXPECT_EQ(unit, 1);
    UnloadRenderTexture(rt);
    UnloadShader(s);
}

TEST_F(Core, FlushForcesWhiteColDiffuseAndSamplesRegisteredTextures)
{
    // Output = vertex colour x colDiffuse x texel of texture1
    const char *fs =
        "#version 330\n"
        "in vec2 fragTexCoord; in vec4 fragColor; out vec4 finalColor;\n"
        "uniform vec4 colDiffuse; uniform sampler2D texture1;\n"
        "void main() { finalColor = fragColor*colDiffuse*texture(texture1, vec2(0.5)); }\n";
    Shader s = LoadShaderFromMemory(PLAIN_VS, fs);
    ASSERT_NE(s.id, rlGetShaderIdDefault());
    Texture2D t = { solidTexture(128, 255, 64, 255), 1, 1, 1, 7 };
    float red[4] = { 1.0f, 0.0f, 0.0f, 1.0f };
    // colDiffuse is set to red before drawing; if it stayed red, the green channel of the result
    // would be 0.
    SetShaderValue(s, s.locs[SHADER_LOC_COLOR_DIFFUSE], red, SHADER_UNIFORM_VEC4);

    RenderTexture2D rt = LoadRenderTexture(8, 8);
    drawInto(rt, [&] {
        ClearBackground(BLACK);
        BeginShaderMode(s);
        SetShaderValueTexture(s, GetShaderLocation(s, "texture1"), t);
        DrawRectangle(0, 0, 8, 8, WHITE);
        EndShaderMode();
    });
    // The pixel equals the texel (128, 255, 64) because the vertex colour and colDiffuse are both
    // white at the flush.
    expectPixelNear(readPixel(rt, 4, 4), Pixel{ 128, 255, 64, 255 });
    float got[4] = {};
    glGetUniformfv(s.id, s.locs[SHADER_LOC_COLOR_DIFFUSE], got);
    // The uniform's green component reads 1 afterwards, so the white colDiffuse stays in the
    // program after the draw.
    EXPECT_FLOAT_EQ(got[1], 1.0f);
    UnloadRenderTexture(rt);
    rlUnloadTexture(t.id);
    UnloadShader(s);
}

TEST_F(Core, BlendModeSwitchesAndRestores)
{
    RenderTexture2D rt = LoadRenderTexture(4, 4);
    drawInto(rt, [&] {
        ClearBackground(Color{ 100, 0, 0, 255 });
        BeginBlendMode(BLEND_ADDITIVE);
        GLint dst = 0;
        glGetIntegerv(GL_BLEND_DST_RGB, &dst);
        // The additive mode changes the destination factor to GL_ONE, and EndBlendMode sets it
        // back to the default.
        EXPECT_EQ(dst, GL_ONE);
        DrawRectangle(0, 0, 4, 4, Color{ 100, 50, 0, 255 });
        EndBlendMode();
        glGetIntegerv(GL_BLEND_DST_RGB, &dst);
        EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    });
    // EndBlendMode flushes before switching back, so the rectangle went down additively
    expectPixelNear(readPixel(rt, 1, 1), Pixel{ 200, 50, 0, 255 });
    UnloadRenderTexture(rt);
}

// ---------------------------------------------------------------------------
// 3D

struct ProjectionCase {
    const char *name;
    // Zero sizes mean the case draws to the window instead of a render texture.
    int targetW, targetH;  // 0: the window
    float fovy;
    double nearPlane, farPlane;
};

TEST_F(Core, Mode3DProjectionFollowsTheCurrentTarget)
{
    const ProjectionCase cases[] = {
        { "window", 0, 0, 60.0f, 0.01, 1000.0 },
        { "wide texture", 64, 32, 45.0f, 0.01, 1000.0 },
        { "tall texture", 30, 90, 90.0f, 0.5, 200.0 },
    };
    // The eye is at z = 10 looking at the origin, so the view matrix translates by -10 along z.
    Camera3D cam = { { 0.0f, 0.0f, 10.0f }, { 0.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f }, 0.0f, CAMERA_PERSPECTIVE };
    for (const ProjectionCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The clip planes are set before BeginMode3D, which builds its projection from them.
        rlSetClipPlanes(c.nearPlane, c.farPlane);
        RenderTexture2D rt = {};
        // The aspect comes from the current target: 320/200 = 1.6 for the window, 64/32 = 2 and
        // 30/90 = 1/3 for the textures.
        float aspect = (float)WIN_W/WIN_H;
        BeginDrawing();
        if (c.targetW) {
            rt = LoadRenderTexture(c.targetW, c.targetH);
            BeginTextureMode(rt);
            aspect = (float)c.targetW/c.targetH;
        }
        Matrix before = rlGetMatrixProjection();
        cam.fovy = c.fovy;
        BeginMode3D(cam);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        Matrix p = rlGetMatrixProjection();
        Matrix v = rlGetMatrixModelview();
        // t is the cotangent of half the field of view: at 90 degrees t = 1, and with aspect 1/3
        // that gives m0 = 3.
        double t = 1.0/tan(c.fovy*0.5*M_PI/180.0);
        EXPECT_NEAR(p.m5, t, 1e-4);
        EXPECT_NEAR(p.m0, t/aspect, 1e-4);
        // For near 0.5 and far 200: m10 = -200.5/199.5, about -1.005, and m14 = -200/199.5, about
        // -1.0025.
        EXPECT_NEAR(p.m10, -(c.farPlane + c.nearPlane)/(c.farPlane - c.nearPlane), 1e-4);
        EXPECT_NEAR(p.m14, -2*c.farPlane*c.nearPlane/(c.farPlane - c.nearPlane), 1e-4);
        EXPECT_FLOAT_EQ(p.m11, -1.0f);
        EXPECT_FLOAT_EQ(v.m14, -10.0f);  // the eye 10 units back
        EndMode3D();
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        Matrix after = rlGetMatrixProjection();
        // The projection must come back bit for bit as it was before BeginMode3D.
        EXPECT_EQ(memcmp(&before, &after, sizeof(Matrix)), 0);  // 2D projection restored
        if (c.targetW) {
            EndTextureMode();
            UnloadRenderTexture(rt);
        }
        EndDrawing();
    }
}

// ---------------------------------------------------------------------------
// Timing

TEST_F(Core, FrameTimeIsTheTimeBetweenFrameEnds)
{
    // BeginDrawing runs 4 ms before each end time, but the frame time must be the gap between
    // ends: for the fourth frame 1.76 - 1.75 = 0.01, not 0.004.
    const double ends[] = { 1.0, 1.5, 1.75, 1.76, 3.0 };
    for (size_t i = 0; i < sizeof(ends)/sizeof(ends[0]); i++) {
        TestSetTime(ends[i] - 0.004);
        BeginDrawing();
        TestSetTime(ends[i]);
        EndDrawing();
        EXPECT_DOUBLE_EQ(GetTime(), ends[i]);
        if (i > 0)
        {
            EXPECT_NEAR(GetFrameTime(), ends[i] - ends[i - 1], 1e-6) << i;
        }
    }
    TestSetTime(-1.0);
    EXPECT_LT(GetTime(), 1000.0);  // the real clock again
}

// Each frame takes 0.02 s, and the sum is divided by all 30 slots even while some are empty: one
// sample gives 0.02/30 and so 1500, two give 750, and once all 30 are filled the value is 50.
TEST_F(Core, FpsAveragesThirtySamples)
{
    // 50 frames per second; the average fills up over 30 samples
    double t = 10.0;
    TestSetTime(t);
    frame();  // the first frame runs from start-up: not sampled
    std::vector<int> fps;
    for (int i = 0; i < 40; i++) {
        TestSetTime(t);
        BeginDrawing();
        t += 0.02;
        TestSetTime(t);
        EndDrawing();
        fps.push_back(GetFPS());
    }
    EXPECT_EQ(fps[0], 1500);  // one slot of thirty filled
    EXPECT_EQ(fps[1], 750);
    EXPECT_EQ(fps.back(), 50);
}

// With a 1 fps target and a frozen clock, all three frames must still finish, each with a frame
// time of 0.
TEST_F(Core, ScriptedFramesNeverWait)
{
    // With the clock frozen any wait for the frame target would never end
    SetTargetFPS(1);
    EXPECT_EQ(TestGetTargetFPS(), 1);
    TestSetTime(5.0);
    unsigned long long before = TestGetFrameCount();
    for (int i = 0; i < 3; i++) frame();
    EXPECT_EQ(TestGetFrameCount(), before + 3);
    EXPECT_EQ(GetFrameTime(), 0.0f);
}

// The table pins the rule: with no schedule the deadline is now; otherwise it is last + P, unless
// now is more than two periods past last, in which case it is now.
TEST(FramePacing, DeadlinesFollowAFixedGrid)
{
    struct Case { const char *what; double last, now, want; };
    const double P = 0.25;  // exact in binary, so the sums compare exactly
    const Case cases[] = {
        { "no schedule yet: starts at now", -1.0, 3.1, 3.1 },
        { "early frame waits one period after the last", 2.0, 2.1, 2.25 },
        { "a frame exactly on time", 2.0, 2.25, 2.25 },
        { "late frame keeps the grid (the next one catches up)", 2.0, 2.4, 2.25 },
        { "exactly one period late still keeps the grid", 2.0, 2.5, 2.25 },
        { "more than a period late starts afresh", 2.0, 2.6, 2.6 },
    };
    for (const Case &c : cases) EXPECT_DOUBLE_EQ(NextFrameDeadline(c.last, c.now, P), c.want) << c.what;
}

// Each frame wakes 3 ms late, less than P (about 15.6 ms), so every deadline is the previous one
// plus P: 10 + 600/64 = 19.375.
TEST(FramePacing, ErrorDoesNotAccumulateOverARun)
{
    // Every frame wakes 3 ms late; the deadlines stay on the grid.
    const double P = 1.0/64;
    double deadline = NextFrameDeadline(-1.0, 10.0, P);
    for (int i = 1; i <= 600; i++) deadline = NextFrameDeadline(deadline, deadline + 0.003, P);
    EXPECT_NEAR(deadline, 10.0 + 600*P, 1e-9);
}

// From the table: the margin is a late reading plus a 50 us guard, with a floor of 100 us and a
// cap of 2 ms; three readings are too few to use, two late readings in ten are ignored but three
// set the margin, and readings of 2 ms or more are left out.
TEST(FramePacing, SpinMarginFollowsTheRecentWakeUps)
{
    // Each case feeds wake-up lateness (seconds) into a fresh history.
    struct Case { const char *what; std::vector<double> late; double want; };
    auto times = [](int n, double late) { return std::vector<double>(n, late); };
    auto join = [](std::vector<double> a, const std::vector<double> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        { "nothing measured yet: the whole old spin", {}, 0.002 },
        { "three wakes are too few to learn from", times(3, 0.00001), 0.002 },
        { "steady 80 us wakes: 80 us plus the guard", times(40, 0.00008), 0.00013 },
        { "two late wakes in ten are passed over", join(times(8, 0.00008), times(2, 0.0015)), 0.00013 },
        { "three in ten set the margin", join(times(7, 0.00008), times(3, 0.001)), 0.00105 },
        { "preemptions past any spin do not count", join(times(9, 0.00008), times(3, 0.009)), 0.00013 },
        { "nothing a spin could save: the whole old spin", times(5, 0.005), 0.002 },
        { "late wakes just inside the longest spin count", times(5, 0.0019999), 0.002 },
        { "punctual wakes still leave the floor", times(5, 0.0), 0.0001 },
        { "early (negative) readings count as punctual", times(5, -0.001), 0.0001 },
        { "late wakes roll out of the window", join(times(PACE_WAKES, 0.001), times(PACE_WAKES, 0.0001)), 0.00015 },
    };
    for (const Case &c : cases) {
        // Every case starts from a zeroed history, and afterwards the count must never exceed
        // PACE_WAKES.
        PaceWakes w = {};
        for (double late : c.late) PaceRecordWake(&w, late);
        EXPECT_NEAR(PaceSpinMargin(&w), c.want, 1e-12) << c.what;
        EXPECT_LE(w.count, PACE_WAKES) << c.what;
    }
}

TEST(FramePacing, DeadlinesBecomeNormalisedTimespecs)
{
    struct Case { double seconds; long sec, nsec; };
    // Negative times become 0; fractions round to the nearest nanosecond, so 3.9999999996 carries
    // into 4 s and 0 ns, while tv_nsec stays in [0, 1e9).
    const Case cases[] = {
        { 0.0, 0, 0 },
        { -1.5, 0, 0 },
        { 12.25, 12, 250000000 },
        { 3.0000000004, 3, 0 },
        { 3.9999999996, 4, 0 },  // rounds up into the next second
        { 7.123456789, 7, 123456789 },
    };
    for (const Case &c : cases) {
        struct timespec ts = PaceTimespec(c.seconds);
        EXPECT_EQ((long)ts.tv_sec, c.sec) << c.seconds;
        EXPECT_EQ(ts.tv_nsec, c.nsec) << c.seconds;
        EXPECT_GE(ts.tv_nsec, 0);
        EXPECT_LT(ts.tv_nsec, 1000000000L);
    }
}

TEST(FramePacing, WaitsNeverEndEarlyAndTheSlackIsGivenBack)
{
    // The test needs a starting slack above 1000 ns, so that the slack set while pacing can be
    // told apart from it.
    int before = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    ASSERT_GT(before, 1000);
    for (double wait : { 0.0, -0.01, 0.00005, 0.003 }) {
        struct timespec a = {}, b = {};
        clock_gettime(CLOCK_MONOTONIC, &a);
        PaceWaitFor(wait);
        clock_gettime(CLOCK_MONOTONIC, &b);
        double took = (double)(b.tv_sec - a.tv_sec) + (double)(b.tv_nsec - a.tv_nsec)*1e-9;
        // took is never negative, so zero and negative waits pass as long as they return; the
        // positive ones must not return early.
        EXPECT_GE(took, wait) << wait;
    }
    // While pacing the kernel may not defer wake-ups by its default 50 us
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), 1000);
    PaceReset();
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), before);
}

TEST_F(Core, TargetFpsPacesRealFrames)
{
    // Scripted mode is turned off so the frames use the real clock and real waits; the first frame
    // only starts the schedule.
    TestSetScripted(false);
    SetTargetFPS(60);
    frame();
    double start = GetTime();
    // A frame that wakes late is made up by a shorter next one, so only the
    // run as a whole is bound to the target.
    double frames = 0;
    for (int i = 0; i < 5; i++) {
        frame();
        EXPECT_GT(GetFrameTime(), 0.0f);
        frames += GetFrameTime();
    }
    // Frame times are summed to 5/60 with 0.1 ms of slack, and the wall clock is checked against
    // 5/60 with 1 ms.
    EXPECT_GE(frames, 5.0/60 - 1e-4);
    EXPECT_GE(GetTime() - start, 5.0/60 - 1e-3);
    RecordProperty("seconds_for_5_frames_at_60", std::to_string(GetTime() - start));
}

// ---------------------------------------------------------------------------
// Window

TEST_F(Core, ResizeUpdatesSizesForOneFrame)
{
    // The new size can take several polls to arrive, so frames run until the resize is seen, up to
    // 500 of them.
    SetWindowSize(400, 300);
    bool seen = false;
    for (int i = 0; i < 500 && !seen; i++) {
        frame();
        seen = IsWindowResized();
    }
    ASSERT_TRUE(seen);
    EXPECT_EQ(GetScreenWidth(), 400);
    EXPECT_EQ(GetScreenHeight(), 300);
    EXPECT_EQ(GetRenderWidth(), 400);
    GLint vp[4] = {};
    // The viewport follows the new size too.
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 400);
    EXPECT_EQ(vp[3], 300);
    // IsWindowResized is only true for the frame in which the resize was seen.
    frame();
    EXPECT_FALSE(IsWindowResized());
}

TEST_F(Core, MonitorQueriesAnswerWhatGlfwSays)
{
    EXPECT_GE(GetMonitorCount(), 1);
    EXPECT_EQ(GetCurrentMonitor(), 0);
    EXPECT_GT(GetMonitorWidth(0), 0);
    EXPECT_GE(GetMonitorRefreshRate(0), 0);
    LogCapture log;
    // Index 7 is not a monitor here, so the query gives 0 and logs exactly one warning.
    EXPECT_EQ(GetMonitorRefreshRate(7), 0);
    EXPECT_EQ(log.take(), "WARNING: GLFW: Failed to find selected monitor\n");
}

TEST_F(Core, ToggleFullscreenKeepsTheScreenSize)
{
    // Going fullscreen and back must leave the reported screen size at 320x200.
    EXPECT_FALSE(IsWindowFullscreen());
    ToggleFullscreen();
    EXPECT_TRUE(IsWindowFullscreen());
    frame();
    EXPECT_EQ(GetScreenWidth(), WIN_W);
    EXPECT_EQ(GetScreenHeight(), WIN_H);
    ToggleFullscreen();
    EXPECT_FALSE(IsWindowFullscreen());
    frame();
}

TEST(CoreFlags, FullscreenFlagOpensFullscreen)
{
    SetConfigFlags(FLAG_WINDOW_HIDDEN | FLAG_FULLSCREEN_MODE);
    InitWindow(WIN_W, WIN_H, "fullscreen test");
    ASSERT_TRUE(IsWindowReady());
    EXPECT_TRUE(IsWindowFullscreen());
    EXPECT_EQ(GetScreenWidth(), WIN_W);
    ToggleFullscreen();
    EXPECT_FALSE(IsWindowFullscreen());
    CloseWindow();
}

TEST(CoreScreenshot, F12SavesNumberedPngsInTheStartDirectory)
{
    // The window is opened inside a fresh temporary directory, and the working directory is
    // changed back straight after, so the screenshots have to land where the program started.
    char dir[] = "/tmp/coreshotXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    char back[4096];
    ASSERT_NE(getcwd(back, sizeof(back)), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    SetConfigFlags(FLAG_WINDOW_HIDDEN);
    InitWindow(WIN_W, WIN_H, "screenshot test");
    ASSERT_EQ(chdir(back), 0);  // the start-up directory counts, not the current one
    TestSetScripted(true);

    std::string first = std::string(dir) + "/screenshot000.png";
    std::string second = std::string(dir) + "/screenshot001.png";
    LogCapture log;
    // The sequence: a press takes screenshot 000, holding takes none, Ctrl+F12 takes none, and a
    // new press takes 001; a file named 002 would mean an extra shot.
    TestKeyDown(KEY_F12);
    frame();
    EXPECT_TRUE(IsKeyPressed(KEY_F12));  // the game sees the same press
    frame();  // held: no second shot
    TestKeyUp(KEY_F12);
    frame();
    TestKeyDown(KEY_LEFT_CONTROL);
    TestKeyDown(KEY_F12);
    frame();  // Ctrl+F12 is not a screenshot
    TestKeyUp(KEY_LEFT_CONTROL);
    TestKeyUp(KEY_F12);
    frame();
    TestKeyDown(KEY_F12);
    frame();
    std::string out = log.take();

    EXPECT_NE(out.find("INFO: SYSTEM: [" + first + "] Screenshot taken successfully\n"), std::string::npos) << out;
    EXPECT_NE(out.find("INFO: SYSTEM: [" + second + "] Screenshot taken successfully\n"), std::string::npos) << out;
    EXPECT_FALSE(FileExists((std::string(dir) + "/screenshot002.png").c_str()));
    Image shot = LoadImage(first.c_str());
    EXPECT_EQ(shot.width, WIN_W);
    EXPECT_EQ(shot.height, WIN_H);
    EXPECT_EQ(shot.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    if (shot.data)
    {
        // The screenshot's first pixel must have an alpha of 255.
        EXPECT_EQ(((unsigned char *)shot.data)[3], 255);
    }
    UnloadImage(shot);
    TestSetScripted(false);
    CloseWindow();
    remove(first.c_str());
    remove(second.c_str());
    rmdir(dir);
}

// Real raylib has no GL once CloseWindow ran (nor before InitWindow): every
// GPU call there crashes it. Ours names the call in an error line and does
// nothing, so a game that unloads too late fails its tests instead.
std::string contextError(const std::string &function)
{
    // Every error line for a GPU call has this exact form, ending in a newline.
    return "ERROR: GL: " + function + "() called without an OpenGL context (window closed or not yet open), nothing done\n";
}

TEST(CoreContext, GpuCallsWithoutAWindowAreReportedAndDoNothing)
{
    // Loading a texture before InitWindow must log the error and give id 0.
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
    // A one-triangle mesh is uploaded while the window is open, so unloading it after the window
    // closes has GPU handles it would need to reach.
    Mesh mesh = {};
    float corners[9] = { 0, 0, 0, 1, 0, 0, 0, 1, 0 };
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
    CloseWindow();
    ASSERT_FALSE(IsWindowReady());

    const float one = 1.0f;
    const Camera3D camera = { { 0, 0, 5 }, { 0, 0, 0 }, { 0, 1, 0 }, 45, CAMERA_PERSPECTIVE };
    struct Call { const char *function; std::function<void()> call; };
    // Each entry must log exactly its own error line, nothing else: a call that wraps others, such
    // as UnloadModel or UnloadFont, must still name only itself.
    const std::vector<Call> calls = {
        { "UnloadTexture", [&] { UnloadTexture(tex); } },
        { "UpdateTexture", [&] { UpdateTexture(tex, cpu.data); } },
        { "LoadTexture", [] { EXPECT_EQ(LoadTexture("no/such.png").id, 0u); } },
        { "LoadImageFromTexture", [&] { EXPECT_EQ(LoadImageFromTexture(tex).data, nullptr); } },
        { "SetTextureFilter", [&] { SetTextureFilter(tex, TEXTURE_FILTER_BILINEAR); } },
        { "SetTextureWrap", [&] { SetTextureWrap(tex, TEXTURE_WRAP_CLAMP); } },
        { "UnloadShader", [&] { UnloadShader(shader); } },
        { "LoadShader", [] { EXPECT_EQ(LoadShader(nullptr, nullptr).id, 0u); } },
        { "LoadShaderFromMemory", [] { EXPECT_EQ(LoadShaderFromMemory(PLAIN_VS, UNIFORMS_FS).id, 0u); } },
        { "GetShaderLocation", [&] { EXPECT_EQ(GetShaderLocation(shader, "uf"), -1); } },
        { "SetShaderValue", [&] { SetShaderValue(shader, loc, &one, SHADER_UNIFORM_FLOAT); } },
        { "SetShaderValueMatrix", [&] { SetShaderValueMatrix(shader, loc, MatrixIdentity()); } },
        { "SetShaderValueTexture", [&] { SetShaderValueTexture(shader, loc, tex); } },
        { "LoadRenderTexture", [] { EXPECT_EQ(LoadRenderTexture(4, 4).id, 0u); } },
        { "UnloadRenderTexture", [&] { UnloadRenderTexture(rt); } },
        { "UploadMesh", [&] { Mesh copy = mesh; copy.vaoId = 0; UploadMesh(&copy, false); EXPECT_EQ(copy.vaoId, 0u); } },
        { "UnloadMesh", [&] { UnloadMesh(mesh); } },
        { "DrawMesh", [&] { DrawMesh(mesh, material, MatrixIdentity()); } },
        { "UnloadMaterial", [&] { UnloadMaterial(material); } },
        { "LoadModel", [] { EXPECT_EQ(LoadModel("no/such.obj").meshCount, 0); } },
        { "UnloadModel", [&] { UnloadModel(model); } },
        { "UnloadFont", [&] { UnloadFont(font); } },
        { "ClearBackground", [] { ClearBackground(BLACK); } },
        { "EndDrawing", [] { EndDrawing(); } },
        { "BeginTextureMode", [&] { BeginTextureMode(rt); } },
        { "EndTextureMode", [] { EndTextureMode(); } },
        { "BeginShaderMode", [&] { BeginShaderMode(shader); } },
        { "EndShaderMode", [] { EndShaderMode(); } },
        { "BeginMode3D", [&] { BeginMode3D(camera); } },
        { "EndMode3D", [] { EndMode3D(); } },
        { "DrawTexturePro", [&] { DrawTexturePro(tex, { 0, 0, 2, 2 }, { 0, 0, 2, 2 }, { 0, 0 }, 0, WHITE); } },
        { "DrawRectangle", [] { DrawRectangle(0, 0, 2, 2, WHITE); } },
        { "DrawTextEx", [&] { DrawTextEx(font, "a", { 0, 0 }, 10, 1, WHITE); } },
        { "DrawCube", [] { DrawCube({ 0, 0, 0 }, 1, 1, 1, WHITE); } },
        { "DrawBillboardRec", [&] { DrawBillboardRec(camera, tex, { 0, 0, 1, 1 }, { 0, 0, 0 }, { 1, 1 }, WHITE); } },
        { "rlEnableColorBlend", [] { rlEnableColorBlend(); } },
        { "rlDisableBackfaceCulling", [] { rlDisableBackfaceCulling(); } },
    };
    // Each call gets its own capture, so an extra or missing line shows up against that call.
    for (const Call &c : calls)
    {
        LogCapture log;
        c.call();
        EXPECT_EQ(log.take(), contextError(c.function));
    }

    // CPU-only work stays quiet, and zero handles never reach the GPU (as in
    // raylib, which checks them first)
    LogCapture log;
    // Unloading zero handles, uploading to location -1 and freeing a CPU image must log nothing at
    // all.
    UnloadTexture(Texture2D{});
    UnloadRenderTexture(RenderTexture2D{});
    SetShaderValue(shader, -1, &one, SHADER_UNIFORM_FLOAT);
    UnloadImage(cpu);
    EXPECT_EQ(log.take(), "");
    // The CPU halves the skipped unloads left behind
    free(material.maps);
    free(shader.locs);
    free(mesh.vboId);
}

// ---------------------------------------------------------------------------
// Log lines

TEST(CoreLog, InitAndCloseLines)
{
    // Start-up and shutdown must print these lines in this order; lines in between are allowed.
    LogCapture log;
    SetConfigFlags(FLAG_WINDOW_HIDDEN);
    InitWindow(WIN_W, WIN_H, "log test");
    SetTargetFPS(60);
    CloseWindow();
    std::string out = log.take();
    const char *expected[] = {
        "INFO: Platform backend: DESKTOP (GLFW)\n",
        "INFO: DISPLAY: Device initialized successfully\n",
        "INFO:     > Screen size:  320 x 200\n",
        "INFO:     > Render size:  320 x 200\n",
        "INFO: GL: OpenGL device information:\n",
        "INFO: PLATFORM: DESKTOP (GLFW - X11): Initialized successfully\n",
        "INFO: TEXTURE: [ID 1] Texture loaded successfully (1x1 | R8G8B8A8 | 1 mipmaps)\n",
        "INFO: TEXTURE: [ID 1] Default texture loaded successfully\n",
        "Vertex shader compiled successfully\n",
        "Default shader loaded successfully\n",
        "INFO: RLGL: Render batch vertex buffers loaded successfully in VRAM (GPU)\n",
        "INFO: RLGL: Default OpenGL state initialized successfully\n",
        "INFO: FONT: Default font loaded successfully (224 glyphs)\n",
        "INFO: SYSTEM: Working Directory: ",
        "INFO: TIMER: Target time per frame: 16.667 milliseconds\n",
        "INFO: Window closed successfully\n",
    };
    size_t at = 0;
    for (const char *line : expected) {
        size_t found = out.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << out;
        // The search position moves to each match, so every later line has to be found at or after
        // the one before it.
        if (found != std::string::npos) at = found;
    }
    // The working-directory line is checked in full here, since the list above only has its
    // prefix.
    std::string cwd = std::string("INFO: SYSTEM: Working Directory: ") + GetWorkingDirectory() + "\n";
    EXPECT_NE(out.find(cwd), std::string::npos);
    // The log must not mention raylib and must not contain 5.5 anywhere.
    EXPECT_EQ(out.find("raylib"), std::string::npos);
    EXPECT_EQ(out.find("5.5"), std::string::npos);
}

TEST(CoreLog, LevelsFilterAndPrefix)
{
    // A message prints with its prefix only when its level is at or above the threshold; LOG_ALL
    // lets every level through and LOG_NONE none of them.
    struct Case { int level; const char *prefix; } cases[] = {
        { LOG_TRACE, "TRACE: " }, { LOG_DEBUG, "DEBUG: " }, { LOG_INFO, "INFO: " },
        { LOG_WARNING, "WARNING: " }, { LOG_ERROR, "ERROR: " },
    };
    for (int threshold : { LOG_ALL, LOG_INFO, LOG_ERROR, LOG_NONE }) {
        SetTraceLogLevel(threshold);
        for (const Case &c : cases) {
            LogCapture log;
            TraceLog(c.level, "value %i", 42);
            std::string want = c.level >= threshold ? std::string(c.prefix) + "value 42\n" : "";
            EXPECT_EQ(log.take(), want) << "threshold " << threshold << " level " << c.level;
        }
    }
    // The level goes back to LOG_INFO so that later tests see the usual output.
    SetTraceLogLevel(LOG_INFO);
}

TEST(CoreLog, TargetFpsLine)
{
    // The line shows 1000/fps in milliseconds: 16.667 for 60 and 6.944 for 144; zero and negative
    // give 0.000, but the target is stored as given, -5 included.
    struct Case { int fps; const char *line; } cases[] = {
        { 60, "INFO: TIMER: Target time per frame: 16.667 milliseconds\n" },
        { 144, "INFO: TIMER: Target time per frame: 6.944 milliseconds\n" },
        { 0, "INFO: TIMER: Target time per frame: 0.000 milliseconds\n" },
        { -5, "INFO: TIMER: Target time per frame: 0.000 milliseconds\n" },
    };
    for (const Case &c : cases) {
        LogCapture log;
        SetTargetFPS(c.fps);
        EXPECT_EQ(log.take(), c.line);
        EXPECT_EQ(TestGetTargetFPS(), c.fps);
    }
}

// ---------------------------------------------------------------------------
// Files

TEST(CoreFiles, PathHelpers)
{
    // A relative path with a slash gets a "./" prefix, a bare name or an empty path gives "./",
    // and a file at the root gives "/".
    struct Dir { const char *path, *dir; } dirs[] = {
        { "res/fonts/dos.fnt", "./res/fonts" }, { "dos.fnt", "./" }, { "/a.txt", "/" },
        { "/usr/share/x.png", "/usr/share" }, { "", "./" }, { "a", "./" },
    };
    for (const Dir &d : dirs) EXPECT_STREQ(GetDirectoryPath(d.path), d.dir) << d.path;

    // Extensions compare without case and may be a semicolon-separated list; ".fn" does not match
    // the longer ".fnt", and a name that only starts with a dot has no extension.
    struct Ext { const char *file, *ext; bool match; } exts[] = {
        { "sky.GIF", ".gif", true }, { "sky.gif", ".png;.gif", true }, { "a.png", ".gif", false },
        { "noext", ".gif", false }, { "a.fnt", ".fn", false }, { ".hidden", ".hidden", false },
    };
    for (const Ext &e : exts) EXPECT_EQ(IsFileExtension(e.file, e.ext), e.match) << e.file << " " << e.ext;
    // Only the part after the last dot counts, and a name with no dot gives nullptr.
    EXPECT_STREQ(GetFileExtension("x/y.tar.gz"), ".gz");
    EXPECT_EQ(GetFileExtension("plain"), nullptr);
}

TEST(CoreFiles, LoadFileDataAndText)
{
    char dir[] = "/tmp/corefilesXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/f.txt";
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("hello\nworld", f);
    fclose(f);

    LogCapture log;
    int size = 0;
    unsigned char *data = LoadFileData(path.c_str(), &size);
    char *text = LoadFileText(path.c_str());
    // missingSize starts at 7, so reading 0 afterwards shows the failed load set it.
    int missingSize = 7;
    unsigned char *missing = LoadFileData((std::string(dir) + "/none").c_str(), &missingSize);
    char *missingText = LoadFileText((std::string(dir) + "/none").c_str());
    // Loading a directory as text has to fail with nullptr.
    char *dirText = LoadFileText(dir);
    std::string out = log.take();

    ASSERT_NE(data, nullptr);
    // The 11 bytes come back unchanged, and the text version is a nul-terminated string with the
    // same bytes.
    EXPECT_EQ(size, 11);
    EXPECT_EQ(memcmp(data, "hello\nworld", 11), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "hello\nworld");
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(missingSize, 0);
    EXPECT_EQ(missingText, nullptr);
    EXPECT_EQ(dirText, nullptr);
    EXPECT_NE(out.find("INFO: FILEIO: [" + path + "] File loaded successfully\n"), std::string::npos);
    EXPECT_NE(out.find("INFO: FILEIO: [" + path + "] Text file loaded successfully\n"), std::string::npos);
    EXPECT_NE(out.find("WARNING: FILEIO: [" + std::string(dir) + "/none] Failed to open file\n"), std::string::npos);
    EXPECT_NE(out.find("WARNING: FILEIO: [" + std::string(dir) + "/none] Failed to open text file\n"), std::string::npos);
    EXPECT_TRUE(FileExists(path.c_str()));
    EXPECT_FALSE(FileExists((std::string(dir) + "/none").c_str()));
    UnloadFileData(data);
    UnloadFileText(text);
    remove(path.c_str());
    rmdir(dir);
}

} // namespace
