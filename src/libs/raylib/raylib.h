// Our own implementation of the part of the raylib 5.5 API this game uses.
// Names, signatures, struct layouts and enum values follow raylib 5.5 so that
// the game builds unchanged against a system raylib (see README).
// Laid out like raylib's own header, so the two read side by side: clang-format
// leaves it as it is.
// clang-format off
#ifndef RAYLIB_H
#define RAYLIB_H

#include <stdarg.h>
#include <stdbool.h>

// Integer parts of the version, so a test such as #if RAYLIB_VERSION_MAJOR >= 5 holds;
// RAYLIB_VERSION spells major and minor as a string, with no patch part.
#define RAYLIB_VERSION_MAJOR 5
#define RAYLIB_VERSION_MINOR 5
#define RAYLIB_VERSION_PATCH 0
#define RAYLIB_VERSION "5.5"

#ifndef RLAPI
#define RLAPI
#endif

#ifndef PI
// The f suffix keeps PI and the two factors below in float, so expressions built from them are not
// promoted to double; each is skipped if the name is already defined.
#define PI 3.14159265358979323846f
#endif
#ifndef DEG2RAD
// Multiplying degrees by this gives radians: 180 * DEG2RAD is PI and 90 * DEG2RAD is about 1.5708;
// RAD2DEG is its reciprocal.
#define DEG2RAD (PI / 180.0f)
#endif
#ifndef RAD2DEG
#define RAD2DEG (180.0f / PI)
#endif

#if defined(__cplusplus)
// The colour macros below expand to Color{...}, a braced initialisation, in C++ and to the
// compound literal (Color){...} in C, so one header serves both languages.
#define CLITERAL(type) type
#else
#define CLITERAL(type) (type)
#endif

// Each colour is r, g, b, a, one byte per channel; every entry but BLANK has alpha 255, opaque,
// and BLANK is all zeros, fully transparent.
#define LIGHTGRAY  CLITERAL(Color){ 200, 200, 200, 255 }
#define GRAY       CLITERAL(Color){ 130, 130, 130, 255 }
#define DARKGRAY   CLITERAL(Color){ 80, 80, 80, 255 }
#define YELLOW     CLITERAL(Color){ 253, 249, 0, 255 }
#define GOLD       CLITERAL(Color){ 255, 203, 0, 255 }
#define ORANGE     CLITERAL(Color){ 255, 161, 0, 255 }
#define PINK       CLITERAL(Color){ 255, 109, 194, 255 }
#define RED        CLITERAL(Color){ 230, 41, 55, 255 }
#define MAROON     CLITERAL(Color){ 190, 33, 55, 255 }
#define GREEN      CLITERAL(Color){ 0, 228, 48, 255 }
#define LIME       CLITERAL(Color){ 0, 158, 47, 255 }
#define DARKGREEN  CLITERAL(Color){ 0, 117, 44, 255 }
#define SKYBLUE    CLITERAL(Color){ 102, 191, 255, 255 }
#define BLUE       CLITERAL(Color){ 0, 121, 241, 255 }
#define DARKBLUE   CLITERAL(Color){ 0, 82, 172, 255 }
#define PURPLE     CLITERAL(Color){ 200, 122, 255, 255 }
#define VIOLET     CLITERAL(Color){ 135, 60, 190, 255 }
#define DARKPURPLE CLITERAL(Color){ 112, 31, 126, 255 }
#define BEIGE      CLITERAL(Color){ 211, 176, 131, 255 }
#define BROWN      CLITERAL(Color){ 127, 106, 79, 255 }
#define DARKBROWN  CLITERAL(Color){ 76, 63, 47, 255 }
#define WHITE      CLITERAL(Color){ 255, 255, 255, 255 }
#define BLACK      CLITERAL(Color){ 0, 0, 0, 255 }
#define BLANK      CLITERAL(Color){ 0, 0, 0, 0 }
#define MAGENTA    CLITERAL(Color){ 255, 0, 255, 255 }
#define RAYWHITE   CLITERAL(Color){ 245, 245, 245, 255 }

// Plain float structs, passed and returned by value throughout the API below, as GetMousePosition
// returns a Vector2.
typedef struct Vector2 { float x; float y; } Vector2;
typedef struct Vector3 { float x; float y; float z; } Vector3;
typedef struct Vector4 { float x; float y; float z; float w; } Vector4;
// The same four floats as Vector4; x, y, z, w hold a rotation, as in Transform.rotation.
typedef Vector4 Quaternion;

// Declared row by row, named column-major (m12..m14 = translation)
typedef struct Matrix {
    // Members sit in memory in declaration order, m0, m4, m8, m12, m1 and so on, so read as
    // sixteen consecutive floats the fourth is m12, not m3.
    float m0, m4, m8, m12;
    float m1, m5, m9, m13;
    float m2, m6, m10, m14;
    float m3, m7, m11, m15;
} Matrix;

typedef struct Color { unsigned char r; unsigned char g; unsigned char b; unsigned char a; } Color;
typedef struct Rectangle { float x; float y; float width; float height; } Rectangle;

typedef struct Image {
    // format holds a PixelFormat value, which together with width and height fixes how many bytes
    // data spans (see GetPixelDataSize).
    void *data;
    int width;
    int height;
    int mipmaps;
    int format;
} Image;

typedef struct Texture {
    // id names the GL texture object, the one rlReadTexturePixels binds; width, height and format
    // describe its pixels as Image's fields do.
    unsigned int id;
    int width;
    int height;
    int mipmaps;
    int format;
} Texture;
// Aliases of one struct, so a Texture2D or TextureCubemap passes wherever a Texture is taken, with
// no conversion.
typedef Texture Texture2D;
typedef Texture TextureCubemap;

typedef struct RenderTexture {
    // id names the framebuffer; texture and depth are its colour and depth attachments, each a
    // full Texture with its own id.
    unsigned int id;
    Texture texture;
    Texture depth;
} RenderTexture;
typedef RenderTexture RenderTexture2D;

typedef struct GlyphInfo {
    int value;
    int offsetX;
    int offsetY;
    int advanceX;
    Image image;
} GlyphInfo;

typedef struct Font {
    // recs and glyphs are parallel arrays of glyphCount entries: recs[i] is where glyph i sits in
    // texture and glyphs[i] holds its metrics.
    int baseSize;
    int glyphCount;
    int glyphPadding;
    Texture2D texture;
    Rectangle *recs;
    GlyphInfo *glyphs;
} Font;

typedef struct Camera3D {
    Vector3 position;
    Vector3 target;
    Vector3 up;
    float fovy;
    // Holds a CameraProjection value, 0 for perspective and 1 for orthographic.
    int projection;
} Camera3D;
typedef Camera3D Camera;

typedef struct Camera2D {
    Vector2 offset;
    Vector2 target;
    float rotation;
    float zoom;
} Camera2D;

typedef struct Mesh {
    int vertexCount;
    int triangleCount;
    float *vertices;
    float *texcoords;
    float *texcoords2;
    float *normals;
    float *tangents;
    unsigned char *colors;
    // Indices are unsigned short, so one mesh can address vertex numbers 0..65535 and no more.
    unsigned short *indices;
    float *animVertices;
    float *animNormals;
    unsigned char *boneIds;
    float *boneWeights;
    Matrix *boneMatrices;
    int boneCount;
    unsigned int vaoId;
    unsigned int *vboId;
} Mesh;

typedef struct Shader {
    // id names the linked GL program; locs is an array indexed by ShaderLocationIndex, each entry
    // a uniform or attribute location.
    unsigned int id;
    int *locs;
} Shader;

typedef struct MaterialMap {
    Texture2D texture;
    Color color;
    float value;
} MaterialMap;

typedef struct Material {
    Shader shader;
    // Indexed by MaterialMapIndex, whose values run from MATERIAL_MAP_ALBEDO (0) to
    // MATERIAL_MAP_BRDF (10).
    MaterialMap *maps;
    float params[4];
} Material;

typedef struct Transform {
    Vector3 translation;
    Quaternion rotation;
    Vector3 scale;
} Transform;

typedef struct BoneInfo {
    // A fixed 32-byte array, so a bone name keeps at most 31 characters plus its terminator;
    // parent indexes another entry of Model.bones.
    char name[32];
    int parent;
} BoneInfo;

typedef struct Model {
    // meshes and meshMaterial each hold meshCount entries, meshMaterial[i] being the index into
    // materials (materialCount entries) for meshes[i]; bones and bindPose each hold boneCount.
    Matrix transform;
    int meshCount;
    int materialCount;
    Mesh *meshes;
    Material *materials;
    int *meshMaterial;
    int boneCount;
    BoneInfo *bones;
    Transform *bindPose;
} Model;

typedef enum {
    // Distinct bits, OR-ed together as SetConfigFlags takes them, so FLAG_VSYNC_HINT |
    // FLAG_WINDOW_RESIZABLE is 0x44; the null backend tests FLAG_FULLSCREEN_MODE (0x2) with & when
    // the window opens.
    FLAG_VSYNC_HINT = 0x00000040,
    FLAG_FULLSCREEN_MODE = 0x00000002,
    FLAG_WINDOW_RESIZABLE = 0x00000004,
    FLAG_WINDOW_UNDECORATED = 0x00000008,
    FLAG_WINDOW_HIDDEN = 0x00000080,
    FLAG_WINDOW_MINIMIZED = 0x00000200,
    FLAG_WINDOW_MAXIMIZED = 0x00000400,
    FLAG_WINDOW_UNFOCUSED = 0x00000800,
    FLAG_WINDOW_TOPMOST = 0x00001000,
    FLAG_WINDOW_ALWAYS_RUN = 0x00000100,
    FLAG_WINDOW_TRANSPARENT = 0x00000010,
    FLAG_WINDOW_HIGHDPI = 0x00002000,
    FLAG_WINDOW_MOUSE_PASSTHROUGH = 0x00004000,
    FLAG_BORDERLESS_WINDOWED_MODE = 0x00008000,
    FLAG_MSAA_4X_HINT = 0x00000020,
    FLAG_INTERLACED_HINT = 0x00010000
} ConfigFlags;

typedef enum {
    // Ordered by severity from LOG_ALL (0) to LOG_NONE (7); the null backend reports its refusal
    // at LOG_WARNING (4) and its start-up at LOG_INFO (3).
    LOG_ALL = 0,
    LOG_TRACE,
    LOG_DEBUG,
    LOG_INFO,
    LOG_WARNING,
    LOG_ERROR,
    LOG_FATAL,
    LOG_NONE
} TraceLogLevel;

typedef enum {
    // Printable keys take the ASCII code of their character, letters in upper case: KEY_A is 65,
    // 'A', KEY_ZERO 48 and KEY_SPACE 32; keys with no character start at 256, KEY_ESCAPE.
    KEY_NULL = 0,
    KEY_APOSTROPHE = 39, KEY_COMMA = 44, KEY_MINUS = 45, KEY_PERIOD = 46, KEY_SLASH = 47,
    KEY_ZERO = 48, KEY_ONE = 49, KEY_TWO = 50, KEY_THREE = 51, KEY_FOUR = 52,
    KEY_FIVE = 53, KEY_SIX = 54, KEY_SEVEN = 55, KEY_EIGHT = 56, KEY_NINE = 57,
    KEY_SEMICOLON = 59, KEY_EQUAL = 61,
    KEY_A = 65, KEY_B = 66, KEY_C = 67, KEY_D = 68, KEY_E = 69, KEY_F = 70, KEY_G = 71,
    KEY_H = 72, KEY_I = 73, KEY_J = 74, KEY_K = 75, KEY_L = 76, KEY_M = 77, KEY_N = 78,
    KEY_O = 79, KEY_P = 80, KEY_Q = 81, KEY_R = 82, KEY_S = 83, KEY_T = 84, KEY_U = 85,
    KEY_V = 86, KEY_W = 87, KEY_X = 88, KEY_Y = 89, KEY_Z = 90,
    KEY_LEFT_BRACKET = 91, KEY_BACKSLASH = 92, KEY_RIGHT_BRACKET = 93, KEY_GRAVE = 96,
    KEY_SPACE = 32, KEY_ESCAPE = 256, KEY_ENTER = 257, KEY_TAB = 258, KEY_BACKSPACE = 259,
    KEY_INSERT = 260, KEY_DELETE = 261, KEY_RIGHT = 262, KEY_LEFT = 263, KEY_DOWN = 264,
    KEY_UP = 265, KEY_PAGE_UP = 266, KEY_PAGE_DOWN = 267, KEY_HOME = 268, KEY_END = 269,
    KEY_CAPS_LOCK = 280, KEY_SCROLL_LOCK = 281, KEY_NUM_LOCK = 282, KEY_PRINT_SCREEN = 283,
    KEY_PAUSE = 284,
    KEY_F1 = 290, KEY_F2 = 291, KEY_F3 = 292, KEY_F4 = 293, KEY_F5 = 294, KEY_F6 = 295,
    KEY_F7 = 296, KEY_F8 = 297, KEY_F9 = 298, KEY_F10 = 299, KEY_F11 = 300, KEY_F12 = 301,
    KEY_KP_0 = 320, KEY_KP_1 = 321, KEY_KP_2 = 322, KEY_KP_3 = 323, KEY_KP_4 = 324,
    KEY_KP_5 = 325, KEY_KP_6 = 326, KEY_KP_7 = 327, KEY_KP_8 = 328, KEY_KP_9 = 329,
    KEY_KP_DECIMAL = 330, KEY_KP_DIVIDE = 331, KEY_KP_MULTIPLY = 332, KEY_KP_SUBTRACT = 333,
    KEY_KP_ADD = 334, KEY_KP_ENTER = 335, KEY_KP_EQUAL = 336,
    KEY_LEFT_SHIFT = 340, KEY_LEFT_CONTROL = 341, KEY_LEFT_ALT = 342, KEY_LEFT_SUPER = 343,
    KEY_RIGHT_SHIFT = 344, KEY_RIGHT_CONTROL = 345, KEY_RIGHT_ALT = 346, KEY_RIGHT_SUPER = 347,
    KEY_KB_MENU = 348
} KeyboardKey;

typedef enum {
    // Values 0..6, which NullQueueMouseButton passes through as its button.
    MOUSE_BUTTON_LEFT = 0,
    MOUSE_BUTTON_RIGHT = 1,
    MOUSE_BUTTON_MIDDLE = 2,
    MOUSE_BUTTON_SIDE = 3,
    MOUSE_BUTTON_EXTRA = 4,
    MOUSE_BUTTON_FORWARD = 5,
    MOUSE_BUTTON_BACK = 6
} MouseButton;

typedef enum {
    // From SHADER_LOC_MAP_ALBEDO (15) on, the order matches MaterialMapIndex, as DrawMesh needs:
    // map i uses location 15 + i, so MATERIAL_MAP_NORMAL (2) gives 17, SHADER_LOC_MAP_NORMAL, and
    // MATERIAL_MAP_BRDF (10) gives 25, SHADER_LOC_MAP_BRDF; an entry added before them would break
    // that match.
    SHADER_LOC_VERTEX_POSITION = 0,
    SHADER_LOC_VERTEX_TEXCOORD01,
    SHADER_LOC_VERTEX_TEXCOORD02,
    SHADER_LOC_VERTEX_NORMAL,
    SHADER_LOC_VERTEX_TANGENT,
    SHADER_LOC_VERTEX_COLOR,
    SHADER_LOC_MATRIX_MVP,
    SHADER_LOC_MATRIX_VIEW,
    SHADER_LOC_MATRIX_PROJECTION,
    SHADER_LOC_MATRIX_MODEL,
    SHADER_LOC_MATRIX_NORMAL,
    SHADER_LOC_VECTOR_VIEW,
    SHADER_LOC_COLOR_DIFFUSE,
    SHADER_LOC_COLOR_SPECULAR,
    SHADER_LOC_COLOR_AMBIENT,
    SHADER_LOC_MAP_ALBEDO,
    SHADER_LOC_MAP_METALNESS,
    SHADER_LOC_MAP_NORMAL,
    SHADER_LOC_MAP_ROUGHNESS,
    SHADER_LOC_MAP_OCCLUSION,
    SHADER_LOC_MAP_EMISSION,
    SHADER_LOC_MAP_HEIGHT,
    SHADER_LOC_MAP_CUBEMAP,
    SHADER_LOC_MAP_IRRADIANCE,
    SHADER_LOC_MAP_PREFILTER,
    SHADER_LOC_MAP_BRDF,
    SHADER_LOC_VERTEX_BONEIDS,
    SHADER_LOC_VERTEX_BONEWEIGHTS,
    SHADER_LOC_BONE_MATRICES
} ShaderLocationIndex;

// Second names for the same two locations, 15 and 16.
#define SHADER_LOC_MAP_DIFFUSE  SHADER_LOC_MAP_ALBEDO
#define SHADER_LOC_MAP_SPECULAR SHADER_LOC_MAP_METALNESS

typedef enum {
    // The element type SetShaderValue and SetShaderValueV read from their value argument, from one
    // float up to four ints, or a sampler.
    SHADER_UNIFORM_FLOAT = 0,
    SHADER_UNIFORM_VEC2,
    SHADER_UNIFORM_VEC3,
    SHADER_UNIFORM_VEC4,
    SHADER_UNIFORM_INT,
    SHADER_UNIFORM_IVEC2,
    SHADER_UNIFORM_IVEC3,
    SHADER_UNIFORM_IVEC4,
    SHADER_UNIFORM_SAMPLER2D
} ShaderUniformDataType;

typedef enum {
    SHADER_ATTRIB_FLOAT = 0,
    SHADER_ATTRIB_VEC2,
    SHADER_ATTRIB_VEC3,
    SHADER_ATTRIB_VEC4
} ShaderAttributeDataType;

typedef enum {
    // Slots of Material.maps; MATERIAL_MAP_DIFFUSE and MATERIAL_MAP_SPECULAR below name slots 0
    // and 1.
    MATERIAL_MAP_ALBEDO = 0,
    MATERIAL_MAP_METALNESS,
    MATERIAL_MAP_NORMAL,
    MATERIAL_MAP_ROUGHNESS,
    MATERIAL_MAP_OCCLUSION,
    MATERIAL_MAP_EMISSION,
    MATERIAL_MAP_HEIGHT,
    MATERIAL_MAP_CUBEMAP,
    MATERIAL_MAP_IRRADIANCE,
    MATERIAL_MAP_PREFILTER,
    MATERIAL_MAP_BRDF
} MaterialMapIndex;

#define MATERIAL_MAP_DIFFUSE  MATERIAL_MAP_ALBEDO
#define MATERIAL_MAP_SPECULAR MATERIAL_MAP_METALNESS

typedef enum {
    // Numbering starts at 1, so a format of 0 names none of them;
    // PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, for instance, is 7.
    PIXELFORMAT_UNCOMPRESSED_GRAYSCALE = 1,
    PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA,
    PIXELFORMAT_UNCOMPRESSED_R5G6B5,
    PIXELFORMAT_UNCOMPRESSED_R8G8B8,
    PIXELFORMAT_UNCOMPRESSED_R5G5B5A1,
    PIXELFORMAT_UNCOMPRESSED_R4G4B4A4,
    PIXELFORMAT_UNCOMPRESSED_R8G8B8A8,
    PIXELFORMAT_UNCOMPRESSED_R32,
    PIXELFORMAT_UNCOMPRESSED_R32G32B32,
    PIXELFORMAT_UNCOMPRESSED_R32G32B32A32,
    PIXELFORMAT_UNCOMPRESSED_R16,
    PIXELFORMAT_UNCOMPRESSED_R16G16B16,
    PIXELFORMAT_UNCOMPRESSED_R16G16B16A16,
    PIXELFORMAT_COMPRESSED_DXT1_RGB,
    PIXELFORMAT_COMPRESSED_DXT1_RGBA,
    PIXELFORMAT_COMPRESSED_DXT3_RGBA,
    PIXELFORMAT_COMPRESSED_DXT5_RGBA,
    PIXELFORMAT_COMPRESSED_ETC1_RGB,
    PIXELFORMAT_COMPRESSED_ETC2_RGB,
    PIXELFORMAT_COMPRESSED_ETC2_EAC_RGBA,
    PIXELFORMAT_COMPRESSED_PVRT_RGB,
    PIXELFORMAT_COMPRESSED_PVRT_RGBA,
    PIXELFORMAT_COMPRESSED_ASTC_4x4_RGBA,
    PIXELFORMAT_COMPRESSED_ASTC_8x8_RGBA
} PixelFormat;

typedef enum {
    // Values for SetTextureFilter, 0..5.
    TEXTURE_FILTER_POINT = 0,
    TEXTURE_FILTER_BILINEAR,
    TEXTURE_FILTER_TRILINEAR,
    TEXTURE_FILTER_ANISOTROPIC_4X,
    TEXTURE_FILTER_ANISOTROPIC_8X,
    TEXTURE_FILTER_ANISOTROPIC_16X
} TextureFilter;

typedef enum {
    TEXTURE_WRAP_REPEAT = 0,
    TEXTURE_WRAP_CLAMP,
    TEXTURE_WRAP_MIRROR_REPEAT,
    TEXTURE_WRAP_MIRROR_CLAMP
} TextureWrap;

typedef enum {
    // Values for BeginBlendMode, 0..7.
    BLEND_ALPHA = 0,
    BLEND_ADDITIVE,
    BLEND_MULTIPLIED,
    BLEND_ADD_COLORS,
    BLEND_SUBTRACT_COLORS,
    BLEND_ALPHA_PREMULTIPLY,
    BLEND_CUSTOM,
    BLEND_CUSTOM_SEPARATE
} BlendMode;

typedef enum {
    CAMERA_CUSTOM = 0,
    CAMERA_FREE,
    CAMERA_ORBITAL,
    CAMERA_FIRST_PERSON,
    CAMERA_THIRD_PERSON
} CameraMode;

typedef enum {
    CAMERA_PERSPECTIVE = 0,
    CAMERA_ORTHOGRAPHIC
} CameraProjection;

#if defined(__cplusplus)
extern "C" {
#endif

// Window and frame
RLAPI void InitWindow(int width, int height, const char *title);
// After it no GL is left: any GPU call (loads, unloads, draws) is reported
// as an ERROR line naming the function and ignored (raylib would crash).
RLAPI void CloseWindow(void);
RLAPI bool WindowShouldClose(void);
RLAPI bool IsWindowReady(void);
RLAPI bool IsWindowFullscreen(void);
RLAPI bool IsWindowMinimized(void);
RLAPI bool IsWindowResized(void);
RLAPI void ToggleFullscreen(void);
RLAPI void MinimizeWindow(void);
RLAPI void RestoreWindow(void);
// On the null backend the size is not applied here: it is queued as a resize event and reaches the
// core at the next poll, so the screen size changes only after that poll.
RLAPI void SetWindowSize(int width, int height);
RLAPI void SetWindowTitle(const char *title);
// The null backend keeps only the icon's size, and 0 x 0 when it is given no pixels.
RLAPI void SetWindowIcon(Image image);
RLAPI int GetScreenWidth(void);
RLAPI int GetScreenHeight(void);
RLAPI int GetRenderWidth(void);
RLAPI int GetRenderHeight(void);
// The null backend reports one monitor, number 0, of 1920 x 1080 at 60 Hz; asking it for any other
// number logs a warning.
RLAPI int GetMonitorCount(void);
RLAPI int GetCurrentMonitor(void);
RLAPI int GetMonitorWidth(int monitor);
RLAPI int GetMonitorHeight(int monitor);
RLAPI int GetMonitorRefreshRate(int monitor);
// Takes ConfigFlags bits OR-ed together.
RLAPI void SetConfigFlags(unsigned int flags);

RLAPI void ClearBackground(Color color);
RLAPI void BeginDrawing(void);
RLAPI void EndDrawing(void);
RLAPI void BeginMode3D(Camera3D camera);
RLAPI void EndMode3D(void);
RLAPI void BeginTextureMode(RenderTexture2D target);
RLAPI void EndTextureMode(void);
RLAPI void BeginShaderMode(Shader shader);
RLAPI void EndShaderMode(void);
// mode takes a BlendMode value.
RLAPI void BeginBlendMode(int mode);
RLAPI void EndBlendMode(void);

// Shaders
RLAPI Shader LoadShader(const char *vsFileName, const char *fsFileName);
RLAPI Shader LoadShaderFromMemory(const char *vsCode, const char *fsCode);
RLAPI bool IsShaderValid(Shader shader);
RLAPI int GetShaderLocation(Shader shader, const char *uniformName);
RLAPI int GetShaderLocationAttrib(Shader shader, const char *attribName);
// uniformType takes a ShaderUniformDataType value; SetShaderValueV reads count elements of that
// type.
RLAPI void SetShaderValue(Shader shader, int locIndex, const void *value, int uniformType);
RLAPI void SetShaderValueV(Shader shader, int locIndex, const void *value, int uniformType, int count);
RLAPI void SetShaderValueMatrix(Shader shader, int locIndex, Matrix mat);
// For the batch only: bound on unit 1..4 at the next flush that has vertices;
// every flush forgets it. Mesh draws never see it (use material maps).
RLAPI void SetShaderValueTexture(Shader shader, int locIndex, Texture2D texture);
RLAPI void UnloadShader(Shader shader);

// Timing
RLAPI void SetTargetFPS(int fps);
RLAPI float GetFrameTime(void);
RLAPI double GetTime(void);
RLAPI int GetFPS(void);

// Misc
RLAPI void TakeScreenshot(const char *fileName);
// logLevel takes a TraceLogLevel value.
RLAPI void SetTraceLogLevel(int logLevel);
// text is a printf-style format, read with the arguments that follow it.
RLAPI void TraceLog(int logLevel, const char *text, ...);
RLAPI void *MemAlloc(unsigned int size);
RLAPI void *MemRealloc(void *ptr, unsigned int size);
RLAPI void MemFree(void *ptr);
// dataSize receives the byte count read; the returned buffer is released with UnloadFileData.
RLAPI unsigned char *LoadFileData(const char *fileName, int *dataSize);
RLAPI void UnloadFileData(unsigned char *data);
RLAPI char *LoadFileText(const char *fileName);
RLAPI void UnloadFileText(char *text);
RLAPI bool FileExists(const char *fileName);
RLAPI bool IsFileExtension(const char *fileName, const char *ext);
RLAPI const char *GetFileExtension(const char *fileName);
RLAPI const char *GetDirectoryPath(const char *filePath);
RLAPI const char *GetWorkingDirectory(void);

// Input
RLAPI bool IsKeyPressed(int key);
RLAPI bool IsKeyPressedRepeat(int key);
RLAPI bool IsKeyDown(int key);
RLAPI bool IsKeyReleased(int key);
RLAPI bool IsKeyUp(int key);
// Returns a KeyboardKey code, or 0, KEY_NULL, when no key is waiting.
RLAPI int GetKeyPressed(void);
RLAPI void SetExitKey(int key);
RLAPI bool IsMouseButtonPressed(int button);
RLAPI bool IsMouseButtonDown(int button);
RLAPI bool IsMouseButtonReleased(int button);
RLAPI bool IsMouseButtonUp(int button);
RLAPI int GetMouseX(void);
RLAPI int GetMouseY(void);
RLAPI Vector2 GetMousePosition(void);

// Camera
RLAPI void UpdateCamera(Camera *camera, int mode);
RLAPI void UpdateCameraPro(Camera *camera, Vector3 movement, Vector3 rotation, float zoom);

// Shapes
RLAPI void DrawRectangle(int posX, int posY, int width, int height, Color color);
RLAPI void DrawRectangleRec(Rectangle rec, Color color);
RLAPI void DrawRectangleV(Vector2 position, Vector2 size, Color color);

// Images and textures
RLAPI Image LoadImage(const char *fileName);
RLAPI Image LoadImageAnim(const char *fileName, int *frames);
RLAPI Image LoadImageFromMemory(const char *fileType, const unsigned char *fileData, int dataSize);
RLAPI Image LoadImageFromTexture(Texture2D texture);
RLAPI Image GenImageColor(int width, int height, Color color);
RLAPI bool IsImageValid(Image image);
RLAPI void UnloadImage(Image image);
RLAPI bool ExportImage(Image image, const char *fileName);
RLAPI Texture2D LoadTexture(const char *fileName);
RLAPI Texture2D LoadTextureFromImage(Image image);
RLAPI RenderTexture2D LoadRenderTexture(int width, int height);
RLAPI bool IsTextureValid(Texture2D texture);
RLAPI void UnloadTexture(Texture2D texture);
RLAPI bool IsRenderTextureValid(RenderTexture2D target);
RLAPI void UnloadRenderTexture(RenderTexture2D target);
// pixels must hold a whole level in the texture's format, GetPixelDataSize(width, height, format)
// bytes.
RLAPI void UpdateTexture(Texture2D texture, const void *pixels);
RLAPI void SetTextureFilter(Texture2D texture, int filter);
RLAPI void SetTextureWrap(Texture2D texture, int wrap);
RLAPI void DrawTexture(Texture2D texture, int posX, int posY, Color tint);
RLAPI void DrawTextureRec(Texture2D texture, Rectangle source, Vector2 position, Color tint);
RLAPI void DrawTexturePro(Texture2D texture, Rectangle source, Rectangle dest, Vector2 origin, float rotation, Color tint);
RLAPI Color ColorLerp(Color color1, Color color2, float factor);
RLAPI Color Fade(Color color, float alpha);
RLAPI Color GetPixelColor(void *srcPtr, int format);
// Bytes taken by width x height pixels in format: 4 x 4 in PIXELFORMAT_UNCOMPRESSED_R8G8B8A8 is
// 64; rlReadTexturePixels allocates this much and returns null when it is 0 or less.
RLAPI int GetPixelDataSize(int width, int height, int format);

// Text
RLAPI Font GetFontDefault(void);
RLAPI Font LoadFont(const char *fileName);
RLAPI bool IsFontValid(Font font);
RLAPI void UnloadFont(Font font);
RLAPI void DrawText(const char *text, int posX, int posY, int fontSize, Color color);
RLAPI void DrawTextEx(Font font, const char *text, Vector2 position, float fontSize, float spacing, Color tint);
RLAPI Vector2 MeasureTextEx(Font font, const char *text, float fontSize, float spacing);
RLAPI int MeasureText(const char *text, int fontSize);
RLAPI void SetTextLineSpacing(int spacing);

// 3D
RLAPI void DrawCube(Vector3 position, float width, float height, float length, Color color);
RLAPI void DrawBillboardRec(Camera camera, Texture2D texture, Rectangle source, Vector3 position, Vector2 size, Color tint);
RLAPI void DrawBillboardPro(Camera camera, Texture2D texture, Rectangle source, Vector3 position, Vector3 up, Vector2 size, Vector2 origin, float rotation, Color tint);
RLAPI Model LoadModel(const char *fileName);
RLAPI bool IsModelValid(Model model);
RLAPI void UnloadModel(Model model);
// Takes a pointer because it writes the GL names into vaoId and vboId, while UnloadMesh takes the
// mesh by value.
RLAPI void UploadMesh(Mesh *mesh, bool dynamic);
RLAPI void UnloadMesh(Mesh mesh);
// Binds only the material's maps: map i on unit i, its sampler (the shader's
// locs[SHADER_LOC_MAP_DIFFUSE + i]) set to i; unbound again afterwards.
RLAPI void DrawMesh(Mesh mesh, Material material, Matrix transform);
RLAPI Material LoadMaterialDefault(void);
RLAPI bool IsMaterialValid(Material material);
RLAPI void UnloadMaterial(Material material);

#if defined(__cplusplus)
}
#endif

#endif // RAYLIB_H
