// Camera helpers with raylib 5.5's rcamera names (not part of raylib.h).
// Angles are radians here; UpdateCameraPro (raylib.h) takes degrees.
// Laid out like raylib's own header (clang-format leaves it as it is).
// clang-format off
#ifndef RCAMERA_H
#define RCAMERA_H

#include "raylib.h"

#if defined(__cplusplus)
extern "C" {
#endif

RLAPI Vector3 GetCameraForward(Camera *camera);
RLAPI Vector3 GetCameraUp(Camera *camera);
RLAPI Vector3 GetCameraRight(Camera *camera);

RLAPI void CameraMoveForward(Camera *camera, float distance, bool moveInWorldPlane);
RLAPI void CameraMoveUp(Camera *camera, float distance);
RLAPI void CameraMoveRight(Camera *camera, float distance, bool moveInWorldPlane);
RLAPI void CameraMoveToTarget(Camera *camera, float delta);

RLAPI void CameraYaw(Camera *camera, float angle, bool rotateAroundTarget);
RLAPI void CameraPitch(Camera *camera, float angle, bool lockView, bool rotateAroundTarget, bool rotateUp);
RLAPI void CameraRoll(Camera *camera, float angle);

RLAPI Matrix GetCameraViewMatrix(Camera *camera);
RLAPI Matrix GetCameraProjectionMatrix(Camera *camera, float aspect);

#if defined(__cplusplus)
}
#endif

#endif // RCAMERA_H
