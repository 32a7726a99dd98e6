// rlgl on OpenGL 3.3 core or WebGL 2 (the dialect the build links, see
// rlgl_dialect.h): GL state, the deferred vertex batch, the matrix
// stack, textures, framebuffers, shaders and vertex arrays.
#include "raylib.h"
#include "rlgl.h"
#include "rinternal.h"
#include "raymath.h"
#include "rlgl_dialect.h"
#include "crash.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

namespace {

// ---------------------------------------------------------------------------
// State

constexpr int QUADS = RL_DEFAULT_BATCH_BUFFER_ELEMENTS;
// Every quad takes four batch vertices and six indices, so N quads need 4N vertex slots here and
// 6N entries in the index buffer built by loadBatch.
constexpr int MAX_VERTICES = QUADS * 4;

// A run of consecutive batch vertices that share one primitive mode and one texture. Only the
// count is stored: at flush, each call starts where the previous calls' vertices end.
struct DrawCall {
    int mode;
    int vertexCount;
    unsigned int textureId;
};

// The CPU-side vertex store that rlVertex3f fills and rlDrawRenderBatchActive uploads. All four
// attribute arrays are indexed by the same vertex number, so vertex v's position, texcoord, normal
// and colour sit at v*3, v*2, v*3 and v*4.
struct Batch {
    float vertices[MAX_VERTICES * 3];
    float texcoords[MAX_VERTICES * 2];
    float normals[MAX_VERTICES * 3];
    unsigned char colors[MAX_VERTICES * 4];
    unsigned int vao;
    unsigned int vbo[5];  // position, texcoord, normal, colour, quad indices
    DrawCall draws[RL_DEFAULT_BATCH_DRAWCALLS];
    // Number of draw slots in use. resetDraws sets it to 1, so lastDraw() always has a slot to
    // return while the batch exists.
    int drawCounter;
    // Total vertices across all draw calls. rlVertex3f writes at this index, and a flush uploads
    // exactly this many.
    int vertexCounter;
    // The z that rlVertex2f gives 2D vertices. It starts at -1 and rlEnd adds 1/20000 per shape,
    // so after 100 shapes it is -1 + 0.005 = -0.995 and later shapes sit slightly further along z.
    float currentDepth;
};

// The single global rlgl state S. rlglInit replaces it whole with a fresh State(), so every field
// below returns to these initial values at each init.
struct State {
    bool ready = false;  // between rlglInit and rlglClose: GL may be called
    Batch *batch = nullptr;

    // modelview and projection are uploaded to the shader at flush. transform is applied on the
    // CPU to each vertex and normal while transformRequired is set.
    Matrix modelview = MatrixIdentity(), projection = MatrixIdentity(), transform = MatrixIdentity();
    // cur() falls back to modelview while this is null, so matrix calls made before rlglInit still
    // have a target.
    Matrix *current = nullptr;  // the matrix rlMatrixMode chose; modelview until then
    int matrixMode = RL_MODELVIEW;
    // Set by rlPushMatrix in modelview mode and cleared when rlPopMatrix empties the stack. While
    // it is set, rlVertex3f and rlNormal3f multiply by transform.
    bool transformRequired = false;
    // Copies of the matrix being pushed, with stackCounter as the next free slot. Pushing past
    // RL_MAX_MATRIX_STACK_SIZE is refused with an error.
    Matrix stack[RL_MAX_MATRIX_STACK_SIZE];
    int stackCounter = 0;

    // The current texcoord, normal and colour. Each vertex emitted afterwards takes them until
    // they are set again. The defaults are white and a +z normal.
    float texcoordx = 0, texcoordy = 0;
    float normalx = 0, normaly = 0, normalz = 1;
    unsigned char colorr = 255, colorg = 255, colorb = 255, colora = 255;

    // Textures registered through rlSetUniformSampler: slot i is drawn on texture unit 1+i, and 0
    // marks a free slot. Every flush clears them all.
    unsigned int activeTextureId[RL_DEFAULT_BATCH_MAX_TEXTURE_UNITS] = {};

    unsigned int defaultTextureId = 0;
    unsigned int defaultVShaderId = 0, defaultFShaderId = 0;
    unsigned int defaultShaderId = 0;
    // RL_MAX_SHADER_LOCATIONS entries, indexed by the LOC_ values below. An entry of -1 means the
    // shader lacks that input.
    int *defaultShaderLocs = nullptr;
    unsigned int currentShaderId = 0;
    // The location table used when matrices and colDiffuse are uploaded at flush. If it is null,
    // all those uploads are skipped.
    int *currentShaderLocs = nullptr;

    // Lets rlSetBlendMode skip the flush and GL calls when the mode is unchanged.
    int currentBlendMode = 0;
    // Stored and reported by the getters only; nothing in this file derives sizes from them.
    int framebufferWidth = 0, framebufferHeight = 0;
    // Only stored by rlSetClipPlanes and returned by the getters; no matrix here reads them.
    double cullNear = RL_CULL_DISTANCE_NEAR, cullFar = RL_CULL_DISTANCE_FAR;
};

State S;

// Shader location slots used by the batch (ShaderLocationIndex values)
enum {
    LOC_VERTEX_POSITION = 0,
    LOC_VERTEX_TEXCOORD01 = 1,
    LOC_VERTEX_COLOR = 5,
    LOC_MATRIX_MVP = 6,
    LOC_MATRIX_VIEW = 7,
    LOC_MATRIX_PROJECTION = 8,
    LOC_MATRIX_MODEL = 9,
    LOC_MATRIX_NORMAL = 10,
    LOC_COLOR_DIFFUSE = 12,
    LOC_MAP_DIFFUSE = 15
};

// Returns every slot to an empty quads call on the default texture, so this must run after
// defaultTextureId is loaded. The batch is left with one open call and depth back at -1.
void resetDraws(Batch &b)
{
    for (DrawCall &d : b.draws) d = DrawCall{ RL_QUADS, 0, S.defaultTextureId };
    b.drawCounter = 1;
    b.vertexCounter = 0;
    b.currentDepth = -1.0f;
}

// Valid only while S.batch is non-null. drawCounter is at least 1 after resetDraws, so the index
// never goes below 0.
DrawCall &lastDraw() { return S.batch->draws[S.batch->drawCounter - 1]; }

Matrix &cur() { return S.current ? *S.current : S.modelview; }

// Vertices per primitive, used to keep primitives whole across flushes. Any mode other than lines
// and triangles counts as quads (4).
int primitiveSize(int mode)
{
    switch (mode) {
    case RL_LINES: return 2;
    case RL_TRIANGLES: return 3;
    default: return 4;
    }
}

// Starts a new draw call when the current one already holds vertices
void nextDrawCall()
{
    // An empty current call is reused, so mode or texture changes with no vertices between them do
    // not use up slots. When every slot is taken, the flush resets drawCounter to 1 and the fresh
    // draws[0] becomes the new call.
    if (lastDraw().vertexCount == 0) return;
    // All draw-call slots used: flush, and the new call is the first again
    if (S.batch->drawCounter >= RL_DEFAULT_BATCH_DRAWCALLS) rlDrawRenderBatchActive();
    else S.batch->drawCounter++;
}

// The batch's vertex arrays, one buffer each in this order (vbo[0..3]).
const RglVertexAttrib batchAttribs[4] = {
    { RL_DEFAULT_SHADER_ATTRIB_LOCATION_POSITION, 3, GL_FLOAT, false, sizeof(float) * 3 },
    { RL_DEFAULT_SHADER_ATTRIB_LOCATION_TEXCOORD, 2, GL_FLOAT, false, sizeof(float) * 2 },
    { RL_DEFAULT_SHADER_ATTRIB_LOCATION_NORMAL, 3, GL_FLOAT, false, sizeof(float) * 3 },
    { RL_DEFAULT_SHADER_ATTRIB_LOCATION_COLOR, 4, GL_UNSIGNED_BYTE, true, 4 },
};
// These sizes must match the per-vertex byte counts in batchAttribs that glBufferData and
// glBufferSubData use, or uploads would read past the arrays.
static_assert(sizeof(Batch::vertices) == sizeof(float) * 3 * MAX_VERTICES);
static_assert(sizeof(Batch::colors) == 4 * MAX_VERTICES);

// Needs a current GL context, because it creates one VAO and five buffers. calloc zeroes the
// vertex arrays. resetDraws at the end uses defaultTextureId, which is why rlglInit loads the
// default texture first.
void loadBatch()
{
    S.batch = (Batch *)calloc(1, sizeof(Batch));
    TraceLog(LOG_INFO, "RLGL: Render batch vertex buffers loaded successfully in RAM (CPU)");

    Batch &b = *S.batch;
    glGenVertexArrays(1, &b.vao);
    glBindVertexArray(b.vao);
    glGenBuffers(5, b.vbo);

    // One tightly packed buffer per attribute (stride 0), each sized for MAX_VERTICES. The
    // attribute pointers are recorded in the bound VAO.
    for (int i = 0; i < 4; i++) {
        const RglVertexAttrib &a = batchAttribs[i];
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo[i]);
        // Storage only (data is null); each flush fills the used prefix with glBufferSubData.
        glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(a.vertexBytes * MAX_VERTICES), nullptr, GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(a.loc);
        glVertexAttribPointer(a.loc, a.size, a.type, a.norm, 0, nullptr);
    }

    // Quads are drawn as two triangles each: (0,1,2),(0,2,3)
    unsigned int *indices = (unsigned int *)malloc(sizeof(unsigned int) * QUADS * 6);
    // Quad q owns vertices 4q..4q+3. For q = 2, v = 8 gives triangles (8,9,10) and (8,10,11).
    for (int q = 0; q < QUADS; q++) {
        unsigned int v = (unsigned int)q * 4;
        unsigned int *i = indices + q * 6;
        i[0] = v;
        i[1] = v + 1;
        i[2] = v + 2;
        i[3] = v;
        i[4] = v + 2;
        i[5] = v + 3;
    }
    // Bound while the VAO is bound, so the element buffer becomes part of the VAO's state.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.vbo[4]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(unsigned int) * QUADS * 6, indices, GL_STATIC_DRAW);
    free(indices);

    // The VAO is unbound before the array buffer. GL_ARRAY_BUFFER is not VAO state, so unbinding
    // it afterwards leaves the recorded layout and element buffer intact.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    TraceLog(LOG_INFO, "RLGL: Render batch vertex buffers loaded successfully in VRAM (GPU)");
    resetDraws(b);
}

// A no-op if no batch was ever loaded. Nulling S.batch afterwards turns rlBegin, the vertex calls
// and flushes into no-ops until the next init.
void unloadBatch()
{
    if (!S.batch) return;
    glBindVertexArray(0);
    glDeleteBuffers(5, S.batch->vbo);
    glDeleteVertexArrays(1, &S.batch->vao);
    free(S.batch);
    S.batch = nullptr;
    TraceLog(LOG_INFO, "RLGL: Render batch vertex buffers unloaded successfully from RAM and VRAM");
}

// The default vertex stage reads only position, texcoord and colour, so the normals kept in the
// batch go unused by it.
const char *DEFAULT_VS =
    "#version 330\n"
    "in vec3 vertexPosition;\n"
    "in vec2 vertexTexCoord;\n"
    "in vec4 vertexColor;\n"
    "out vec2 fragTexCoord;\n"
    "out vec4 fragColor;\n"
    "uniform mat4 mvp;\n"
    "void main()\n"
    "{\n"
    "    fragTexCoord = vertexTexCoord;\n"
    "    fragColor = vertexColor;\n"
    "    gl_Position = mvp*vec4(vertexPosition, 1.0);\n"
    "}\n";

// Multiplies texel, colDiffuse and vertex colour. With the 1x1 white default texture and the white
// colDiffuse set at flush, untextured shapes show their plain vertex colour.
const char *DEFAULT_FS =
    "#version 330\n"
    "in vec2 fragTexCoord;\n"
    "in vec4 fragColor;\n"
    "out vec4 finalColor;\n"
    "uniform sampler2D texture0;\n"
    "uniform vec4 colDiffuse;\n"
    "void main()\n"
    "{\n"
    "    finalColor = texture(texture0, fragTexCoord)*colDiffuse*fragColor;\n"
    "}\n";

// The location table is filled with -1 before linking, so if linking fails the table still exists
// and reads as "no inputs". In that case defaultShaderId stays 0, and rlglInit then makes 0 the
// current program.
void loadShaderDefault()
{
    S.defaultShaderLocs = (int *)calloc(RL_MAX_SHADER_LOCATIONS, sizeof(int));
    for (int i = 0; i < RL_MAX_SHADER_LOCATIONS; i++) S.defaultShaderLocs[i] = -1;

    S.defaultVShaderId = rlCompileShader(DEFAULT_VS, GL_VERTEX_SHADER);
    S.defaultFShaderId = rlCompileShader(DEFAULT_FS, GL_FRAGMENT_SHADER);
    S.defaultShaderId = rlLoadShaderProgram(S.defaultVShaderId, S.defaultFShaderId);
    if (S.defaultShaderId == 0) {
        TraceLog(LOG_WARNING, "SHADER: [ID %i] Failed to load default shader", S.defaultShaderId);
        return;
    }
    TraceLog(LOG_INFO, "SHADER: [ID %i] Default shader loaded successfully", S.defaultShaderId);
    int *locs = S.defaultShaderLocs;
    unsigned int id = S.defaultShaderId;
    // These read back the attribute locations that rlLoadShaderProgram bound before linking, plus
    // the three uniforms the batch sets at flush.
    locs[LOC_VERTEX_POSITION] = glGetAttribLocation(id, RL_DEFAULT_SHADER_ATTRIB_NAME_POSITION);
    locs[LOC_VERTEX_TEXCOORD01] = glGetAttribLocation(id, RL_DEFAULT_SHADER_ATTRIB_NAME_TEXCOORD);
    locs[LOC_VERTEX_COLOR] = glGetAttribLocation(id, RL_DEFAULT_SHADER_ATTRIB_NAME_COLOR);
    locs[LOC_MATRIX_MVP] = glGetUniformLocation(id, RL_DEFAULT_SHADER_UNIFORM_NAME_MVP);
    locs[LOC_COLOR_DIFFUSE] = glGetUniformLocation(id, RL_DEFAULT_SHADER_UNIFORM_NAME_COLOR);
    locs[LOC_MAP_DIFFUSE] = glGetUniformLocation(id, RL_DEFAULT_SHADER_SAMPLER2D_NAME_TEXTURE0);
}

// glUseProgram(0) comes first so the program is not in use when it is deleted. The stages are
// detached before deletion so they are freed with the program.
void unloadShaderDefault()
{
    glUseProgram(0);
    if (S.defaultShaderId == 0) return;
    glDetachShader(S.defaultShaderId, S.defaultVShaderId);
    glDetachShader(S.defaultShaderId, S.defaultFShaderId);
    glDeleteShader(S.defaultVShaderId);
    glDeleteShader(S.defaultFShaderId);
    glDeleteProgram(S.defaultShaderId);
    free(S.defaultShaderLocs);
    TraceLog(LOG_INFO, "SHADER: [ID %i] Default shader unloaded successfully", S.defaultShaderId);
    // Cleared so that a later rlglInit, or rlLoadShaderCode comparing against these ids, does not
    // see stale values.
    S.defaultShaderId = 0;
    S.defaultShaderLocs = nullptr;
}

// A new buffer, filled and left bound on its target
unsigned int loadBuffer(GLenum target, const void *data, int size, bool dynamic)
{
    unsigned int id = 0;
    glGenBuffers(1, &id);
    glBindBuffer(target, id);
    // size is in bytes. A null data pointer only reserves the storage.
    glBufferData(target, size, data, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    return id;
}

// Logs a shader's or program's info log as "<what> error"
void logInfo(unsigned int id, bool program, const char *what)
{
    // The reported length counts the terminator. The extra zeroed byte from calloc keeps the text
    // terminated even if the driver writes less.
    GLint len = 0;
    if (program) glGetProgramiv(id, GL_INFO_LOG_LENGTH, &len);
    else glGetShaderiv(id, GL_INFO_LOG_LENGTH, &len);
    if (len <= 0) return;
    char *log = (char *)calloc((size_t)len + 1, 1);
    if (program) glGetProgramInfoLog(id, len, nullptr, log);
    else glGetShaderInfoLog(id, len, nullptr, log);
    TraceLog(LOG_WARNING, "SHADER: [ID %i] %s error: %s", id, what, log);
    free(log);
}

void uploadMatrix(int loc, const Matrix &m)
{
    // Skipped when the shader lacks the uniform (-1). MatrixToFloatV yields column-major floats,
    // which matches passing GL_FALSE for transpose.
    if (loc != -1) glUniformMatrix4fv(loc, 1, GL_FALSE, MatrixToFloatV(m).v);
}


}  // namespace

// ---------------------------------------------------------------------------
// Matrix stack

extern "C" {

// Only projection and modelview retarget cur(). Any other mode is recorded in matrixMode while
// cur() keeps its previous target.
void rlMatrixMode(int mode)
{
    if (mode == RL_PROJECTION) S.current = &S.projection;
    else if (mode == RL_MODELVIEW) S.current = &S.modelview;
    S.matrixMode = mode;
}

// The first push in modelview mode redirects cur() to transform. Later translates, rotates and
// scales then build the CPU-side per-vertex transform, and modelview stays the view matrix
// uploaded at flush. The copy saved is of transform, not of modelview.
void rlPushMatrix(void)
{
    if (S.stackCounter >= RL_MAX_MATRIX_STACK_SIZE) {
        TraceLog(LOG_ERROR, "RLGL: Matrix stack overflow (RL_MAX_MATRIX_STACK_SIZE)");
        return;
    }
    if (S.matrixMode == RL_MODELVIEW) {
        S.transformRequired = true;
        S.current = &S.transform;
    }
    S.stack[S.stackCounter++] = cur();
}

// Restores into whatever cur() targets now. An empty stack restores nothing, but in modelview mode
// it still points cur() back at modelview and stops per-vertex transforming. transform keeps its
// last value.
void rlPopMatrix(void)
{
    if (S.stackCounter > 0) {
        cur() = S.stack[--S.stackCounter];
    }
    if (S.stackCounter == 0 && S.matrixMode == RL_MODELVIEW) {
        S.current = &S.modelview;
        S.transformRequired = false;
    }
}

void rlLoadIdentity(void) { cur() = MatrixIdentity(); }

// The translation is composed so that it acts on vertices before what cur() already holds, like a
// classic glTranslate call.
void rlTranslatef(float x, float y, float z)
{
    cur() = MatrixMultiply(MatrixTranslate(x, y, z), cur());
}

// A non-unit axis is normalised first: (0,0,2) has len2 4, inv 0.5, giving (0,0,1). At 90 degrees
// s = 1, c = 0, t = 1, so m0 = 0, m1 = 1, m4 = -1, m5 = 0, m10 = 1, and the x axis maps to
// (0,1,0). A zero axis is left as it is.
void rlRotatef(float angle, float x, float y, float z)
{
    float len2 = x * x + y * y + z * z;
    if (len2 != 1.0f && len2 != 0.0f) {
        float inv = 1.0f / sqrtf(len2);
        x *= inv;
        y *= inv;
        z *= inv;
    }
    float s = sinf(angle * DEG2RAD), c = cosf(angle * DEG2RAD), t = 1.0f - c;
    Matrix r = MatrixIdentity();
    r.m0 = x * x * t + c;
    r.m1 = y * x * t + z * s;
    r.m2 = z * x * t - y * s;
    r.m4 = x * y * t - z * s;
    r.m5 = y * y * t + c;
    r.m6 = z * y * t + x * s;
    r.m8 = x * z * t + y * s;
    r.m9 = y * z * t - x * s;
    r.m10 = z * z * t + c;
    cur() = MatrixMultiply(r, cur());
}

void rlScalef(float x, float y, float z)
{
    cur() = MatrixMultiply(MatrixScale(x, y, z), cur());
}

// f holds 16 floats in OpenGL column-major order. Matrix declares its fields as m0, m4, m8, m12,
// m1, ..., so this brace order sets each mN from f[N].
void rlMultMatrixf(const float *f)
{
    Matrix m = { f[0], f[4], f[8], f[12], f[1], f[5], f[9], f[13],
                 f[2], f[6], f[10], f[14], f[3], f[7], f[11], f[15] };
    cur() = MatrixMultiply(m, cur());
}

// The operand order is reversed from rlTranslatef: cur() comes first and the frustum second, so
// the projection is composed after the existing matrix.
void rlFrustum(double left, double right, double bottom, double top, double znear, double zfar)
{
    cur() = MatrixMultiply(cur(), MatrixFrustum(left, right, bottom, top, znear, zfar));
}

void rlOrtho(double left, double right, double bottom, double top, double znear, double zfar)
{
    cur() = MatrixMultiply(cur(), MatrixOrtho(left, right, bottom, top, znear, zfar));
}

void rlViewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }

// Only stored for the getters; no projection in this file is rebuilt from them.
void rlSetClipPlanes(double nearPlane, double farPlane)
{
    S.cullNear = nearPlane;
    S.cullFar = farPlane;
}

double rlGetCullDistanceNear(void) { return S.cullNear; }
double rlGetCullDistanceFar(void) { return S.cullFar; }

Matrix rlGetMatrixModelview(void) { return S.modelview; }
Matrix rlGetMatrixProjection(void) { return S.projection; }
Matrix rlGetMatrixTransform(void) { return S.transform; }
void rlSetMatrixModelview(Matrix view) { S.modelview = view; }
void rlSetMatrixProjection(Matrix proj) { S.projection = proj; }

// ---------------------------------------------------------------------------
// Vertices into the batch

void rlBegin(int mode)
{
    // A new call opens only when the mode differs, and its texture resets to the default. For a
    // non-quad mode, rlSetTexture therefore has to come after rlBegin, or the texture is lost.
    // Calling rlBegin with the same mode keeps the current call and its texture.
    if (!S.batch) return;
    if (lastDraw().mode != mode) {
        nextDrawCall();
        DrawCall &d = lastDraw();
        d.mode = mode;
        d.vertexCount = 0;
        d.textureId = S.defaultTextureId;
    }
}

void rlEnd(void)
{
    // Only advances the 2D depth. The shape's vertices stay in the batch until the next flush.
    if (S.batch) S.batch->currentDepth += 1.0f / 20000.0f;
}

// A no-op without a batch. Vertices land in the current draw call. The GPU draw happens later, in
// rlDrawRenderBatchActive.
void rlVertex3f(float x, float y, float z)
{
    if (!S.batch) return;
    Batch &b = *S.batch;
    // Keep whole primitives inside one batch
    int prim = primitiveSize(lastDraw().mode);
    // The check runs only at the first vertex of each primitive, for the whole primitive. With 2
    // slots left and a quad starting, vertexCounter + 4 exceeds MAX_VERTICES, so the batch flushes
    // first and the quad never spans two uploads.
    if (lastDraw().vertexCount % prim == 0) rlCheckRenderBatchLimit(prim);

    float tx = x, ty = y, tz = z;
    // A column-major multiply with w taken as 1, so m12..m14 add the translation. It applies only
    // between a modelview push and the pop that empties the stack.
    if (S.transformRequired) {
        const Matrix &m = S.transform;
        tx = m.m0 * x + m.m4 * y + m.m8 * z + m.m12;
        ty = m.m1 * x + m.m5 * y + m.m9 * z + m.m13;
        tz = m.m2 * x + m.m6 * y + m.m10 * z + m.m14;
    }
    int v = b.vertexCounter;
    b.vertices[3 * v] = tx;
    b.vertices[3 * v + 1] = ty;
    b.vertices[3 * v + 2] = tz;
    b.texcoords[2 * v] = S.texcoordx;
    b.texcoords[2 * v + 1] = S.texcoordy;
    b.normals[3 * v] = S.normalx;
    b.normals[3 * v + 1] = S.normaly;
    b.normals[3 * v + 2] = S.normalz;
    b.colors[4 * v] = S.colorr;
    b.colors[4 * v + 1] = S.colorg;
    b.colors[4 * v + 2] = S.colorb;
    b.colors[4 * v + 3] = S.colora;
    b.vertexCounter++;
    // Both counters move together. The draw offsets computed at flush rely on the per-call counts
    // summing to vertexCounter.
    lastDraw().vertexCount++;
}

// Without a batch, z falls back to 0, but rlVertex3f then returns without storing anything.
void rlVertex2f(float x, float y) { rlVertex3f(x, y, S.batch ? S.batch->currentDepth : 0.0f); }
void rlVertex2i(int x, int y) { rlVertex2f((float)x, (float)y); }

void rlTexCoord2f(float x, float y)
{
    S.texcoordx = x;
    S.texcoordy = y;
}

// The normal is transformed by the upper 3x3 of transform only (no translation) and then
// normalised, so (0,0,3) becomes (0,0,1). A zero vector stays zero. The result applies to the
// vertices that follow.
void rlNormal3f(float x, float y, float z)
{
    float nx = x, ny = y, nz = z;
    if (S.transformRequired) {
        const Matrix &m = S.transform;
        nx = m.m0 * x + m.m4 * y + m.m8 * z;
        ny = m.m1 * x + m.m5 * y + m.m9 * z;
        nz = m.m2 * x + m.m6 * y + m.m10 * z;
    }
    float len = sqrtf(nx * nx + ny * ny + nz * nz);
    if (len != 0.0f) {
        nx /= len;
        ny /= len;
        nz /= len;
    }
    S.normalx = nx;
    S.normaly = ny;
    S.normalz = nz;
}

void rlColor4ub(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    S.colorr = r;
    S.colorg = g;
    S.colorb = b;
    S.colora = a;
}

// Expects components in 0..1 and truncates: 0.5 * 255 = 127.5 becomes 127.
void rlColor4f(float x, float y, float z, float w)
{
    rlColor4ub((unsigned char)(x * 255), (unsigned char)(y * 255), (unsigned char)(z * 255), (unsigned char)(w * 255));
}

void rlColor3f(float x, float y, float z) { rlColor4f(x, y, z, 1.0f); }

// ---------------------------------------------------------------------------
// State

void rlSetTexture(unsigned int id)
{
    // Passing 0 does not switch the current call back to the default texture. It only flushes when
    // the vertex store is already full.
    if (!S.batch) return;
    if (id == 0) {
        if (S.batch->vertexCounter >= MAX_VERTICES) rlDrawRenderBatchActive();
        return;
    }
    // A texture change on a call that already holds vertices opens a new call. An empty call is
    // reused with the new texture.
    if (lastDraw().textureId != id) {
        // A fresh call keeps its reset mode (quads), so a following
        // rlBegin(RL_QUADS) keeps this texture
        nextDrawCall();
        DrawCall &d = lastDraw();
        d.textureId = id;
        d.vertexCount = 0;
    }
}

// slot counts from 0, so slot 2 selects GL_TEXTURE2.
void rlActiveTextureSlot(int slot) { glActiveTexture(GL_TEXTURE0 + slot); }
void rlEnableTexture(unsigned int id) { glBindTexture(GL_TEXTURE_2D, id); }
void rlDisableTexture(void) { glBindTexture(GL_TEXTURE_2D, 0); }

// RL_ parameter and value constants are passed to GL by cast, so they must equal the GL enums. The
// texture is bound only for the change, and unit binding 0 is left afterwards.
void rlTextureParameters(unsigned int id, int param, int value)
{
    glBindTexture(GL_TEXTURE_2D, id);
    switch (param) {
    case RL_TEXTURE_WRAP_S:
    case RL_TEXTURE_WRAP_T:
        if (value == RL_TEXTURE_WRAP_MIRROR_CLAMP) {
            TraceLog(LOG_WARNING, "GL: Clamp mirror wrap mode not supported (GL_MIRROR_CLAMP_EXT)");
        } else {
            glTexParameteri(GL_TEXTURE_2D, (GLenum)param, value);
        }
        break;
    case RL_TEXTURE_MAG_FILTER:
    case RL_TEXTURE_MIN_FILTER:
        glTexParameteri(GL_TEXTURE_2D, (GLenum)param, value);
        break;
    default:
        TraceLog(LOG_WARNING, "GL: Texture parameter 0x%x not supported", param);
        break;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void rlEnableShader(unsigned int id) { glUseProgram(id); }
void rlDisableShader(void) { glUseProgram(0); }
void rlEnableFramebuffer(unsigned int id) { glBindFramebuffer(GL_FRAMEBUFFER, id); }
void rlDisableFramebuffer(void) { glBindFramebuffer(GL_FRAMEBUFFER, 0); }
// These capability toggles check rlCheckContext, while rlEnableDepthMask, the bind wrappers and
// the rest of this file call GL directly.
void rlEnableColorBlend(void)
{
    if (rlCheckContext(__func__)) glEnable(GL_BLEND);
}
void rlDisableColorBlend(void)
{
    if (rlCheckContext(__func__)) glDisable(GL_BLEND);
}
void rlEnableDepthTest(void)
{
    if (rlCheckContext(__func__)) glEnable(GL_DEPTH_TEST);
}
void rlDisableDepthTest(void)
{
    if (rlCheckContext(__func__)) glDisable(GL_DEPTH_TEST);
}
void rlEnableDepthMask(void) { glDepthMask(GL_TRUE); }
void rlDisableDepthMask(void) { glDepthMask(GL_FALSE); }
void rlEnableBackfaceCulling(void)
{
    if (rlCheckContext(__func__)) glEnable(GL_CULL_FACE);
}
void rlDisableBackfaceCulling(void)
{
    if (rlCheckContext(__func__)) glDisable(GL_CULL_FACE);
}
void rlEnableScissorTest(void)
{
    if (rlCheckContext(__func__)) glEnable(GL_SCISSOR_TEST);
}
void rlDisableScissorTest(void)
{
    if (rlCheckContext(__func__)) glDisable(GL_SCISSOR_TEST);
}
// x and y from the bottom-left corner of the current framebuffer
void rlScissor(int x, int y, int width, int height)
{
    // The scissor rectangle only takes effect while the scissor test is enabled.
    if (rlCheckContext(__func__)) glScissor(x, y, width, height);
}

// Pending vertices are flushed first so they draw under the old mode. An unsupported mode logs a
// warning and returns after that flush, leaving currentBlendMode and the GL blend state unchanged.
void rlSetBlendMode(int mode)
{
    if (S.currentBlendMode == mode) return;
    rlDrawRenderBatchActive();
    GLenum eq = GL_FUNC_ADD;
    switch (mode) {
    case BLEND_ALPHA: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
    case BLEND_ADDITIVE: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
    case BLEND_MULTIPLIED: glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA); break;
    case BLEND_ADD_COLORS: glBlendFunc(GL_ONE, GL_ONE); break;
    case BLEND_SUBTRACT_COLORS:
        glBlendFunc(GL_ONE, GL_ONE);
        eq = GL_FUNC_SUBTRACT;
        break;
    case BLEND_ALPHA_PREMULTIPLY: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    case BLEND_CUSTOM:
    case BLEND_CUSTOM_SEPARATE:
        // No custom factors can be set through this layer: raylib's defaults
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    default:
        TraceLog(LOG_WARNING, "RLGL: Blend mode %i not supported", mode);
        return;
    }
    // Every accepted mode sets the equation, so leaving BLEND_SUBTRACT_COLORS restores addition.
    glBlendEquation(eq);
    S.currentBlendMode = mode;
}

void rlClearColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    // Bytes scale to 0..1: 128 becomes about 0.502.
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

void rlClearScreenBuffers(void) { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

void rlCheckErrors(void)
{
    // glGetError returns one recorded error per call, so the loop drains all pending errors and
    // logs each one.
    for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError()) {
        const char *name = "unknown";
        switch (err) {
        case GL_INVALID_ENUM: name = "GL_INVALID_ENUM"; break;
        case GL_INVALID_VALUE: name = "GL_INVALID_VALUE"; break;
        case GL_INVALID_OPERATION: name = "GL_INVALID_OPERATION"; break;
        case GL_OUT_OF_MEMORY: name = "GL_OUT_OF_MEMORY"; break;
        case GL_INVALID_FRAMEBUFFER_OPERATION: name = "GL_INVALID_FRAMEBUFFER_OPERATION"; break;
        }
        TraceLog(LOG_WARNING, "GL: Error detected: %s (0x%x)", name, err);
    }
}

// ---------------------------------------------------------------------------
// Life cycle

void rlLoadExtensions(void *loader)
{
    // Loads the GL entry points through the given loader. It must run before any other GL call in
    // this file, including the queries below.
    rglLoadFunctions(loader);
    // Report what the driver offers
    GLint extCount = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extCount);
    TraceLog(LOG_INFO, "GL: Supported extensions count: %i", extCount);
    TraceLog(LOG_INFO, "GL: OpenGL device information:");
    TraceLog(LOG_INFO, "    > Vendor:   %s", (const char *)glGetString(GL_VENDOR));
    TraceLog(LOG_INFO, "    > Renderer: %s", (const char *)glGetString(GL_RENDERER));
    TraceLog(LOG_INFO, "    > Version:  %s", (const char *)glGetString(GL_VERSION));
    TraceLog(LOG_INFO, "    > GLSL:     %s", (const char *)glGetString(GL_SHADING_LANGUAGE_VERSION));
    // The same driver strings are queried again and handed to crash::setgl.
    crash::setgl((const char *)glGetString(GL_VENDOR), (const char *)glGetString(GL_RENDERER),
                 (const char *)glGetString(GL_VERSION));
    // Fixed messages; nothing is queried for them.
    TraceLog(LOG_INFO, "GL: VAO functions available (core in OpenGL 3.3)");
    TraceLog(LOG_INFO, "GL: NPOT textures available (core in OpenGL 3.3), full NPOT textures supported");
}

// The order matters. ready is set first. The default texture comes before loadBatch, whose
// resetDraws stamps its id. The default shader is loaded before it becomes the current one.
void rlglInit(int width, int height)
{
    // Resets every field, including stale ids left by a previous rlglInit/rlglClose pair.
    S = State();
    S.ready = true;
    S.modelview = S.projection = S.transform = MatrixIdentity();
    // Every stack slot starts as identity.
    for (Matrix &m : S.stack) m = MatrixIdentity();
    S.current = &S.modelview;
    S.matrixMode = RL_MODELVIEW;

    unsigned char white[4] = { 255, 255, 255, 255 };
    // A single opaque white pixel with one level. Untextured draw calls sample it, so the texel
    // factor in the default shader is 1.
    S.defaultTextureId = rlLoadTexture(white, 1, 1, RL_PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, 1);
    if (S.defaultTextureId != 0)
        TraceLog(LOG_INFO, "TEXTURE: [ID %i] Default texture loaded successfully", S.defaultTextureId);
    else
        TraceLog(LOG_WARNING, "TEXTURE: Failed to load default texture");

    loadShaderDefault();
    S.currentShaderId = S.defaultShaderId;
    S.currentShaderLocs = S.defaultShaderLocs;

    loadBatch();

    // LEQUAL lets a fragment at equal depth pass. Depth testing starts off and blending starts on.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
    glEnable(GL_BLEND);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_CULL_FACE);
    // Pixel rows are tightly packed when uploaded, for any width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    rglClearDepth(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Matches the glBlendFunc set above, so a first rlSetBlendMode(BLEND_ALPHA) does nothing.
    S.currentBlendMode = BLEND_ALPHA;

    S.framebufferWidth = width;
    S.framebufferHeight = height;
    TraceLog(LOG_INFO, "RLGL: Default OpenGL state initialized successfully");
}

// Frees the batch, the default shader and the default texture, then clears ready. Afterwards
// S.batch is null, so drawing calls do nothing and the guarded toggles report errors.
void rlglClose(void)
{
    unloadBatch();
    unloadShaderDefault();
    if (S.defaultTextureId != 0) {
        glDeleteTextures(1, &S.defaultTextureId);
        TraceLog(LOG_INFO, "TEXTURE: [ID %i] Default texture unloaded successfully", S.defaultTextureId);
        S.defaultTextureId = 0;
    }
    S.ready = false;
}

// Decides only from S.ready, which rlglInit sets and rlglClose clears.
bool rlCheckContext(const char *function)
{
    if (S.ready) return true;
    TraceLog(LOG_ERROR, "GL: %s() called without an OpenGL context (window closed or not yet open), nothing done", function);
    return false;
}

void rlSetFramebufferWidth(int width)
{
    S.framebufferWidth = width;
}
int rlGetFramebufferWidth(void) { return S.framebufferWidth; }
void rlSetFramebufferHeight(int height) { S.framebufferHeight = height; }
int rlGetFramebufferHeight(void) { return S.framebufferHeight; }
unsigned int rlGetTextureIdDefault(void) { return S.defaultTextureId; }
unsigned int rlGetShaderIdDefault(void) { return S.defaultShaderId; }
int *rlGetShaderLocsDefault(void) { return S.defaultShaderLocs; }

// ---------------------------------------------------------------------------
// Batch

}  // extern "C"

namespace {

// The textures registered with SetShaderValueTexture, each on its unit 1..4
void bindRegisteredTextures()
{
    // Free slots (0) are skipped. The active unit returns to 0, where each draw call binds its own
    // texture.
    for (int i = 0; i < RL_DEFAULT_BATCH_MAX_TEXTURE_UNITS; i++) {
        if (S.activeTextureId[i] > 0) {
            glActiveTexture(GL_TEXTURE1 + i);
            glBindTexture(GL_TEXTURE_2D, S.activeTextureId[i]);
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace

extern "C" {

// Uploads only the used prefix of each vertex array, sets the current shader's matrices, then
// draws each call in order. The draw slots and sampler registrations are reset even when nothing
// was drawn.
void rlDrawRenderBatchActive(void)
{
    if (!S.batch) return;  // no window yet
    Batch &b = *S.batch;
    // With no vertices, no GL call is made, though the reset below still runs.
    if (b.vertexCounter > 0) {
        int n = b.vertexCounter;
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo[0]);
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(float) * 3 * n, b.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo[1]);
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(float) * 2 * n, b.texcoords);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo[2]);
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(float) * 3 * n, b.normals);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo[3]);
        glBufferSubData(GL_ARRAY_BUFFER, 0, 4 * n, b.colors);
        glBindBuffer(GL_ARRAY_BUFFER, 0);

        const int *locs = S.currentShaderLocs;
        glUseProgram(S.currentShaderId);
        if (locs) {
            // The MVP is modelview composed with projection through MatrixMultiply. The normal
            // matrix is the inverse transpose of transform.
            uploadMatrix(locs[LOC_MATRIX_MVP], MatrixMultiply(S.modelview, S.projection));
            uploadMatrix(locs[LOC_MATRIX_PROJECTION], S.projection);
            uploadMatrix(locs[LOC_MATRIX_VIEW], S.modelview);
            uploadMatrix(locs[LOC_MATRIX_MODEL], S.transform);
            uploadMatrix(locs[LOC_MATRIX_NORMAL], MatrixTranspose(MatrixInvert(S.transform)));
            // colDiffuse is white and texture0 reads unit 0, where each draw call's texture is
            // bound below.
            if (locs[LOC_COLOR_DIFFUSE] != -1) glUniform4f(locs[LOC_COLOR_DIFFUSE], 1.0f, 1.0f, 1.0f, 1.0f);
            if (locs[LOC_MAP_DIFFUSE] != -1) glUniform1i(locs[LOC_MAP_DIFFUSE], 0);
        }

        glBindVertexArray(b.vao);
        bindRegisteredTextures();

        // Each call starts where the previous calls' vertices end. A quads call of 8 vertices
        // followed by a triangles call of 6 draws the second from offset 8.
        int offset = 0;
        for (int i = 0; i < b.drawCounter; i++) {
            const DrawCall &d = b.draws[i];
            if (d.vertexCount > 0) {
                glBindTexture(GL_TEXTURE_2D, d.textureId);
                if (d.mode == RL_QUADS) {
                    // Quad calls go to rglDrawQuads, along with the batch buffers and attribute
                    // layout.
                    rglDrawQuads(b.vbo, batchAttribs, offset, d.vertexCount);
                } else {
                    // Any mode other than quads and lines is drawn as triangles.
                    glDrawArrays(d.mode == RL_LINES ? GL_LINES : GL_TRIANGLES, offset, d.vertexCount);
                }
            }
            // Empty calls add 0, so the offset stays correct past them.
            offset += d.vertexCount;
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindVertexArray(0);
        glUseProgram(0);
    }
    resetDraws(b);
    // Sampler registrations last for one flush. Shader textures must be registered again before
    // the next one.
    for (unsigned int &id : S.activeTextureId) id = 0;
}

// Returns true only when it flushed. If vertexCounter is MAX_VERTICES - 2 and vCount is 4, the
// batch is drawn. At MAX_VERTICES - 4 it still fits and nothing happens.
bool rlCheckRenderBatchLimit(int vCount)
{
    if (!S.batch) return false;
    if (S.batch->vertexCounter + vCount <= MAX_VERTICES) return false;
    // Carry the current primitive mode and texture over to the fresh batch
    DrawCall keep = lastDraw();
    rlDrawRenderBatchActive();
    DrawCall &d = lastDraw();
    d.mode = keep.mode;
    d.textureId = keep.textureId;
    return true;
}

// ---------------------------------------------------------------------------
// Vertex arrays and buffers

unsigned int rlLoadVertexArray(void)
{
    unsigned int id = 0;
    glGenVertexArrays(1, &id);
    return id;
}

unsigned int rlLoadVertexBuffer(const void *buffer, int size, bool dynamic)
{
    return loadBuffer(GL_ARRAY_BUFFER, buffer, size, dynamic);
}

unsigned int rlLoadVertexBufferElement(const void *buffer, int size, bool dynamic)
{
    return loadBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer, size, dynamic);
}

// offset and dataSize are in bytes. The buffer is left bound on GL_ARRAY_BUFFER.
void rlUpdateVertexBuffer(unsigned int bufferId, const void *data, int dataSize, int offset)
{
    glBindBuffer(GL_ARRAY_BUFFER, bufferId);
    glBufferSubData(GL_ARRAY_BUFFER, offset, dataSize, data);
}

// The VAO is unbound before it is deleted, so the call works even on the bound VAO.
void rlUnloadVertexArray(unsigned int vaoId)
{
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vaoId);
    TraceLog(LOG_INFO, "VAO: [ID %i] Unloaded vertex array data from VRAM (GPU)", vaoId);
}

void rlUnloadVertexBuffer(unsigned int vboId) { glDeleteBuffers(1, &vboId); }

void rlSetVertexAttribute(unsigned int index, int compSize, int type, bool normalized, int stride, int offset)
{
    // offset is a byte offset into the buffer bound on GL_ARRAY_BUFFER, passed in the pointer
    // argument as GL expects.
    glVertexAttribPointer(index, compSize, (GLenum)type, normalized, stride, (const void *)(size_t)offset);
}

// value is read as floats for every type. count is ignored, so only one value is set.
void rlSetVertexAttributeDefault(int locIndex, const void *value, int attribType, int count)
{
    const float *v = (const float *)value;
    (void)count;
    switch (attribType) {
    case SHADER_ATTRIB_FLOAT: glVertexAttrib1fv(locIndex, v); break;
    case SHADER_ATTRIB_VEC2: glVertexAttrib2fv(locIndex, v); break;
    case SHADER_ATTRIB_VEC3: glVertexAttrib3fv(locIndex, v); break;
    case SHADER_ATTRIB_VEC4: glVertexAttrib4fv(locIndex, v); break;
    default: TraceLog(LOG_WARNING, "SHADER: Failed to set attrib default value, data type not recognized");
    }
}

// Always reports success.
bool rlEnableVertexArray(unsigned int vaoId)
{
    glBindVertexArray(vaoId);
    return true;
}

void rlDisableVertexArray(void) { glBindVertexArray(0); }
void rlEnableVertexBuffer(unsigned int id) { glBindBuffer(GL_ARRAY_BUFFER, id); }
void rlDisableVertexBuffer(void) { glBindBuffer(GL_ARRAY_BUFFER, 0); }
void rlEnableVertexBufferElement(unsigned int id) { glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, id); }
void rlDisableVertexBufferElement(void) { glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0); }
void rlEnableVertexAttribute(unsigned int index) { glEnableVertexAttribArray(index); }
void rlDisableVertexAttribute(unsigned int index) { glDisableVertexAttribArray(index); }
// Always triangles; offset and count are in vertices.
void rlDrawVertexArray(int offset, int count) { glDrawArrays(GL_TRIANGLES, offset, count); }

// Indices are 16-bit, and offset counts indices, not bytes: offset 3 moves the pointer by 6 bytes.
// buffer is handed to glDrawElements as its index pointer.
void rlDrawVertexArrayElements(int offset, int count, const void *buffer)
{
    const unsigned short *ptr = (const unsigned short *)buffer;
    if (offset > 0) ptr += offset;
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, ptr);
}

// ---------------------------------------------------------------------------
// Textures and framebuffers

void rlGetGlTextureFormats(int format, unsigned int *glInternalFormat, unsigned int *glFormat, unsigned int *glType)
{
    *glInternalFormat = 0;
    *glFormat = 0;
    *glType = 0;
    // All three outputs were zeroed first, so a format that neither branch knows leaves
    // glInternalFormat at 0. rlLoadTexture and rlUpdateTexture treat that as failure. Gray formats
    // are handled by rglGrayFormats when it returns true.
    if (rglGrayFormats(format, glInternalFormat, glFormat, glType)) return;
    switch (format) {
    case RL_PIXELFORMAT_UNCOMPRESSED_R5G6B5:
        *glInternalFormat = GL_RGB565;
        *glFormat = GL_RGB;
        *glType = GL_UNSIGNED_SHORT_5_6_5;
        break;
    case RL_PIXELFORMAT_UNCOMPRESSED_R8G8B8:
        *glInternalFormat = GL_RGB8;
        *glFormat = GL_RGB;
        *glType = GL_UNSIGNED_BYTE;
        break;
    case RL_PIXELFORMAT_UNCOMPRESSED_R5G5B5A1:
        *glInternalFormat = GL_RGB5_A1;
        *glFormat = GL_RGBA;
        *glType = GL_UNSIGNED_SHORT_5_5_5_1;
        break;
    case RL_PIXELFORMAT_UNCOMPRESSED_R4G4B4A4:
        *glInternalFormat = GL_RGBA4;
        *glFormat = GL_RGBA;
        *glType = GL_UNSIGNED_SHORT_4_4_4_4;
        break;
    case RL_PIXELFORMAT_UNCOMPRESSED_R8G8B8A8:
        *glInternalFormat = GL_RGBA8;
        *glFormat = GL_RGBA;
        *glType = GL_UNSIGNED_BYTE;
        break;
    case PIXELFORMAT_UNCOMPRESSED_R32:
        *glInternalFormat = GL_R32F;
        *glFormat = GL_RED;
        *glType = GL_FLOAT;
        break;
    case PIXELFORMAT_UNCOMPRESSED_R32G32B32:
        *glInternalFormat = GL_RGB32F;
        *glFormat = GL_RGB;
        *glType = GL_FLOAT;
        break;
    case PIXELFORMAT_UNCOMPRESSED_R32G32B32A32:
        *glInternalFormat = GL_RGBA32F;
        *glFormat = GL_RGBA;
        *glType = GL_FLOAT;
        break;
    case PIXELFORMAT_UNCOMPRESSED_R16:
        *glInternalFormat = GL_R16F;
        *glFormat = GL_RED;
        *glType = GL_HALF_FLOAT;
        break;
    case PIXELFORMAT_UNCOMPRESSED_R16G16B16:
        *glInternalFormat = GL_RGB16F;
        *glFormat = GL_RGB;
        *glType = GL_HALF_FLOAT;
        break;
    case PIXELFORMAT_UNCOMPRESSED_R16G16B16A16:
        *glInternalFormat = GL_RGBA16F;
        *glFormat = GL_RGBA;
        *glType = GL_HALF_FLOAT;
        break;
    default: TraceLog(LOG_WARNING, "TEXTURE: Current format not supported (%i)", format); break;
    }
}

// Indexed directly by format value, so 0 reads UNKNOWN. Values past the table, including negative
// ones cast to unsigned, also read UNKNOWN.
const char *rlGetPixelFormatName(unsigned int format)
{
    static const char *const names[] = {
        "UNKNOWN", "GRAYSCALE", "GRAY_ALPHA", "R5G6B5", "R8G8B8", "R5G5B5A1", "R4G4B4A4", "R8G8B8A8",
        "R32", "R32G32B32", "R32G32B32A32", "R16", "R16G16B16", "R16G16B16A16",
        "DXT1_RGB", "DXT1_RGBA", "DXT3_RGBA", "DXT5_RGBA", "ETC1_RGB", "ETC2_RGB", "ETC2_RGBA",
        "PVRT_RGB", "PVRT_RGBA", "ASTC_4x4_RGBA", "ASTC_8x8_RGBA"
    };
    return format < sizeof(names) / sizeof(names[0]) ? names[format] : "UNKNOWN";
}

// Returns 0 for an unknown format or a non-positive size. Otherwise it uploads mipmapCount levels
// read back to back from data. An 8x4 texture with 3 levels takes 8x4, 4x2 and 2x1 blocks in that
// order.
unsigned int rlLoadTexture(const void *data, int width, int height, int format, int mipmapCount)
{
    unsigned int glInternalFormat, glFormat, glType;
    rlGetGlTextureFormats(format, &glInternalFormat, &glFormat, &glType);
    if (glInternalFormat == 0 || width <= 0 || height <= 0) {
        TraceLog(LOG_WARNING, "TEXTURE: Failed to load texture");
        return 0;
    }

    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    unsigned int id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);

    int w = width, h = height;
    const unsigned char *level = (const unsigned char *)data;
    // A count below 1 still uploads the base level.
    if (mipmapCount < 1) mipmapCount = 1;
    for (int i = 0; i < mipmapCount; i++) {
        glTexImage2D(GL_TEXTURE_2D, i, (GLint)glInternalFormat, w, h, 0, glFormat, glType, level);
        // A null data pointer allocates every level without contents and never advances the
        // pointer.
        if (level) level += GetPixelDataSize(w, h, format);
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }

    // Runs while the new texture is still bound, so it applies to this texture.
    rglGraySwizzle(format);

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Mipmapped textures are filtered linearly across levels. Single-level textures sample
    // nearest, which keeps pixel art sharp.
    if (mipmapCount > 1) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, 0);

    TraceLog(LOG_INFO, "TEXTURE: [ID %i] Texture loaded successfully (%ix%i | %s | %i mipmaps)",
             id, width, height, rlGetPixelFormatName((unsigned int)format), mipmapCount);
    return id;
}

// A renderbuffer when asked, otherwise a texture, both in rglDepthFormat(). The renderbuffer's
// actual depth bits are read back for the log. The id is returned without checking for errors.
unsigned int rlLoadTextureDepth(int width, int height, bool useRenderBuffer)
{
    unsigned int id = 0;
    if (useRenderBuffer) {
        glGenRenderbuffers(1, &id);
        glBindRenderbuffer(GL_RENDERBUFFER, id);
        glRenderbufferStorage(GL_RENDERBUFFER, rglDepthFormat(), width, height);
        GLint bits = 0;
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_DEPTH_SIZE, &bits);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        TraceLog(LOG_INFO, "TEXTURE: [ID %i] Depth renderbuffer loaded successfully (%i bits)", id, bits);
    } else {
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, (GLint)rglDepthFormat(), width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        TraceLog(LOG_INFO, "TEXTURE: [ID %i] Depth texture loaded successfully", id);
    }
    return id;
}

// Writes a region of level 0 only. The texture is left bound whether or not the format is known.
void rlUpdateTexture(unsigned int id, int offsetX, int offsetY, int width, int height, int format, const void *data)
{
    unsigned int glInternalFormat, glFormat, glType;
    rlGetGlTextureFormats(format, &glInternalFormat, &glFormat, &glType);
    glBindTexture(GL_TEXTURE_2D, id);
    if (glInternalFormat != 0) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, offsetX, offsetY, width, height, glFormat, glType, data);
    } else {
        TraceLog(LOG_WARNING, "TEXTURE: [ID %i] Failed to update for current texture format (%i)", id, format);
    }
}

void rlUnloadTexture(unsigned int id) { glDeleteTextures(1, &id); }


// Reads the bottom-left width x height area of the framebuffer bound for reading. The returned
// buffer comes from malloc, and the caller frees it.
unsigned char *rlReadScreenPixels(int width, int height)
{
    size_t row = (size_t)width * 4;
    unsigned char *screen = (unsigned char *)malloc(row * height);
    unsigned char *image = (unsigned char *)malloc(row * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, screen);
    // GL rows run bottom-up; images run top-down, opaque
    for (int y = 0; y < height; y++) {
        // GL row y lands at image row height-1-y: with height 3, GL row 0 becomes image row 2.
        unsigned char *dst = image + (size_t)(height - 1 - y) * row;
        memcpy(dst, screen + (size_t)y * row, row);
        // Alpha is forced to 255, so the image comes out opaque whatever the framebuffer held.
        for (int x = 0; x < width; x++) dst[4 * x + 3] = 255;
    }
    free(screen);
    return image;
}

// The default framebuffer is left bound, as rlFramebufferAttach and rlFramebufferComplete also
// leave it.
unsigned int rlLoadFramebuffer(void)
{
    unsigned int id = 0;
    glGenFramebuffers(1, &id);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return id;
}

void rlFramebufferAttach(unsigned int fboId, unsigned int texId, int attachType, int texType, int mipLevel)
{
    glBindFramebuffer(GL_FRAMEBUFFER, fboId);
    GLenum attachment;
    // Colour channels map by adding attachType to GL_COLOR_ATTACHMENT0, so channel 3 becomes
    // GL_COLOR_ATTACHMENT3.
    if (attachType >= RL_ATTACHMENT_COLOR_CHANNEL0 && attachType <= RL_ATTACHMENT_COLOR_CHANNEL7)
        attachment = GL_COLOR_ATTACHMENT0 + attachType;
    else if (attachType == RL_ATTACHMENT_DEPTH) attachment = GL_DEPTH_ATTACHMENT;
    else if (attachType == RL_ATTACHMENT_STENCIL) attachment = GL_STENCIL_ATTACHMENT;
    else {
        TraceLog(LOG_WARNING, "FBO: [ID %i] Attachment type %i not supported", fboId, attachType);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    // Any other texType attaches nothing and logs nothing.
    if (texType == RL_ATTACHMENT_TEXTURE2D)
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texId, mipLevel);
    else if (texType == RL_ATTACHMENT_RENDERBUFFER)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, texId);
    else if (texType >= RL_ATTACHMENT_CUBEMAP_POSITIVE_X && texType <= RL_ATTACHMENT_CUBEMAP_NEGATIVE_Z)
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + texType, texId, mipLevel);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Binds only for the check and always rebinds the default framebuffer. An incomplete status is
// logged with its reason before false is returned.
bool rlFramebufferComplete(unsigned int id)
{
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        const char *why = "unknown status";
        switch (status) {
        case GL_FRAMEBUFFER_UNSUPPORTED: why = "Framebuffer is unsupported"; break;
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: why = "Framebuffer has incomplete attachment"; break;
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: why = "Framebuffer has a missing attachment"; break;
        default: break;
        }
        TraceLog(LOG_WARNING, "FBO: [ID %i] %s", id, why);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

// Only the depth attachment is deleted here. Colour attachments stay alive for whoever owns them.
void rlUnloadFramebuffer(unsigned int id)
{
    // The depth attachment goes with the framebuffer
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    GLint type = GL_NONE, depthId = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    // The attachment's name is read only when something is attached, so depthId stays 0 otherwise.
    if (type != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &depthId);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    unsigned int depth = (unsigned int)depthId;
    if (type == GL_RENDERBUFFER) glDeleteRenderbuffers(1, &depth);
    else if (type == GL_TEXTURE) glDeleteTextures(1, &depth);
    glDeleteFramebuffers(1, &id);
    TraceLog(LOG_INFO, "FBO: [ID %i] Unloaded framebuffer from VRAM (GPU)", id);
}

// ---------------------------------------------------------------------------
// Shaders

unsigned int rlCompileShader(const char *shaderCode, int type)
{
    // Returns 0 if compilation fails, after logging the info log and deleting the shader. Any type
    // other than GL_VERTEX_SHADER is labelled as fragment.
    unsigned int id = glCreateShader((GLenum)type);
    rglShaderSource(id, shaderCode);
    glCompileShader(id);
    GLint ok = GL_FALSE;
    glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
    const char *stage = type == GL_VERTEX_SHADER ? "Vertex" : "Fragment";
    if (ok != GL_TRUE) {
        TraceLog(LOG_WARNING, "SHADER: [ID %i] Failed to compile %s shader code", id,
                 type == GL_VERTEX_SHADER ? "vertex" : "fragment");
        logInfo(id, false, "Compile");
        glDeleteShader(id);
        return 0;
    }
    TraceLog(LOG_INFO, "SHADER: [ID %i] %s shader compiled successfully", id, stage);
    return id;
}

// Attribute names are bound to fixed locations before linking, since bindings take effect at link.
// Returns 0 if linking fails. The stage objects stay owned by the caller.
unsigned int rlLoadShaderProgram(unsigned int vShaderId, unsigned int fShaderId)
{
    unsigned int id = glCreateProgram();
    glAttachShader(id, vShaderId);
    glAttachShader(id, fShaderId);
    // Fixed attribute locations: the batch and meshes feed these numbers
    glBindAttribLocation(id, RL_DEFAULT_SHADER_ATTRIB_LOCATION_POSITION, RL_DEFAULT_SHADER_ATTRIB_NAME_POSITION);
    glBindAttribLocation(id, RL_DEFAULT_SHADER_ATTRIB_LOCATION_TEXCOORD, RL_DEFAULT_SHADER_ATTRIB_NAME_TEXCOORD);
    glBindAttribLocation(id, RL_DEFAULT_SHADER_ATTRIB_LOCATION_NORMAL, RL_DEFAULT_SHADER_ATTRIB_NAME_NORMAL);
    glBindAttribLocation(id, RL_DEFAULT_SHADER_ATTRIB_LOCATION_COLOR, RL_DEFAULT_SHADER_ATTRIB_NAME_COLOR);
    glBindAttribLocation(id, RL_DEFAULT_SHADER_ATTRIB_LOCATION_TANGENT, RL_DEFAULT_SHADER_ATTRIB_NAME_TANGENT);
    glBindAttribLocation(id, RL_DEFAULT_SHADER_ATTRIB_LOCATION_TEXCOORD2, RL_DEFAULT_SHADER_ATTRIB_NAME_TEXCOORD2);
    glBindAttribLocation(id, RL_DEFAULT_SHADER_ATTRIB_LOCATION_BONEIDS, RL_DEFAULT_SHADER_ATTRIB_NAME_BONEIDS);
    glBindAttribLocation(id, RL_DEFAULT_SHADER_ATTRIB_LOCATION_BONEWEIGHTS, RL_DEFAULT_SHADER_ATTRIB_NAME_BONEWEIGHTS);
    glLinkProgram(id);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        TraceLog(LOG_WARNING, "SHADER: [ID %i] Failed to link shader program", id);
        logInfo(id, true, "Link");
        glDeleteProgram(id);
        return 0;
    }
    TraceLog(LOG_INFO, "SHADER: [ID %i] Program shader loaded successfully", id);
    return id;
}

// A null stage uses the default one. If both are default, the default program id comes back with
// no new program. A vertex-only source compiles its stage, links it with the default fragment
// stage, and deletes only the new stage.
unsigned int rlLoadShaderCode(const char *vsCode, const char *fsCode)
{
    unsigned int vs = vsCode ? rlCompileShader(vsCode, GL_VERTEX_SHADER) : S.defaultVShaderId;
    unsigned int fs = fsCode ? rlCompileShader(fsCode, GL_FRAGMENT_SHADER) : S.defaultFShaderId;
    if (vs == S.defaultVShaderId && fs == S.defaultFShaderId) return S.defaultShaderId;

    unsigned int id = 0;
    if (vs != 0 && fs != 0) {
        id = rlLoadShaderProgram(vs, fs);
        if (id != 0) {
            // Detaching after the link lets the deletes below free the stage objects while the
            // program lives on.
            glDetachShader(id, vs);
            glDetachShader(id, fs);
        }
    }
    // Default stages are never deleted here; loadShaderDefault and unloadShaderDefault own them.
    if (vs != 0 && vs != S.defaultVShaderId) glDeleteShader(vs);
    if (fs != 0 && fs != S.defaultFShaderId) glDeleteShader(fs);
    // A caller cannot tell this fallback from a successful load, except that the id equals
    // rlGetShaderIdDefault().
    if (id == 0) {
        // A stage that does not compile or a program that does not link
        // leaves the default shader in its place
        TraceLog(LOG_WARNING, "SHADER: Failed to load custom shader code, using default shader");
        id = S.defaultShaderId;
    }
    return id;
}

void rlUnloadShaderProgram(unsigned int id)
{
    glDeleteProgram(id);
    TraceLog(LOG_INFO, "SHADER: [ID %i] Unloaded shader program data from VRAM (GPU)", id);
}

int rlGetLocationUniform(unsigned int shaderId, const char *uniformName)
{
    return glGetUniformLocation(shaderId, uniformName);
}

int rlGetLocationAttrib(unsigned int shaderId, const char *attribName)
{
    return glGetAttribLocation(shaderId, attribName);
}

// count is the number of array elements of the given type. A sampler is set as an int texture
// unit.
void rlSetUniform(int locIndex, const void *value, int uniformType, int count)
{
    const float *f = (const float *)value;
    const int *i = (const int *)value;
    const unsigned int *u = (const unsigned int *)value;
    switch (uniformType) {
    case RL_SHADER_UNIFORM_FLOAT: glUniform1fv(locIndex, count, f); break;
    case RL_SHADER_UNIFORM_VEC2: glUniform2fv(locIndex, count, f); break;
    case RL_SHADER_UNIFORM_VEC3: glUniform3fv(locIndex, count, f); break;
    case RL_SHADER_UNIFORM_VEC4: glUniform4fv(locIndex, count, f); break;
    case RL_SHADER_UNIFORM_INT: glUniform1iv(locIndex, count, i); break;
    case RL_SHADER_UNIFORM_IVEC2: glUniform2iv(locIndex, count, i); break;
    case RL_SHADER_UNIFORM_IVEC3: glUniform3iv(locIndex, count, i); break;
    case RL_SHADER_UNIFORM_IVEC4: glUniform4iv(locIndex, count, i); break;
    case RL_SHADER_UNIFORM_UINT: glUniform1uiv(locIndex, count, u); break;
    case RL_SHADER_UNIFORM_UIVEC2: glUniform2uiv(locIndex, count, u); break;
    case RL_SHADER_UNIFORM_UIVEC3: glUniform3uiv(locIndex, count, u); break;
    case RL_SHADER_UNIFORM_UIVEC4: glUniform4uiv(locIndex, count, u); break;
    case RL_SHADER_UNIFORM_SAMPLER2D: glUniform1iv(locIndex, count, i); break;
    default: TraceLog(LOG_WARNING, "SHADER: Failed to set uniform value, data type not recognized");
    }
}

void rlSetUniformMatrix(int locIndex, const float *mat) { glUniformMatrix4fv(locIndex, 1, GL_FALSE, mat); }

// Takes the first slot that holds this texture or is free: with slots [7,0,0,0], texture 9 goes to
// slot 1 and the uniform gets unit 2. When all slots hold other textures, neither the uniform nor
// any slot is set.
void rlSetUniformSampler(int locIndex, unsigned int textureId)
{
    // Units 1..4: a texture already registered keeps its unit
    for (int i = 0; i < RL_DEFAULT_BATCH_MAX_TEXTURE_UNITS; i++) {
        if (S.activeTextureId[i] == textureId || S.activeTextureId[i] == 0) {
            glUniform1i(locIndex, 1 + i);
            S.activeTextureId[i] = textureId;
            return;
        }
    }
}

// Pending vertices are flushed under the old shader before switching. The locs pointer is stored
// as given and read at each later flush, so it must outlive its use.
void rlSetShader(unsigned int id, int *locs)
{
    if (S.currentShaderId == id) return;
    rlDrawRenderBatchActive();
    S.currentShaderId = id;
    S.currentShaderLocs = locs;
}

}  // extern "C"
