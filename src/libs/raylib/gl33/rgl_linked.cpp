// The GL functions of a system whose GL library exports OpenGL 3.3 (libGL):
// linked, nothing to load.
#include "raylib.h"
#include "rlgl_dialect.h"

#if !defined(RGL_FUNCTIONS)
void rglLoadFunctions(void *)
{
    TraceLog(LOG_INFO, "GL: OpenGL 3.3 core functions linked directly (no loader)");
}
#endif
