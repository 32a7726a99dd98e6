// Vector and matrix maths, and the camera helpers built on them (the free
// camera also on a real GL context, for its frame time and keys).
#include <gtest/gtest.h>

#include <math.h>

#include <cmath>

#include "raylib.h"
#include "raymath.h"
#include "rcamera.h"
#include "rtest.h"

#include "platform_fixture.h"

namespace {

// ---- raymath ----

void ExpectVec3Near(Vector3 a, Vector3 b, float eps = 1e-5f) {
    // Compares each component on its own against an absolute tolerance, so a large vector gets no
    // relative slack; the projection and camera checks pass 1e-4 where float error adds up.
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(raymath, scalar_helpers) {
    // Values below, above and inside the range: only the out-of-range ones change.
    EXPECT_FLOAT_EQ(Clamp(-2.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Clamp(2.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Clamp(0.25f, 0.0f, 1.0f), 0.25f);
    // min wins over max when they are crossed (min first, then max)
    EXPECT_FLOAT_EQ(Clamp(5.0f, 3.0f, 1.0f), 1.0f);
    // Worked: 10 + 1.5 * (20 - 10) = 25, past the end point because t is not limited to 0..1.
    EXPECT_FLOAT_EQ(Lerp(10.0f, 20.0f, 1.5f), 25.0f);  // unclamped
    // Normalize is the inverse of Lerp here: (15 - 10) / (20 - 10) = 0.5, and Remap chains the
    // two: 5 in 0..10 is 0.5, which lands at 100 + 0.5 * 100 = 150.
    EXPECT_FLOAT_EQ(Normalize(15.0f, 10.0f, 20.0f), 0.5f);
    EXPECT_FLOAT_EQ(Remap(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
}

TEST(raymath, vector_basics) {
    Vector3 zero = {0, 0, 0};
    // A zero vector has no direction; the checks below expect exact zeros back, which also rules
    // out NaN.
    Vector3 n = Vector3Normalize(zero);
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, 0.0f);
    // Length of (3, 0, 4) is 5, so each component is divided by 5.
    ExpectVec3Near(Vector3Normalize(Vector3{3, 0, 4}), Vector3{0.6f, 0, 0.8f});
    ExpectVec3Near(Vector3CrossProduct(Vector3{1, 0, 0}, Vector3{0, 1, 0}), Vector3{0, 0, 1});
    // Worked: 1*4 + 2*5 + 3*6 = 32.
    EXPECT_FLOAT_EQ(Vector3DotProduct(Vector3{1, 2, 3}, Vector3{4, 5, 6}), 32.0f);
    // The offset is (3, 4, 0), a 3-4-5 triangle.
    EXPECT_FLOAT_EQ(Vector3Distance(Vector3{1, 1, 1}, Vector3{4, 5, 1}), 5.0f);
    // The second vector has length 2, so the angle must not depend on length.
    EXPECT_NEAR(Vector3Angle(Vector3{1, 0, 0}, Vector3{0, 0, 2}), PI / 2, 1e-6f);
    ExpectVec3Near(Vector3Lerp(Vector3{0, 0, 0}, Vector3{2, 4, 6}, 0.5f), Vector3{1, 2, 3});
    EXPECT_FLOAT_EQ(Vector2Length(Vector2Normalize(Vector2{3, 4})), 1.0f);
    Vector2 z2 = Vector2Normalize(Vector2{0, 0});
    EXPECT_EQ(z2.x, 0.0f);
    EXPECT_EQ(z2.y, 0.0f);
}

TEST(raymath, rotate_by_axis_angle_is_right_handed) {
    struct Case {
        Vector3 v, axis;
        float angle;
        Vector3 expected;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, PI / 2, {0, 0, -1}},
        {{0, 0, -1}, {0, 1, 0}, PI / 2, {-1, 0, 0}},  // facing -z, positive yaw turns left
        {{0, 1, 0}, {1, 0, 0}, PI / 2, {0, 0, 1}},
        {{1, 0, 0}, {0, 0, 5}, PI / 2, {0, 1, 0}},  // axis length does not matter
        {{1, 2, 3}, {0, 0, 0}, 1.0f, {1, 2, 3}},    // zero axis: unchanged
    };
    // Each case is checked against the right-hand rule: with the thumb along the axis, a positive
    // angle turns the vector the way the fingers curl.
    for (const Case &c : cases) ExpectVec3Near(Vector3RotateByAxisAngle(c.v, c.axis, c.angle), c.expected);
}

TEST(raymath, matrix_multiply_applies_left_first) {
    Matrix t = MatrixTranslate(1, 2, 3);
    Matrix s = MatrixScale(2, 2, 2);
    // MatrixMultiply(a, b) = b·a: translate, then scale
    ExpectVec3Near(Vector3Transform(Vector3{0, 0, 0}, MatrixMultiply(t, s)), Vector3{2, 4, 6});
    // Scale first leaves the origin where it is, so only the translation shows.
    ExpectVec3Near(Vector3Transform(Vector3{0, 0, 0}, MatrixMultiply(s, t)), Vector3{1, 2, 3});
    // The translation sits in m12..m14, the last column in raymath's naming.
    EXPECT_FLOAT_EQ(t.m12, 1.0f);
    EXPECT_FLOAT_EQ(t.m13, 2.0f);
    EXPECT_FLOAT_EQ(t.m14, 3.0f);
}

TEST(raymath, invert_transpose_identity) {
    // Rotations, a translation and an uneven scale together give a matrix with no shortcut
    // inverse, so MatrixInvert must do the full general work.
    Matrix m = MatrixMultiply(MatrixMultiply(MatrixRotateX(0.3f), MatrixRotateY(-1.1f)), MatrixTranslate(4, -2, 7));
    m = MatrixMultiply(MatrixScale(2, 3, 0.5f), m);
    // m times its inverse must give the identity in all 16 entries, to within float rounding.
    float16 p = MatrixToFloatV(MatrixMultiply(m, MatrixInvert(m)));
    float16 id = MatrixToFloatV(MatrixIdentity());
    for (int i = 0; i < 16; i++) EXPECT_NEAR(p.v[i], id.v[i], 1e-5f) << i;

    float16 a = MatrixToFloatV(m);
    float16 t = MatrixToFloatV(MatrixTranspose(m));
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) EXPECT_EQ(a.v[c * 4 + r], t.v[r * 4 + c]);
    // MatrixToFloatV is name order: v[12] = m12 (translation x)
    EXPECT_EQ(MatrixToFloatV(MatrixTranslate(9, 8, 7)).v[12], 9.0f);
}

TEST(raymath, rotations_about_axes) {
    ExpectVec3Near(Vector3Transform(Vector3{0, 1, 0}, MatrixRotateX(PI / 2)), Vector3{0, 0, 1});
    ExpectVec3Near(Vector3Transform(Vector3{0, 0, 1}, MatrixRotateY(PI / 2)), Vector3{1, 0, 0});
    ExpectVec3Near(Vector3Transform(Vector3{1, 0, 0}, MatrixRotateZ(PI / 2)), Vector3{0, 1, 0});
}

TEST(raymath, look_at_rows_and_translation) {
    Vector3 eye = {3, 2, 5};
    Matrix v = MatrixLookAt(eye, Vector3{3, 2, 0}, Vector3{0, 1, 0});
    // rows: x = right, y = up, z = back
    ExpectVec3Near(Vector3{v.m0, v.m4, v.m8}, Vector3{1, 0, 0});
    ExpectVec3Near(Vector3{v.m1, v.m5, v.m9}, Vector3{0, 1, 0});
    ExpectVec3Near(Vector3{v.m2, v.m6, v.m10}, Vector3{0, 0, 1});
    // The eye maps to the view-space origin, and a point 5 units ahead maps to z = -5, since the
    // camera looks down -z.
    ExpectVec3Near(Vector3Transform(eye, v), Vector3{0, 0, 0});
    ExpectVec3Near(Vector3Transform(Vector3{3, 2, 0}, v), Vector3{0, 0, -5});
}

// Projects p with a projection matrix and divides by w
Vector3 Project(Matrix m, Vector3 p) {
    // w is the matrix's bottom row dotted with (p, 1). Vector3Transform gives the other three
    // rows, and dividing by w gives normalised device coordinates.
    float w = m.m3 * p.x + m.m7 * p.y + m.m11 * p.z + m.m15;
    Vector3 r = Vector3Transform(p, m);
    return Vector3{r.x / w, r.y / w, r.z / w};
}

TEST(raymath, projections_map_their_volume_to_clip_cube) {
    // 90 degrees vertically, aspect 2, near 1, far 100. At the near plane the half-height is
    // tan(45°) * 1 = 1 and the half-width is 2 * 1 = 2, so (2, 1, -1) is the top-right corner of
    // the near plane and maps to (1, 1, -1).
    Matrix persp = MatrixPerspective(90.0 * DEG2RAD, 2.0, 1.0, 100.0);
    ExpectVec3Near(Project(persp, Vector3{0, 0, -1}), Vector3{0, 0, -1});
    ExpectVec3Near(Project(persp, Vector3{0, 0, -100}), Vector3{0, 0, 1}, 1e-4f);
    ExpectVec3Near(Project(persp, Vector3{2, 1, -1}), Vector3{1, 1, -1});

    // The same volume as the perspective above, written as plane distances, so every entry must
    // match.
    Matrix fr = MatrixFrustum(-2, 2, -1, 1, 1, 100);
    float16 a = MatrixToFloatV(persp), b = MatrixToFloatV(fr);
    for (int i = 0; i < 16; i++) EXPECT_FLOAT_EQ(a.v[i], b.v[i]) << i;

    // Top is 0 and bottom is 240, so y points down as on screen: the top-left corner (0, 0) goes
    // to (-1, 1) and (360, 240) goes to (1, -1).
    Matrix ortho = MatrixOrtho(0, 360, 240, 0, 0, 1);
    ExpectVec3Near(Project(ortho, Vector3{0, 0, 0}), Vector3{-1, 1, -1});
    ExpectVec3Near(Project(ortho, Vector3{360, 240, -1}), Vector3{1, -1, 1});
}

TEST(raymath, quaternion_from_axis_angle) {
    // The axis of length 2 is normalised first; the half-angle gives y = sin(π/4) and w =
    // cos(π/4).
    Quaternion q = QuaternionFromAxisAngle(Vector3{0, 2, 0}, PI / 2);
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.y, sinf(PI / 4), 1e-6f);
    EXPECT_NEAR(q.w, cosf(PI / 4), 1e-6f);
    // A zero axis has no direction, and the identity quaternion (w = 1) comes back.
    Quaternion id = QuaternionFromAxisAngle(Vector3{0, 0, 0}, 1.0f);
    EXPECT_EQ(id.w, 1.0f);
}

// ---- Camera helpers ----

Camera3D LevelCamera() {
    // Level at height 1, looking along -z, with the target one unit ahead so that the forward
    // vector is (0, 0, -1).
    Camera3D c = {};
    c.position = Vector3{0, 1, 0};
    c.target = Vector3{0, 1, -1};
    c.up = Vector3{0, 1, 0};
    c.fovy = 60;
    return c;
}

TEST(camera, update_camera_pro_table) {
    // The pitch limit stops this many radians short of straight down or up. Rotation values below
    // are in degrees (10 gives s10), and movement is (forward, right, up).
    const float margin = 0.001f;
    struct Case {
        const char *what;
        Vector3 movement, rotation;
        float zoom;
        Vector3 position, forward;
    };
    const float s10 = sinf(10 * DEG2RAD), c10 = cosf(10 * DEG2RAD);
    const Case cases[] = {
        {"positive y looks down", {0, 0, 0}, {0, 10, 0}, 0, {0, 1, 0}, {0, -s10, -c10}},
        {"negative y looks up", {0, 0, 0}, {0, -10, 0}, 0, {0, 1, 0}, {0, s10, -c10}},
        {"down stops short", {0, 0, 0}, {0, 200, 0}, 0, {0, 1, 0}, {0, -cosf(margin), -sinf(margin)}},
        {"up stops short", {0, 0, 0}, {0, -200, 0}, 0, {0, 1, 0}, {0, cosf(margin), -sinf(margin)}},
        {"positive x turns right", {0, 0, 0}, {90, 0, 0}, 0, {0, 1, 0}, {1, 0, 0}},
        {"forward", {2, 0, 0}, {0, 0, 0}, 0, {0, 1, -2}, {0, 0, -1}},
        {"right", {0, 3, 0}, {0, 0, 0}, 0, {3, 1, 0}, {0, 0, -1}},
        {"up along camera up", {0, 0, 1.5f}, {0, 0, 0}, 0, {0, 2.5f, 0}, {0, 0, -1}},
        {"moves after turning", {1, 0, 0}, {90, 0, 0}, 0, {1, 1, 0}, {1, 0, 0}},
        {"forward stays level when looking down",
         {1, 0, 0},
         {0, 45, 0},
         0,
         {0, 1, -1},
         {0, -sinf(PI / 4), -cosf(PI / 4)}},
        {"zoom moves back from target", {0, 0, 0}, {0, 0, 0}, 2, {0, 1, 2}, {0, 0, -1}},
        {"zoom through target stops short", {0, 0, 0}, {0, 0, 0}, -5, {0, 1, -1 + 0.001f}, {0, 0, -1}},
    };
    // Each case starts from a fresh level camera, so no case depends on another.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Camera3D cam = LevelCamera();
        UpdateCameraPro(&cam, c.movement, c.rotation, c.zoom);
        ExpectVec3Near(cam.position, c.position, 1e-4f);
        ExpectVec3Near(GetCameraForward(&cam), c.forward, 1e-4f);
        ExpectVec3Near(cam.up, Vector3{0, 1, 0});  // never rotated
    }
}

TEST(camera, pitch_lock_holds_at_the_limit_over_many_frames) {
    Camera3D cam = LevelCamera();
    // 50 frames of 30 degrees is 1500 degrees, far past the limit. The forward vector must stay
    // 0.001 rad from straight down instead of going over the top.
    for (int i = 0; i < 50; i++) UpdateCameraPro(&cam, Vector3{0, 0, 0}, Vector3{0, 30, 0}, 0);
    Vector3 f = GetCameraForward(&cam);
    EXPECT_NEAR(Vector3Angle(f, Vector3{0, -1, 0}), 0.001f, 2e-4f);
    EXPECT_LT(f.z, 0.0f);  // never flipped over
}

TEST(camera, helpers_table) {
    Camera3D cam = LevelCamera();
    ExpectVec3Near(GetCameraRight(&cam), Vector3{1, 0, 0});
    ExpectVec3Near(GetCameraUp(&cam), Vector3{0, 1, 0});

    CameraYaw(&cam, PI / 2, false);  // positive: left
    ExpectVec3Near(GetCameraForward(&cam), Vector3{-1, 0, 0});
    ExpectVec3Near(cam.position, Vector3{0, 1, 0});

    cam = LevelCamera();
    // Orbiting: the offset from the target, (0, 0, 1), turns 90 degrees about +y to (1, 0, 0), so
    // the position becomes (1, 1, -1) and the target stays put.
    CameraYaw(&cam, PI / 2, true);  // around the target: the position moves
    ExpectVec3Near(cam.target, Vector3{0, 1, -1});
    ExpectVec3Near(cam.position, Vector3{1, 1, -1});

    cam = LevelCamera();
    CameraRoll(&cam, PI / 2);
    ExpectVec3Near(cam.up, Vector3{1, 0, 0});  // right-handed about forward (-z)

    cam = LevelCamera();
    cam.target = Vector3{0, 0, -1};  // looking 45 degrees down
    // false: the step follows the full 45-degree view direction (0, -1, -1)/√2 instead of staying
    // level.
    CameraMoveForward(&cam, 1, false);
    ExpectVec3Near(cam.position, Vector3{0, 1 - sqrtf(0.5f), -sqrtf(0.5f)});

    cam = LevelCamera();
    cam.up = Vector3{0, 3, 0};  // not normalised: moves by distance, not by |up|
    // Worked: from y = 1, moving 2 gives y = 3.
    CameraMoveUp(&cam, 2);
    ExpectVec3Near(cam.position, Vector3{0, 3, 0});
}

TEST_F(gl, update_camera_free_moves_custom_does_not) {
    TestKeyDown(KEY_W);
    // Each pair is the time at BeginDrawing and at EndDrawing; the frame time is the 0.5 s between
    // the two frame ends.
    const double times[][2] = {{1.0, 1.5}, {1.5, 2.0}};
    for (const auto &t : times) {
        TestSetTime(t[0]);
        BeginDrawing();
        TestSetTime(t[1]);
        EndDrawing();
    }
    ASSERT_TRUE(IsKeyDown(KEY_W));
    ASSERT_FLOAT_EQ(GetFrameTime(), 0.5f);

    Camera3D cam = LevelCamera();
    // The test expects neither mode to move the camera here, though W is held.
    for (int mode : {CAMERA_CUSTOM, CAMERA_ORBITAL}) {
        UpdateCamera(&cam, mode);
        ExpectVec3Near(cam.position, LevelCamera().position);
        ExpectVec3Near(cam.target, LevelCamera().target);
    }
    // With W held, the free camera moves 5.4 times the 0.5 s frame time along -z, and the target
    // moves by the same amount.
    UpdateCamera(&cam, CAMERA_FREE);
    ExpectVec3Near(cam.position, Vector3{0, 1, -5.4f * 0.5f});
    ExpectVec3Near(cam.target, Vector3{0, 1, -1 - 5.4f * 0.5f});
}

}  // namespace
