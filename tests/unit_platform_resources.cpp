// Our raylib layer's resource half: maths, camera helpers, images, textures,
// fonts and models. Fixtures are written by the tests themselves into a temp dir.
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <gtest/gtest.h>

#include <math.h>

#include <cmath>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "raylib.h"
#include "raymath.h"
#include "rcamera.h"
#include "rlgl.h"
#include "rtest.h"

#include "resource_fixtures.h"

namespace {

using Bytes = std::vector<unsigned char>;

// ---- raymath ----

void ExpectVec3Near(Vector3 a, Vector3 b, float eps = 1e-5f)
{
    // Compares each axis on its own, so a failure names the component that is off. eps defaults to
    // 1e-5; callers widen it where float error grows, as in far-plane projections and camera
    // updates.
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Raymath, ScalarHelpers)
{
    // Below, above and inside the range: values are pinned to the nearer bound or kept as they
    // are.
    EXPECT_FLOAT_EQ(Clamp(-2.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Clamp(2.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Clamp(0.25f, 0.0f, 1.0f), 0.25f);
    // min wins over max when they are crossed (min first, then max)
    EXPECT_FLOAT_EQ(Clamp(5.0f, 3.0f, 1.0f), 1.0f);
    // 10 + (20 - 10)*1.5 = 25: a t beyond 1 extrapolates past the end instead of stopping at 20.
    EXPECT_FLOAT_EQ(Lerp(10.0f, 20.0f, 1.5f), 25.0f);  // unclamped
    // (15 - 10)/(20 - 10) = 0.5.
    EXPECT_FLOAT_EQ(Normalize(15.0f, 10.0f, 20.0f), 0.5f);
    // 5 is halfway through 0..10, so it lands halfway through 100..200, at 150.
    EXPECT_FLOAT_EQ(Remap(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
}

TEST(Raymath, VectorBasics)
{
    // Normalising a zero vector must give exact zeros rather than NaN from 0/0, so these checks
    // use EXPECT_EQ and no tolerance.
    Vector3 zero = { 0, 0, 0 };
    Vector3 n = Vector3Normalize(zero);
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, 0.0f);
    // (3, 0, 4) has length 5, so its unit vector is (0.6, 0, 0.8).
    ExpectVec3Near(Vector3Normalize(Vector3{ 3, 0, 4 }), Vector3{ 0.6f, 0, 0.8f });
    ExpectVec3Near(Vector3CrossProduct(Vector3{ 1, 0, 0 }, Vector3{ 0, 1, 0 }), Vector3{ 0, 0, 1 });
    // 1*4 + 2*5 + 3*6 = 32.
    EXPECT_FLOAT_EQ(Vector3DotProduct(Vector3{ 1, 2, 3 }, Vector3{ 4, 5, 6 }), 32.0f);
    // The difference (3, 4, 0) is a 3-4-5 triangle, so the distance is 5.
    EXPECT_FLOAT_EQ(Vector3Distance(Vector3{ 1, 1, 1 }, Vector3{ 4, 5, 1 }), 5.0f);
    // The angle ignores length: the z vector has length 2 and still gives a right angle.
    EXPECT_NEAR(Vector3Angle(Vector3{ 1, 0, 0 }, Vector3{ 0, 0, 2 }), PI/2, 1e-6f);
    ExpectVec3Near(Vector3Lerp(Vector3{ 0, 0, 0 }, Vector3{ 2, 4, 6 }, 0.5f), Vector3{ 1, 2, 3 });
    EXPECT_FLOAT_EQ(Vector2Length(Vector2Normalize(Vector2{ 3, 4 })), 1.0f);
    // The 2D zero vector follows the same rule as the 3D one.
    Vector2 z2 = Vector2Normalize(Vector2{ 0, 0 });
    EXPECT_EQ(z2.x, 0.0f);
    EXPECT_EQ(z2.y, 0.0f);
}

TEST(Raymath, RotateByAxisAngleIsRightHanded)
{
    struct Case { Vector3 v, axis; float angle; Vector3 expected; };
    const Case cases[] = {
        { { 1, 0, 0 }, { 0, 1, 0 }, PI/2, { 0, 0, -1 } },
        { { 0, 0, -1 }, { 0, 1, 0 }, PI/2, { -1, 0, 0 } },   // facing -z, positive yaw turns left
        { { 0, 1, 0 }, { 1, 0, 0 }, PI/2, { 0, 0, 1 } },
        { { 1, 0, 0 }, { 0, 0, 5 }, PI/2, { 0, 1, 0 } },     // axis length does not matter
        { { 1, 2, 3 }, { 0, 0, 0 }, 1.0f, { 1, 2, 3 } },     // zero axis: unchanged
    };
    // Each row expects a counter-clockwise turn when looking down the axis toward the origin, the
    // right-handed sense. For example, x turned 90 degrees about +y lands on -z.
    for (const Case &c : cases) ExpectVec3Near(Vector3RotateByAxisAngle(c.v, c.axis, c.angle), c.expected);
}

TEST(Raymath, MatrixMultiplyAppliesLeftFirst)
{
    Matrix t = MatrixTranslate(1, 2, 3);
    Matrix s = MatrixScale(2, 2, 2);
    // MatrixMultiply(a, b) = b·a: translate, then scale
    ExpectVec3Near(Vector3Transform(Vector3{ 0, 0, 0 }, MatrixMultiply(t, s)), Vector3{ 2, 4, 6 });
    // Scaling first leaves the origin at zero, so only the translation shows.
    ExpectVec3Near(Vector3Transform(Vector3{ 0, 0, 0 }, MatrixMultiply(s, t)), Vector3{ 1, 2, 3 });
    // The translation sits in m12, m13 and m14 under raymath's field naming.
    EXPECT_FLOAT_EQ(t.m12, 1.0f);
    EXPECT_FLOAT_EQ(t.m13, 2.0f);
    EXPECT_FLOAT_EQ(t.m14, 3.0f);
}

TEST(Raymath, InvertTransposeIdentity)
{
    // Two rotations, a translation and a non-uniform scale give a matrix that is neither diagonal
    // nor orthonormal. Multiplying it by its inverse exercises the general case.
    Matrix m = MatrixMultiply(MatrixMultiply(MatrixRotateX(0.3f), MatrixRotateY(-1.1f)), MatrixTranslate(4, -2, 7));
    m = MatrixMultiply(MatrixScale(2, 3, 0.5f), m);
    float16 p = MatrixToFloatV(MatrixMultiply(m, MatrixInvert(m)));
    float16 id = MatrixToFloatV(MatrixIdentity());
    // All 16 entries must be within 1e-5 of identity. The index is streamed so a failure names the
    // entry.
    for (int i = 0; i < 16; i++) EXPECT_NEAR(p.v[i], id.v[i], 1e-5f) << i;

    float16 a = MatrixToFloatV(m);
    float16 t = MatrixToFloatV(MatrixTranspose(m));
    // Entry (r, c) of the original must equal entry (c, r) of the transpose. The check is exact
    // because transposing only moves values.
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) EXPECT_EQ(a.v[c*4 + r], t.v[r*4 + c]);
    // MatrixToFloatV is name order: v[12] = m12 (translation x)
    EXPECT_EQ(MatrixToFloatV(MatrixTranslate(9, 8, 7)).v[12], 9.0f);
}

TEST(Raymath, RotationsAboutAxes)
{
    // Right-handed quarter turns: about x, y goes to z; about y, z goes to x; about z, x goes to
    // y.
    ExpectVec3Near(Vector3Transform(Vector3{ 0, 1, 0 }, MatrixRotateX(PI/2)), Vector3{ 0, 0, 1 });
    ExpectVec3Near(Vector3Transform(Vector3{ 0, 0, 1 }, MatrixRotateY(PI/2)), Vector3{ 1, 0, 0 });
    ExpectVec3Near(Vector3Transform(Vector3{ 1, 0, 0 }, MatrixRotateZ(PI/2)), Vector3{ 0, 1, 0 });
}

TEST(Raymath, LookAtRowsAndTranslation)
{
    Vector3 eye = { 3, 2, 5 };
    // The eye looks straight down -z with y up. The view basis is therefore the identity and only
    // the translation by -eye remains.
    Matrix v = MatrixLookAt(eye, Vector3{ 3, 2, 0 }, Vector3{ 0, 1, 0 });
    // rows: x = right, y = up, z = back
    ExpectVec3Near(Vector3{ v.m0, v.m4, v.m8 }, Vector3{ 1, 0, 0 });
    ExpectVec3Near(Vector3{ v.m1, v.m5, v.m9 }, Vector3{ 0, 1, 0 });
    ExpectVec3Near(Vector3{ v.m2, v.m6, v.m10 }, Vector3{ 0, 0, 1 });
    // The eye itself maps to the view-space origin.
    ExpectVec3Near(Vector3Transform(eye, v), Vector3{ 0, 0, 0 });
    // The target is 5 units in front and view space looks down -z, so it lands at (0, 0, -5).
    ExpectVec3Near(Vector3Transform(Vector3{ 3, 2, 0 }, v), Vector3{ 0, 0, -5 });
}

// Projects p with a projection matrix and divides by w
Vector3 Project(Matrix m, Vector3 p)
{
    // Vector3Transform treats p as (x, y, z, 1) but drops the w it would produce. w is rebuilt
    // here from the matrix's fourth row (m3, m7, m11, m15) before the perspective divide.
    float w = m.m3*p.x + m.m7*p.y + m.m11*p.z + m.m15;
    Vector3 r = Vector3Transform(p, m);
    return Vector3{ r.x/w, r.y/w, r.z/w };
}

TEST(Raymath, ProjectionsMapTheirVolumeToClipCube)
{
    // fovy 90 degrees, aspect 2, near 1, far 100. At the near plane the half-height is tan(45°)*1
    // = 1 and the half-width is 2.
    Matrix persp = MatrixPerspective(90.0*DEG2RAD, 2.0, 1.0, 100.0);
    // A point on the near plane maps to depth -1 and one on the far plane to +1. The far case uses
    // a looser 1e-4 because dividing by w = 100 loses precision.
    ExpectVec3Near(Project(persp, Vector3{ 0, 0, -1 }), Vector3{ 0, 0, -1 });
    ExpectVec3Near(Project(persp, Vector3{ 0, 0, -100 }), Vector3{ 0, 0, 1 }, 1e-4f);
    // (2, 1, -1) is the top-right corner of the near plane, so it lands on (1, 1, -1).
    ExpectVec3Near(Project(persp, Vector3{ 2, 1, -1 }), Vector3{ 1, 1, -1 });

    // Frustum bounds of ±2 by ±1 at near 1 describe the same volume as the perspective call, so
    // every entry must match.
    Matrix fr = MatrixFrustum(-2, 2, -1, 1, 1, 100);
    float16 a = MatrixToFloatV(persp), b = MatrixToFloatV(fr);
    for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(a.v[i], b.v[i]) << i;

    // Bottom 240 and top 0 make y grow downward like screen pixels: y 0 maps to +1 and y 240 to
    // -1. z 0 and z -1 map to depths -1 and +1.
    Matrix ortho = MatrixOrtho(0, 360, 240, 0, 0, 1);
    ExpectVec3Near(Project(ortho, Vector3{ 0, 0, 0 }), Vector3{ -1, 1, -1 });
    ExpectVec3Near(Project(ortho, Vector3{ 360, 240, -1 }), Vector3{ 1, -1, 1 });
}

TEST(Raymath, QuaternionFromAxisAngle)
{
    // The axis (0, 2, 0) is normalised first. A quarter turn has half-angle PI/4, so y = sin(PI/4)
    // and w = cos(PI/4).
    Quaternion q = QuaternionFromAxisAngle(Vector3{ 0, 2, 0 }, PI/2);
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.y, sinf(PI/4), 1e-6f);
    EXPECT_NEAR(q.w, cosf(PI/4), 1e-6f);
    // A zero axis cannot be normalised and yields the identity rotation, w = 1.
    Quaternion id = QuaternionFromAxisAngle(Vector3{ 0, 0, 0 }, 1.0f);
    EXPECT_EQ(id.w, 1.0f);
}

// ---- Camera helpers ----

Camera3D LevelCamera()
{
    // Camera at height 1 looking one unit down -z with a level up vector. Each case starts from a
    // fresh copy, so results never accumulate.
    Camera3D c = {};
    c.position = Vector3{ 0, 1, 0 };
    c.target = Vector3{ 0, 1, -1 };
    c.up = Vector3{ 0, 1, 0 };
    c.fovy = 60;
    return c;
}

TEST(Camera, UpdateCameraProTable)
{
    // The 'stops short' rows expect forward to stay this many radians off vertical. The
    // zoom-through row expects the camera to stop this distance from its target.
    const float margin = 0.001f;
    // movement.x is forward, .y right and .z up along the camera's up. rotation.x is yaw and
    // rotation.y pitch, both in degrees. zoom changes the distance to the target.
    struct Case {
        const char *what;
        Vector3 movement, rotation;
        float zoom;
        Vector3 position, forward;
    };
    // A 10 degree pitch from -z tilts forward to (0, ∓sin 10°, -cos 10°).
    const float s10 = sinf(10*DEG2RAD), c10 = cosf(10*DEG2RAD);
    // In 'moves after turning' the 90 degree yaw is applied before the move, so one unit forward
    // goes along +x. In 'forward stays level when looking down' the 45 degree pitch still lets the
    // move go along flat -z.
    const Case cases[] = {
        { "positive y looks down", { 0, 0, 0 }, { 0, 10, 0 }, 0, { 0, 1, 0 }, { 0, -s10, -c10 } },
        { "negative y looks up", { 0, 0, 0 }, { 0, -10, 0 }, 0, { 0, 1, 0 }, { 0, s10, -c10 } },
        { "down stops short", { 0, 0, 0 }, { 0, 200, 0 }, 0, { 0, 1, 0 }, { 0, -cosf(margin), -sinf(margin) } },
        { "up stops short", { 0, 0, 0 }, { 0, -200, 0 }, 0, { 0, 1, 0 }, { 0, cosf(margin), -sinf(margin) } },
        { "positive x turns right", { 0, 0, 0 }, { 90, 0, 0 }, 0, { 0, 1, 0 }, { 1, 0, 0 } },
        { "forward", { 2, 0, 0 }, { 0, 0, 0 }, 0, { 0, 1, -2 }, { 0, 0, -1 } },
        { "right", { 0, 3, 0 }, { 0, 0, 0 }, 0, { 3, 1, 0 }, { 0, 0, -1 } },
        { "up along camera up", { 0, 0, 1.5f }, { 0, 0, 0 }, 0, { 0, 2.5f, 0 }, { 0, 0, -1 } },
        { "moves after turning", { 1, 0, 0 }, { 90, 0, 0 }, 0, { 1, 1, 0 }, { 1, 0, 0 } },
        { "forward stays level when looking down", { 1, 0, 0 }, { 0, 45, 0 }, 0, { 0, 1, -1 }, { 0, -sinf(PI/4), -cosf(PI/4) } },
        { "zoom moves back from target", { 0, 0, 0 }, { 0, 0, 0 }, 2, { 0, 1, 2 }, { 0, 0, -1 } },
        { "zoom through target stops short", { 0, 0, 0 }, { 0, 0, 0 }, -5, { 0, 1, -1 + 0.001f }, { 0, 0, -1 } },
    };
    for (const Case &c : cases)
    {
        // Labels any failure with the row's description.
        SCOPED_TRACE(c.what);
        Camera3D cam = LevelCamera();
        UpdateCameraPro(&cam, c.movement, c.rotation, c.zoom);
        ExpectVec3Near(cam.position, c.position, 1e-4f);
        // Forward is read back rather than target, because zoom changes the target distance while
        // the direction must stay as listed.
        ExpectVec3Near(GetCameraForward(&cam), c.forward, 1e-4f);
        ExpectVec3Near(cam.up, Vector3{ 0, 1, 0 });  // never rotated
    }
}

TEST(Camera, PitchLockHoldsAtTheLimitOverManyFrames)
{
    Camera3D cam = LevelCamera();
    // 50 frames of 30 degrees add up to 1500 degrees of pitch. The clamp must hold on every frame,
    // not just the first.
    for (int i = 0; i < 50; i++) UpdateCameraPro(&cam, Vector3{ 0, 0, 0 }, Vector3{ 0, 30, 0 }, 0);
    Vector3 f = GetCameraForward(&cam);
    // Forward ends 0.001 rad from straight down, within 2e-4.
    EXPECT_NEAR(Vector3Angle(f, Vector3{ 0, -1, 0 }), 0.001f, 2e-4f);
    EXPECT_LT(f.z, 0.0f);  // never flipped over
}

TEST(Camera, HelpersTable)
{
    Camera3D cam = LevelCamera();
    // From the level camera, right is +x and up is +y.
    ExpectVec3Near(GetCameraRight(&cam), Vector3{ 1, 0, 0 });
    ExpectVec3Near(GetCameraUp(&cam), Vector3{ 0, 1, 0 });

    CameraYaw(&cam, PI/2, false);  // positive: left
    ExpectVec3Near(GetCameraForward(&cam), Vector3{ -1, 0, 0 });
    // Yawing without rotating around the target turns in place, so the position stays put.
    ExpectVec3Near(cam.position, Vector3{ 0, 1, 0 });

    cam = LevelCamera();
    CameraYaw(&cam, PI/2, true);  // around the target: the position moves
    ExpectVec3Near(cam.target, Vector3{ 0, 1, -1 });
    // The camera orbits its target: the offset (0, 0, 1) from the target turns a quarter about +y
    // to (1, 0, 0), so the position ends at (1, 1, -1).
    ExpectVec3Near(cam.position, Vector3{ 1, 1, -1 });

    cam = LevelCamera();
    CameraRoll(&cam, PI/2);
    ExpectVec3Near(cam.up, Vector3{ 1, 0, 0 });  // right-handed about forward (-z)

    cam = LevelCamera();
    cam.target = Vector3{ 0, 0, -1 };  // looking 45 degrees down
    // With moveInWorldPlane false the move follows the pitched forward (0, -1, -1)/√2 for one
    // unit.
    CameraMoveForward(&cam, 1, false);
    ExpectVec3Near(cam.position, Vector3{ 0, 1 - sqrtf(0.5f), -sqrtf(0.5f) });

    cam = LevelCamera();
    cam.up = Vector3{ 0, 3, 0 };  // not normalised: moves by distance, not by |up|
    // Up (0, 3, 0) normalises to (0, 1, 0), so 2 units up from y 1 gives y 3.
    CameraMoveUp(&cam, 2);
    ExpectVec3Near(cam.position, Vector3{ 0, 3, 0 });
}

// ---- Colours ----

TEST(Colors, ColorLerpTable)
{
    // f outside 0..1 is clamped and each channel is truncated to an integer.
    struct Case { Color a, b; float f; Color expected; };
    const Case cases[] = {
        { { 0, 0, 0, 0 }, { 255, 255, 255, 255 }, 0.5f, { 127, 127, 127, 127 } },
        { { 0, 10, 200, 255 }, { 255, 20, 100, 0 }, -1.0f, { 0, 10, 200, 255 } },   // clamped to 0
        { { 0, 10, 200, 255 }, { 255, 20, 100, 0 }, 7.0f, { 255, 20, 100, 0 } },    // clamped to 1
        { { 100, 0, 0, 0 }, { 200, 0, 0, 0 }, 0.25f, { 125, 0, 0, 0 } },
        { { 0, 0, 0, 0 }, { 255, 3, 1, 100 }, 0.1f, { 25, 0, 0, 10 } },             // truncates
        { { 255, 255, 255, 255 }, { 0, 0, 0, 0 }, 0.999f, { 0, 0, 0, 0 } },
    };
    // Each channel is a + (b - a)*f, truncated. 255*0.5 = 127.5 gives 127; 100 + 100*0.25 = 125;
    // 255*0.1 = 25.5 gives 25 while 3*0.1 gives 0; 255 - 255*0.999 = 0.255 gives 0.
    for (const Case &c : cases)
    {
        Color r = ColorLerp(c.a, c.b, c.f);
        // Channels are compared separately, with f streamed so a failure names the row.
        EXPECT_EQ(r.r, c.expected.r) << c.f;
        EXPECT_EQ(r.g, c.expected.g) << c.f;
        EXPECT_EQ(r.b, c.expected.b) << c.f;
        EXPECT_EQ(r.a, c.expected.a) << c.f;
    }
}

TEST(Colors, FadeAndPixelHelpers)
{
    // Fade scales only alpha: 255*0.5 = 127.5 truncates to 127 while the colour channels stay.
    Color f = Fade(Color{ 1, 2, 3, 255 }, 0.5f);
    EXPECT_EQ(f.r, 1);
    EXPECT_EQ(f.a, 127);
    // An alpha factor above 1 clamps, keeping the full 255.
    EXPECT_EQ(Fade(RED, 3.0f).a, 255);

    // 3x5 = 15 pixels at 1, 2, 3 and 4 bytes each.
    EXPECT_EQ(GetPixelDataSize(3, 5, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE), 15);
    EXPECT_EQ(GetPixelDataSize(3, 5, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA), 30);
    EXPECT_EQ(GetPixelDataSize(3, 5, PIXELFORMAT_UNCOMPRESSED_R8G8B8), 45);
    EXPECT_EQ(GetPixelDataSize(3, 5, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8), 60);

    unsigned char ga[2] = { 40, 200 };
    // Grey-alpha copies the grey into r, g and b and takes alpha from the second byte.
    Color c = GetPixelColor(ga, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA);
    EXPECT_EQ(c.r, 40);
    EXPECT_EQ(c.b, 40);
    EXPECT_EQ(c.a, 200);
    // In R5G6B5, 0xF800 sets all five red bits and nothing else. Red scales to 255 and green stays
    // 0; the format has no alpha, so the pixel reads as opaque.
    unsigned short r565 = 0xF800;
    c = GetPixelColor(&r565, PIXELFORMAT_UNCOMPRESSED_R5G6B5);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.a, 255);
}

// ---- Images from files ----

class ImageFiles : public ::testing::Test {
protected:
    // Each test runs in its own temp directory, so fixture files are written and loaded by bare
    // relative names. TearDown leaves that directory again.
    void SetUp() override { dir_ = fixtures::EnterTempDir("images"); }
    void TearDown() override { fixtures::LeaveTempDir(dir_); }
    // Handle returned by EnterTempDir, kept so it can be passed back to LeaveTempDir.
    std::string dir_;
};

TEST_F(ImageFiles, PngFormatsTable)
{
    using fixtures::PngSpec;
    // Each PngSpec gives width, height, PNG colour type (0 grey, 2 RGB, 3 palette, 4 grey-alpha, 6
    // RGBA), bit depth and samples. Optional palette and tRNS bytes follow; EncodePng writes them
    // into a real PNG.
    struct Case {
        const char *name;
        PngSpec png;
        int format;
        Bytes expected;  // two pixels
    };
    // 16-bit samples are truncated, not rounded: grey 0x80FF stays 0x80 and 0x5680 stays 0x56.
    // Palette indices {1, 0} pick entry 1, (60, 70, 80), first. A palette tRNS gives alpha per
    // entry: 0 for entry 0 and 128 for entry 1.
    const Case cases[] = {
        { "gray", { 2, 1, 0, 8, { 10, 250 } }, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, { 10, 250 } },
        { "grayalpha", { 2, 1, 4, 8, { 10, 20, 30, 40 } }, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA, { 10, 20, 30, 40 } },
        { "rgb", { 2, 1, 2, 8, { 1, 2, 3, 4, 5, 6 } }, PIXELFORMAT_UNCOMPRESSED_R8G8B8, { 1, 2, 3, 4, 5, 6 } },
        { "rgba", { 2, 1, 6, 8, { 1, 2, 3, 4, 5, 6, 7, 8 } }, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, { 1, 2, 3, 4, 5, 6, 7, 8 } },
        // 16-bit samples keep their high byte
        { "rgb16", { 2, 1, 2, 16, { 0x12, 0xFF, 0x34, 0x00, 0x56, 0x80, 0xAB, 0x01, 0xCD, 0x02, 0xEF, 0x03 } },
          PIXELFORMAT_UNCOMPRESSED_R8G8B8, { 0x12, 0x34, 0x56, 0xAB, 0xCD, 0xEF } },
        { "gray16", { 2, 1, 0, 16, { 0x80, 0xFF, 0x7F, 0x01 } }, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, { 0x80, 0x7F } },
        { "palette", { 2, 1, 3, 8, { 1, 0 }, { 9, 8, 7, 60, 70, 80 } },
          PIXELFORMAT_UNCOMPRESSED_R8G8B8, { 60, 70, 80, 9, 8, 7 } },
        { "palette_trns", { 2, 1, 3, 8, { 1, 0 }, { 9, 8, 7, 60, 70, 80 }, { 0, 128 } },
          PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, { 60, 70, 80, 128, 9, 8, 7, 0 } },
        { "gray_trns", { 2, 1, 0, 8, { 5, 6 }, {}, { 0, 6 } },
          PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA, { 5, 255, 6, 0 } },
        { "rgb_trns", { 2, 1, 2, 8, { 1, 2, 3, 4, 5, 6 }, {}, { 0, 4, 0, 5, 0, 6 } },
          PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, { 1, 2, 3, 255, 4, 5, 6, 0 } },
    };
    // For grey and RGB, tRNS is one 16-bit key colour. Grey 6 and RGB (4, 5, 6) become fully
    // transparent, other pixels get alpha 255, and the format gains an alpha channel.
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string file = std::string(c.name) + ".png";
        fixtures::WriteFile(file, fixtures::EncodePng(c.png));

        // Output is captured around the load only, so the lines searched for belong to this file.
        testing::internal::CaptureStdout();
        Image img = LoadImage(file.c_str());
        std::string log = testing::internal::GetCapturedStdout();

        // ASSERT ends the case here, so the byte read below never touches a null pointer.
        ASSERT_NE(img.data, nullptr);
        EXPECT_EQ(img.width, 2);
        EXPECT_EQ(img.height, 1);
        EXPECT_EQ(img.mipmaps, 1);
        EXPECT_EQ(img.format, c.format);
        EXPECT_TRUE(IsImageValid(img));
        // Only the first expected.size() bytes, the two pixels, are compared.
        Bytes got((unsigned char *)img.data, (unsigned char *)img.data + c.expected.size());
        EXPECT_EQ(got, c.expected);
        // Both the file read and the decode must log success. The decode line is matched only up
        // to the size, leaving the format text free.
        EXPECT_NE(log.find("INFO: FILEIO: [" + file + "] File loaded successfully"), std::string::npos) << log;
        EXPECT_NE(log.find("INFO: IMAGE: Data loaded successfully (2x1 | "), std::string::npos) << log;
        UnloadImage(img);
    }
}

TEST_F(ImageFiles, BadFilesGiveZeroImageAndNamedWarning)
{
    // A valid 4x4 RGBA image that each case cuts or renames, so every failure comes from a single
    // defect.
    Bytes good = fixtures::EncodePng({ 4, 4, 6, 8, Bytes(64, 77) });
    struct Case { const char *file; Bytes data; const char *warning; };
    // Eight bytes hold only the PNG signature. The last row is a good PNG under an unknown
    // extension and is refused on its name alone. The empty file only needs some warning.
    const Case cases[] = {
        { "truncated.png", Bytes(good.begin(), good.begin() + good.size()/2), "WARNING: IMAGE: [truncated.png]" },
        { "header_only.png", Bytes(good.begin(), good.begin() + 8), "WARNING: IMAGE: [header_only.png]" },
        { "garbage.png", fixtures::Garbage(300, 7), "WARNING: IMAGE: [garbage.png]" },
        { "empty.png", Bytes(), "WARNING: " },
        { "garbage.gif", fixtures::Garbage(100, 3), "WARNING: IMAGE: [garbage.gif]" },
        { "picture.xyz", good, "WARNING: IMAGE: [picture.xyz] Data format not supported" },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.file);
        fixtures::WriteFile(c.file, c.data);
        testing::internal::CaptureStdout();
        Image img = LoadImage(c.file);
        std::string log = testing::internal::GetCapturedStdout();
        // Every failure must give a zeroed image, never a partly filled one.
        EXPECT_EQ(img.data, nullptr);
        EXPECT_EQ(img.width, 0);
        EXPECT_EQ(img.height, 0);
        EXPECT_FALSE(IsImageValid(img));
        EXPECT_NE(log.find(c.warning), std::string::npos) << log;
    }

    testing::internal::CaptureStdout();
    // A file that does not exist fails at the file layer, before any decoder runs.
    Image missing = LoadImage("nothere.png");
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(missing.data, nullptr);
    EXPECT_NE(log.find("WARNING: FILEIO: [nothere.png] Failed to open file"), std::string::npos) << log;
}

TEST_F(ImageFiles, GifFramesBackToBack)
{
    // three 3x2 frames, each pixel its own palette entry
    fixtures::GifSpec gif = { 3, 2, { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 255, 255, 255 } },
                              { { 0, 1, 2, 3, 0, 1 }, { 1, 1, 1, 1, 1, 1 }, { 3, 2, 1, 0, 3, 2 } } };
    // Encoded once and written under two names. The upper-case .GIF must load the same way, so the
    // extension is matched without regard to case.
    Bytes data = fixtures::EncodeGif(gif);
    for (const char *name : { "anim.gif", "ANIM2.GIF" })
    {
        SCOPED_TRACE(name);
        fixtures::WriteFile(name, data);
        // Starts at -1 so the test can see that the loader wrote a count.
        int frames = -1;
        testing::internal::CaptureStdout();
        Image img = LoadImageAnim(name, &frames);
        std::string log = testing::internal::GetCapturedStdout();
        ASSERT_NE(img.data, nullptr);
        EXPECT_EQ(frames, 3);
        EXPECT_EQ(img.width, 3);
        EXPECT_EQ(img.height, 2);  // one frame
        EXPECT_EQ(img.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
        // The animation path must not print the still-image load line.
        EXPECT_EQ(log.find("IMAGE: Data loaded"), std::string::npos) << log;
        const unsigned char *px = (const unsigned char *)img.data;
        for (int f = 0; f < 3; f++)
            for (int i = 0; i < 6; i++)
            {
                // Frames lie back to back in one buffer. Frame f pixel i sits at (f*6 + i)*4: six
                // 4-byte pixels per 3x2 frame.
                const unsigned char *p = px + (size_t)(f*6 + i)*4;
                // The expected colour is the palette entry named by that frame's index, with alpha
                // forced to 255.
                const auto &want = gif.palette[gif.frames[f][i]];
                EXPECT_EQ(p[0], want[0]) << f << "," << i;
                EXPECT_EQ(p[1], want[1]) << f << "," << i;
                EXPECT_EQ(p[2], want[2]) << f << "," << i;
                EXPECT_EQ(p[3], 255) << f << "," << i;
            }
        UnloadImage(img);
    }
}

TEST_F(ImageFiles, AnimOfOtherFilesAndFailures)
{
    // A PNG read through the animation loader counts as one frame and keeps its own RGB format
    // instead of being forced to RGBA.
    fixtures::WriteFile("still.png", fixtures::EncodePng({ 1, 1, 2, 8, { 1, 2, 3 } }));
    int frames = -1;
    Image img = LoadImageAnim("still.png", &frames);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(img.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8);
    UnloadImage(img);

    frames = -1;
    // A missing file reports 0 frames and no data.
    img = LoadImageAnim("missing.gif", &frames);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(img.data, nullptr);

    // A valid two-frame GIF. The first case keeps only its first 20 bytes, which stops inside the
    // header.
    Bytes gif = fixtures::EncodeGif({ 3, 2, { { 1, 2, 3 }, { 4, 5, 6 } }, { { 0, 1, 0, 1, 0, 1 }, { 1, 1, 1, 1, 1, 1 } } });
    struct Case { const char *file; Bytes data; };
    const Case cases[] = {
        { "cut.gif", Bytes(gif.begin(), gif.begin() + 20) },
        { "junk.gif", fixtures::Garbage(64, 11) },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.file);
        fixtures::WriteFile(c.file, c.data);
        frames = -1;
        testing::internal::CaptureStdout();
        img = LoadImageAnim(c.file, &frames);
        std::string log = testing::internal::GetCapturedStdout();
        // Broken GIFs report 0 frames and a warning naming the file.
        EXPECT_EQ(frames, 0);
        EXPECT_EQ(img.data, nullptr);
        EXPECT_NE(log.find(std::string("WARNING: IMAGE: [") + c.file + "]"), std::string::npos) << log;
    }
}

// A header may declare a size no asset of ours comes near; such files are
// refused with a warning before decoding, like a missing image.
TEST_F(ImageFiles, HugeDeclaredSizesAreRefusedBeforeDecoding)
{
    // One 1x1 frame per entry of `frames`, in a screen of the declared size.
    auto gifOf = [](int width, int height, int frames) {
        // Builds a real GIF of 1x1 frames, then rewrites the logical screen size at bytes 6..9.
        // These are little-endian 16-bit width and height after the 6-byte signature, so only the
        // declared size is large.
        Bytes gif = fixtures::EncodeGif({ 1, 1, { { 9, 8, 7 } }, std::vector<Bytes>(frames, Bytes{ 0 }) });
        gif[6] = (unsigned char)width, gif[7] = (unsigned char)(width >> 8);
        gif[8] = (unsigned char)height, gif[9] = (unsigned char)(height >> 8);
        return gif;
    };
    Bytes longChunk = fixtures::EncodePng({ 2, 1, 0, 8, { 10, 250 } });
    // 8 signature bytes, then the IHDR chunk: 4 length, 4 type, 13 data and 4 CRC bytes make 25.
    // The next chunk therefore starts at byte 33.
    const size_t idat = 8 + 25;  // the chunk after the signature and IHDR
    // Guards the offset arithmetic: the four type bytes must read IDAT before its length is
    // patched.
    ASSERT_EQ(std::string(longChunk.begin() + idat + 4, longChunk.begin() + idat + 8), "IDAT");
    // The big-endian length becomes 0x41000012, about a gigabyte, while the file holds only its
    // few real data bytes. The CRC is left as it was.
    longChunk[idat] = 0x41, longChunk[idat + 1] = 0, longChunk[idat + 2] = 0, longChunk[idat + 3] = 0x12;
    struct Case { const char *file; Bytes data; bool loads; int frames; };
    // 16384 wide loads, while 16385 in either dimension is refused. bomb.gif declares 21522 x
    // 8993, about 193.5 million pixels. many.gif is refused only when read as an animation.
    const Case cases[] = {
        // (a still image counts as one frame, loaded or not, as in raylib)
        { "wide.png", fixtures::EncodePng({ 16385, 1, 0, 8, Bytes(16385, 9) }), false, 1 },
        { "edge.png", fixtures::EncodePng({ 16384, 1, 0, 8, Bytes(16384, 9) }), true, 1 },
        { "tall.png", fixtures::EncodePng({ 1, 16385, 0, 8, Bytes(16385, 9) }), false, 1 },
        // 74 bytes asking for 21522 x 8993 pixels
        { "bomb.gif", gifOf(21522, 8993, 1), false, 0 },
        // 4096 x 4096 is a fair frame, nine of them are too many
        { "many.gif", gifOf(4096, 4096, 9), false, 0 },
        { "few.gif", gifOf(64, 64, 3), true, 3 },
        // a chunk claiming a gigabyte in a file of a few dozen bytes
        { "longchunk.png", longChunk, false, 1 },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.file);
        fixtures::WriteFile(c.file, c.data);
        // A refusal must name the file and say what it declares; matching stops at "Declares ".
        const std::string warning = std::string("WARNING: IMAGE: [") + c.file + "] Declares ";
        // Each file goes through both LoadImage and LoadImageAnim. frames is checked only on the
        // animation path.
        for (bool anim : { false, true })
        {
            int frames = -1;
            testing::internal::CaptureStdout();
            Image img = anim ? LoadImageAnim(c.file, &frames) : LoadImage(c.file);
            std::string log = testing::internal::GetCapturedStdout();
            // A still GIF is its first frame, which is always fair here.
            const bool loads = c.loads || (!anim && std::string(c.file) == "many.gif");
            // Loading and warning are exact opposites: a loaded image logs no warning, and a
            // refused one has no data.
            EXPECT_EQ(img.data != nullptr, loads) << anim << log;
            EXPECT_EQ(log.find(warning) != std::string::npos, !loads) << anim << log;
            if (anim) {
                // c.frames is 0 for refused GIFs, and is 1 for every PNG whether it loads or not.
                EXPECT_EQ(frames, c.frames);
            }
            if (!loads) {
                EXPECT_EQ(img.width, 0);
            }
            // Also called on refused images, whose data is null.
            UnloadImage(img);
        }
    }
}

TEST_F(ImageFiles, GenImageColorAndExportRoundTrip)
{
    // A 3x2 image of one colour, in RGBA8.
    Image img = GenImageColor(3, 2, Color{ 10, 20, 30, 40 });
    ASSERT_TRUE(IsImageValid(img));
    EXPECT_EQ(img.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    ((unsigned char *)img.data)[4*5 + 0] = 99;  // last pixel red

    testing::internal::CaptureStdout();
    // The export must both return true and log the success line.
    EXPECT_TRUE(ExportImage(img, "out.png"));
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("INFO: FILEIO: [out.png] Image exported successfully"), std::string::npos) << log;

    Image back = LoadImage("out.png");
    ASSERT_TRUE(IsImageValid(back));
    EXPECT_EQ(back.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    // The reload must match byte for byte, including the edited red byte, so the PNG round trip
    // keeps RGBA8 exactly.
    EXPECT_EQ(0, memcmp(back.data, img.data, 3*2*4));
    UnloadImage(back);
    UnloadImage(img);

    // An empty image has nothing to write and must return false.
    EXPECT_FALSE(ExportImage(Image{}, "none.png"));
}

// ---- On a real GL context ----

struct Pixel {
    // Ints rather than bytes, so PixelAt can return -1 channels when readback fails. No real pixel
    // compares equal to that value.
    int r, g, b, a;
    bool operator==(const Pixel &o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

std::ostream &operator<<(std::ostream &os, const Pixel &p)
{
    // Lets gtest print both pixels when an EXPECT_EQ on Pixel fails.
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

const Pixel RED_PX = { 255, 0, 0, 255 }, GREEN_PX = { 0, 255, 0, 255 }, BLUE_PX = { 0, 0, 255, 255 },
            WHITE_PX = { 255, 255, 255, 255 }, BLACK_PX = { 0, 0, 0, 255 };

// The whole render texture in picture order (row 0 = top); it is stored bottom-up
std::vector<Pixel> ReadPicture(const RenderTexture2D &rt)
{
    // Copies the colour texture back into CPU memory. The 4-byte stride assumes an RGBA8 target,
    // and an empty vector signals that readback failed.
    Image img = LoadImageFromTexture(rt.texture);
    std::vector<Pixel> out;
    if (img.data == NULL) return out;
    const unsigned char *d = (const unsigned char *)img.data;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++)
        {
            // For a 4-row target, picture row 0 reads image row 3.
            const unsigned char *p = d + ((size_t)(img.height - 1 - y)*img.width + x)*4;
            out.push_back(Pixel{ p[0], p[1], p[2], p[3] });
        }
    UnloadImage(img);
    return out;
}

Pixel PixelAt(const RenderTexture2D &rt, int x, int y)
{
    // Reads back the whole target on every call, so each check sees current contents. An empty
    // readback gives the -1 sentinel, so the comparison fails instead of indexing an empty vector.
    std::vector<Pixel> pic = ReadPicture(rt);
    if (pic.empty()) return Pixel{ -1, -1, -1, -1 };
    // Row-major in picture order: index y*width + x.
    return pic[(size_t)y*rt.texture.width + x];
}

Texture2D TextureFromPixels(int w, int h, int format, const Bytes &bytes)
{
    // The Image only borrows the vector's storage for the upload and is never unloaded, so the
    // bytes stay owned by the caller. The format tells the uploader how many bytes each pixel
    // takes.
    Image img = { (void *)bytes.data(), w, h, 1, format };
    return LoadTextureFromImage(img);
}

class Gl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A hidden 64x64 window gives each test a real GL context, inside its own temp directory.
        dir_ = fixtures::EnterTempDir("gl");
        SetConfigFlags(FLAG_WINDOW_HIDDEN);
        InitWindow(64, 64, "resources");
        // ASSERT here aborts the test before any GL call if the context was not created.
        ASSERT_TRUE(IsWindowReady());
        // TestSetScripted, from the test header, is switched on only once the window exists and
        // switched off before it closes. This is the reverse of the SetUp order.
        TestSetScripted(true);
    }
    void TearDown() override
    {
        TestSetScripted(false);
        CloseWindow();
        fixtures::LeaveTempDir(dir_);
    }
    std::string dir_;
};

TEST_F(Gl, TextureRoundTripPerFormat)
{
    // 3 pixels wide: rows are not 4-byte aligned for 1, 2 and 3 bytes per pixel
    struct Case { int format, bytesPerPixel; };
    // Rows of 3, 6 and 9 bytes are not multiples of 4, so upload and readback must handle unpadded
    // rows. RGBA, at 12 bytes per row, is the aligned control.
    const Case cases[] = {
        { PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, 1 },
        { PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA, 2 },
        { PIXELFORMAT_UNCOMPRESSED_R8G8B8, 3 },
        { PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, 4 },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.format);
        Bytes pixels(3*2*c.bytesPerPixel);
        // Gives distinct byte values, wrapping past 255 only for the last two RGBA bytes, so a
        // shifted or dropped byte shows.
        for (size_t i = 0; i < pixels.size(); i++) pixels[i] = (unsigned char)(17 + i*11);

        testing::internal::CaptureStdout();
        Texture2D tex = TextureFromPixels(3, 2, c.format, pixels);
        std::string log = testing::internal::GetCapturedStdout();
        // An id of 0 means the upload failed.
        ASSERT_GT(tex.id, 0u);
        EXPECT_TRUE(IsTextureValid(tex));
        EXPECT_EQ(tex.format, c.format);
        EXPECT_EQ(tex.width, 3);
        // The load line is tied to this texture's id and matched up to the size text.
        EXPECT_NE(log.find("TEXTURE: [ID " + std::to_string(tex.id) + "] Texture loaded successfully (3x2 | "), std::string::npos) << log;

        testing::internal::CaptureStdout();
        Image back = LoadImageFromTexture(tex);
        log = testing::internal::GetCapturedStdout();
        ASSERT_NE(back.data, nullptr);
        EXPECT_EQ(back.format, c.format);
        // The readback must keep the texture's format and return the original bytes exactly.
        EXPECT_EQ(Bytes((unsigned char *)back.data, (unsigned char *)back.data + pixels.size()), pixels);
        EXPECT_NE(log.find("INFO: TEXTURE: [ID " + std::to_string(tex.id) + "] Pixel data retrieved successfully"), std::string::npos) << log;
        UnloadImage(back);

        // UpdateTexture replaces the whole level in the texture's own format
        Bytes update(pixels.rbegin(), pixels.rend());
        // Reversed bytes, so every position changes.
        UpdateTexture(tex, update.data());
        back = LoadImageFromTexture(tex);
        ASSERT_NE(back.data, nullptr);
        EXPECT_EQ(Bytes((unsigned char *)back.data, (unsigned char *)back.data + update.size()), update);
        UnloadImage(back);

        testing::internal::CaptureStdout();
        // The id stays in the local struct after unloading, so the log line can still be matched
        // by it.
        UnloadTexture(tex);
        log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("TEXTURE: [ID " + std::to_string(tex.id) + "] Unloaded texture data from VRAM (GPU)"), std::string::npos);
    }
}

TEST_F(Gl, TexturesFromBadSourcesHaveIdZero)
{
    testing::internal::CaptureStdout();
    // An Image{} has no data and a missing file yields no image, so neither may produce a texture.
    Texture2D none = LoadTextureFromImage(Image{});
    Texture2D missing = LoadTexture("missing.png");
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(none.id, 0u);
    EXPECT_EQ(missing.id, 0u);
    EXPECT_FALSE(IsTextureValid(none));
    EXPECT_NE(log.find("WARNING: IMAGE: Data is not valid to load texture"), std::string::npos) << log;
    EXPECT_NE(log.find("WARNING: FILEIO: [missing.png] Failed to open file"), std::string::npos) << log;
}

TEST_F(Gl, GifFirstFrameBecomesTheTexture)
{
    // Two 2x1 frames: the first is all palette entry 0 (red), the second all entry 1 (blue).
    fixtures::WriteFile("two.gif", fixtures::EncodeGif({ 2, 1, { { 255, 0, 0 }, { 0, 0, 255 } }, { { 0, 0 }, { 1, 1 } } }));
    int frames = 0;
    Image anim = LoadImageAnim("two.gif", &frames);
    ASSERT_EQ(frames, 2);
    // The loaded image's height is one frame, so the texture takes only the first frame's rows
    // from the stacked buffer.
    Texture2D tex = LoadTextureFromImage(anim);
    Image back = LoadImageFromTexture(tex);
    ASSERT_NE(back.data, nullptr);
    // Both texels are red and opaque; nothing from the blue second frame appears.
    EXPECT_EQ(Bytes((unsigned char *)back.data, (unsigned char *)back.data + 8), Bytes({ 255, 0, 0, 255, 255, 0, 0, 255 }));
    UnloadImage(back);
    UnloadTexture(tex);
    UnloadImage(anim);
}

// 2x2 texture: top-left red, top-right green, bottom-left blue, bottom-right white
Texture2D Quadrants()
{
    // Rows are listed top first: red, green, then blue, white.
    return TextureFromPixels(2, 2, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8,
                             { 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255 });
}

TEST_F(Gl, DrawTextureProFlipsAndRotates)
{
    Texture2D tex = Quadrants();
    // Each texel covers a 2x2 block of the 4x4 target, so each corner pixel samples exactly one
    // texel.
    RenderTexture2D rt = LoadRenderTexture(4, 4);
    struct Case {
        const char *what;
        Rectangle source, dest;
        Vector2 origin;
        float rotation;
        Pixel tl, tr, bl, br;
    };
    // With dest (3, 3) and origin (3, 3) the quad starts at 0, 0. The rotated rows put dest at the
    // target's centre (2, 2) with origin (2, 2), so rotation pivots there; 90 degrees brings
    // bottom-left blue to the top-left. Source (1, 1, 1, 1) is the single white texel stretched
    // over all 4x4.
    const Case cases[] = {
        { "plain", { 0, 0, 2, 2 }, { 0, 0, 4, 4 }, { 0, 0 }, 0, RED_PX, GREEN_PX, BLUE_PX, WHITE_PX },
        { "negative height flips vertically", { 0, 0, 2, -2 }, { 0, 0, 4, 4 }, { 0, 0 }, 0, BLUE_PX, WHITE_PX, RED_PX, GREEN_PX },
        { "negative width flips horizontally", { 0, 0, -2, 2 }, { 0, 0, 4, 4 }, { 0, 0 }, 0, GREEN_PX, RED_PX, WHITE_PX, BLUE_PX },
        { "origin is subtracted", { 0, 0, 2, 2 }, { 3, 3, 4, 4 }, { 3, 3 }, 0, RED_PX, GREEN_PX, BLUE_PX, WHITE_PX },
        { "180 degrees about the centre", { 0, 0, 2, 2 }, { 2, 2, 4, 4 }, { 2, 2 }, 180, WHITE_PX, BLUE_PX, GREEN_PX, RED_PX },
        { "90 degrees turns clockwise", { 0, 0, 2, 2 }, { 2, 2, 4, 4 }, { 2, 2 }, 90, BLUE_PX, RED_PX, WHITE_PX, GREEN_PX },
        { "one texel scaled up", { 1, 1, 1, 1 }, { 0, 0, 4, 4 }, { 0, 0 }, 0, WHITE_PX, WHITE_PX, WHITE_PX, WHITE_PX },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case draws a complete frame into the render texture before reading it back.
        BeginDrawing();
        BeginTextureMode(rt);
        ClearBackground(BLACK);
        DrawTexturePro(tex, c.source, c.dest, c.origin, c.rotation, WHITE);
        EndTextureMode();
        EndDrawing();
        // Corners in picture order, from (0, 0) top-left to (3, 3) bottom-right.
        EXPECT_EQ(PixelAt(rt, 0, 0), c.tl);
        EXPECT_EQ(PixelAt(rt, 3, 0), c.tr);
        EXPECT_EQ(PixelAt(rt, 0, 3), c.bl);
        EXPECT_EQ(PixelAt(rt, 3, 3), c.br);
    }
    UnloadRenderTexture(rt);
    UnloadTexture(tex);
}

TEST_F(Gl, NegativeSourceHeightFlipsTheRegionItNames)
{
    // 1x4 column: red, green, blue, white from the top; the region is the top two rows
    Texture2D tex = TextureFromPixels(1, 4, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8,
                                      { 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255 });
    // In the 2x4 target the column is stretched 2 wide, and each source row covers 2 target rows.
    RenderTexture2D rt = LoadRenderTexture(2, 4);
    struct Case { Rectangle source; Pixel top, bottom; };
    // A negative height flips within the rows y to y + 2. {0, 0, 1, -2} still names red and green
    // but upside down. {0, 2, 1, -2} names blue and white and shows white on top.
    const Case cases[] = {
        { { 0, 0, 1, 2 }, RED_PX, GREEN_PX },
        { { 0, 0, 1, -2 }, GREEN_PX, RED_PX },
        { { 0, 2, 1, -2 }, WHITE_PX, BLUE_PX },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.source.y);
        BeginDrawing();
        BeginTextureMode(rt);
        ClearBackground(BLACK);
        DrawTexturePro(tex, c.source, Rectangle{ 0, 0, 2, 4 }, Vector2{ 0, 0 }, 0, WHITE);
        EndTextureMode();
        EndDrawing();
        // Column 1, row 0 is the top and row 3 the bottom.
        EXPECT_EQ(PixelAt(rt, 1, 0), c.top);
        EXPECT_EQ(PixelAt(rt, 1, 3), c.bottom);
    }
    UnloadRenderTexture(rt);
    UnloadTexture(tex);
}

TEST_F(Gl, RenderTextureDrawnWithNegativeHeightIsUpright)
{
    Texture2D tex = Quadrants();
    RenderTexture2D first = LoadRenderTexture(4, 4);
    RenderTexture2D second = LoadRenderTexture(4, 4);
    BeginDrawing();
    BeginTextureMode(first);
    ClearBackground(BLACK);
    DrawTexture(tex, 0, 0, WHITE);  // top-left 2x2 only
    EndTextureMode();
    BeginTextureMode(second);
    ClearBackground(BLACK);
    // The first target's texture holds its rows bottom-up, so a -4 source height flips them back.
    // The copy in the second target shows the quadrants the right way up.
    DrawTextureRec(first.texture, Rectangle{ 0, 0, 4, -4 }, Vector2{ 0, 0 }, WHITE);
    EndTextureMode();
    EndDrawing();
    EXPECT_EQ(PixelAt(second, 0, 0), RED_PX);
    EXPECT_EQ(PixelAt(second, 1, 0), GREEN_PX);
    EXPECT_EQ(PixelAt(second, 0, 1), BLUE_PX);
    // The part of first that was never drawn stays black, showing the copy is not shifted.
    EXPECT_EQ(PixelAt(second, 3, 3), BLACK_PX);
    UnloadRenderTexture(first);
    UnloadRenderTexture(second);
    UnloadTexture(tex);
}

TEST_F(Gl, GreyTexturesAreSwizzledWhenDrawn)
{
    struct Case { int format; Bytes pixel; Pixel expected; };
    // Grey sources must show as grey in all three channels. A grey-alpha texel with alpha 0 adds
    // nothing over the black clear. RGB is the control.
    const Case cases[] = {
        { PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, { 100 }, { 100, 100, 100, 255 } },
        { PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA, { 200, 255 }, { 200, 200, 200, 255 } },
        { PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA, { 200, 0 }, { 0, 0, 0, 255 } },  // transparent over black
        { PIXELFORMAT_UNCOMPRESSED_R8G8B8, { 10, 20, 30 }, { 10, 20, 30, 255 } },
    };
    // One target is reused across cases. Each case clears it and creates and frees its own 1x1
    // texture.
    RenderTexture2D rt = LoadRenderTexture(2, 2);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.format);
        Texture2D tex = TextureFromPixels(1, 1, c.format, c.pixel);
        BeginDrawing();
        BeginTextureMode(rt);
        ClearBackground(BLACK);
        DrawTexturePro(tex, Rectangle{ 0, 0, 1, 1 }, Rectangle{ 0, 0, 2, 2 }, Vector2{ 0, 0 }, 0, WHITE);
        EndTextureMode();
        EndDrawing();
        // The whole 2x2 fill shows the one texel, so pixel (1, 1) is enough.
        EXPECT_EQ(PixelAt(rt, 1, 1), c.expected);
        UnloadTexture(tex);
    }
    UnloadRenderTexture(rt);
}

// ---- Fonts ----

// An 8x4 one-channel page: glyph cells 2x2 at x = 0, 2, 4 are solid
fixtures::Bytes GlyphPage()
{
    // Rows 0..1 are 255 across x 0..5, forming three solid 2x2 glyph cells. Columns 6..7 and rows
    // 2..3 stay 0.
    fixtures::Bytes px(8*4, 0);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 6; x++) px[y*8 + x] = 255;
    // Encoded as an 8-bit greyscale PNG.
    return fixtures::EncodePng({ 8, 4, 0, 8, px });
}

std::string FntText(const std::string &pageLine, const std::string &chars, int count, int pages = 1)
{
    // Minimal BMFont text: info and common lines whose scaleW 8 and scaleH 4 match the page, then
    // the caller's page lines, a chars count that may disagree with the lines given, and the char
    // lines.
    return "info face=\"test\" size=2\n"
           "common lineHeight=2 base=2 scaleW=8 scaleH=4 pages=" + std::to_string(pages) + " packed=0\n" +
           pageLine + "chars count=" + std::to_string(count) + "\n" + chars;
}

// A at x 0 advances 4. B at x 2 sits one row lower, has xadvance 0, a tab separator and no chnl.
// '?' at x 4 is shifted right 1 and advances 3. The chnl key on A is extra and must not stop
// parsing.
const std::string ABQ_CHARS =
    "char id=65   x=0 y=0 width=2 height=2 xoffset=0 yoffset=0 xadvance=4 page=0 chnl=15\n"
    "char id=66\tx=2 y=0 width=2 height=2 xoffset=0 yoffset=1 xadvance=0 page=0\n"
    "char id=63 x=4 y=0 width=2 height=2 xoffset=1 yoffset=0 xadvance=3 page=0\n";

TEST_F(Gl, BMFontParsesRecsAndGlyphs)
{
    // The page sits beside the .fnt inside fonts/, while the .fnt names it without a directory.
    // The page is therefore resolved relative to the .fnt.
    fixtures::WriteFile("fonts/page.png", GlyphPage());
    fixtures::WriteText("fonts/t.fnt", FntText("page id=0 file=\"page.png\"\n", ABQ_CHARS, 3));

    testing::internal::CaptureStdout();
    Font font = LoadFont("fonts/t.fnt");
    std::string log = testing::internal::GetCapturedStdout();

    ASSERT_TRUE(IsFontValid(font));
    EXPECT_EQ(font.baseSize, 2);
    // Glyphs keep file order, so index 1 is B and index 2 is '?'.
    EXPECT_EQ(font.glyphCount, 3);
    EXPECT_EQ(font.glyphPadding, 0);
    EXPECT_EQ(font.texture.format, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA);  // one-channel page
    EXPECT_EQ(font.texture.width, 8);
    EXPECT_EQ(font.glyphs[1].value, 66);
    EXPECT_EQ(font.glyphs[1].offsetY, 1);
    EXPECT_EQ(font.glyphs[2].offsetX, 1);
    EXPECT_EQ(font.glyphs[0].advanceX, 4);
    // B's rect comes straight from its char line: x 2, width 2.
    EXPECT_EQ(font.recs[1].x, 2.0f);
    EXPECT_EQ(font.recs[1].width, 2.0f);
    EXPECT_NE(log.find("INFO: FONT: [fonts/t.fnt] Font loaded successfully (3 glyphs)"), std::string::npos) << log;
    EXPECT_NE(log.find("INFO: FONT: Data loaded successfully (32 pixel size | 95 glyphs)"), std::string::npos) << log;

    // grey 255 with the page's values as alpha
    Image page = LoadImageFromTexture(font.texture);
    ASSERT_NE(page.data, nullptr);
    // Two bytes per pixel: grey, then alpha.
    const unsigned char *ga = (const unsigned char *)page.data;
    // Top-left lies in A's solid cell: white with alpha 255.
    EXPECT_EQ(ga[0], 255);
    EXPECT_EQ(ga[1], 255);
    // Pixel (7, 3), the last one, is outside every cell: grey is still white but alpha is 0.
    EXPECT_EQ(ga[2*(3*8 + 7)], 255);
    EXPECT_EQ(ga[2*(3*8 + 7) + 1], 0);
    UnloadImage(page);
    UnloadFont(font);
}

TEST_F(Gl, BMFontFallbacksTable)
{
    fixtures::WriteFile("page.png", GlyphPage());
    fixtures::WriteFile("rgb.png", fixtures::EncodePng({ 8, 4, 2, 8, Bytes(8*4*3, 9) }));
    // Kept so texture ids and recs of the fallbacks can be compared against it.
    const Font def = GetFontDefault();
    enum Outcome { LOADED, DEFAULT_COPY, EMPTY };
    struct Case {
        const char *what;
        std::string fnt;  // empty: no file
        Outcome outcome;
        int glyphs;
        const char *logLine;
    };
    // The first row adds an incomplete char line and a count of 4; that line is skipped with a
    // warning and 3 glyphs remain. The second row claims 500 chars though only 3 lines exist.
    const Case cases[] = {
        { "bad char line is skipped",
          FntText("page id=0 file=\"page.png\"\n", "char id=65 x=0 y=0\n" + ABQ_CHARS, 4), LOADED, 3,
          "WARNING: FONT: [f.fnt] Some characters data not correctly provided" },
        { "count larger than the lines present", FntText("page id=0 file=\"page.png\"\n", ABQ_CHARS, 500), LOADED, 3,
          "Font loaded successfully (3 glyphs)" },
        { "rgb page keeps its format", FntText("page id=0 file=\"rgb.png\"\n", ABQ_CHARS, 3), LOADED, 3,
          "Font loaded successfully" },
        { "missing page image", FntText("page id=0 file=\"nothere.png\"\n", ABQ_CHARS, 3), DEFAULT_COPY, 0,
          "WARNING: FONT: [f.fnt] Failed to load texture, reverted to default font" },
        { "missing file", "", EMPTY, 0, "WARNING: FONT: [f.fnt] Failed to load font texture -> Using default font" },
        { "truncated after the info line", "info face=x\n", EMPTY, 0, "WARNING: FONT: [f.fnt] Failed to load font texture" },
        { "garbage", std::string(200, '\x7f'), EMPTY, 0, "WARNING: FONT: [f.fnt]" },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Removes the previous case's file, so the missing-file case really has none.
        unlink("f.fnt");
        if (!c.fnt.empty()) fixtures::WriteText("f.fnt", c.fnt);
        testing::internal::CaptureStdout();
        Font font = LoadFont("f.fnt");
        std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find(c.logLine), std::string::npos) << log;
        switch (c.outcome)
        {
            case LOADED:
                EXPECT_TRUE(IsFontValid(font));
                // A loaded font owns its own atlas, not the default one.
                EXPECT_NE(font.texture.id, def.texture.id);
                EXPECT_EQ(font.glyphCount, c.glyphs);
                break;
            case DEFAULT_COPY:
                // A font whose page fails becomes a copy of the default: the same texture id, and
                // the same recs pointer, so the arrays are shared rather than duplicated.
                EXPECT_EQ(font.texture.id, def.texture.id);
                EXPECT_EQ(font.baseSize, def.baseSize);
                EXPECT_EQ(font.recs, def.recs);
                break;
            case EMPTY:
                EXPECT_EQ(font.texture.id, 0u);
                EXPECT_EQ(font.baseSize, 0);
                EXPECT_FALSE(IsFontValid(font));
                // An empty font measures as zero in both directions rather than falling back.
                EXPECT_EQ(MeasureTextEx(font, "abc", 10, 1).x, 0.0f);
                EXPECT_EQ(MeasureTextEx(font, "abc", 10, 1).y, 0.0f);
                break;
        }
        // Called for every outcome, including the default copy and the zeroed font.
        UnloadFont(font);
    }
    EXPECT_TRUE(IsFontValid(GetFontDefault()));  // copies never unload the original
}

TEST_F(Gl, BMFontPagesStackVertically)
{
    fixtures::WriteFile("p0.png", GlyphPage());
    // Page 1 is an opaque 8x4 RGB page of value 200.
    fixtures::WriteFile("p1.png", fixtures::EncodePng({ 8, 4, 2, 8, Bytes(8*4*3, 200) }));
    // The single glyph lives on page 1 at (1, 1).
    fixtures::WriteText("two.fnt", FntText("page id=0 file=\"p0.png\"\npage id=1 file=\"p1.png\"\n",
                                           "char id=65 x=1 y=1 width=2 height=2 xoffset=0 yoffset=0 xadvance=2 page=1\n", 1, 2));
    Font font = LoadFont("two.fnt");
    ASSERT_TRUE(IsFontValid(font));
    EXPECT_EQ(font.texture.width, 8);
    // Two 8x4 pages stack into one 8x8 atlas.
    EXPECT_EQ(font.texture.height, 8);
    EXPECT_EQ(font.recs[0].x, 1.0f);
    EXPECT_EQ(font.recs[0].y, 1.0f + 4);  // y + scaleH*page

    Image atlas = LoadImageFromTexture(font.texture);
    // Mixing a grey page with an RGB page gives an RGBA8 atlas.
    ASSERT_EQ(atlas.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    const unsigned char *px = (const unsigned char *)atlas.data;
    EXPECT_EQ(px[0], 255);               // page 0 (grey page as white + alpha)
    EXPECT_EQ(px[3], 255);
    // (5*8 + 1)*4 addresses pixel (1, 5): the glyph's y 1 plus page 1's offset of 4.
    EXPECT_EQ(px[(5*8 + 1)*4 + 0], 200);  // page 1 below it, opaque RGB
    EXPECT_EQ(px[(5*8 + 1)*4 + 3], 255);
    UnloadImage(atlas);
    UnloadFont(font);
}

TEST_F(Gl, DefaultFontHasPrintableGlyphsAndFallbacks)
{
    Font def = GetFontDefault();
    ASSERT_TRUE(IsFontValid(def));
    // 224 glyphs starting at code 32 cover codes 32..255.
    EXPECT_EQ(def.glyphCount, 224);
    EXPECT_EQ(def.glyphs[0].value, 32);
    EXPECT_EQ(def.texture.format, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA);
    // 128..255 share the '?' cell
    const Rectangle q = def.recs['?' - 32];
    // 200 stands in for the shared range. Its rect must equal '?' in both x and y.
    EXPECT_EQ(def.recs[200 - 32].x, q.x);
    EXPECT_EQ(def.recs[200 - 32].y, q.y);
    // x + y*1000 folds both coordinates into one number, so 'A' and '?' must differ in their
    // combined position.
    EXPECT_NE(def.recs['A' - 32].x + def.recs['A' - 32].y * 1000, q.x + q.y * 1000);

    // Every printable glyph except the space has ink; the space has none
    Image atlas = LoadImageFromTexture(def.texture);
    ASSERT_NE(atlas.data, nullptr);
    // The default atlas is grey-alpha. Ink is any pixel whose alpha, the second byte of each pair,
    // is above zero.
    const unsigned char *ga = (const unsigned char *)atlas.data;
    for (int c = 32; c < 127; c++)
    {
        Rectangle r = def.recs[c - 32];
        int ink = 0;
        // Counts only inside the glyph's own rect, reading atlas row r.y + y and column r.x + x.
        for (int y = 0; y < (int)r.height; y++)
            for (int x = 0; x < (int)r.width; x++)
                ink += ga[2*(((int)r.y + y)*atlas.width + (int)r.x + x) + 1] > 0;
        if (c == ' ') EXPECT_EQ(ink, 0);
        else EXPECT_GT(ink, 0) << (char)c;
    }
    UnloadImage(atlas);
}

// Lit pixels of a render texture as "x,y" strings
std::vector<std::string> Lit(const RenderTexture2D &rt)
{
    // Reads pixels in picture order and keeps those with red above 128 as "x,y" strings. Index i
    // becomes x = i % width and y = i / width.
    std::vector<std::string> out;
    std::vector<Pixel> pic = ReadPicture(rt);
    for (size_t i = 0; i < pic.size(); i++)
        if (pic[i].r > 128) out.push_back(std::to_string(i % rt.texture.width) + "," + std::to_string(i / rt.texture.width));
    return out;
}

std::vector<std::string> Block(int x0, int y0, int w, int h)
{
    // The expected lit set: every pixel of a w x h block at (x0, y0), row by row.
    std::vector<std::string> out;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
}

std::vector<std::string> Sorted(std::vector<std::string> v)
{
    // Orders by y, then x, parsing the numbers back. Plain string order would put "10,0" before
    // "2,0".
    std::sort(v.begin(), v.end(), [](const std::string &a, const std::string &b) {
        int ax, ay, bx, by;
        sscanf(a.c_str(), "%d,%d", &ax, &ay);
        sscanf(b.c_str(), "%d,%d", &bx, &by);
        return ay != by ? ay < by : ax < bx;
    });
    return v;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    // Concatenates the blocks and sorts them the same way, so expected and actual lists compare
    // element by element.
    std::vector<std::string> out;
    for (const auto &p : parts) out.insert(out.end(), p.begin(), p.end());
    return Sorted(out);
}

TEST_F(Gl, DrawTextExPlacesGlyphsTable)
{
    fixtures::WriteFile("page.png", GlyphPage());
    fixtures::WriteText("t.fnt", FntText("page id=0 file=\"page.png\"\n", ABQ_CHARS, 3));
    Font font = LoadFont("t.fnt");
    ASSERT_TRUE(IsFontValid(font));
    // A 16x12 target, wide enough for three glyphs plus gaps and tall enough for two lines.
    RenderTexture2D rt = LoadRenderTexture(16, 12);

    struct Case {
        const char *what;
        const char *text;
        float size, spacing;
        int lineSpacing;
        std::vector<std::string> lit;
    };
    // Size 2 equals baseSize, so the scale is 1. A draws at 0. B starts at 4 + 1 = 5, and its
    // yoffset 1 puts it at row 1. B's width 2 + 1 brings the pen to 8, and '?' adds xoffset 1 to
    // land at 9. At size 4 everything doubles: B sits at x 8, y 2.
    const Case cases[] = {
        // A advances 4 (+1 spacing); B has no advance: its width 2 (+1); B sits one row lower
        { "advance and offsets", "AB?", 2, 1, 2, Join({ Block(0, 0, 2, 2), Block(5, 1, 2, 2), Block(9, 0, 2, 2) }) },
        { "scale", "AB", 4, 0, 2, Join({ Block(0, 0, 4, 4), Block(8, 2, 4, 4) }) },
        { "unknown glyph draws '?'", "Z", 2, 0, 2, Join({ Block(1, 0, 2, 2) }) },
        { "space only advances", " A", 2, 0, 2, Join({ Block(3, 0, 2, 2) }) },
        { "newline steps size + 2", "A\nA", 2, 0, 2, Join({ Block(0, 0, 2, 2), Block(0, 4, 2, 2) }) },
        { "line spacing setting", "A\nA", 2, 0, 5, Join({ Block(0, 0, 2, 2), Block(0, 7, 2, 2) }) },
        { "bad UTF-8 byte reads as '?'", "\xff", 2, 0, 2, Join({ Block(1, 0, 2, 2) }) },
    };
    // 'Z' and the byte 0xff are not in the font and draw '?' at its xoffset 1. The space draws
    // nothing, yet A lands at x 3, the advance of '?'. A newline moves down size plus line
    // spacing: 2 + 2 = 4, or 2 + 5 = 7 once the setting changes.
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Line spacing is global state. It is set per case and put back to 2 after the loop.
        SetTextLineSpacing(c.lineSpacing);
        BeginDrawing();
        BeginTextureMode(rt);
        ClearBackground(BLACK);
        DrawTextEx(font, c.text, Vector2{ 0, 0 }, c.size, c.spacing, WHITE);
        EndTextureMode();
        EndDrawing();
        EXPECT_EQ(Sorted(Lit(rt)), c.lit);
    }
    SetTextLineSpacing(2);

    // Size 4 gives scale 2. Width: (4 + 2)*2 + 1 = 13. Height: two lines of 4 plus line spacing 2
    // = 10.
    Vector2 m = MeasureTextEx(font, "AB\nA", 4, 1);
    EXPECT_FLOAT_EQ(m.x, (4 + 2)*2.0f + 1);  // advance A + width B, scaled, + one spacing
    EXPECT_FLOAT_EQ(m.y, 4 + 4 + 2);
    UnloadRenderTexture(rt);
    UnloadFont(font);
}

TEST_F(Gl, EmptyFontDrawsWithTheDefaultFont)
{
    RenderTexture2D rt = LoadRenderTexture(32, 20);
    BeginDrawing();
    BeginTextureMode(rt);
    ClearBackground(BLACK);
    // A zero Font has no texture, so the draw falls back to the default font, at that font's own
    // base size.
    DrawTextEx(Font{}, "H", Vector2{ 0, 0 }, (float)GetFontDefault().baseSize, 0, WHITE);
    EndTextureMode();
    EndDrawing();
    std::vector<std::string> lit = Lit(rt);
    // More than 10 lit pixels shows a glyph was drawn. Every lit pixel must lie within the first 8
    // columns and 16 rows, as for one glyph drawn at the origin.
    EXPECT_GT(lit.size(), 10u);
    for (const std::string &p : lit)
    {
        int x, y;
        sscanf(p.c_str(), "%d,%d", &x, &y);
        EXPECT_LT(x, 8);
        EXPECT_LT(y, 16);
    }
    // Widths from MeasureText must grow as text is added.
    EXPECT_GT(MeasureText("HH", 20), MeasureText("H", 20));
    UnloadRenderTexture(rt);
}

// ---- Models ----

const char *QUAD_OBJ =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
    "vt 0 0\nvt 1 0\nvt 1 0.75\nvt 0.25 1\n"
    "vn 0 0 1\n"
    "f 1/1/1 2/2/1 3/3/1 4/4/1\n";

// QUAD_OBJ has four corners, four texcoords, one normal, and a single four-corner face that the
// loader must triangulate.
TEST_F(Gl, ObjQuadIsFanTriangulatedAndDeIndexed)
{
    fixtures::WriteText("models/quad.obj", QUAD_OBJ);
    testing::internal::CaptureStdout();
    Model model = LoadModel("models/quad.obj");
    std::string log = testing::internal::GetCapturedStdout();

    ASSERT_EQ(model.meshCount, 1);
    // With no mtllib the model still gets one default material, which the mesh uses.
    EXPECT_EQ(model.materialCount, 1);
    EXPECT_TRUE(IsModelValid(model));
    EXPECT_TRUE(IsMaterialValid(model.materials[0]));
    EXPECT_EQ(model.meshMaterial[0], 0);
    const Mesh &m = model.meshes[0];
    EXPECT_EQ(m.triangleCount, 2);
    EXPECT_EQ(m.vertexCount, 6);
    // Vertices are expanded per triangle corner with no index buffer: 2 triangles give 6 vertices.
    EXPECT_EQ(m.indices, nullptr);
    EXPECT_GT(m.vaoId, 0u);
    // corners (1,2,3), (1,3,4)
    const float positions[18] = { 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0 };
    // The fan from corner 1 gives (1, 2, 3) and then (1, 3, 4). Equality is exact because values
    // are copied from the file.
    for (int i = 0; i < 18; i++) EXPECT_EQ(m.vertices[i], positions[i]) << i;
    // v flipped
    const float uvs[12] = { 0, 1, 1, 1, 1, 0.25f, 0, 1, 1, 0.25f, 0.25f, 0 };
    // Each v becomes 1 - v: (0, 0) becomes (0, 1), (1, 0.75) becomes (1, 0.25), and (0.25, 1)
    // becomes (0.25, 0).
    for (int i = 0; i < 12; i++) EXPECT_EQ(m.texcoords[i], uvs[i]) << i;
    for (int v = 0; v < 6; v++)
    {
        // The single normal (0, 0, 1) is copied to every corner, and vertex colours come out
        // opaque.
        EXPECT_EQ(m.normals[v*3 + 2], 1.0f);
        EXPECT_EQ(m.colors[v*4 + 3], 255);
    }
    std::string uploaded = "INFO: VAO: [ID " + std::to_string(m.vaoId) + "] Mesh uploaded successfully to VRAM (GPU)";
    EXPECT_NE(log.find(uploaded), std::string::npos) << log;
    // Both lines must appear: the mesh is uploaded, and a further upload attempt for the same VAO
    // id is refused with a warning.
    EXPECT_NE(log.find("WARNING: VAO: [ID " + std::to_string(m.vaoId) + "] Trying to re-load an already loaded mesh"),
              std::string::npos) << log;

    testing::internal::CaptureStdout();
    UnloadModel(model);
    log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("MODEL: Unloaded model (and meshes) from RAM and VRAM"), std::string::npos);
}

TEST_F(Gl, ObjMeshSplitsAndCountsTable)
{
    // Three materials, one never used, so materialCount counts every newmtl. Red's Kd of 0.5,
    // 0.25, 1.0 becomes 127, 63, 255 after truncation.
    fixtures::WriteText("two.mtl",
                        "newmtl red\nKd 0.5 0.25 1.0\n"
                        "newmtl blue\nKd 0 0 1\n"
                        "newmtl unused\nKd 1 1 1\n");
    // Five positions shared by every case.
    const std::string verts = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 2 0\n";
    struct Case {
        const char *what;
        std::string obj;
        int meshCount, materialCount;
        std::vector<int> triangles, meshMaterial;
    };
    // A five-corner face fans into 3 triangles. o and g each start a new mesh, but an object with
    // no faces makes none. usemtl splits only when the material changes. Faces before any usemtl
    // join the first run and take its material. A missing mtl leaves one default material.
    const Case cases[] = {
        { "pentagon fan", verts + "f 1 2 3 4 5\n", 1, 1, { 3 }, { 0 } },
        { "two objects", verts + "o a\nf 1 2 3\no b\nf 1 3 4\nf 2 3 4\n", 2, 1, { 1, 2 }, { 0, 0 } },
        { "groups", verts + "g a\nf 1 2 3\ng b\nf 1 3 4\n", 2, 1, { 1, 1 }, { 0, 0 } },
        { "object without faces is no mesh", verts + "o empty\no full\nf 1 2 3\n", 1, 1, { 1 }, { 0 } },
        { "material change splits", "mtllib two.mtl\n" + verts + "usemtl red\nf 1 2 3\nf 1 3 4\nusemtl blue\nf 1 2 3 4\n",
          2, 3, { 2, 2 }, { 0, 1 } },
        { "same material again does not split", "mtllib two.mtl\n" + verts + "usemtl blue\nf 1 2 3\nusemtl blue\nf 1 3 4\n",
          1, 3, { 2 }, { 1 } },
        { "faces before a material join its run", "mtllib two.mtl\n" + verts + "f 1 2 3\nusemtl blue\nf 1 3 4\n",
          1, 3, { 2 }, { 1 } },
        { "missing mtl file", "mtllib nothere.mtl\n" + verts + "usemtl red\nf 1 2 3\n", 1, 1, { 1 }, { 0 } },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        fixtures::WriteText("m.obj", c.obj);
        Model model = LoadModel("m.obj");
        // ASSERT, so the per-mesh loop never indexes past the expected vectors.
        ASSERT_EQ(model.meshCount, c.meshCount);
        EXPECT_EQ(model.materialCount, c.materialCount);
        for (int i = 0; i < model.meshCount; i++)
        {
            EXPECT_EQ(model.meshes[i].triangleCount, c.triangles[i]) << i;
            // De-indexed: three vertices per triangle.
            EXPECT_EQ(model.meshes[i].vertexCount, 3*c.triangles[i]) << i;
            EXPECT_EQ(model.meshMaterial[i], c.meshMaterial[i]) << i;
        }
        // Only cases that load two.mtl have 3 materials. Material 0 is red, in file order.
        if (c.materialCount == 3)
        {
            Color red = model.materials[0].maps[MATERIAL_MAP_DIFFUSE].color;
            EXPECT_EQ(red.r, 127);
            EXPECT_EQ(red.g, 63);
            EXPECT_EQ(red.b, 255);
            EXPECT_EQ(red.a, 255);
        }
        UnloadModel(model);
    }
}

TEST_F(Gl, ObjMissingAttributesAndBadIndicesGiveZeros)
{
    struct Case { const char *what; const char *obj; bool warns; };
    // Out-of-range normal or texcoord indices warn with the file name; attributes that are merely
    // absent do not.
    const Case cases[] = {
        { "positions only", "v 1 2 3\nv 4 5 6\nv 7 8 9\nf 1 2 3\n", false },
        { "no texcoords", "v 1 2 3\nv 4 5 6\nv 7 8 9\nvn 0 1 0\nf 1//1 2//1 3//1\n", false },
        { "normal index past the end", "v 1 2 3\nv 4 5 6\nv 7 8 9\nvn 0 1 0\nvt 0.5 0.5\nf 1/1/1 2/1/7 3/1/1\n", true },
        { "texcoord index past the end", "v 1 2 3\nv 4 5 6\nv 7 8 9\nvt 0.5 0.5\nf 1/1 2/9 3/1\n", true },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        fixtures::WriteText("z.obj", c.obj);
        testing::internal::CaptureStdout();
        Model model = LoadModel("z.obj");
        std::string log = testing::internal::GetCapturedStdout();
        ASSERT_EQ(model.meshCount, 1);
        const Mesh &m = model.meshes[0];
        ASSERT_EQ(m.vertexCount, 3);
        // Positions stay right whatever else is missing: entry 3 is corner 2's x and entry 8 is
        // corner 3's z.
        EXPECT_EQ(m.vertices[3], 4.0f);
        EXPECT_EQ(m.vertices[8], 9.0f);
        // Texcoord and normal arrays exist even when the file has neither, filled with zeros.
        EXPECT_NE(m.texcoords, nullptr);
        EXPECT_NE(m.normals, nullptr);
        EXPECT_EQ(m.normals[3], 0.0f);  // corner 2's normal: absent or bad
        // Corner 2's texcoord is non-zero only when its face entry is "2/1/", which names the
        // valid (0.5, 0.5). In every other case it is absent or out of range and reads as zero.
        EXPECT_EQ(m.texcoords[2] == 0.0f && m.texcoords[3] == 0.0f, strstr(c.obj, "2/1/") == nullptr);
        EXPECT_EQ(log.find("WARNING: MODEL: [z.obj]") != std::string::npos, c.warns) << log;
        UnloadModel(model);
    }
}

TEST_F(Gl, ObjTruncatedOrGarbageNeverCrashes)
{
    std::string quad = QUAD_OBJ;
    struct Case { const char *file; Bytes data; int meshes; };
    // cut.obj loses its last 12 characters, breaking the face line. faces_only references vertices
    // that do not exist. A value of -1 accepts any mesh count.
    const Case cases[] = {
        { "cut.obj", Bytes(quad.begin(), quad.begin() + quad.size() - 12), -1 },
        { "junk.obj", fixtures::Garbage(500, 5), 0 },
        { "empty.obj", Bytes(), 0 },
        { "faces_only.obj", Bytes({ 'f', ' ', '1', ' ', '2', ' ', '3', '\n' }), -1 },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.file);
        fixtures::WriteFile(c.file, c.data);
        testing::internal::CaptureStdout();
        Model model = LoadModel(c.file);
        std::string log = testing::internal::GetCapturedStdout();
        // Every outcome, even an empty one, gets exactly one material, so materials is never null
        // here.
        EXPECT_EQ(model.materialCount, 1);
        ASSERT_NE(model.materials, nullptr);
        if (c.meshes >= 0)
        {
            EXPECT_EQ(model.meshCount, c.meshes);
        }
        // A model without meshes must warn with the file's name.
        if (model.meshCount == 0)
        {
            EXPECT_NE(log.find(std::string("WARNING: MESH: [") + c.file + "]"), std::string::npos) << log;
        }
        for (int i = 0; i < model.meshCount; i++)
            for (int v = 0; v < model.meshes[i].vertexCount*3; v++) EXPECT_TRUE(std::isfinite(model.meshes[i].vertices[v]));
        UnloadModel(model);
    }
}

TEST_F(Gl, ObjMissingFileAndDiffuseMap)
{
    testing::internal::CaptureStdout();
    Model missing = LoadModel("nothere.obj");
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(missing.meshCount, 0);
    EXPECT_EQ(missing.materialCount, 1);
    EXPECT_FALSE(IsModelValid(missing));
    ASSERT_NE(missing.materials, nullptr);
    // The missing model still carries a usable default material.
    EXPECT_TRUE(IsMaterialValid(missing.materials[0]));
    EXPECT_NE(log.find("ERROR: MODEL Unable to read obj file nothere.obj"), std::string::npos) << log;
    EXPECT_NE(log.find("WARNING: MESH: [nothere.obj] Failed to load model mesh(es) data"), std::string::npos) << log;
    EXPECT_NE(log.find("WARNING: MATERIAL: [nothere.obj] Failed to load model material data, default to white material"),
              std::string::npos) << log;
    UnloadModel(missing);

    // map_Kd resolves next to the .obj; a missing map keeps the white default
    fixtures::WriteFile("m/tex.png", fixtures::EncodePng({ 3, 1, 2, 8, { 1, 2, 3, 4, 5, 6, 7, 8, 9 } }));
    // Material a names a map beside the .obj; material b names one that does not exist.
    fixtures::WriteText("m/t.mtl", "newmtl a\nmap_Kd tex.png\nnewmtl b\nmap_Kd gone.png\n");
    fixtures::WriteText("m/t.obj", std::string("mtllib t.mtl\n") + "v 0 0 0\nv 1 0 0\nv 1 1 0\nusemtl a\nf 1 2 3\nusemtl b\nf 1 2 3\n");
    Model model = LoadModel("m/t.obj");
    ASSERT_EQ(model.materialCount, 2);
    // tex.png is found next to the .obj in m/, not in the working directory, so the 3-pixel-wide
    // texture was loaded.
    EXPECT_EQ(model.materials[0].maps[MATERIAL_MAP_DIFFUSE].texture.width, 3);
    // The id must be above the default texture's id, which the default material uses.
    EXPECT_GT(model.materials[0].maps[MATERIAL_MAP_DIFFUSE].texture.id, rlGetTextureIdDefault());
    // gone.png leaves material b on the default texture.
    EXPECT_EQ(model.materials[1].maps[MATERIAL_MAP_DIFFUSE].texture.id, rlGetTextureIdDefault());
    UnloadModel(model);
}

// A 4x4 quad in pixel coordinates, for drawing into a 4x4 render texture
Mesh PixelQuad()
{
    // Two triangles covering pixels 0..4 in x and y. Depth -0.5 lies between the 0 and -1 planes
    // of an ortho volume with near 0 and far 1, like the one tested above.
    Mesh mesh = {};
    const float v[18] = { 0, 0, -0.5f, 0, 4, -0.5f, 4, 4, -0.5f, 0, 0, -0.5f, 4, 4, -0.5f, 4, 0, -0.5f };
    // Corner (0, 0) maps to uv (0, 0) and (4, 4) to (1, 1), so a 1x1 texture fills the quad
    // whichever way it is oriented.
    const float t[12] = { 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0 };
    mesh.vertexCount = 6;
    mesh.triangleCount = 2;
    mesh.vertices = (float *)malloc(sizeof(v));
    mesh.texcoords = (float *)malloc(sizeof(t));
    memcpy(mesh.vertices, v, sizeof(v));
    memcpy(mesh.texcoords, t, sizeof(t));
    // Static upload. The mesh keeps the malloc'd arrays, and the tests pass it to UnloadMesh when
    // done.
    UploadMesh(&mesh, false);
    return mesh;
}

// A minimal GLSL 330 pair. Positions go through mvp, and the output is exactly the texel of the
// sampler named extra with no tint, so a pixel shows which texture unit was read.
const char *SAMPLE_VS =
    "#version 330\n"
    "in vec3 vertexPosition; in vec2 vertexTexCoord; uniform mat4 mvp; out vec2 uv;\n"
    "void main() { uv = vertexTexCoord; gl_Position = mvp*vec4(vertexPosition, 1.0); }\n";
const char *SAMPLE_FS =
    "#version 330\n"
    "in vec2 uv; uniform sampler2D extra; out vec4 color;\n"
    "void main() { color = texture(extra, uv); }\n";

unsigned int BoundOnUnit(int unit)
{
    // Switches to the unit, reads its 2D binding, then switches back to unit 0. The later check
    // that GL_TEXTURE0 is active depends on this query leaving unit 0 active.
    GLint bound = 0;
    glActiveTexture(GL_TEXTURE0 + unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(GL_TEXTURE0);
    return (unsigned int)bound;
}

// The mesh drawn alone into a cleared target, in a frame of its own
void DrawMeshFrame(const RenderTexture2D &rt, const Mesh &mesh, const Material &material,
                   const std::function<void()> &before = [] {})
{
    // before runs after the clear and before the mesh, still inside texture mode. It can set
    // uniforms or even end and restart texture mode.
    BeginDrawing();
    BeginTextureMode(rt);
    ClearBackground(BLACK);
    before();
    DrawMesh(mesh, material, MatrixIdentity());
    EndTextureMode();
    EndDrawing();
}

TEST_F(Gl, DrawMeshBindsMaterialMapsAndNotTheShaderTextureRegistry)
{
    Mesh mesh = PixelQuad();
    Texture2D green = TextureFromPixels(1, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, { 0, 255, 0, 255 });
    Shader shader = LoadShaderFromMemory(SAMPLE_VS, SAMPLE_FS);
    ASSERT_TRUE(IsShaderValid(shader));
    int loc = GetShaderLocation(shader, "extra");
    ASSERT_GE(loc, 0);
    Material material = LoadMaterialDefault();
    material.shader = shader;
    RenderTexture2D rt = LoadRenderTexture(4, 4);
    // Culling is off, so the quad draws whichever way its winding faces.
    rlDisableBackfaceCulling();

    // First frame of a fresh context: the registered texture waits for a
    // batch flush, so the sampler reads an empty unit
    DrawMeshFrame(rt, mesh, material, [&] { SetShaderValueTexture(shader, loc, green); });
    // Black on the quad and nothing bound on unit 1 show the registered texture was never bound.
    EXPECT_EQ(PixelAt(rt, 1, 1), BLACK_PX);
    EXPECT_EQ(BoundOnUnit(1), 0u);

    // A flush with vertices binds it and leaves it bound: a later mesh draw
    // reads it only by that accident
    DrawMeshFrame(rt, mesh, material, [&] {
        SetShaderValueTexture(shader, loc, green);
        // A one-pixel rectangle puts vertices in the batch, so ending texture mode has something
        // to flush.
        DrawRectangle(0, 0, 1, 1, BLACK);
        // Ending and restarting texture mode performs that flush. The clear that follows wipes the
        // rectangle.
        EndTextureMode();
        BeginTextureMode(rt);
        ClearBackground(BLACK);
        SetShaderValueTexture(shader, loc, green);
    });
    EXPECT_EQ(PixelAt(rt, 1, 1), GREEN_PX);
    // The texture is still bound on unit 1 after the frame.
    EXPECT_EQ(BoundOnUnit(1), green.id);
    // Unbinds unit 1 and returns to unit 0, so the next step starts with nothing bound and the
    // 'unbound after' check is meaningful.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);

    // As material map i, with the shader's map location i pointing at the
    // sampler: bound on unit i for the draw, the sampler set to i, unbound after
    material.maps[MATERIAL_MAP_NORMAL].texture = green;
    // Points the shader's normal-map slot at the extra sampler, so DrawMesh sets that sampler to
    // the normal map's unit.
    shader.locs[SHADER_LOC_MAP_NORMAL] = loc;
    DrawMeshFrame(rt, mesh, material);
    EXPECT_EQ(PixelAt(rt, 1, 1), GREEN_PX);
    // A second pixel shows the whole quad samples green, not a single spot.
    EXPECT_EQ(PixelAt(rt, 3, 2), GREEN_PX);
    GLint sampler = -1;
    glGetUniformiv(shader.id, loc, &sampler);
    // The sampler uniform holds the unit index, MATERIAL_MAP_NORMAL.
    EXPECT_EQ(sampler, MATERIAL_MAP_NORMAL);
    EXPECT_EQ(BoundOnUnit(MATERIAL_MAP_NORMAL), 0u);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);

    // Only the maps array from LoadMaterialDefault is freed. The shader and texture are released
    // by their own calls below.
    free(material.maps);
    UnloadShader(shader);
    UnloadRenderTexture(rt);
    UnloadTexture(green);
    UnloadMesh(mesh);
}

TEST_F(Gl, DrawMeshMaterialColourAndMapTable)
{
    Mesh mesh = PixelQuad();
    Texture2D blue = TextureFromPixels(1, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, { 0, 0, 255, 255 });
    RenderTexture2D rt = LoadRenderTexture(4, 4);
    rlDisableBackfaceCulling();

    struct Case { const char *what; Color tint; bool useMap; Pixel expected; };
    // The diffuse colour multiplies the texel: blue (0, 0, 255) times (0, 255, 255) stays blue.
    const Case cases[] = {
        { "default material is white", WHITE, false, WHITE_PX },
        { "diffuse colour tints", Color{ 255, 0, 0, 255 }, false, RED_PX },
        { "diffuse map is sampled", WHITE, true, BLUE_PX },
        { "map times colour", Color{ 0, 255, 255, 255 }, true, BLUE_PX },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh default material per case, so edits never carry over. Its maps array is freed at
        // the end of each case.
        Material material = LoadMaterialDefault();
        material.maps[MATERIAL_MAP_DIFFUSE].color = c.tint;
        if (c.useMap) material.maps[MATERIAL_MAP_DIFFUSE].texture = blue;
        BeginDrawing();
        BeginTextureMode(rt);
        ClearBackground(BLACK);
        DrawMesh(mesh, material, MatrixIdentity());
        EndTextureMode();
        EndDrawing();
        // (2, 2) lies inside the quad in every case.
        EXPECT_EQ(PixelAt(rt, 2, 2), c.expected);
        free(material.maps);
    }

    // The transform moves the quad: shifted right by 2 pixels
    Material material = LoadMaterialDefault();
    BeginDrawing();
    BeginTextureMode(rt);
    ClearBackground(BLACK);
    // Translating 2 in x, in the target's pixel units, shifts the quad right by 2 pixels.
    DrawMesh(mesh, material, MatrixTranslate(2, 0, 0));
    EndTextureMode();
    EndDrawing();
    // x 1 now falls outside the quad and x 2 inside it.
    EXPECT_EQ(PixelAt(rt, 1, 1), BLACK_PX);
    EXPECT_EQ(PixelAt(rt, 2, 1), WHITE_PX);
    free(material.maps);

    UnloadRenderTexture(rt);
    UnloadTexture(blue);
    UnloadMesh(mesh);
}

TEST_F(Gl, UpdateCameraFreeMovesCustomDoesNot)
{
    // W stays held for every frame below.
    TestKeyDown(KEY_W);
    // Two frames, each spanning 0.5 s of scripted time set at Begin and at End, so GetFrameTime
    // reads 0.5 afterwards.
    const double times[][2] = { { 1.0, 1.5 }, { 1.5, 2.0 } };
    for (const auto &t : times)
    {
        TestSetTime(t[0]);
        BeginDrawing();
        TestSetTime(t[1]);
        EndDrawing();
    }
    ASSERT_TRUE(IsKeyDown(KEY_W));
    ASSERT_FLOAT_EQ(GetFrameTime(), 0.5f);

    Camera3D cam = LevelCamera();
    for (int mode : { CAMERA_CUSTOM, CAMERA_ORBITAL })
    {
        // Neither mode moves the camera here, even with W held.
        UpdateCamera(&cam, mode);
        ExpectVec3Near(cam.position, LevelCamera().position);
        ExpectVec3Near(cam.target, LevelCamera().target);
    }
    UpdateCamera(&cam, CAMERA_FREE);
    // Free mode moves 5.4 × 0.5 = 2.7 units along -z, and the target moves with it.
    ExpectVec3Near(cam.position, Vector3{ 0, 1, -5.4f*0.5f });
    ExpectVec3Near(cam.target, Vector3{ 0, 1, -1 - 5.4f*0.5f });
}

// ---- Batched 3D shapes ----

Camera3D LookAtOrigin(Vector3 from)
{
    // Camera at the given point aimed at (0, 1, 0), the centre used by the cube and the billboard,
    // with y up and a 45 degree perspective.
    Camera3D cam = {};
    cam.position = from;
    cam.target = Vector3{ 0, 1, 0 };
    cam.up = Vector3{ 0, 1, 0 };
    cam.fovy = 45;
    cam.projection = CAMERA_PERSPECTIVE;
    return cam;
}

TEST_F(Gl, DrawCubeIsSolidFromEverySide)
{
    RenderTexture2D rt = LoadRenderTexture(16, 16);
    // The top and bottom views offset x by 0.1, so the view direction is never parallel to up. In
    // that case a look-at basis built from their cross product would collapse.
    const Vector3 eyes[] = { { 0, 1, 4 }, { 0, 1, -4 }, { 4, 1, 0 }, { -4, 1, 0 }, { 0.1f, 5, 0 }, { 0.1f, -3, 0 } };
    for (Vector3 eye : eyes)
    {
        SCOPED_TRACE(std::to_string(eye.x) + " " + std::to_string(eye.y) + " " + std::to_string(eye.z));
        BeginDrawing();
        BeginTextureMode(rt);
        ClearBackground(BLACK);
        BeginMode3D(LookAtOrigin(eye));
        DrawCube(Vector3{ 0, 1, 0 }, 1, 1, 1, Color{ 255, 0, 0, 255 });
        EndMode3D();
        EndTextureMode();
        EndDrawing();
        // The cube covers the centre from every side, so no face is missing from any view, and the
        // corner stays clear.
        EXPECT_EQ(PixelAt(rt, 8, 8), RED_PX);
        EXPECT_EQ(PixelAt(rt, 0, 0), BLACK_PX);
    }
    UnloadRenderTexture(rt);
}

TEST_F(Gl, BillboardFacesTheCameraUpright)
{
    // 1x2 texture: top red, bottom blue
    Texture2D tex = TextureFromPixels(1, 2, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, { 255, 0, 0, 255, 0, 0, 255, 255 });
    RenderTexture2D rt = LoadRenderTexture(32, 32);
    const Vector3 eyes[] = { { 0, 1, 5 }, { 0, 1, -5 }, { 5, 1, 0 }, { -5, 1, 0 }, { 3.5f, 1, -3.5f } };
    for (Vector3 eye : eyes)
    {
        SCOPED_TRACE(std::to_string(eye.x) + " " + std::to_string(eye.z));
        Camera3D cam = LookAtOrigin(eye);
        BeginDrawing();
        BeginTextureMode(rt);
        ClearBackground(BLACK);
        BeginMode3D(cam);
        // The source is the whole 1x2 texture, drawn at size 1 by 2 world units at (0, 1, 0).
        DrawBillboardRec(cam, tex, Rectangle{ 0, 0, 1, 2 }, Vector3{ 0, 1, 0 }, Vector2{ 1, 2 }, WHITE);
        EndMode3D();
        EndTextureMode();
        EndDrawing();
        // Red above and blue below the centre from every eye means the billboard stays upright and
        // faces the camera, never mirrored or edge-on.
        EXPECT_EQ(PixelAt(rt, 16, 11), RED_PX);
        EXPECT_EQ(PixelAt(rt, 16, 21), BLUE_PX);
        EXPECT_EQ(PixelAt(rt, 4, 16), BLACK_PX);   // one unit wide: well inside the edges
        EXPECT_EQ(PixelAt(rt, 28, 16), BLACK_PX);
    }
    UnloadRenderTexture(rt);
    UnloadTexture(tex);
}

}  // namespace
