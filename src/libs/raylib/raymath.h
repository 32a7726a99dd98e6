// Vector and matrix maths with raylib 5.5's names and float expressions.
// Header-only; every function is inline. The expressions are kept in the same
// form and order as raylib's so results match it bit for bit.
// Laid out like raylib's own header (clang-format leaves it as it is).
// clang-format off
#ifndef RAYMATH_H
#define RAYMATH_H

#include <math.h>

#include "raylib.h"

#ifndef RMAPI
// Unless RMAPI is already defined, every function here is a C++ inline definition, so each source
// file can include the header without getting duplicate-symbol link errors.
#define RMAPI inline
#endif

#ifndef EPSILON
// Defined only if nothing else has defined EPSILON first, so an earlier definition also changes
// the tolerance FloatEquals uses.
#define EPSILON 0.000001f
#endif

// A matrix as a plain float array in name order m0..m15 (column-major)
typedef struct float3 { float v[3]; } float3;
// Wrapping the array in a struct lets a function return it by value, which a bare C array cannot
// be; MatrixToFloatV fills float16 and Vector3ToFloatV fills float3.
typedef struct float16 { float v[16]; } float16;

// ---- Scalars ----

RMAPI float Clamp(float value, float min, float max)
{
    // The min test runs first and the max test second, so when min > max the result is max:
    // Clamp(5, 10, 0) sets result to 10, then to 0.
    float result = (value < min)? min : value;
    if (result > max) result = max;
    return result;
}

RMAPI float Lerp(float start, float end, float amount)
{
    // An amount outside 0..1 extrapolates instead of clamping; Lerp(2, 6, 0.25) = 2 + 0.25*4 = 3.
    return start + amount*(end - start);
}

RMAPI float Normalize(float value, float start, float end)
{
    // Inverse of Lerp: Normalize(15, 10, 20) = 5/10 = 0.5. When start equals end the float
    // division gives inf or NaN.
    return (value - start)/(end - start);
}

RMAPI float Remap(float value, float inputStart, float inputEnd, float outputStart, float outputEnd)
{
    // Normalizes into the input range and then scales into the output range; Remap(5, 0, 10, 100,
    // 200) = 0.5*100 + 100 = 150.
    return (value - inputStart)/(inputEnd - inputStart)*(outputEnd - outputStart) + outputStart;
}

RMAPI float Wrap(float value, float min, float max)
{
    // Subtracts a whole number of periods so the result lands in [min, max). Wrap(370, 0, 360) =
    // 370 - 360*1 = 10, and Wrap(-30, 0, 360) = -30 - 360*(-1) = 330.
    return value - (max - min)*floorf((value - min)/(max - min));
}

RMAPI int FloatEquals(float x, float y)
{
    // The tolerance is EPSILON times the larger magnitude, but never less than EPSILON itself, so
    // it is absolute below 1 and relative above. For 1000 and 1000.0005 the difference 0.0005 is
    // within 0.001, so the result is 1.
    return (fabsf(x - y)) <= (EPSILON*fmaxf(1.0f, fmaxf(fabsf(x), fabsf(y))));
}

// ---- Vector2 ----

RMAPI Vector2 Vector2Zero(void) { Vector2 result = { 0.0f, 0.0f }; return result; }
RMAPI Vector2 Vector2One(void) { Vector2 result = { 1.0f, 1.0f }; return result; }

RMAPI Vector2 Vector2Add(Vector2 v1, Vector2 v2)
{
    Vector2 result = { v1.x + v2.x, v1.y + v2.y };
    return result;
}

RMAPI Vector2 Vector2Subtract(Vector2 v1, Vector2 v2)
{
    Vector2 result = { v1.x - v2.x, v1.y - v2.y };
    return result;
}

RMAPI float Vector2Length(Vector2 v)
{
    return sqrtf((v.x*v.x) + (v.y*v.y));
}

RMAPI float Vector2DotProduct(Vector2 v1, Vector2 v2)
{
    return (v1.x*v2.x + v1.y*v2.y);
}

RMAPI float Vector2Distance(Vector2 v1, Vector2 v2)
{
    return sqrtf((v1.x - v2.x)*(v1.x - v2.x) + (v1.y - v2.y)*(v1.y - v2.y));
}

RMAPI Vector2 Vector2Scale(Vector2 v, float scalar)
{
    Vector2 result = { v.x*scalar, v.y*scalar };
    return result;
}

RMAPI Vector2 Vector2Negate(Vector2 v)
{
    Vector2 result = { -v.x, -v.y };
    return result;
}

RMAPI Vector2 Vector2Normalize(Vector2 v)
{
    // The empty braces zero the result, which is what a zero-length input returns.
    Vector2 result = {};
    float length = sqrtf((v.x*v.x) + (v.y*v.y));

    // Multiplies by one reciprocal rather than dividing each component. Example: (3, 4) has length
    // 5 and becomes (0.6, 0.8).
    if (length > 0)
    {
        float ilength = 1.0f/length;
        result.x = v.x*ilength;
        result.y = v.y*ilength;
    }

    return result;
}

RMAPI Vector2 Vector2Lerp(Vector2 v1, Vector2 v2, float amount)
{
    Vector2 result = {};
    result.x = v1.x + amount*(v2.x - v1.x);
    result.y = v1.y + amount*(v2.y - v1.y);
    return result;
}

RMAPI Vector2 Vector2Rotate(Vector2 v, float angle)
{
    Vector2 result = {};
    // A positive angle turns counter-clockwise from +x toward +y: (1, 0) rotated by pi/2 gives
    // (cos, sin), which is about (0, 1).
    float cosres = cosf(angle);
    float sinres = sinf(angle);
    result.x = v.x*cosres - v.y*sinres;
    result.y = v.x*sinres + v.y*cosres;
    return result;
}

// ---- Vector3 ----

RMAPI Vector3 Vector3Zero(void) { Vector3 result = { 0.0f, 0.0f, 0.0f }; return result; }
RMAPI Vector3 Vector3One(void) { Vector3 result = { 1.0f, 1.0f, 1.0f }; return result; }

RMAPI Vector3 Vector3Add(Vector3 v1, Vector3 v2)
{
    Vector3 result = { v1.x + v2.x, v1.y + v2.y, v1.z + v2.z };
    return result;
}

RMAPI Vector3 Vector3Subtract(Vector3 v1, Vector3 v2)
{
    Vector3 result = { v1.x - v2.x, v1.y - v2.y, v1.z - v2.z };
    return result;
}

RMAPI Vector3 Vector3Scale(Vector3 v, float scalar)
{
    Vector3 result = { v.x*scalar, v.y*scalar, v.z*scalar };
    return result;
}

RMAPI Vector3 Vector3Multiply(Vector3 v1, Vector3 v2)
{
    Vector3 result = { v1.x*v2.x, v1.y*v2.y, v1.z*v2.z };
    return result;
}

RMAPI Vector3 Vector3CrossProduct(Vector3 v1, Vector3 v2)
{
    // Right-handed: (1,0,0) × (0,1,0) = (0, 0, 1).
    Vector3 result = { v1.y*v2.z - v1.z*v2.y, v1.z*v2.x - v1.x*v2.z, v1.x*v2.y - v1.y*v2.x };
    return result;
}

RMAPI float Vector3Length(const Vector3 v)
{
    return sqrtf(v.x*v.x + v.y*v.y + v.z*v.z);
}

RMAPI float Vector3DotProduct(Vector3 v1, Vector3 v2)
{
    return (v1.x*v2.x + v1.y*v2.y + v1.z*v2.z);
}

RMAPI float Vector3Distance(Vector3 v1, Vector3 v2)
{
    // Takes v2 - v1, the opposite of Vector2Distance; the sign cancels once squared.
    float dx = v2.x - v1.x;
    float dy = v2.y - v1.y;
    float dz = v2.z - v1.z;
    return sqrtf(dx*dx + dy*dy + dz*dz);
}

// Angle between two vectors in radians, robust near 0 and pi
RMAPI float Vector3Angle(Vector3 v1, Vector3 v2)
{
    // |v1×v2| is |v1||v2|·sin θ and the dot product is |v1||v2|·cos θ, so atan2 gets θ without
    // normalizing either vector. Example: (1,0,0) and (0,1,0) give len 1 and dot 0, so the result
    // is pi/2.
    Vector3 cross = { v1.y*v2.z - v1.z*v2.y, v1.z*v2.x - v1.x*v2.z, v1.x*v2.y - v1.y*v2.x };
    float len = sqrtf(cross.x*cross.x + cross.y*cross.y + cross.z*cross.z);
    float dot = (v1.x*v2.x + v1.y*v2.y + v1.z*v2.z);
    return atan2f(len, dot);
}

RMAPI Vector3 Vector3Negate(Vector3 v)
{
    Vector3 result = { -v.x, -v.y, -v.z };
    return result;
}

// A zero vector comes back unchanged
RMAPI Vector3 Vector3Normalize(Vector3 v)
{
    Vector3 result = v;

    float length = sqrtf(v.x*v.x + v.y*v.y + v.z*v.z);
    // Example: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
    if (length != 0.0f)
    {
        float ilength = 1.0f/length;

        result.x *= ilength;
        result.y *= ilength;
        result.z *= ilength;
    }

    return result;
}

RMAPI Vector3 Vector3Transform(Vector3 v, Matrix mat)
{
    Vector3 result = {};

    float x = v.x;
    float y = v.y;
    float z = v.z;

    // v is treated as a point with w = 1, so m12..m14 add translation. m3, m7, m11 and m15 are
    // never read, so no perspective divide is done.
    result.x = mat.m0*x + mat.m4*y + mat.m8*z + mat.m12;
    result.y = mat.m1*x + mat.m5*y + mat.m9*z + mat.m13;
    result.z = mat.m2*x + mat.m6*y + mat.m10*z + mat.m14;

    return result;
}

// Right-handed rotation of v about axis (Euler-Rodrigues); a zero axis counts as length 1
RMAPI Vector3 Vector3RotateByAxisAngle(Vector3 v, Vector3 axis, float angle)
{
    Vector3 result = v;

    float length = sqrtf(axis.x*axis.x + axis.y*axis.y + axis.z*axis.z);
    // With a zero axis the scaled axis stays zero, w below is zero, and v comes back unchanged.
    if (length == 0.0f) length = 1.0f;
    float ilength = 1.0f/length;
    axis.x *= ilength;
    axis.y *= ilength;
    axis.z *= ilength;

    // The rotation quaternion is (axis·sin(θ/2), cos(θ/2)). a holds the sine first and is reused
    // for the cosine once b, c and d are taken.
    angle /= 2.0f;
    float a = sinf(angle);
    float b = axis.x*a;
    float c = axis.y*a;
    float d = axis.z*a;
    a = cosf(angle);
    Vector3 w = { b, c, d };

    // v' = v + 2a(w×v) + 2(w×(w×v)). Example: v = (1,0,0), axis z, θ = pi/2: w = (0, 0, 0.7071)
    // and wv = (0, 0.7071, 0), so wwv = (-0.5, 0, 0). The two scaled terms are (0,1,0) and
    // (-1,0,0), so the result is (0,1,0).
    Vector3 wv = { w.y*v.z - w.z*v.y, w.z*v.x - w.x*v.z, w.x*v.y - w.y*v.x };
    Vector3 wwv = { w.y*wv.z - w.z*wv.y, w.z*wv.x - w.x*wv.z, w.x*wv.y - w.y*wv.x };

    a *= 2;
    wv.x *= a;
    wv.y *= a;
    wv.z *= a;

    wwv.x *= 2;
    wwv.y *= 2;
    wwv.z *= 2;

    result.x += wv.x;
    result.y += wv.y;
    result.z += wv.z;

    result.x += wwv.x;
    result.y += wwv.y;
    result.z += wwv.z;

    return result;
}

RMAPI Vector3 Vector3Lerp(Vector3 v1, Vector3 v2, float amount)
{
    Vector3 result = {};
    result.x = v1.x + amount*(v2.x - v1.x);
    result.y = v1.y + amount*(v2.y - v1.y);
    result.z = v1.z + amount*(v2.z - v1.z);
    return result;
}

RMAPI float3 Vector3ToFloatV(Vector3 v)
{
    // The outer braces initialize the struct and the inner ones its array member.
    float3 buffer = { { v.x, v.y, v.z } };
    return buffer;
}

// ---- Matrix ----

RMAPI Matrix MatrixIdentity(void)
{
    // A braced list fills Matrix's fields in their declaration order. Identity and scale are
    // symmetric, so that order does not change them, but it does decide where MatrixTranslate's x,
    // y and z land.
    Matrix result = { 1.0f, 0.0f, 0.0f, 0.0f,
                      0.0f, 1.0f, 0.0f, 0.0f,
                      0.0f, 0.0f, 1.0f, 0.0f,
                      0.0f, 0.0f, 0.0f, 1.0f };
    return result;
}

RMAPI float MatrixDeterminant(Matrix mat)
{
    float a00 = mat.m0, a01 = mat.m1, a02 = mat.m2, a03 = mat.m3;
    float a10 = mat.m4, a11 = mat.m5, a12 = mat.m6, a13 = mat.m7;
    float a20 = mat.m8, a21 = mat.m9, a22 = mat.m10, a23 = mat.m11;
    float a30 = mat.m12, a31 = mat.m13, a32 = mat.m14, a33 = mat.m15;

    // Full cofactor expansion: 24 products, one per permutation of the four columns. For the
    // identity only a00*a11*a22*a33 is nonzero, giving 1.
    return a30*a21*a12*a03 - a20*a31*a12*a03 - a30*a11*a22*a03 + a10*a31*a22*a03 +
           a20*a11*a32*a03 - a10*a21*a32*a03 - a30*a21*a02*a13 + a20*a31*a02*a13 +
           a30*a01*a22*a13 - a00*a31*a22*a13 - a20*a01*a32*a13 + a00*a21*a32*a13 +
           a30*a11*a02*a23 - a10*a31*a02*a23 - a30*a01*a12*a23 + a00*a31*a12*a23 +
           a10*a01*a32*a23 - a00*a11*a32*a23 - a20*a11*a02*a33 + a10*a21*a02*a33 +
           a20*a01*a12*a33 - a00*a21*a12*a33 - a10*a01*a22*a33 + a00*a11*a22*a33;
}

RMAPI Matrix MatrixTranspose(Matrix mat)
{
    Matrix result = {};

    // Element (row, column) moves to (column, row); the diagonal m0, m5, m10 and m15 is copied
    // straight across.
    result.m0 = mat.m0;
    result.m1 = mat.m4;
    result.m2 = mat.m8;
    result.m3 = mat.m12;
    result.m4 = mat.m1;
    result.m5 = mat.m5;
    result.m6 = mat.m9;
    result.m7 = mat.m13;
    result.m8 = mat.m2;
    result.m9 = mat.m6;
    result.m10 = mat.m10;
    result.m11 = mat.m14;
    result.m12 = mat.m3;
    result.m13 = mat.m7;
    result.m14 = mat.m11;
    result.m15 = mat.m15;

    return result;
}

RMAPI Matrix MatrixInvert(Matrix mat)
{
    Matrix result = {};

    float a00 = mat.m0, a01 = mat.m1, a02 = mat.m2, a03 = mat.m3;
    float a10 = mat.m4, a11 = mat.m5, a12 = mat.m6, a13 = mat.m7;
    float a20 = mat.m8, a21 = mat.m9, a22 = mat.m10, a23 = mat.m11;
    float a30 = mat.m12, a31 = mat.m13, a32 = mat.m14, a33 = mat.m15;

    // b00..b05 are the 2×2 determinants formed from a0x/a1x pairs, and b06..b11 those from a2x/a3x
    // pairs. The determinant below is the expansion by these complementary minors, and every
    // output element reuses them.
    float b00 = a00*a11 - a01*a10;
    float b01 = a00*a12 - a02*a10;
    float b02 = a00*a13 - a03*a10;
    float b03 = a01*a12 - a02*a11;
    float b04 = a01*a13 - a03*a11;
    float b05 = a02*a13 - a03*a12;
    float b06 = a20*a31 - a21*a30;
    float b07 = a20*a32 - a22*a30;
    float b08 = a20*a33 - a23*a30;
    float b09 = a21*a32 - a22*a31;
    float b10 = a21*a33 - a23*a31;
    float b11 = a22*a33 - a23*a32;

    // A determinant of 0 makes invDet infinite, and the result then holds inf or NaN. Example:
    // MatrixScale(2,2,2) gives b00 = 4 and b11 = 2, so the determinant is 8 and m0 = 2*2/8 = 0.5.
    float invDet = 1.0f/(b00*b11 - b01*b10 + b02*b09 + b03*b08 - b04*b07 + b05*b06);

    result.m0 = (a11*b11 - a12*b10 + a13*b09)*invDet;
    result.m1 = (-a01*b11 + a02*b10 - a03*b09)*invDet;
    result.m2 = (a31*b05 - a32*b04 + a33*b03)*invDet;
    result.m3 = (-a21*b05 + a22*b04 - a23*b03)*invDet;
    result.m4 = (-a10*b11 + a12*b08 - a13*b07)*invDet;
    result.m5 = (a00*b11 - a02*b08 + a03*b07)*invDet;
    result.m6 = (-a30*b05 + a32*b02 - a33*b01)*invDet;
    result.m7 = (a20*b05 - a22*b02 + a23*b01)*invDet;
    result.m8 = (a10*b10 - a11*b08 + a13*b06)*invDet;
    result.m9 = (-a00*b10 + a01*b08 - a03*b06)*invDet;
    result.m10 = (a30*b04 - a31*b02 + a33*b00)*invDet;
    result.m11 = (-a20*b04 + a21*b02 - a23*b00)*invDet;
    result.m12 = (-a10*b09 + a11*b07 - a12*b06)*invDet;
    result.m13 = (a00*b09 - a01*b07 + a02*b06)*invDet;
    result.m14 = (-a30*b03 + a31*b01 - a32*b00)*invDet;
    result.m15 = (a20*b03 - a21*b01 + a22*b00)*invDet;

    return result;
}

// MatrixMultiply(left, right) is right·left in column-vector terms: apply left first
RMAPI Matrix MatrixMultiply(Matrix left, Matrix right)
{
    Matrix result = {};

    // Each element is a dot product of four consecutive elements of left with every fourth element
    // of right. With left as the identity the result equals right.
    result.m0 = left.m0*right.m0 + left.m1*right.m4 + left.m2*right.m8 + left.m3*right.m12;
    result.m1 = left.m0*right.m1 + left.m1*right.m5 + left.m2*right.m9 + left.m3*right.m13;
    result.m2 = left.m0*right.m2 + left.m1*right.m6 + left.m2*right.m10 + left.m3*right.m14;
    result.m3 = left.m0*right.m3 + left.m1*right.m7 + left.m2*right.m11 + left.m3*right.m15;
    result.m4 = left.m4*right.m0 + left.m5*right.m4 + left.m6*right.m8 + left.m7*right.m12;
    result.m5 = left.m4*right.m1 + left.m5*right.m5 + left.m6*right.m9 + left.m7*right.m13;
    result.m6 = left.m4*right.m2 + left.m5*right.m6 + left.m6*right.m10 + left.m7*right.m14;
    result.m7 = left.m4*right.m3 + left.m5*right.m7 + left.m6*right.m11 + left.m7*right.m15;
    result.m8 = left.m8*right.m0 + left.m9*right.m4 + left.m10*right.m8 + left.m11*right.m12;
    result.m9 = left.m8*right.m1 + left.m9*right.m5 + left.m10*right.m9 + left.m11*right.m13;
    result.m10 = left.m8*right.m2 + left.m9*right.m6 + left.m10*right.m10 + left.m11*right.m14;
    result.m11 = left.m8*right.m3 + left.m9*right.m7 + left.m10*right.m11 + left.m11*right.m15;
    result.m12 = left.m12*right.m0 + left.m13*right.m4 + left.m14*right.m8 + left.m15*right.m12;
    result.m13 = left.m12*right.m1 + left.m13*right.m5 + left.m14*right.m9 + left.m15*right.m13;
    result.m14 = left.m12*right.m2 + left.m13*right.m6 + left.m14*right.m10 + left.m15*right.m14;
    result.m15 = left.m12*right.m3 + left.m13*right.m7 + left.m14*right.m11 + left.m15*right.m15;

    return result;
}

RMAPI Matrix MatrixTranslate(float x, float y, float z)
{
    Matrix result = { 1.0f, 0.0f, 0.0f, x,
                      0.0f, 1.0f, 0.0f, y,
                      0.0f, 0.0f, 1.0f, z,
                      0.0f, 0.0f, 0.0f, 1.0f };
    return result;
}

RMAPI Matrix MatrixScale(float x, float y, float z)
{
    Matrix result = { x, 0.0f, 0.0f, 0.0f,
                      0.0f, y, 0.0f, 0.0f,
                      0.0f, 0.0f, z, 0.0f,
                      0.0f, 0.0f, 0.0f, 1.0f };
    return result;
}

// Angles in radians
RMAPI Matrix MatrixRotateX(float angle)
{
    // Vector3Transform maps (0,1,0) to (0, cos, sin), so a positive angle turns +y toward +z,
    // right-handed about x.
    Matrix result = MatrixIdentity();

    float cosres = cosf(angle);
    float sinres = sinf(angle);

    result.m5 = cosres;
    result.m6 = sinres;
    result.m9 = -sinres;
    result.m10 = cosres;

    return result;
}

RMAPI Matrix MatrixRotateY(float angle)
{
    Matrix result = MatrixIdentity();

    float cosres = cosf(angle);
    float sinres = sinf(angle);

    // Maps (0,0,1) to (sin, 0, cos): a positive angle turns +z toward +x.
    result.m0 = cosres;
    result.m2 = -sinres;
    result.m8 = sinres;
    result.m10 = cosres;

    return result;
}

RMAPI Matrix MatrixRotateZ(float angle)
{
    Matrix result = MatrixIdentity();

    float cosres = cosf(angle);
    float sinres = sinf(angle);

    // Maps (1,0,0) to (cos, sin, 0): a positive angle turns +x toward +y.
    result.m0 = cosres;
    result.m1 = sinres;
    result.m4 = -sinres;
    result.m5 = cosres;

    return result;
}

RMAPI Matrix MatrixFrustum(double left, double right, double bottom, double top, double nearPlane, double farPlane)
{
    Matrix result = {};

    // The differences are taken in double and then narrowed, while the sums below add values
    // already narrowed to float.
    float rl = (float)(right - left);
    float tb = (float)(top - bottom);
    float fn = (float)(farPlane - nearPlane);

    result.m0 = ((float)nearPlane*2.0f)/rl;
    result.m1 = 0.0f;
    result.m2 = 0.0f;
    result.m3 = 0.0f;

    result.m4 = 0.0f;
    result.m5 = ((float)nearPlane*2.0f)/tb;
    result.m6 = 0.0f;
    result.m7 = 0.0f;

    result.m8 = ((float)right + (float)left)/rl;
    result.m9 = ((float)top + (float)bottom)/tb;
    result.m10 = -((float)farPlane + (float)nearPlane)/fn;
    // m11 = -1 makes clip w equal -z, so eye-space depth drives the perspective divide. With m10
    // and m14, z = -near gives clip z = -near, so NDC depth is -1; z = -far gives +1.
    result.m11 = -1.0f;

    result.m12 = 0.0f;
    result.m13 = 0.0f;
    result.m14 = -((float)farPlane*(float)nearPlane*2.0f)/fn;
    result.m15 = 0.0f;

    return result;
}

// fovY in radians
RMAPI Matrix MatrixPerspective(double fovY, double aspect, double nearPlane, double farPlane)
{
    // The frustum is symmetric, so m8 and m9 come out 0. Example: fovY = pi/2 and near = 0.01 give
    // top = 0.01; aspect 16/9 gives right ≈ 0.0178.
    double top = nearPlane*tan(fovY*0.5);
    double right = top*aspect;
    return MatrixFrustum(-right, right, -top, top, nearPlane, farPlane);
}

RMAPI Matrix MatrixOrtho(double left, double right, double bottom, double top, double nearPlane, double farPlane)
{
    Matrix result = {};

    float rl = (float)(right - left);
    float tb = (float)(top - bottom);
    float fn = (float)(farPlane - nearPlane);

    // Maps left..right to -1..1: with left 0 and right 800, x = 800 gives 2*800/800 - 800/800 = 1.
    result.m0 = 2.0f/rl;
    result.m1 = 0.0f;
    result.m2 = 0.0f;
    result.m3 = 0.0f;
    result.m4 = 0.0f;
    result.m5 = 2.0f/tb;
    result.m6 = 0.0f;
    result.m7 = 0.0f;
    result.m8 = 0.0f;
    result.m9 = 0.0f;
    result.m10 = -2.0f/fn;
    result.m11 = 0.0f;
    result.m12 = -((float)left + (float)right)/rl;
    result.m13 = -((float)top + (float)bottom)/tb;
    result.m14 = -((float)farPlane + (float)nearPlane)/fn;
    // m11 = 0 and m15 = 1 keep w at 1, so there is no perspective divide.
    result.m15 = 1.0f;

    return result;
}

// View matrix: rows are the camera's right (x), up (y) and back (z) axes
RMAPI Matrix MatrixLookAt(Vector3 eye, Vector3 target, Vector3 up)
{
    Matrix result = {};

    float length = 0.0f;
    float ilength = 0.0f;

    // vz points from target back to eye, opposite the view direction. eye == target gives a zero
    // vector, and the length-1 fallback below leaves it zero instead of dividing by zero.
    Vector3 vz = { eye.x - target.x, eye.y - target.y, eye.z - target.z };

    Vector3 v = vz;
    length = sqrtf(v.x*v.x + v.y*v.y + v.z*v.z);
    if (length == 0.0f) length = 1.0f;
    ilength = 1.0f/length;
    vz.x *= ilength;
    vz.y *= ilength;
    vz.z *= ilength;

    // up × vz is zero when up is parallel to the view; that axis then stays zero through the same
    // fallback.
    Vector3 vx = { up.y*vz.z - up.z*vz.y, up.z*vz.x - up.x*vz.z, up.x*vz.y - up.y*vz.x };

    v = vx;
    length = sqrtf(v.x*v.x + v.y*v.y + v.z*v.z);
    if (length == 0.0f) length = 1.0f;
    ilength = 1.0f/length;
    vx.x *= ilength;
    vx.y *= ilength;
    vx.z *= ilength;

    // vz and vx are already unit length and at right angles, so their cross product needs no
    // normalizing.
    Vector3 vy = { vz.y*vx.z - vz.z*vx.y, vz.z*vx.x - vz.x*vx.z, vz.x*vx.y - vz.y*vx.x };

    result.m0 = vx.x;
    result.m1 = vy.x;
    result.m2 = vz.x;
    result.m3 = 0.0f;
    result.m4 = vx.y;
    result.m5 = vy.y;
    result.m6 = vz.y;
    result.m7 = 0.0f;
    result.m8 = vx.z;
    result.m9 = vy.z;
    result.m10 = vz.z;
    result.m11 = 0.0f;
    // The negative dot products move eye to the origin. Example: eye (0,0,5), target origin, up +y
    // give vx = +x, vy = +y, vz = +z and m14 = -5, so the target lands at z = -5, in front of the
    // camera.
    result.m12 = -(vx.x*eye.x + vx.y*eye.y + vx.z*eye.z);
    result.m13 = -(vy.x*eye.x + vy.y*eye.y + vy.z*eye.z);
    result.m14 = -(vz.x*eye.x + vz.y*eye.y + vz.z*eye.z);
    result.m15 = 1.0f;

    return result;
}

RMAPI float16 MatrixToFloatV(Matrix mat)
{
    float16 result = {};

    // The copy runs in index order m0..m15, which is the array rcore passes to rlMultMatrixf and
    // rlSetUniformMatrix.
    result.v[0] = mat.m0;
    result.v[1] = mat.m1;
    result.v[2] = mat.m2;
    result.v[3] = mat.m3;
    result.v[4] = mat.m4;
    result.v[5] = mat.m5;
    result.v[6] = mat.m6;
    result.v[7] = mat.m7;
    result.v[8] = mat.m8;
    result.v[9] = mat.m9;
    result.v[10] = mat.m10;
    result.v[11] = mat.m11;
    result.v[12] = mat.m12;
    result.v[13] = mat.m13;
    result.v[14] = mat.m14;
    result.v[15] = mat.m15;

    return result;
}

// ---- Quaternion ----

RMAPI Quaternion QuaternionIdentity(void)
{
    // Stored as x, y, z, w; w = 1 with a zero vector part is no rotation.
    Quaternion result = { 0.0f, 0.0f, 0.0f, 1.0f };
    return result;
}

// Angle in radians; a zero axis gives the identity
RMAPI Quaternion QuaternionFromAxisAngle(Vector3 axis, float angle)
{
    Quaternion result = { 0.0f, 0.0f, 0.0f, 1.0f };

    float axisLength = sqrtf(axis.x*axis.x + axis.y*axis.y + axis.z*axis.z);

    if (axisLength != 0.0f)
    {
        // A quaternion encodes half the angle. Example: axis (0,0,2) and angle pi give a
        // normalized axis (0,0,1) and a half angle of pi/2, so the result is about (0, 0, 1, 0).
        angle *= 0.5f;

        float length = axisLength;
        float ilength = 1.0f/length;
        axis.x *= ilength;
        axis.y *= ilength;
        axis.z *= ilength;

        float sinres = sinf(angle);
        float cosres = cosf(angle);

        result.x = axis.x*sinres;
        result.y = axis.y*sinres;
        result.z = axis.z*sinres;
        result.w = cosres;

        Quaternion q = result;
        // With a unit axis, sin² + cos² already makes q unit length, so this second normalization
        // only touches rounding.
        length = sqrtf(q.x*q.x + q.y*q.y + q.z*q.z + q.w*q.w);
        if (length == 0.0f) length = 1.0f;
        ilength = 1.0f/length;
        result.x = q.x*ilength;
        result.y = q.y*ilength;
        result.z = q.z*ilength;
        result.w = q.w*ilength;
    }

    return result;
}

#endif // RAYMATH_H
