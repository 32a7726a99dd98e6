// The GL function pointers of rglapi_pointers.h and their loading, where the
// dialect reaches GL through them (Windows, and the `none` dialect, which
// never loads them).
#include "raylib.h"
#include "rlgl_dialect.h"

#if defined(RGL_FUNCTIONS)
extern "C" {
#define RGL_DEFINE(type, name) type name = nullptr;
RGL_FUNCTIONS(RGL_DEFINE)
#undef RGL_DEFINE
}

// `loader` answers a GL function's name with its address (null when missing).
// A 3.3 core context has them all; a missing one is named in the log.
void rglLoadFunctions(void *loader)
{
    auto load = (void *(*)(const char *))loader;
    int missing = 0;
#define RGL_LOAD(type, name)                                        \
    name = (type)load(#name);                                       \
    if (name == nullptr) {                                          \
        TraceLog(LOG_WARNING, "GL: Function not found: %s", #name); \
        missing++;                                                  \
    }
    RGL_FUNCTIONS(RGL_LOAD)
#undef RGL_LOAD
    TraceLog(LOG_INFO, "GL: OpenGL 3.3 core functions loaded from the context (%i missing)", missing);
}
#endif
