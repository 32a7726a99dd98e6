// rlgl's WebGL 2 (OpenGL ES 3.0) dialect: the browser's GL in place of what
// it lacks of OpenGL 3.3.
#include "raylib.h"
#include "rlgl.h"
#include "rlgl_dialect.h"

#include <stdlib.h>

#include <string>

void rglLoadFunctions(void *)
{
    TraceLog(LOG_INFO, "GL: WebGL 2 (OpenGL ES 3.0) functions of the browser");
}

namespace {

// The same shader sources serve the page: their "#version 330" line becomes
// GLSL ES 3.00 with the precision ES asks of fragment shaders.
std::string esShaderSource(const char *code)
{
    std::string src(code);
    size_t at = src.find("#version");
    if (at != std::string::npos && src.find_first_not_of(" \t\r\n", 0) == at) {
        size_t end = src.find('\n', at);
        src.erase(at, end == std::string::npos ? std::string::npos : end - at);
    }
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n" + src;
}

}  // namespace

// Quads from `offset` on, without a base vertex: on a whole quad the shared
// index pattern is entered further along; otherwise the attributes move.
void rglDrawQuads(const unsigned int *vbo, const RglVertexAttrib *attribs, int offset, int vertexCount)
{
    GLsizei indices = vertexCount / 4 * 6;
    if (offset % 4 == 0) {
        glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, (const void *)(sizeof(unsigned int) * 6 * (size_t)(offset / 4)));
        return;
    }
    for (int pass = 0; pass < 2; pass++) {
        size_t first = pass == 0 ? (size_t)offset : 0;
        for (int i = 0; i < 4; i++) {
            const RglVertexAttrib &a = attribs[i];
            glBindBuffer(GL_ARRAY_BUFFER, vbo[i]);
            glVertexAttribPointer(a.loc, a.size, a.type, a.norm, 0, (const void *)(a.vertexBytes * first));
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        if (pass == 0) glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr);
    }
}

void rglShaderSource(unsigned int shader, const char *code)
{
    std::string es = esShaderSource(code);
    const char *esCode = es.c_str();
    glShaderSource(shader, 1, &esCode, nullptr);
}

void rglClearDepth(float depth) { glClearDepthf(depth); }

// No texture swizzle in WebGL 2: luminance spreads gray over red, green, blue
bool rglGrayFormats(int format, unsigned int *glInternalFormat, unsigned int *glFormat, unsigned int *glType)
{
    if (format == RL_PIXELFORMAT_UNCOMPRESSED_GRAYSCALE) *glInternalFormat = *glFormat = GL_LUMINANCE;
    else if (format == RL_PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA) *glInternalFormat = *glFormat = GL_LUMINANCE_ALPHA;
    else return false;
    *glType = GL_UNSIGNED_BYTE;
    return true;
}

void rglGraySwizzle(int) {}

GLenum rglDepthFormat(void) { return GL_DEPTH_COMPONENT24; }

int rlGetVersion(void) { return RL_OPENGL_ES_30; }

// No glGetTexImage: the texture is read through a framebuffer as RGBA and
// packed into its own 8-bit format.
void *rlReadTexturePixels(unsigned int id, int width, int height, int format)
{
    if (width <= 0 || height <= 0) return nullptr;
    int channels = 0;
    switch (format) {
    case RL_PIXELFORMAT_UNCOMPRESSED_GRAYSCALE: channels = 1; break;
    case RL_PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA: channels = 2; break;
    case RL_PIXELFORMAT_UNCOMPRESSED_R8G8B8: channels = 3; break;
    case RL_PIXELFORMAT_UNCOMPRESSED_R8G8B8A8: channels = 4; break;
    default:
        TraceLog(LOG_WARNING, "TEXTURE: [ID %i] Pixel data of this format cannot be read back (%i)", id, format);
        return nullptr;
    }
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
    unsigned char *rgba = nullptr;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        rgba = (unsigned char *)malloc((size_t)width * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    } else {
        TraceLog(LOG_WARNING, "TEXTURE: [ID %i] Texture cannot be attached for reading", id);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    if (rgba == nullptr || channels == 4) return rgba;
    size_t count = (size_t)width * height;
    for (size_t i = 0; i < count; i++) {
        const unsigned char *src = rgba + 4 * i;
        unsigned char *dst = rgba + channels * i;  // never ahead of src
        if (channels == 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        } else {
            dst[0] = src[0];
            if (channels == 2) dst[1] = src[3];
        }
    }
    return rgba;
}
