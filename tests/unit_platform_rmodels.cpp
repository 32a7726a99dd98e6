// Models on a real GL context: OBJ loading (good, partial and broken files),
// meshes drawn with their materials, and the batched 3D shapes.
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "raylib.h"
#include "raymath.h"
#include "rlgl.h"
#include "rtest.h"

#include "platform_fixture.h"
#include "resource_fixtures.h"

namespace {

// ---- Models ----

// Loads a model; `log` gets what the loader logged.
Model LoadModelLogged(const char *file, std::string &log) {
    // The capture lives only for the LoadModel call, so `log` holds the parse messages and the VAO
    // upload messages of the new meshes, but nothing logged afterwards.
    LogCapture capture;
    Model model = LoadModel(file);
    log = capture.take();
    return model;
}

// One four-corner face with a single shared normal. The texcoords have distinct v values so a v
// flip shows: vt 1 0.75 should come out as (1, 0.25) and vt 0.25 1 as (0.25, 0).
const char *QUAD_OBJ =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
    "vt 0 0\nvt 1 0\nvt 1 0.75\nvt 0.25 1\n"
    "vn 0 0 1\n"
    "f 1/1/1 2/2/1 3/3/1 4/4/1\n";

// With no mtllib the loader still gives the model one default material, and every mesh refers to
// it as index 0.
TEST_F(gl, obj_quad_is_fan_triangulated_and_de_indexed) {
    fixtures::WriteText("models/quad.obj", QUAD_OBJ);
    std::string log;
    Model model = LoadModelLogged("models/quad.obj", log);

    ASSERT_EQ(model.meshCount, 1);
    EXPECT_EQ(model.materialCount, 1);
    EXPECT_TRUE(IsModelValid(model));
    EXPECT_TRUE(IsMaterialValid(model.materials[0]));
    EXPECT_EQ(model.meshMaterial[0], 0);
    const Mesh &m = model.meshes[0];
    // A four-corner face fanned from corner 1 gives 4 - 2 = 2 triangles, and each triangle writes
    // its own three corners, so 6 vertices.
    EXPECT_EQ(m.triangleCount, 2);
    EXPECT_EQ(m.vertexCount, 6);
    // De-indexed: the corners are copied out per triangle, so there is no index buffer.
    EXPECT_EQ(m.indices, nullptr);
    // A nonzero VAO id shows the mesh was uploaded during LoadModel.
    EXPECT_GT(m.vaoId, 0u);
    // corners (1,2,3), (1,3,4)
    const float positions[18] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0};
    // The streamed `<< i` names the failing float, since the expectations run inside a loop.
    for (int i = 0; i < 18; i++) EXPECT_EQ(m.vertices[i], positions[i]) << i;
    // v flipped
    const float uvs[12] = {0, 1, 1, 1, 1, 0.25f, 0, 1, 1, 0.25f, 0.25f, 0};
    for (int i = 0; i < 12; i++) EXPECT_EQ(m.texcoords[i], uvs[i]) << i;
    for (int v = 0; v < 6; v++) {
        // Every corner gets z = 1 from the one `vn`, and the colour array is filled in with opaque
        // alpha.
        EXPECT_EQ(m.normals[v * 3 + 2], 1.0f);
        EXPECT_EQ(m.colors[v * 4 + 3], 255);
    }
    // Both messages must appear in the text captured during the load, each naming the mesh's own
    // VAO id.
    std::string uploaded = "INFO: VAO: [ID " + std::to_string(m.vaoId) + "] Mesh uploaded successfully to VRAM (GPU)";
    EXPECT_NE(log.find(uploaded), std::string::npos) << log;
    EXPECT_NE(log.find("WARNING: VAO: [ID " + std::to_string(m.vaoId) + "] Trying to re-load an already loaded mesh"),
              std::string::npos)
        << log;

    // The unload message is read from gtest's stdout capture rather than from a LogCapture.
    testing::internal::CaptureStdout();
    UnloadModel(model);
    log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("MODEL: Unloaded model (and meshes) from RAM and VRAM"), std::string::npos);
}

// The three `newmtl` entries give materialCount 3 whenever two.mtl loads. Only red's diffuse
// colour is checked, at material index 0: Kd 0.5 0.25 1.0 times 255 gives 127.5, 63.75 and 255,
// truncated to 127, 63 and 255.
TEST_F(gl, obj_mesh_splits_and_counts_table) {
    fixtures::WriteText("two.mtl",
                        "newmtl red\nKd 0.5 0.25 1.0\n"
                        "newmtl blue\nKd 0 0 1\n"
                        "newmtl unused\nKd 1 1 1\n");
    // Five positions, so a face over all of them fans into 5 - 2 = 3 triangles.
    const std::string verts = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 2 2 0\n";
    struct Case {
        const char *what;
        std::string obj;
        int meshCount, materialCount;
        std::vector<int> triangles, meshMaterial;
    };
    // Each row gives the expected mesh count, material count, and per-mesh triangle counts and
    // material indices. The last row names a missing .mtl and falls back to the single default
    // material.
    const Case cases[] = {
        {"pentagon fan", verts + "f 1 2 3 4 5\n", 1, 1, {3}, {0}},
        {"two objects", verts + "o a\nf 1 2 3\no b\nf 1 3 4\nf 2 3 4\n", 2, 1, {1, 2}, {0, 0}},
        {"groups", verts + "g a\nf 1 2 3\ng b\nf 1 3 4\n", 2, 1, {1, 1}, {0, 0}},
        {"object without faces is no mesh", verts + "o empty\no full\nf 1 2 3\n", 1, 1, {1}, {0}},
        {"material change splits",
         "mtllib two.mtl\n" + verts + "usemtl red\nf 1 2 3\nf 1 3 4\nusemtl blue\nf 1 2 3 4\n",
         2,
         3,
         {2, 2},
         {0, 1}},
        {"same material again does not split",
         "mtllib two.mtl\n" + verts + "usemtl blue\nf 1 2 3\nusemtl blue\nf 1 3 4\n",
         1,
         3,
         {2},
         {1}},
        {"faces before a material join its run",
         "mtllib two.mtl\n" + verts + "f 1 2 3\nusemtl blue\nf 1 3 4\n",
         1,
         3,
         {2},
         {1}},
        {"missing mtl file", "mtllib nothere.mtl\n" + verts + "usemtl red\nf 1 2 3\n", 1, 1, {1}, {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::WriteText("m.obj", c.obj);
        Model model = LoadModel("m.obj");
        // The loop below indexes the case vectors by meshCount, so a wrong count must stop here
        // before it reads past them.
        ASSERT_EQ(model.meshCount, c.meshCount);
        EXPECT_EQ(model.materialCount, c.materialCount);
        for (int i = 0; i < model.meshCount; i++) {
            EXPECT_EQ(model.meshes[i].triangleCount, c.triangles[i]) << i;
            // The loader de-indexes, so every mesh has exactly three vertices per triangle.
            EXPECT_EQ(model.meshes[i].vertexCount, 3 * c.triangles[i]) << i;
            EXPECT_EQ(model.meshMaterial[i], c.meshMaterial[i]) << i;
        }
        // Only rows that loaded two.mtl have three materials, and in those the first material is
        // red.
        if (c.materialCount == 3) {
            Color red = model.materials[0].maps[MATERIAL_MAP_DIFFUSE].color;
            EXPECT_EQ(red.r, 127);
            EXPECT_EQ(red.g, 63);
            EXPECT_EQ(red.b, 255);
            EXPECT_EQ(red.a, 255);
        }
        UnloadModel(model);
    }
}

TEST_F(gl, obj_missing_attributes_and_bad_indices_give_zeros) {
    struct Case {
        const char *what;
        const char *obj;
        bool warns;
    };
    const Case cases[] = {
        {"positions only", "v 1 2 3\nv 4 5 6\nv 7 8 9\nf 1 2 3\n", false},
        {"no texcoords", "v 1 2 3\nv 4 5 6\nv 7 8 9\nvn 0 1 0\nf 1//1 2//1 3//1\n", false},
        {"normal index past the end", "v 1 2 3\nv 4 5 6\nv 7 8 9\nvn 0 1 0\nvt 0.5 0.5\nf 1/1/1 2/1/7 3/1/1\n", true},
        {"texcoord index past the end", "v 1 2 3\nv 4 5 6\nv 7 8 9\nvt 0.5 0.5\nf 1/1 2/9 3/1\n", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::WriteText("z.obj", c.obj);
        std::string log;
        Model model = LoadModelLogged("z.obj", log);
        ASSERT_EQ(model.meshCount, 1);
        const Mesh &m = model.meshes[0];
        ASSERT_EQ(m.vertexCount, 3);
        // Positions always come through: index 3 is corner 2's x (4) and index 8 is corner 3's z
        // (9).
        EXPECT_EQ(m.vertices[3], 4.0f);
        EXPECT_EQ(m.vertices[8], 9.0f);
        // Texcoord and normal arrays are allocated even when the file has neither.
        EXPECT_NE(m.texcoords, nullptr);
        EXPECT_NE(m.normals, nullptr);
        EXPECT_EQ(m.normals[3], 0.0f);  // corner 2's normal: absent or bad
        // Corner 2's texcoord is zero exactly when its face entry lacks "2/1/". For example,
        // "positions only", "2//1" and "2/9" give (0, 0), while "2/1/7" keeps vt 0.5 0.5, which
        // flips to (0.5, 0.5).
        EXPECT_EQ(m.texcoords[2] == 0.0f && m.texcoords[3] == 0.0f, strstr(c.obj, "2/1/") == nullptr);
        // Only the out-of-range index rows must log a warning naming the file; rows with merely
        // absent attributes must not.
        EXPECT_EQ(log.find("WARNING: MODEL: [z.obj]") != std::string::npos, c.warns) << log;
        UnloadModel(model);
    }
}

TEST_F(gl, obj_truncated_or_garbage_never_crashes) {
    std::string quad = QUAD_OBJ;
    struct Case {
        const char *file;
        Bytes data;
        int meshes;
    };
    // A meshes value of -1 leaves the mesh count unchecked. Cutting 12 bytes off QUAD_OBJ leaves
    // the face line as "f 1/1/1 2/2/1 ", a face with two corners.
    const Case cases[] = {
        {"cut.obj", Bytes(quad.begin(), quad.begin() + quad.size() - 12), -1},
        {"junk.obj", fixtures::Garbage(500, 5), 0},
        {"empty.obj", Bytes(), 0},
        {"faces_only.obj", Bytes({'f', ' ', '1', ' ', '2', ' ', '3', '\n'}), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        fixtures::WriteFile(c.file, c.data);
        std::string log;
        Model model = LoadModelLogged(c.file, log);
        // Whatever the input, the model keeps one default material, so materials is never null
        // here.
        EXPECT_EQ(model.materialCount, 1);
        ASSERT_NE(model.materials, nullptr);
        if (c.meshes >= 0) {
            EXPECT_EQ(model.meshCount, c.meshes);
        }
        // An input that yields no mesh must log the MESH warning naming that file.
        if (model.meshCount == 0) {
            EXPECT_NE(log.find(std::string("WARNING: MESH: [") + c.file + "]"), std::string::npos) << log;
        }
        // Every loaded position must be finite, even from truncated or junk bytes.
        for (int i = 0; i < model.meshCount; i++)
            for (int v = 0; v < model.meshes[i].vertexCount * 3; v++)
                EXPECT_TRUE(std::isfinite(model.meshes[i].vertices[v]));
        UnloadModel(model);
    }
}

TEST_F(gl, obj_missing_file_and_diffuse_map) {
    std::string log;
    Model missing = LoadModelLogged("nothere.obj", log);
    // A file that cannot be read still gives a model with the white default material and no
    // meshes, and IsModelValid rejects it.
    EXPECT_EQ(missing.meshCount, 0);
    EXPECT_EQ(missing.materialCount, 1);
    EXPECT_FALSE(IsModelValid(missing));
    ASSERT_NE(missing.materials, nullptr);
    EXPECT_TRUE(IsMaterialValid(missing.materials[0]));
    EXPECT_NE(log.find("ERROR: MODEL Unable to read obj file nothere.obj"), std::string::npos) << log;
    EXPECT_NE(log.find("WARNING: MESH: [nothere.obj] Failed to load model mesh(es) data"), std::string::npos) << log;
    EXPECT_NE(
        log.find("WARNING: MATERIAL: [nothere.obj] Failed to load model material data, default to white material"),
        std::string::npos)
        << log;
    UnloadModel(missing);

    // map_Kd resolves next to the .obj; a missing map keeps the white default
    fixtures::WriteFile("m/tex.png", fixtures::EncodePng({3, 1, 2, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9}}));
    // map_Kd names are resolved relative to the .obj's directory, so tex.png is found in m/, while
    // gone.png does not exist.
    fixtures::WriteText("m/t.mtl", "newmtl a\nmap_Kd tex.png\nnewmtl b\nmap_Kd gone.png\n");
    fixtures::WriteText(
        "m/t.obj", std::string("mtllib t.mtl\n") + "v 0 0 0\nv 1 0 0\nv 1 1 0\nusemtl a\nf 1 2 3\nusemtl b\nf 1 2 3\n");
    Model model = LoadModel("m/t.obj");
    ASSERT_EQ(model.materialCount, 2);
    EXPECT_EQ(model.materials[0].maps[MATERIAL_MAP_DIFFUSE].texture.width, 3);
    // The found map gets its own texture; the missing one keeps the default texture id.
    EXPECT_GT(model.materials[0].maps[MATERIAL_MAP_DIFFUSE].texture.id, rlGetTextureIdDefault());
    EXPECT_EQ(model.materials[1].maps[MATERIAL_MAP_DIFFUSE].texture.id, rlGetTextureIdDefault());
    UnloadModel(model);
}

// A 4x4 quad in pixel coordinates, for drawing into a 4x4 render texture
Mesh PixelQuad() {
    // Two triangles cover x and y from 0 to 4. The mesh has positions and texcoords only, and
    // UploadMesh with false uploads it non-dynamic.
    Mesh mesh = {};
    const float v[18] = {0, 0, -0.5f, 0, 4, -0.5f, 4, 4, -0.5f, 0, 0, -0.5f, 4, 4, -0.5f, 4, 0, -0.5f};
    const float t[12] = {0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0};
    mesh.vertexCount = 6;
    mesh.triangleCount = 2;
    mesh.vertices = (float *)malloc(sizeof(v));
    mesh.texcoords = (float *)malloc(sizeof(t));
    memcpy(mesh.vertices, v, sizeof(v));
    memcpy(mesh.texcoords, t, sizeof(t));
    UploadMesh(&mesh, false);
    return mesh;
}

// The shader uses only position, texcoord and mvp, and outputs the texel from `extra` unchanged,
// so a pixel shows whatever texture the sampler's unit holds, or black for an empty unit.
const char *SAMPLE_VS =
    "#version 330\n"
    "in vec3 vertexPosition; in vec2 vertexTexCoord; uniform mat4 mvp; out vec2 uv;\n"
    "void main() { uv = vertexTexCoord; gl_Position = mvp*vec4(vertexPosition, 1.0); }\n";
const char *SAMPLE_FS =
    "#version 330\n"
    "in vec2 uv; uniform sampler2D extra; out vec4 color;\n"
    "void main() { color = texture(extra, uv); }\n";

// The active unit is set back to 0 after the query so later binds and draws are not redirected.
unsigned int BoundOnUnit(int unit) {
    GLint bound = 0;
    glActiveTexture(GL_TEXTURE0 + unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(GL_TEXTURE0);
    return (unsigned int)bound;
}

// The mesh drawn alone into a cleared target, in a frame of its own
void DrawMeshFrame(
    const RenderTexture2D &rt, const Mesh &mesh, const Material &material,
    const std::function<void()> &before = [] {}) {
    // `before` runs after the clear and before DrawMesh, inside texture mode, so it can register
    // textures or end and restart the target.
    BeginDrawing();
    BeginTextureMode(rt);
    ClearBackground(BLACK);
    before();
    DrawMesh(mesh, material, MatrixIdentity());
    EndTextureMode();
    EndDrawing();
}

TEST_F(gl, draw_mesh_binds_material_maps_and_not_the_shader_texture_registry) {
    Mesh mesh = PixelQuad();
    Texture2D green = TextureFromPixels(1, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, {0, 255, 0, 255});
    Shader shader = LoadShaderFromMemory(SAMPLE_VS, SAMPLE_FS);
    ASSERT_TRUE(IsShaderValid(shader));
    int loc = GetShaderLocation(shader, "extra");
    ASSERT_GE(loc, 0);
    // The material's maps are released with free() at the end rather than UnloadMaterial, since
    // the shader and the green texture are unloaded on their own.
    Material material = LoadMaterialDefault();
    material.shader = shader;
    RenderTexture2D rt = LoadRenderTexture(4, 4);
    // Culling is off so the quad draws whatever its winding under the render-texture projection.
    rlDisableBackfaceCulling();

    // First frame of a fresh context: the registered texture waits for a
    // batch flush, so the sampler reads an empty unit
    DrawMeshFrame(rt, mesh, material, [&] { SetShaderValueTexture(shader, loc, green); });
    EXPECT_EQ(PixelAt(rt, 1, 1), BLACK_PX);
    // Nothing is bound on unit 1 after the first frame.
    EXPECT_EQ(BoundOnUnit(1), 0u);

    // A flush with vertices binds it and leaves it bound: a later mesh draw
    // reads it only by that accident
    DrawMeshFrame(rt, mesh, material, [&] {
        SetShaderValueTexture(shader, loc, green);
        // A rectangle puts vertices into the batch, so the EndTextureMode that follows flushes it
        // and binds the registered texture. The target is then restarted, cleared and the texture
        // registered again before the mesh draw.
        DrawRectangle(0, 0, 1, 1, BLACK);
        EndTextureMode();
        BeginTextureMode(rt);
        ClearBackground(BLACK);
        SetShaderValueTexture(shader, loc, green);
    });
    EXPECT_EQ(PixelAt(rt, 1, 1), GREEN_PX);
    EXPECT_EQ(BoundOnUnit(1), green.id);
    // Unit 1 is emptied so the next frame shows the material-map path binding the texture itself.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);

    // As material map i, with the shader's map location i pointing at the
    // sampler: bound on unit i for the draw, the sampler set to i, unbound after
    material.maps[MATERIAL_MAP_NORMAL].texture = green;
    // The shader's normal-map slot now points at `extra`, so DrawMesh binds map
    // MATERIAL_MAP_NORMAL onto unit MATERIAL_MAP_NORMAL for that sampler.
    shader.locs[SHADER_LOC_MAP_NORMAL] = loc;
    DrawMeshFrame(rt, mesh, material);
    EXPECT_EQ(PixelAt(rt, 1, 1), GREEN_PX);
    // A second pixel checks that the whole quad, not one corner, sampled green.
    EXPECT_EQ(PixelAt(rt, 3, 2), GREEN_PX);
    GLint sampler = -1;
    glGetUniformiv(shader.id, loc, &sampler);
    EXPECT_EQ(sampler, MATERIAL_MAP_NORMAL);
    // After the draw, the unit is empty again and unit 0 is active once more.
    EXPECT_EQ(BoundOnUnit(MATERIAL_MAP_NORMAL), 0u);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);

    free(material.maps);
    UnloadShader(shader);
    UnloadRenderTexture(rt);
    UnloadTexture(green);
    UnloadMesh(mesh);
}

TEST_F(gl, draw_mesh_material_colour_and_map_table) {
    Mesh mesh = PixelQuad();
    Texture2D blue = TextureFromPixels(1, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, {0, 0, 255, 255});
    RenderTexture2D rt = LoadRenderTexture(4, 4);
    rlDisableBackfaceCulling();

    struct Case {
        const char *what;
        Color tint;
        bool useMap;
        Pixel expected;
    };
    // The expected pixel is the diffuse texel times the diffuse colour. Blue (0,0,255) times cyan
    // (0,255,255) stays blue, and red over the default white texture is red.
    const Case cases[] = {
        {"default material is white", WHITE, false, WHITE_PX},
        {"diffuse colour tints", Color{255, 0, 0, 255}, false, RED_PX},
        {"diffuse map is sampled", WHITE, true, BLUE_PX},
        {"map times colour", Color{0, 255, 255, 255}, true, BLUE_PX},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a fresh default material and frees its maps afterwards, so a texture
        // set in one row never leaks into the next.
        Material material = LoadMaterialDefault();
        material.maps[MATERIAL_MAP_DIFFUSE].color = c.tint;
        if (c.useMap) material.maps[MATERIAL_MAP_DIFFUSE].texture = blue;
        BeginDrawing();
        BeginTextureMode(rt);
        ClearBackground(BLACK);
        DrawMesh(mesh, material, MatrixIdentity());
        EndTextureMode();
        EndDrawing();
        EXPECT_EQ(PixelAt(rt, 2, 2), c.expected);
        free(material.maps);
    }

    // The transform moves the quad: shifted right by 2 pixels
    Material material = LoadMaterialDefault();
    BeginDrawing();
    BeginTextureMode(rt);
    ClearBackground(BLACK);
    // Moving two units right shifts the quad to x from 2 to 6 in pixel units, so column 1 is bare
    // and column 2 is covered.
    DrawMesh(mesh, material, MatrixTranslate(2, 0, 0));
    EndTextureMode();
    EndDrawing();
    EXPECT_EQ(PixelAt(rt, 1, 1), BLACK_PX);
    EXPECT_EQ(PixelAt(rt, 2, 1), WHITE_PX);
    free(material.maps);

    UnloadRenderTexture(rt);
    UnloadTexture(blue);
    UnloadMesh(mesh);
}

// ---- Batched 3D shapes ----

Camera3D LookAtOrigin(Vector3 from) {
    // The camera always aims at (0, 1, 0), the centre of the cube and the billboard below, with +y
    // as up.
    Camera3D cam = {};
    cam.position = from;
    cam.target = Vector3{0, 1, 0};
    cam.up = Vector3{0, 1, 0};
    cam.fovy = 45;
    cam.projection = CAMERA_PERSPECTIVE;
    return cam;
}

TEST_F(gl, draw_cube_is_solid_from_every_side) {
    RenderTexture2D rt = LoadRenderTexture(16, 16);
    // The eyes are four sides at distance 4, plus top and bottom. Those two are nudged 0.1 along x
    // so the view direction is not parallel to the up vector, which would make the look-at basis
    // degenerate.
    const Vector3 eyes[] = {{0, 1, 4}, {0, 1, -4}, {4, 1, 0}, {-4, 1, 0}, {0.1f, 5, 0}, {0.1f, -3, 0}};
    for (Vector3 eye : eyes) {
        SCOPED_TRACE(std::to_string(eye.x) + " " + std::to_string(eye.y) + " " + std::to_string(eye.z));
        BeginDrawing();
        BeginTextureMode(rt);
        ClearBackground(BLACK);
        BeginMode3D(LookAtOrigin(eye));
        DrawCube(Vector3{0, 1, 0}, 1, 1, 1, Color{255, 0, 0, 255});
        EndMode3D();
        EndTextureMode();
        EndDrawing();
        // The centre pixel must be red from each side and the corner pixel must stay black, so the
        // cube draws solid and does not fill the view.
        EXPECT_EQ(PixelAt(rt, 8, 8), RED_PX);
        EXPECT_EQ(PixelAt(rt, 0, 0), BLACK_PX);
    }
    UnloadRenderTexture(rt);
}

TEST_F(gl, billboard_faces_the_camera_upright) {
    // 1x2 texture: top red, bottom blue
    Texture2D tex = TextureFromPixels(1, 2, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, {255, 0, 0, 255, 0, 0, 255, 255});
    RenderTexture2D rt = LoadRenderTexture(32, 32);
    // The diagonal eye checks the billboard turns to face views between the axes too.
    const Vector3 eyes[] = {{0, 1, 5}, {0, 1, -5}, {5, 1, 0}, {-5, 1, 0}, {3.5f, 1, -3.5f}};
    for (Vector3 eye : eyes) {
        SCOPED_TRACE(std::to_string(eye.x) + " " + std::to_string(eye.z));
        Camera3D cam = LookAtOrigin(eye);
        BeginDrawing();
        BeginTextureMode(rt);
        ClearBackground(BLACK);
        BeginMode3D(cam);
        // The whole 1x2 texture is drawn as a 1 by 2 world-unit quad centred on the camera target.
        DrawBillboardRec(cam, tex, Rectangle{0, 0, 1, 2}, Vector3{0, 1, 0}, Vector2{1, 2}, WHITE);
        EndMode3D();
        EndTextureMode();
        EndDrawing();
        // Row 11 lies above the 32-pixel image's centre and row 21 below it, so red on top and
        // blue beneath shows the billboard is upright from every eye.
        EXPECT_EQ(PixelAt(rt, 16, 11), RED_PX);
        EXPECT_EQ(PixelAt(rt, 16, 21), BLUE_PX);
        EXPECT_EQ(PixelAt(rt, 4, 16), BLACK_PX);  // one unit wide: well inside the edges
        EXPECT_EQ(PixelAt(rt, 28, 16), BLACK_PX);
    }
    UnloadRenderTexture(rt);
    UnloadTexture(tex);
}

}  // namespace
