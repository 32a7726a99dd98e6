// Camera movement and rotation helpers, plus UpdateCamera/UpdateCameraPro.
#include "rcamera.h"

#include "raymath.h"
#include "rlgl.h"

// Keyboard speeds for the built-in free camera (per second)
static const float CAMERA_MOVE_SPEED = 5.4f;
// In radians per key-held frame; unlike the move speed, UpdateCamera does not scale it by frame
// time.
static const float CAMERA_ROTATION_SPEED = 0.03f;

Vector3 GetCameraForward(Camera *camera)
{
    // If position equals target, Vector3Normalize gets a zero vector and returns it, so forward is
    // zero.
    return Vector3Normalize(Vector3Subtract(camera->target, camera->position));
}

Vector3 GetCameraUp(Camera *camera)
{
    // Only the returned copy is normalized; camera->up keeps whatever length it has.
    return Vector3Normalize(camera->up);
}

Vector3 GetCameraRight(Camera *camera)
{
    Vector3 forward = GetCameraForward(camera);
    Vector3 up = GetCameraUp(camera);
    // forward × up points to the camera's right: forward (0,0,-1) with up (0,1,0) gives (1,0,0).
    // When up is parallel to forward the cross product is zero, and moves or pitches along right
    // do nothing.
    return Vector3Normalize(Vector3CrossProduct(forward, up));
}

// Moves position and target together along v scaled by distance
static void CameraShift(Camera *camera, Vector3 v, float distance)
{
    // Moving both points by the same vector keeps the view direction and the distance to the
    // target.
    v = Vector3Scale(v, distance);
    camera->position = Vector3Add(camera->position, v);
    camera->target = Vector3Add(camera->target, v);
}

// Drops the vertical part so the speed does not depend on the pitch
static Vector3 FlattenToWorldPlane(Vector3 v)
{
    // A purely vertical v becomes zero here, so such a move has no effect.
    v.y = 0;
    return Vector3Normalize(v);
}

void CameraMoveForward(Camera *camera, float distance, bool moveInWorldPlane)
{
    Vector3 forward = GetCameraForward(camera);
    if (moveInWorldPlane) forward = FlattenToWorldPlane(forward);
    CameraShift(camera, forward, distance);
}

void CameraMoveUp(Camera *camera, float distance)
{
    CameraShift(camera, GetCameraUp(camera), distance);
}

void CameraMoveRight(Camera *camera, float distance, bool moveInWorldPlane)
{
    Vector3 right = GetCameraRight(camera);
    if (moveInWorldPlane) right = FlattenToWorldPlane(right);
    CameraShift(camera, right, distance);
}

void CameraMoveToTarget(Camera *camera, float delta)
{
    float distance = Vector3Distance(camera->position, camera->target);
    distance += delta;
    // The floor keeps the camera from reaching or passing the target, where forward would become
    // zero or flip. Example: distance 2 with delta -5 gives -3, which becomes 0.001.
    if (distance <= 0) distance = 0.001f;

    // Read before position is overwritten, so the camera stays on the same line through the
    // target.
    Vector3 forward = GetCameraForward(camera);
    camera->position = Vector3Add(camera->target, Vector3Scale(forward, -distance));
}

// Positive angle turns left (right-handed about up)
void CameraYaw(Camera *camera, float angle, bool rotateAroundTarget)
{
    Vector3 up = GetCameraUp(camera);
    // This is the offset from the eye to the target. After rotating it, either the eye orbits the
    // target or the target swings around the eye.
    Vector3 targetPosition = Vector3Subtract(camera->target, camera->position);
    targetPosition = Vector3RotateByAxisAngle(targetPosition, up, angle);

    if (rotateAroundTarget) camera->position = Vector3Subtract(camera->target, targetPosition);
    else camera->target = Vector3Add(camera->position, targetPosition);
}

// Positive angle looks up; with lockView it stops just short of straight up or down
void CameraPitch(Camera *camera, float angle, bool lockView, bool rotateAroundTarget, bool rotateUp)
{
    Vector3 up = GetCameraUp(camera);
    Vector3 targetPosition = Vector3Subtract(camera->target, camera->position);

    if (lockView) {
        // The angle between up and the view is how far the view can still tilt up. The 0.001
        // margin keeps it from becoming parallel to up, which would make right zero. Level view:
        // limits of about ±1.5698.
        float maxAngleUp = Vector3Angle(up, targetPosition);
        maxAngleUp -= 0.001f;
        if (angle > maxAngleUp) angle = maxAngleUp;

        float maxAngleDown = Vector3Angle(Vector3Negate(up), targetPosition);
        maxAngleDown *= -1.0f;
        maxAngleDown += 0.001f;
        if (angle < maxAngleDown) angle = maxAngleDown;
    }

    // Computed from the unrotated view, so the axis matches the clamp above.
    Vector3 right = GetCameraRight(camera);
    targetPosition = Vector3RotateByAxisAngle(targetPosition, right, angle);

    if (rotateAroundTarget) camera->position = Vector3Subtract(camera->target, targetPosition);
    else camera->target = Vector3Add(camera->position, targetPosition);

    // Tilting up with the view allows free pitching past vertical; without it up stays fixed,
    // which the lock relies on.
    if (rotateUp) camera->up = Vector3RotateByAxisAngle(camera->up, right, angle);
}

void CameraRoll(Camera *camera, float angle)
{
    Vector3 forward = GetCameraForward(camera);
    // Only up turns; position and target stay where they are.
    camera->up = Vector3RotateByAxisAngle(camera->up, forward, angle);
}

Matrix GetCameraViewMatrix(Camera *camera)
{
    return MatrixLookAt(camera->position, camera->target, camera->up);
}

Matrix GetCameraProjectionMatrix(Camera *camera, float aspect)
{
    if (camera->projection == CAMERA_ORTHOGRAPHIC) {
        // For orthographic projection fovy is read as the view height in world units, not as an
        // angle.
        double top = camera->fovy / 2.0;
        double right = top * aspect;
        return MatrixOrtho(-right, right, -top, top, RL_CULL_DISTANCE_NEAR, RL_CULL_DISTANCE_FAR);
    }
    return MatrixPerspective(camera->fovy * DEG2RAD, aspect, RL_CULL_DISTANCE_NEAR, RL_CULL_DISTANCE_FAR);
}

// Only the free camera is built in: WASD/Space/Ctrl move, arrow keys look.
// CAMERA_CUSTOM (and the modes this game never uses) leave the camera alone.
void UpdateCamera(Camera *camera, int mode)
{
    if (mode != CAMERA_FREE) return;

    // Example: 5.4 units per second at 60 fps moves about 0.09 per frame.
    float move = CAMERA_MOVE_SPEED * GetFrameTime();
    float turn = CAMERA_ROTATION_SPEED;

    // Pitch is locked and turns the target about the eye, leaving up unchanged.
    if (IsKeyDown(KEY_DOWN)) CameraPitch(camera, -turn, true, false, false);
    if (IsKeyDown(KEY_UP)) CameraPitch(camera, turn, true, false, false);
    if (IsKeyDown(KEY_RIGHT)) CameraYaw(camera, -turn, false);
    if (IsKeyDown(KEY_LEFT)) CameraYaw(camera, turn, false);

    // Not flattened, so W and S also climb or sink along the view's pitch.
    if (IsKeyDown(KEY_W)) CameraMoveForward(camera, move, false);
    if (IsKeyDown(KEY_A)) CameraMoveRight(camera, -move, false);
    if (IsKeyDown(KEY_S)) CameraMoveForward(camera, -move, false);
    if (IsKeyDown(KEY_D)) CameraMoveRight(camera, move, false);
    if (IsKeyDown(KEY_SPACE)) CameraMoveUp(camera, move);
    if (IsKeyDown(KEY_LEFT_CONTROL)) CameraMoveUp(camera, -move);
}

// Rotation in degrees; pitch (locked), yaw, roll, then moves in the world plane
// using the new orientation, then zoom.
void UpdateCameraPro(Camera *camera, Vector3 movement, Vector3 rotation, float zoom)
{
    bool lockView = true;
    bool rotateAroundTarget = false;
    bool rotateUp = false;
    bool moveInWorldPlane = true;

    // Negated: a positive rotation.y looks down and a positive rotation.x turns right.
    CameraPitch(camera, -rotation.y * DEG2RAD, lockView, rotateAroundTarget, rotateUp);
    CameraYaw(camera, -rotation.x * DEG2RAD, rotateAroundTarget);
    CameraRoll(camera, rotation.z * DEG2RAD);

    // movement.x moves forward, movement.y right and movement.z up.
    CameraMoveForward(camera, movement.x, moveInWorldPlane);
    CameraMoveRight(camera, movement.y, moveInWorldPlane);
    CameraMoveUp(camera, movement.z);

    // A positive zoom adds to the distance, so the camera backs away from the target.
    CameraMoveToTarget(camera, zoom);
}
