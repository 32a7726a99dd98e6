// Filled rectangles: batched quads on the default white texture, so they
// take the vertex colour and blend like any other batched 2D drawing.
#include "raylib.h"
#include "rinternal.h"
#include "rlgl.h"

extern "C" {

void DrawRectangleRec(Rectangle rec, Color color)
{
    if (!rlCheckContext(__func__)) return;
    float left = rec.x, top = rec.y, right = rec.x + rec.width, bottom = rec.y + rec.height;
    rlSetTexture(rlGetTextureIdDefault());
    rlBegin(RL_QUADS);
    rlNormal3f(0.0f, 0.0f, 1.0f);
    rlColor4ub(color.r, color.g, color.b, color.a);
    // Top-left, bottom-left, bottom-right, top-right: counter-clockwise on screen
    rlTexCoord2f(0.0f, 0.0f);
    rlVertex2f(left, top);
    rlTexCoord2f(0.0f, 1.0f);
    rlVertex2f(left, bottom);
    rlTexCoord2f(1.0f, 1.0f);
    rlVertex2f(right, bottom);
    rlTexCoord2f(1.0f, 0.0f);
    rlVertex2f(right, top);
    rlEnd();
    rlSetTexture(0);
}

void DrawRectangleV(Vector2 position, Vector2 size, Color color)
{
    if (!rlCheckContext(__func__)) return;
    DrawRectangleRec(Rectangle{ position.x, position.y, size.x, size.y }, color);
}

void DrawRectangle(int posX, int posY, int width, int height, Color color)
{
    if (!rlCheckContext(__func__)) return;
    DrawRectangleRec(Rectangle{ (float)posX, (float)posY, (float)width, (float)height }, color);
}

}  // extern "C"
