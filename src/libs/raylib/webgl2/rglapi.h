// WebGL 2 through emscripten's OpenGL ES 3.0 functions.
#ifndef RGLAPI_H
#define RGLAPI_H

#include <GLES3/gl3.h>

#endif
