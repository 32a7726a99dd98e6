// What differs between the GL dialects rlgl.cpp speaks: desktop OpenGL 3.3
// core (gl33/), WebGL 2, which is OpenGL ES 3.0 (webgl2/), and none at all
// (none/, for a backend without GL). The build links the backend's dialect
// and names its GL header in RGLAPI_HEADER (the dialect's rglapi.h, or the
// one the backend names where it reaches the functions its own way).
#ifndef RLGL_DIALECT_H
#define RLGL_DIALECT_H

#ifndef RGLAPI_HEADER
#error "RGLAPI_HEADER names no GL header: the build sets it from the backend's backend.cmake"
#endif
#include RGLAPI_HEADER

#include <stddef.h>

// One vertex array of a buffer of its own
struct RglVertexAttrib {
    int loc, size;
    GLenum type;
    bool norm;
    size_t vertexBytes;
};

// Makes the GL functions callable (linked, loaded through `loader`, or the
// browser's) and says in the log which. `loader` is the backend's
// PlatformGetProcAddress, handed over by the core (rlLoadExtensions).
void rglLoadFunctions(void *loader);
// Draws quads from vertex `offset` on, of the vertex array bound with its
// shared quad index buffer; `vbo` holds the arrays laid out as `attribs`.
void rglDrawQuads(const unsigned int *vbo, const RglVertexAttrib *attribs, int offset, int vertexCount);
void rglShaderSource(unsigned int shader, const char *code);
void rglClearDepth(float depth);
// The GL formats of the gray and gray-alpha pixel formats; false for others.
bool rglGrayFormats(int format, unsigned int *glInternalFormat, unsigned int *glFormat, unsigned int *glType);
// Reads gray stored in red as gray (bound texture), where the dialect needs it.
void rglGraySwizzle(int format);
// Internal format of depth textures and renderbuffers
GLenum rglDepthFormat(void);

#endif
