// The rlgl layer of our raylib 5.5 subset: GL state, the deferred vertex batch,
// matrices, textures, shaders and vertex arrays on OpenGL 3.3 core.
// Names and signatures follow raylib 5.5's rlgl.h.
// Laid out like raylib's own header (clang-format leaves it as it is).
// clang-format off
#ifndef RLGL_H
#define RLGL_H

#include <stdbool.h>

#define RLGL_VERSION "5.0"

#ifndef RLAPI
#define RLAPI
#endif

// Capacities of the deferred vertex batch: vertex-buffer elements, recorded draw calls and texture
// units. rlCheckRenderBatchLimit is the query that tells a caller whether a given vertex count
// still fits before it starts emitting vertices.
#define RL_DEFAULT_BATCH_BUFFER_ELEMENTS 8192
#define RL_DEFAULT_BATCH_DRAWCALLS 256
#define RL_DEFAULT_BATCH_MAX_TEXTURE_UNITS 4
// Depth bound for the rlPushMatrix/rlPopMatrix stack. Pushes and pops must pair so that a sequence
// never nests more than 32 levels.
#define RL_MAX_MATRIX_STACK_SIZE 32
// Entry count of a shader's location table, the int array that rlSetShader takes and
// rlGetShaderLocsDefault returns. Any index into such a table must stay below 32.
#define RL_MAX_SHADER_LOCATIONS 32
// Default near and far clip distances. rlSetClipPlanes replaces them and
// rlGetCullDistanceNear/rlGetCullDistanceFar read them back.
#define RL_CULL_DISTANCE_NEAR 0.01
#define RL_CULL_DISTANCE_FAR 1000.0

// Parameter names for rlTextureParameters. They carry the same values as the matching OpenGL
// tokens.
#define RL_TEXTURE_WRAP_S 0x2802
#define RL_TEXTURE_WRAP_T 0x2803
#define RL_TEXTURE_MAG_FILTER 0x2800
#define RL_TEXTURE_MIN_FILTER 0x2801
// Filter values for the magnification and minification parameters. The MIP variants only make
// sense as a minification filter on a texture that has mipmaps.
#define RL_TEXTURE_FILTER_NEAREST 0x2600
#define RL_TEXTURE_FILTER_LINEAR 0x2601
#define RL_TEXTURE_FILTER_MIP_NEAREST 0x2700
#define RL_TEXTURE_FILTER_NEAREST_MIP_LINEAR 0x2702
#define RL_TEXTURE_FILTER_LINEAR_MIP_NEAREST 0x2701
#define RL_TEXTURE_FILTER_MIP_LINEAR 0x2703
// Wrap values for RL_TEXTURE_WRAP_S and RL_TEXTURE_WRAP_T.
#define RL_TEXTURE_WRAP_REPEAT 0x2901
#define RL_TEXTURE_WRAP_CLAMP 0x812F
#define RL_TEXTURE_WRAP_MIRROR_REPEAT 0x8370
#define RL_TEXTURE_WRAP_MIRROR_CLAMP 0x8742

// Selectors for rlMatrixMode. rlPushMatrix, rlTranslatef and the other matrix calls act on
// whichever matrix was selected last.
#define RL_MODELVIEW 0x1700
#define RL_PROJECTION 0x1701
#define RL_TEXTURE 0x1702

// Primitive modes for rlBegin. RL_QUADS has the value of the GL quads token, which a 3.3 core
// context does not draw, so quads go through the shared quad index buffer that rglDrawQuads uses.
#define RL_LINES 0x0001
#define RL_TRIANGLES 0x0004
#define RL_QUADS 0x0007

// Component types for rlSetVertexAttribute. rmodels passes RL_UNSIGNED_BYTE with normalized set
// for colours, so a byte of 255 reads as 1.0 in the shader.
#define RL_UNSIGNED_BYTE 0x1401
#define RL_FLOAT 0x1406

// Stage types for rlCompileShader, whose results rlLoadShaderProgram links into a program.
#define RL_VERTEX_SHADER 0x8B31
#define RL_FRAGMENT_SHADER 0x8B30

// Fixed attribute locations. rmodels also uses them as slot indices into Mesh::vboId, where slot 6
// holds the element buffer rather than a real attribute.
#define RL_DEFAULT_SHADER_ATTRIB_LOCATION_POSITION 0
#define RL_DEFAULT_SHADER_ATTRIB_LOCATION_TEXCOORD 1
#define RL_DEFAULT_SHADER_ATTRIB_LOCATION_NORMAL 2
#define RL_DEFAULT_SHADER_ATTRIB_LOCATION_COLOR 3
#define RL_DEFAULT_SHADER_ATTRIB_LOCATION_TANGENT 4
#define RL_DEFAULT_SHADER_ATTRIB_LOCATION_TEXCOORD2 5
#define RL_DEFAULT_SHADER_ATTRIB_LOCATION_INDICES 6
#define RL_DEFAULT_SHADER_ATTRIB_LOCATION_BONEIDS 7
#define RL_DEFAULT_SHADER_ATTRIB_LOCATION_BONEWEIGHTS 8

// GLSL identifiers that stand for each attribute, uniform and sampler. rmodels treats a location
// of -1 as an absent uniform and skips setting it.
#define RL_DEFAULT_SHADER_ATTRIB_NAME_POSITION "vertexPosition"
#define RL_DEFAULT_SHADER_ATTRIB_NAME_TEXCOORD "vertexTexCoord"
#define RL_DEFAULT_SHADER_ATTRIB_NAME_NORMAL "vertexNormal"
#define RL_DEFAULT_SHADER_ATTRIB_NAME_COLOR "vertexColor"
#define RL_DEFAULT_SHADER_ATTRIB_NAME_TANGENT "vertexTangent"
#define RL_DEFAULT_SHADER_ATTRIB_NAME_TEXCOORD2 "vertexTexCoord2"
#define RL_DEFAULT_SHADER_ATTRIB_NAME_BONEIDS "vertexBoneIds"
#define RL_DEFAULT_SHADER_ATTRIB_NAME_BONEWEIGHTS "vertexBoneWeights"
#define RL_DEFAULT_SHADER_UNIFORM_NAME_MVP "mvp"
#define RL_DEFAULT_SHADER_UNIFORM_NAME_VIEW "matView"
#define RL_DEFAULT_SHADER_UNIFORM_NAME_PROJECTION "matProjection"
#define RL_DEFAULT_SHADER_UNIFORM_NAME_MODEL "matModel"
#define RL_DEFAULT_SHADER_UNIFORM_NAME_NORMAL "matNormal"
#define RL_DEFAULT_SHADER_UNIFORM_NAME_COLOR "colDiffuse"
#define RL_DEFAULT_SHADER_UNIFORM_NAME_BONE_MATRICES "boneMatrices"
#define RL_DEFAULT_SHADER_SAMPLER2D_NAME_TEXTURE0 "texture0"
#define RL_DEFAULT_SHADER_SAMPLER2D_NAME_TEXTURE1 "texture1"
#define RL_DEFAULT_SHADER_SAMPLER2D_NAME_TEXTURE2 "texture2"

// Values that rlGetVersion returns as a plain int. Numbering starts at 1, so 0 matches no entry.
typedef enum {
    RL_OPENGL_11 = 1,
    RL_OPENGL_21,
    RL_OPENGL_33,
    RL_OPENGL_43,
    RL_OPENGL_ES_20,
    RL_OPENGL_ES_30
} rlGlVersion;

// Types for rlSetUniform's uniformType, with count giving how many elements of that type value
// points to. rmodels passes four floats with RL_SHADER_UNIFORM_VEC4 and one int with
// RL_SHADER_UNIFORM_INT.
typedef enum {
    RL_SHADER_UNIFORM_FLOAT = 0,
    RL_SHADER_UNIFORM_VEC2,
    RL_SHADER_UNIFORM_VEC3,
    RL_SHADER_UNIFORM_VEC4,
    RL_SHADER_UNIFORM_INT,
    RL_SHADER_UNIFORM_IVEC2,
    RL_SHADER_UNIFORM_IVEC3,
    RL_SHADER_UNIFORM_IVEC4,
    RL_SHADER_UNIFORM_UINT,
    RL_SHADER_UNIFORM_UIVEC2,
    RL_SHADER_UNIFORM_UIVEC3,
    RL_SHADER_UNIFORM_UIVEC4,
    RL_SHADER_UNIFORM_SAMPLER2D
} rlShaderUniformDataType;

// Formats start at 1. rlGetGlTextureFormats turns one into GL internal format, format and type,
// and the two gray formats are the ones the dialect's rglGrayFormats answers for.
typedef enum {
    RL_PIXELFORMAT_UNCOMPRESSED_GRAYSCALE = 1,
    RL_PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA,
    RL_PIXELFORMAT_UNCOMPRESSED_R5G6B5,
    RL_PIXELFORMAT_UNCOMPRESSED_R8G8B8,
    RL_PIXELFORMAT_UNCOMPRESSED_R5G5B5A1,
    RL_PIXELFORMAT_UNCOMPRESSED_R4G4B4A4,
    RL_PIXELFORMAT_UNCOMPRESSED_R8G8B8A8
} rlPixelFormat;

// Colour channels count from 0 to 7, while depth and stencil sit at 100 and 200. This keeps them
// from ever colliding with a colour index.
typedef enum {
    RL_ATTACHMENT_COLOR_CHANNEL0 = 0,
    RL_ATTACHMENT_COLOR_CHANNEL1 = 1,
    RL_ATTACHMENT_COLOR_CHANNEL2 = 2,
    RL_ATTACHMENT_COLOR_CHANNEL3 = 3,
    RL_ATTACHMENT_COLOR_CHANNEL4 = 4,
    RL_ATTACHMENT_COLOR_CHANNEL5 = 5,
    RL_ATTACHMENT_COLOR_CHANNEL6 = 6,
    RL_ATTACHMENT_COLOR_CHANNEL7 = 7,
    RL_ATTACHMENT_DEPTH = 100,
    RL_ATTACHMENT_STENCIL = 200
} rlFramebufferAttachType;

// Cube faces 0 to 5 follow GL's +X, -X, +Y, -Y, +Z, -Z target order. The plain 2D texture and the
// renderbuffer sit at 100 and 200, clear of the face indices.
typedef enum {
    RL_ATTACHMENT_CUBEMAP_POSITIVE_X = 0,
    RL_ATTACHMENT_CUBEMAP_NEGATIVE_X = 1,
    RL_ATTACHMENT_CUBEMAP_POSITIVE_Y = 2,
    RL_ATTACHMENT_CUBEMAP_NEGATIVE_Y = 3,
    RL_ATTACHMENT_CUBEMAP_POSITIVE_Z = 4,
    RL_ATTACHMENT_CUBEMAP_NEGATIVE_Z = 5,
    RL_ATTACHMENT_TEXTURE2D = 100,
    RL_ATTACHMENT_RENDERBUFFER = 200
} rlFramebufferAttachTextureType;

typedef enum {
    RL_CULL_FACE_FRONT = 0,
    RL_CULL_FACE_BACK
} rlCullMode;

#if defined(__cplusplus)
extern "C" {
#endif

// Matrix stack
RLAPI void rlMatrixMode(int mode);
// Push and pop act on the stack of the matrix chosen by rlMatrixMode. Every push needs a matching
// pop in the same mode.
RLAPI void rlPushMatrix(void);
RLAPI void rlPopMatrix(void);
RLAPI void rlLoadIdentity(void);
// Translate, rotate, scale and rlMultMatrixf multiply into the current matrix rather than
// replacing it. Call rlLoadIdentity first to start over.
RLAPI void rlTranslatef(float x, float y, float z);
RLAPI void rlRotatef(float angle, float x, float y, float z);
RLAPI void rlScalef(float x, float y, float z);
RLAPI void rlMultMatrixf(const float *matf);
// Both multiply a projection volume into the current matrix, normally after selecting
// RL_PROJECTION and loading identity.
RLAPI void rlFrustum(double left, double right, double bottom, double top, double znear, double zfar);
RLAPI void rlOrtho(double left, double right, double bottom, double top, double znear, double zfar);
RLAPI void rlViewport(int x, int y, int width, int height);
// Replaces the near/far distances that the two getters below report, whose defaults are
// RL_CULL_DISTANCE_NEAR and RL_CULL_DISTANCE_FAR.
RLAPI void rlSetClipPlanes(double nearPlane, double farPlane);
RLAPI double rlGetCullDistanceNear(void);
RLAPI double rlGetCullDistanceFar(void);

// Immediate-mode vertices into the batch
RLAPI void rlBegin(int mode);
// rlBegin and rlEnd bracket vertices for the batch. A colour, texcoord or normal stays in force
// for every later rlVertex call until it is changed, which is why DrawCube sets one colour for the
// whole cube and one normal per face.
RLAPI void rlEnd(void);
RLAPI void rlVertex2i(int x, int y);
RLAPI void rlVertex2f(float x, float y);
RLAPI void rlVertex3f(float x, float y, float z);
RLAPI void rlTexCoord2f(float x, float y);
RLAPI void rlNormal3f(float x, float y, float z);
RLAPI void rlColor4ub(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
RLAPI void rlColor3f(float x, float y, float z);
RLAPI void rlColor4f(float x, float y, float z, float w);

// State
RLAPI void rlSetTexture(unsigned int id);
RLAPI void rlActiveTextureSlot(int slot);
RLAPI void rlEnableTexture(unsigned int id);
RLAPI void rlDisableTexture(void);
RLAPI void rlTextureParameters(unsigned int id, int param, int value);
// Binds a program for direct draws such as DrawMesh. rlDisableShader unbinds it again once the
// draw is done.
RLAPI void rlEnableShader(unsigned int id);
RLAPI void rlDisableShader(void);
RLAPI void rlEnableFramebuffer(unsigned int id);
RLAPI void rlDisableFramebuffer(void);
RLAPI void rlEnableColorBlend(void);
RLAPI void rlDisableColorBlend(void);
RLAPI void rlEnableDepthTest(void);
RLAPI void rlDisableDepthTest(void);
RLAPI void rlEnableDepthMask(void);
RLAPI void rlDisableDepthMask(void);
RLAPI void rlEnableBackfaceCulling(void);
RLAPI void rlDisableBackfaceCulling(void);
RLAPI void rlEnableScissorTest(void);
RLAPI void rlDisableScissorTest(void);
RLAPI void rlScissor(int x, int y, int width, int height);
RLAPI void rlSetBlendMode(int mode);
RLAPI void rlClearColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
RLAPI void rlClearScreenBuffers(void);
RLAPI void rlCheckErrors(void);

// rlgl life cycle and queries
RLAPI void rlLoadExtensions(void *loader);
RLAPI void rlglInit(int width, int height);
RLAPI void rlglClose(void);
RLAPI int rlGetVersion(void);
RLAPI void rlSetFramebufferWidth(int width);
RLAPI int rlGetFramebufferWidth(void);
RLAPI void rlSetFramebufferHeight(int height);
RLAPI int rlGetFramebufferHeight(void);
// The default texture's id is shared. rmodels places it in material maps and both UnloadMaterial
// and its own checks avoid unloading it.
RLAPI unsigned int rlGetTextureIdDefault(void);
RLAPI unsigned int rlGetShaderIdDefault(void);
// Returns the default shader's own location table, not a copy. LoadMaterialDefault stores this
// pointer, so callers must never free or overwrite it.
RLAPI int *rlGetShaderLocsDefault(void);

// Batch
RLAPI void rlDrawRenderBatchActive(void);
// True when vCount more vertices would not fit in the current batch. Callers check this before a
// run of vertices that must stay in one draw.
RLAPI bool rlCheckRenderBatchLimit(int vCount);

// Vertex arrays and buffers
RLAPI unsigned int rlLoadVertexArray(void);
RLAPI unsigned int rlLoadVertexBuffer(const void *buffer, int size, bool dynamic);
RLAPI unsigned int rlLoadVertexBufferElement(const void *buffer, int size, bool dynamic);
RLAPI void rlUpdateVertexBuffer(unsigned int bufferId, const void *data, int dataSize, int offset);
RLAPI void rlUnloadVertexArray(unsigned int vaoId);
RLAPI void rlUnloadVertexBuffer(unsigned int vboId);
RLAPI void rlSetVertexAttribute(unsigned int index, int compSize, int type, bool normalized, int stride, int offset);
// Gives an attribute a constant value. The constant is only read while that attribute's array is
// disabled, so rmodels disables it right after.
RLAPI void rlSetVertexAttributeDefault(int locIndex, const void *value, int attribType, int count);
RLAPI bool rlEnableVertexArray(unsigned int vaoId);
RLAPI void rlDisableVertexArray(void);
RLAPI void rlEnableVertexBuffer(unsigned int id);
RLAPI void rlDisableVertexBuffer(void);
RLAPI void rlEnableVertexBufferElement(unsigned int id);
RLAPI void rlDisableVertexBufferElement(void);
RLAPI void rlEnableVertexAttribute(unsigned int index);
RLAPI void rlDisableVertexAttribute(unsigned int index);
RLAPI void rlDrawVertexArray(int offset, int count);
// DrawMesh passes null here while the mesh's element buffer is bound through its vertex array. The
// indices in that buffer are unsigned short.
RLAPI void rlDrawVertexArrayElements(int offset, int count, const void *buffer);

// Textures and framebuffers
RLAPI unsigned int rlLoadTexture(const void *data, int width, int height, int format, int mipmapCount);
RLAPI unsigned int rlLoadTextureDepth(int width, int height, bool useRenderBuffer);
RLAPI void rlUpdateTexture(unsigned int id, int offsetX, int offsetY, int width, int height, int format, const void *data);
RLAPI void rlGetGlTextureFormats(int format, unsigned int *glInternalFormat, unsigned int *glFormat, unsigned int *glType);
RLAPI const char *rlGetPixelFormatName(unsigned int format);
// Deletes the GL texture. rmodels never passes the default texture's id here.
RLAPI void rlUnloadTexture(unsigned int id);
RLAPI void *rlReadTexturePixels(unsigned int id, int width, int height, int format);
RLAPI unsigned char *rlReadScreenPixels(int width, int height);
RLAPI unsigned int rlLoadFramebuffer(void);
// attachType takes a value of rlFramebufferAttachType and texType one of
// rlFramebufferAttachTextureType. mipLevel selects which level of the texture is attached.
RLAPI void rlFramebufferAttach(unsigned int fboId, unsigned int texId, int attachType, int texType, int mipLevel);
RLAPI bool rlFramebufferComplete(unsigned int id);
RLAPI void rlUnloadFramebuffer(unsigned int id);

// Shaders
RLAPI unsigned int rlLoadShaderCode(const char *vsCode, const char *fsCode);
RLAPI unsigned int rlCompileShader(const char *shaderCode, int type);
RLAPI unsigned int rlLoadShaderProgram(unsigned int vShaderId, unsigned int fShaderId);
RLAPI void rlUnloadShaderProgram(unsigned int id);
// Returns -1 when the program has no active uniform or attribute of that name. rmodels checks for
// -1 before setting a matrix or colour.
RLAPI int rlGetLocationUniform(unsigned int shaderId, const char *uniformName);
RLAPI int rlGetLocationAttrib(unsigned int shaderId, const char *attribName);
RLAPI void rlSetUniform(int locIndex, const void *value, int uniformType, int count);
RLAPI void rlSetUniformMatrix(int locIndex, const float *mat);
// Assigns a texture to a sampler uniform. DrawMesh's comment above it explains when such a texture
// is actually bound.
RLAPI void rlSetUniformSampler(int locIndex, unsigned int textureId);
// Installs a program and its location table for the batch. locs must hold RL_MAX_SHADER_LOCATIONS
// entries.
RLAPI void rlSetShader(unsigned int id, int *locs);

#if defined(__cplusplus)
}
#endif

// Matrix accessors take raylib's Matrix; declared here for C++ users that
// include raylib.h first (as raylib's own rlgl.h does with its own struct).
#if defined(RAYLIB_H)
#if defined(__cplusplus)
extern "C" {
#endif
// Declared only when raylib.h came first, because Matrix is its type. DrawMesh reads all three
// matrices and writes back the first two after drawing.
RLAPI Matrix rlGetMatrixModelview(void);
RLAPI Matrix rlGetMatrixProjection(void);
RLAPI Matrix rlGetMatrixTransform(void);
RLAPI void rlSetMatrixModelview(Matrix view);
RLAPI void rlSetMatrixProjection(Matrix proj);
#if defined(__cplusplus)
}
#endif
#endif

#endif // RLGL_H
