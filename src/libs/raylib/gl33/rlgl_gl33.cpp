// rlgl's desktop OpenGL 3.3 core dialect. Its functions are linked or loaded
// as the system needs (rglapi.h: rgl_linked.cpp, rgl_pointers.cpp).
#include "raylib.h"
#include "rlgl.h"
#include "rlgl_dialect.h"

#include <stdlib.h>

void rglDrawQuads(const unsigned int *, const RglVertexAttrib *, int offset, int vertexCount)
{
    // Each quad's four vertices become two triangles of six indices, so 8 vertices draw 12
    // indices, read from the start of the bound element buffer with offset added to each as the
    // base vertex.
    glDrawElementsBaseVertex(GL_TRIANGLES, vertexCount / 4 * 6, GL_UNSIGNED_INT, nullptr, offset);
}

void rglShaderSource(unsigned int shader, const char *code) { glShaderSource(shader, 1, &code, nullptr); }

void rglClearDepth(float depth) { glClearDepth(depth); }

bool rglGrayFormats(int format, unsigned int *glInternalFormat, unsigned int *glFormat, unsigned int *glType)
{
    // Only the two gray formats map, gray to a one-channel red texture and gray-alpha to a
    // red-green one; any other format returns false and leaves the outputs unset.
    if (format == RL_PIXELFORMAT_UNCOMPRESSED_GRAYSCALE) {
        *glInternalFormat = GL_R8;
        *glFormat = GL_RED;
    } else if (format == RL_PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA) {
        *glInternalFormat = GL_RG8;
        *glFormat = GL_RG;
    } else {
        return false;
    }
    *glType = GL_UNSIGNED_BYTE;
    return true;
}

void rglGraySwizzle(int format)
{
    if (format == RL_PIXELFORMAT_UNCOMPRESSED_GRAYSCALE) {
        // Acts on whatever texture is bound to GL_TEXTURE_2D: gray samples as (r, r, r, 1), and
        // gray-alpha as (r, r, r, g), its alpha taken from the second channel.
        GLint swizzle[] = { GL_RED, GL_RED, GL_RED, GL_ONE };
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else if (format == RL_PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA) {
        GLint swizzle[] = { GL_RED, GL_RED, GL_RED, GL_GREEN };
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
}

GLenum rglDepthFormat(void) { return GL_DEPTH_COMPONENT; }

int rlGetVersion(void) { return RL_OPENGL_33; }

void *rlReadTexturePixels(unsigned int id, int width, int height, int format)
{
    unsigned int glInternalFormat, glFormat, glType;
    rlGetGlTextureFormats(format, &glInternalFormat, &glFormat, &glType);
    int size = GetPixelDataSize(width, height, format);
    if (glInternalFormat == 0 || size <= 0) return nullptr;
    void *pixels = malloc((size_t)size);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are read unpadded, as GetPixelDataSize counts them: a 3-pixel RGB row is 9 bytes, which
    // the default 4-byte alignment would pad to 12, overrunning the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, glFormat, glType, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    return pixels;
}
