// Models, meshes and materials (OBJ loading, GPU upload, immediate mesh
// drawing) and the batched 3D shapes: cubes and billboards.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <tiny_obj_loader.h>

#include "osfile.h"

#include "raylib.h"
#include "raymath.h"
#include "rinternal.h"
#include "rlgl.h"

// Every material's maps array is allocated with exactly this many entries. UnloadMaterial and
// DrawMesh loop over this count.
static const int MAX_MATERIAL_MAPS = 12;
// UploadMesh fills slots 0 to 6 only, so the bone slots 7 and 8 stay zero.
static const int MAX_MESH_VERTEX_BUFFERS = 9;  // slot = attribute location, 6 = indices

// ---- Materials ----

Material LoadMaterialDefault(void)
{
    Material material = {};
    // calloc leaves every map with texture id 0 and a zero colour. If it fails, maps stays null
    // and IsMaterialValid reports the material as invalid.
    material.maps = (MaterialMap *)calloc(MAX_MATERIAL_MAPS, sizeof(MaterialMap));

    // The default shader's locations are shared, not copied
    material.shader.id = rlGetShaderIdDefault();
    material.shader.locs = rlGetShaderLocsDefault();

    if (material.maps != nullptr) {
        // Only the diffuse map gets the default texture, recorded as 1×1 RGBA, while the specular
        // map gets only a white colour.
        material.maps[MATERIAL_MAP_DIFFUSE].texture = Texture2D{ rlGetTextureIdDefault(), 1, 1, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8 };
        material.maps[MATERIAL_MAP_DIFFUSE].color = WHITE;
        material.maps[MATERIAL_MAP_SPECULAR].color = WHITE;
    }
    return material;
}

bool IsMaterialValid(Material material)
{
    return (material.maps != nullptr) && (material.shader.id > 0) && (material.shader.locs != nullptr);
}

void UnloadMaterial(Material material)
{
    if (!rlCheckContext(__func__)) return;
    // A material owns its shader and every map texture except the defaults, so two materials that
    // share a texture must not both be unloaded.
    if (material.shader.id != rlGetShaderIdDefault()) UnloadShader(material.shader);
    if (material.maps != nullptr)
        for (int i = 0; i < MAX_MATERIAL_MAPS; i++)
            if (material.maps[i].texture.id != rlGetTextureIdDefault()) rlUnloadTexture(material.maps[i].texture.id);
    free(material.maps);
}

// ---- Meshes ----

// Uploads one attribute array (or, for a required one that is missing, zeros)
static unsigned int UploadAttribute(int location, const void *data, int components, int type, bool normalized,
                                    int bytes, bool dynamic)
{
    // The zero buffer lives until the function returns, so its pointer stays valid through
    // rlLoadVertexBuffer.
    std::vector<unsigned char> zeros;
    if (data == nullptr) {
        // A required array that is missing becomes a zeroed buffer of the same size. For example,
        // 36 vertices without texcoords upload 36·2·4 = 288 zero bytes.
        zeros.assign((size_t)bytes, 0);
        data = zeros.data();
    }
    unsigned int vbo = rlLoadVertexBuffer(data, bytes, dynamic);
    // A stride and offset of 0 mean a tightly packed array alone in its own buffer.
    rlSetVertexAttribute(location, components, type, normalized, 0, 0);
    rlEnableVertexAttribute(location);
    return vbo;
}

// An absent optional attribute reads a constant instead of a buffer
static void DefaultAttribute(int location, const float *value, int attribType, int count)
{
    // GL reads the constant only while the attribute is disabled, so setting it has no effect
    // unless it is followed by the disable.
    rlSetVertexAttributeDefault(location, value, attribType, count);
    rlDisableVertexAttribute(location);
}

// An optional attribute: its own buffer when the mesh has the array, else the
// constant `fallback` (as many floats as components)
static void OptionalAttribute(Mesh *mesh, int location, const void *data, int components, int type, bool normalized,
                              int bytes, bool dynamic, const float *fallback)
{
    if (data != nullptr) {
        mesh->vboId[location] = UploadAttribute(location, data, components, type, normalized, bytes, dynamic);
        return;
    }
    // Two components give VEC2, three give VEC3 and anything else gives VEC4. A missing colour
    // therefore reads as opaque white (1,1,1,1), while missing tangents and texcoords2 read as
    // zeros.
    int attribType = SHADER_ATTRIB_VEC4;
    if (components == 2) attribType = SHADER_ATTRIB_VEC2;
    else if (components == 3) attribType = SHADER_ATTRIB_VEC3;
    DefaultAttribute(location, fallback, attribType, components);
}

void UploadMesh(Mesh *mesh, bool dynamic)
{
    if (!rlCheckContext(__func__)) return;
    // A non-zero vaoId marks an uploaded mesh. LoadModel relies on this, because its second upload
    // loop then only logs.
    if (mesh->vaoId > 0) {
        TraceLog(LOG_WARNING, "VAO: [ID %i] Trying to re-load an already loaded mesh", mesh->vaoId);
        return;
    }

    // Zeroed slots mark buffers that were never created, which UnloadMesh skips.
    mesh->vboId = (unsigned int *)calloc(MAX_MESH_VERTEX_BUFFERS, sizeof(unsigned int));
    // Returning here leaves vaoId at 0, so the mesh counts as not uploaded.
    if (mesh->vboId == nullptr) return;
    // The array must be bound before any buffer or attribute call so that it records them.
    mesh->vaoId = rlLoadVertexArray();
    rlEnableVertexArray(mesh->vaoId);

    int n = mesh->vertexCount;
    // Animated positions and normals, when present, are uploaded in place of the base arrays.
    const float *positions = mesh->animVertices ? mesh->animVertices : mesh->vertices;
    const float *normals = mesh->animNormals ? mesh->animNormals : mesh->normals;

    mesh->vboId[RL_DEFAULT_SHADER_ATTRIB_LOCATION_POSITION] =
        UploadAttribute(RL_DEFAULT_SHADER_ATTRIB_LOCATION_POSITION, positions, 3, RL_FLOAT, false, n * 3 * (int)sizeof(float), dynamic);
    mesh->vboId[RL_DEFAULT_SHADER_ATTRIB_LOCATION_TEXCOORD] =
        UploadAttribute(RL_DEFAULT_SHADER_ATTRIB_LOCATION_TEXCOORD, mesh->texcoords, 2, RL_FLOAT, false, n * 2 * (int)sizeof(float), dynamic);

    const float one[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    const float zero[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    OptionalAttribute(mesh, RL_DEFAULT_SHADER_ATTRIB_LOCATION_NORMAL, normals, 3, RL_FLOAT, false, n * 3 * (int)sizeof(float), dynamic, one);
    // Colours take 4 bytes per vertex, not 4 floats. The normalized flag maps 0..255 to 0..1.
    OptionalAttribute(mesh, RL_DEFAULT_SHADER_ATTRIB_LOCATION_COLOR, mesh->colors, 4, RL_UNSIGNED_BYTE, true, n * 4, dynamic, one);
    OptionalAttribute(mesh, RL_DEFAULT_SHADER_ATTRIB_LOCATION_TANGENT, mesh->tangents, 4, RL_FLOAT, false, n * 4 * (int)sizeof(float), dynamic, zero);
    OptionalAttribute(mesh, RL_DEFAULT_SHADER_ATTRIB_LOCATION_TEXCOORD2, mesh->texcoords2, 2, RL_FLOAT, false, n * 2 * (int)sizeof(float), dynamic, zero);

    // The element buffer is stored in the bound vertex array. Its size assumes 16-bit indices,
    // three per triangle, so 12 triangles take 72 bytes.
    if (mesh->indices != nullptr)
        mesh->vboId[RL_DEFAULT_SHADER_ATTRIB_LOCATION_INDICES] =
            rlLoadVertexBufferElement(mesh->indices, mesh->triangleCount * 3 * (int)sizeof(unsigned short), dynamic);

    // A zero vaoId here means rlLoadVertexArray failed, yet the buffers above were still created.
    if (mesh->vaoId > 0) TraceLog(LOG_INFO, "VAO: [ID %i] Mesh uploaded successfully to VRAM (GPU)", mesh->vaoId);
    else TraceLog(LOG_WARNING, "VAO: Failed to create a vertex array for the mesh");

    // Unbinding keeps later buffer and attribute calls from altering this mesh's array.
    rlDisableVertexArray();
}

void UnloadMesh(Mesh mesh)
{
    if (!rlCheckContext(__func__)) return;
    // The Mesh is passed by value, so the caller's copy keeps stale ids and pointers and must not
    // be used afterwards.
    if (mesh.vaoId > 0) rlUnloadVertexArray(mesh.vaoId);
    if (mesh.vboId != nullptr)
        for (int i = 0; i < MAX_MESH_VERTEX_BUFFERS; i++)
            if (mesh.vboId[i] > 0) rlUnloadVertexBuffer(mesh.vboId[i]);
    free(mesh.vboId);

    free(mesh.vertices);
    free(mesh.texcoords);
    free(mesh.texcoords2);
    free(mesh.normals);
    free(mesh.tangents);
    free(mesh.colors);
    free(mesh.indices);
    free(mesh.animVertices);
    free(mesh.animNormals);
    free(mesh.boneIds);
    free(mesh.boneWeights);
    free(mesh.boneMatrices);
}

static void SetMatrixUniform(int loc, Matrix m)
{
    // A location of -1 means the shader lacks the uniform, and the matrix is simply not sent.
    if (loc != -1) rlSetUniformMatrix(loc, MatrixToFloatV(m).v);
}

static void SetColorUniform(int loc, Color c)
{
    if (loc == -1) return;
    // Bytes become 0..1 floats: 255 gives 1.0 and 128 gives about 0.502.
    float values[4] = { c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f };
    rlSetUniform(loc, values, RL_SHADER_UNIFORM_VEC4, 1);
}

// Drawn at once with the material's shader (not through the batch). Only the
// material's maps are bound: textures registered with SetShaderValueTexture
// belong to the batch, so a sampler set that way reads whatever its unit
// still holds from the last flush (nothing on the first frame).
void DrawMesh(Mesh mesh, Material material, Matrix transform)
{
    if (!rlCheckContext(__func__)) return;
    if (mesh.vaoId == 0) return;

    Shader shader = material.shader;
    // A material without a usable shader draws with the default shader and its shared location
    // table.
    if (shader.id == 0 || shader.locs == nullptr) {
        shader.id = rlGetShaderIdDefault();
        shader.locs = rlGetShaderLocsDefault();
    }
    const int *locs = shader.locs;

    rlEnableShader(shader.id);

    if (material.maps != nullptr) {
        SetColorUniform(locs[SHADER_LOC_COLOR_DIFFUSE], material.maps[MATERIAL_MAP_DIFFUSE].color);
        SetColorUniform(locs[SHADER_LOC_COLOR_SPECULAR], material.maps[MATERIAL_MAP_SPECULAR].color);
    }

    // rlgl's modelview matrix acts as the view, and the mesh's own placement comes from transform
    // combined with rlgl's transform matrix.
    Matrix matView = rlGetMatrixModelview();
    Matrix matProjection = rlGetMatrixProjection();
    // With raymath's order, transform applies first and rlgl's current transform after it.
    Matrix matModel = MatrixMultiply(transform, rlGetMatrixTransform());
    Matrix matModelView = MatrixMultiply(matModel, matView);

    SetMatrixUniform(locs[SHADER_LOC_MATRIX_VIEW], matView);
    SetMatrixUniform(locs[SHADER_LOC_MATRIX_PROJECTION], matProjection);
    SetMatrixUniform(locs[SHADER_LOC_MATRIX_MODEL], matModel);
    // The inverse transpose keeps normals perpendicular under non-uniform scale. With a scale of
    // (2,1,1), the normal's x component is halved rather than doubled.
    SetMatrixUniform(locs[SHADER_LOC_MATRIX_NORMAL], MatrixTranspose(MatrixInvert(matModel)));

    // Material map i on unit i (cube-map slots are not supported and skipped)
    bool bound[MAX_MATERIAL_MAPS] = {};
    if (material.maps != nullptr)
        for (int i = 0; i < MAX_MATERIAL_MAPS; i++) {
            if (material.maps[i].texture.id == 0) continue;
            if (i == MATERIAL_MAP_CUBEMAP || i == MATERIAL_MAP_IRRADIANCE || i == MATERIAL_MAP_PREFILTER) continue;
            rlActiveTextureSlot(i);
            rlEnableTexture(material.maps[i].texture.id);
            // Sampler uniform i is set to unit i. The index assumes that the map locations sit
            // consecutively in the location table after SHADER_LOC_MAP_DIFFUSE.
            rlSetUniform(locs[SHADER_LOC_MAP_DIFFUSE + i], &i, RL_SHADER_UNIFORM_INT, 1);
            bound[i] = true;
        }

    // Binding the array restores its attributes and element buffer in one step.
    rlEnableVertexArray(mesh.vaoId);
    // The MVP is model, then view, then projection in raymath's multiplication order.
    SetMatrixUniform(locs[SHADER_LOC_MATRIX_MVP], MatrixMultiply(matModelView, matProjection));

    // An indexed mesh draws three indices per triangle. Otherwise every vertex is drawn in order.
    if (mesh.indices != nullptr) rlDrawVertexArrayElements(0, mesh.triangleCount * 3, 0);
    else rlDrawVertexArray(0, mesh.vertexCount);

    // Only the units bound above are cleared, then unit 0 is made active again so later binds land
    // where the batch expects.
    for (int i = 0; i < MAX_MATERIAL_MAPS; i++)
        if (bound[i]) {
            rlActiveTextureSlot(i);
            rlDisableTexture();
        }
    rlActiveTextureSlot(0);

    rlDisableVertexArray();
    rlDisableVertexBuffer();
    rlDisableVertexBufferElement();
    rlDisableShader();

    // The modelview and projection read at the start are written back, leaving rlgl's matrices as
    // they were before the draw.
    rlSetMatrixModelview(matView);
    rlSetMatrixProjection(matProjection);
}

// ---- Models ----

// One mesh's worth of triangles: a run of faces with one object and material
struct FaceRun {
    // -1 until a face with a material gives the run one.
    int material = -1;
    std::vector<tinyobj::index_t> corners;  // three per triangle
};

// Faces in file order; a new run starts with each object/group that has faces,
// and where the material changes (a face without material joins the run).
static std::vector<FaceRun> SplitIntoRuns(const std::vector<tinyobj::shape_t> &shapes)
{
    std::vector<FaceRun> runs;
    for (const tinyobj::shape_t &shape : shapes) {
        const tinyobj::mesh_t &m = shape.mesh;
        // Forces a new run at the first usable face of each shape. A shape with no face of three
        // or more corners adds no run.
        bool newShape = true;
        int previous = -1;
        size_t offset = 0;
        for (size_t f = 0; f < m.num_face_vertices.size(); f++) {
            int count = m.num_face_vertices[f];
            int material = f < m.material_ids.size() ? m.material_ids[f] : -1;
            // A face count that runs past the index list ends this shape's faces.
            if (offset + count > m.indices.size()) break;
            // Points and lines are skipped, but their indices are still stepped over.
            if (count < 3) {
                offset += count;
                continue;
            }

            // A run starts whenever the material differs from a previous real material, including
            // a change to -1. A real material after a -1 face does not start one. For example,
            // materials 0,0,-1,1 give runs [0,0] with material 0 and [-1,1] with material 1.
            if (newShape || (material != previous && previous != -1)) runs.emplace_back();
            newShape = false;
            previous = material;
            FaceRun &run = runs.back();
            // A run takes the first real material among its faces, so leading -1 faces adopt a
            // later one.
            if (run.material == -1) run.material = material;

            // Fan from the first corner: (0,1,2), (0,2,3), ...
            for (int k = 1; k + 1 < count; k++) {
                run.corners.push_back(m.indices[offset]);
                run.corners.push_back(m.indices[offset + k]);
                run.corners.push_back(m.indices[offset + k + 1]);
            }
            offset += count;
        }
    }
    return runs;
}

// Copies n floats of element i of an attribute array; out-of-range or missing
// indices give zeros (bad ones are reported through *bad)
static void CopyAttribute(const std::vector<float> &src, int index, int n, float *dst, bool *bad)
{
    // The whole element must fit. With 10 vertices, 30 floats in all, index 9 needs 30 and passes,
    // while index 10 needs 33 and gives zeros.
    if (index < 0 || (size_t)(index + 1) * n > src.size()) {
        // -1 stands for an attribute the face does not have and is not reported. Any other
        // negative value, or an index out of range, is reported.
        if (index >= 0 || index < -1) *bad = true;
        for (int k = 0; k < n; k++) dst[k] = 0.0f;
        return;
    }
    for (int k = 0; k < n; k++) dst[k] = src[(size_t)index * n + k];
}

// De-indexed: every corner its own vertex; v flipped; colours white
static Mesh BuildMesh(const FaceRun &run, const tinyobj::attrib_t &attrib, bool *bad)
{
    Mesh mesh = {};
    // Corners come in threes, so the triangle count is exact.
    int vertexCount = (int)run.corners.size();
    mesh.vertexCount = vertexCount;
    mesh.triangleCount = vertexCount / 3;
    mesh.vertices = (float *)calloc((size_t)vertexCount * 3, sizeof(float));
    mesh.texcoords = (float *)calloc((size_t)vertexCount * 2, sizeof(float));
    mesh.normals = (float *)calloc((size_t)vertexCount * 3, sizeof(float));
    // Colours are not zeroed by calloc like the other arrays because the memset below fills them
    // with 255, which is opaque white.
    mesh.colors = (unsigned char *)malloc((size_t)vertexCount * 4);
    if (mesh.vertices == nullptr || mesh.texcoords == nullptr || mesh.normals == nullptr || mesh.colors == nullptr) {
        // UnloadMesh frees whichever arrays were allocated. LoadModel has already checked the
        // context, so UnloadMesh gets past its own check, and the empty Mesh has no vertices.
        UnloadMesh(mesh);
        return Mesh{};
    }
    memset(mesh.colors, 255, (size_t)vertexCount * 4);

    for (int v = 0; v < vertexCount; v++) {
        const tinyobj::index_t &c = run.corners[v];
        CopyAttribute(attrib.vertices, c.vertex_index, 3, &mesh.vertices[v * 3], bad);
        CopyAttribute(attrib.normals, c.normal_index, 3, &mesh.normals[v * 3], bad);
        if (c.texcoord_index >= 0 && (size_t)(c.texcoord_index + 1) * 2 <= attrib.texcoords.size()) {
            mesh.texcoords[v * 2] = attrib.texcoords[(size_t)c.texcoord_index * 2];
            // A v of 0.25 is stored as 0.75.
            mesh.texcoords[v * 2 + 1] = 1.0f - attrib.texcoords[(size_t)c.texcoord_index * 2 + 1];
        } else if (c.texcoord_index != -1) *bad = true;
    }
    return mesh;
}

static unsigned char UnitToByte(float v)
{
    // The negated test also catches NaN, mapping it and every value of 0 or less to 0. Conversion
    // truncates, so 0.5 gives 127.
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return (unsigned char)(v * 255.0f);
}

static Material BuildMaterial(const tinyobj::material_t &m, const std::string &dir)
{
    Material material = LoadMaterialDefault();
    // If the maps array could not be allocated, the material comes back with null maps and no file
    // values applied.
    if (material.maps == nullptr) return material;

    if (!m.diffuse_texname.empty()) {
        // A texture that fails to load keeps the white default
        Texture2D texture = LoadTexture((dir + "/" + m.diffuse_texname).c_str());
        // Texture names are taken relative to the OBJ's directory.
        if (texture.id > 0) material.maps[MATERIAL_MAP_DIFFUSE].texture = texture;
    } else
        material.maps[MATERIAL_MAP_DIFFUSE].color = Color{ UnitToByte(m.diffuse[0]), UnitToByte(m.diffuse[1]), UnitToByte(m.diffuse[2]), 255 };
    return material;
}

// Material libraries are read like every other file: a FIFO or directory in
// their place is refused instead of hanging the read.
class MaterialLibraryReader : public tinyobj::MaterialReader {
public:
    explicit MaterialLibraryReader(const std::string &directory) : dir(directory) {}
    bool operator()(const std::string &name, std::vector<tinyobj::material_t> *materials, std::map<std::string, int> *ids,
                    std::string *warn, std::string *err) override
    {
        std::string text;
        // dir already ends in a slash, because LoadOBJ passes the directory with "/" appended.
        osfile::result r = osfile::readwhole((dir + name).c_str(), true, text);
        if (!r) {
            *warn += "Material file [ " + name + " ] cannot be read: " + r.reason + "\n";
            return false;
        }
        std::istringstream in(text);
        tinyobj::LoadMtl(ids, materials, &in, warn, err);
        // Returns true once the text was read, whatever LoadMtl found in it.
        return true;
    }

private:
    std::string dir;
};

static Model LoadOBJ(const char *fileName)
{
    Model model = {};

    std::string text;
    osfile::result read = osfile::readwhole(fileName, true, text);
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warning, error;
    std::string dir = GetDirectoryPath(fileName);
    MaterialLibraryReader libraries(dir + "/");
    // The stream is built before the read is checked. On failure it is never used, since the
    // function returns first.
    std::istringstream in(text);
    // No triangulation (we fan-triangulate ourselves), no made-up vertex colours
    if (!read) {
        TraceLog(LOG_ERROR, "MODEL Unable to read obj file %s (%s)", fileName, read.reason.c_str());
        return model;
    }
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, &in, &libraries, false, false)) {
        TraceLog(LOG_ERROR, "MODEL Unable to read obj file %s", fileName);
        return model;
    }
    while (!warning.empty() && warning.back() == '\n') warning.pop_back();
    if (!warning.empty()) TraceLog(LOG_WARNING, "MODEL: [%s] %s", fileName, warning.c_str());

    // A text file cut off in the middle of a line (a truncated copy) often
    // still parses; the missing line end gives it away.
    if (!text.empty() && text.back() != '\n') TraceLog(LOG_WARNING, "MODEL: [%s] Last line is incomplete, the file may be truncated", fileName);

    std::vector<FaceRun> runs = SplitIntoRuns(shapes);

    bool bad = false;
    model.meshCount = (int)runs.size();
    // calloc gets at least one element, so zero runs still give non-null arrays. meshCount stays
    // 0, and LoadModel reports that as a failed load.
    model.meshes = (Mesh *)calloc(runs.size() ? runs.size() : 1, sizeof(Mesh));
    model.meshMaterial = (int *)calloc(runs.size() ? runs.size() : 1, sizeof(int));
    // A file without materials still gets one material, the default one.
    model.materialCount = materials.empty() ? 1 : (int)materials.size();
    model.materials = (Material *)calloc((size_t)model.materialCount, sizeof(Material));
    if (model.meshes == nullptr || model.meshMaterial == nullptr || model.materials == nullptr) {
        free(model.meshes);
        free(model.meshMaterial);
        free(model.materials);
        return Model{};
    }

    for (size_t i = 0; i < runs.size(); i++) {
        model.meshes[i] = BuildMesh(runs[i], attrib, &bad);
        int material = runs[i].material;
        // A run with -1 or an out-of-range material draws with material 0.
        model.meshMaterial[i] = (material >= 0 && material < model.materialCount) ? material : 0;
    }
    // Bad indices are collected over all meshes and reported in one warning.
    if (bad) TraceLog(LOG_WARNING, "MODEL: [%s] Faces refer to missing vertex data, zeros used", fileName);

    if (materials.empty()) model.materials[0] = LoadMaterialDefault();
    else
        for (size_t i = 0; i < materials.size(); i++) model.materials[i] = BuildMaterial(materials[i], dir);

    TraceLog(LOG_INFO, "MODEL: [%s] OBJ data loaded successfully: %i meshes/%i materials", fileName, model.meshCount, model.materialCount);

    // Meshes are uploaded here, so the later loop in LoadModel finds them loaded.
    for (int i = 0; i < model.meshCount; i++) UploadMesh(&model.meshes[i], false);
    return model;
}

Model LoadModel(const char *fileName)
{
    if (!rlCheckContext(__func__)) return Model{};
    Model model = {};

    // Any other extension leaves an empty model. Its meshCount of 0 fails IsModelValid even after
    // a default material is added below.
    if (IsFileExtension(fileName, ".obj")) model = LoadOBJ(fileName);
    else TraceLog(LOG_WARNING, "MODEL: [%s] Model format not supported", fileName);

    // Set even for a failed load, so the model always starts with an identity placement.
    model.transform = MatrixIdentity();

    if (model.meshCount != 0 && model.meshes != nullptr)
        for (int i = 0; i < model.meshCount; i++) UploadMesh(&model.meshes[i], false);  // already up: logs only
    else TraceLog(LOG_WARNING, "MESH: [%s] Failed to load model mesh(es) data", fileName);

    // LoadOBJ leaves materialCount at 0 only when it returns an empty model. Every successful load
    // has at least one material.
    if (model.materialCount == 0) {
        TraceLog(LOG_WARNING, "MATERIAL: [%s] Failed to load model material data, default to white material", fileName);
        model.materialCount = 1;
        model.materials = (Material *)calloc(1, sizeof(Material));
        if (model.materials != nullptr) model.materials[0] = LoadMaterialDefault();
        else model.materialCount = 0;
        if (model.meshMaterial == nullptr) model.meshMaterial = (int *)calloc(1, sizeof(int));
    }
    return model;
}

bool IsModelValid(Model model)
{
    if (model.meshes == nullptr || model.materials == nullptr || model.meshMaterial == nullptr) return false;
    if (model.meshCount <= 0 || model.materialCount <= 0) return false;
    for (int i = 0; i < model.meshCount; i++) {
        const Mesh &m = model.meshes[i];
        // A model counts as valid only when every mesh has an array and a position buffer on the
        // GPU.
        if (m.vaoId == 0 || m.vboId == nullptr || m.vboId[RL_DEFAULT_SHADER_ATTRIB_LOCATION_POSITION] == 0) return false;
    }
    return true;
}

// Frees the meshes and the material map arrays; shaders and textures stay
void UnloadModel(Model model)
{
    if (!rlCheckContext(__func__)) return;
    for (int i = 0; i < model.meshCount && model.meshes != nullptr; i++) UnloadMesh(model.meshes[i]);
    // Only the maps arrays are freed, not through UnloadMaterial, so textures loaded for the
    // materials remain loaded.
    for (int i = 0; i < model.materialCount && model.materials != nullptr; i++) free(model.materials[i].maps);
    free(model.meshes);
    free(model.materials);
    free(model.meshMaterial);
    // LoadOBJ never sets bones or bindPose, so these stay null and free does nothing.
    free(model.bones);
    free(model.bindPose);
    TraceLog(LOG_INFO, "MODEL: Unloaded model (and meshes) from RAM and VRAM");
}

// ---- Batched 3D shapes ----

// 12 counter-clockwise triangles with face normals, centred on position
void DrawCube(Vector3 position, float width, float height, float length, Color color)
{
    if (!rlCheckContext(__func__)) return;
    struct Face {
        Vector3 normal, u, v;
    };  // u x v = normal
    // Each corner is normal + su·u + sv·v, a point of the cube from −1 to 1, scaled by half. For
    // the first face, k=0 gives (−1,−1,1), that is position + (−w/2, −h/2, l/2).
    const Face faces[6] = {
        { { 0, 0, 1 }, { 1, 0, 0 }, { 0, 1, 0 } },
        { { 0, 0, -1 }, { -1, 0, 0 }, { 0, 1, 0 } },
        { { 0, 1, 0 }, { 1, 0, 0 }, { 0, 0, -1 } },
        { { 0, -1, 0 }, { 1, 0, 0 }, { 0, 0, 1 } },
        { { 1, 0, 0 }, { 0, 0, -1 }, { 0, 1, 0 } },
        { { -1, 0, 0 }, { 0, 0, 1 }, { 0, 1, 0 } },
    };
    Vector3 half = { width / 2, height / 2, length / 2 };

    // The default texture lets untextured, coloured triangles share the batch with textured draws.
    rlSetTexture(rlGetTextureIdDefault());
    rlBegin(RL_TRIANGLES);
    rlColor4ub(color.r, color.g, color.b, color.a);
    for (const Face &f : faces) {
        Vector3 corner[4];
        // Because u×v equals the normal, the signs (−1,−1), (1,−1), (1,1), (−1,1) go round each
        // face counter-clockwise seen from outside.
        const float su[4] = { -1, 1, 1, -1 };
        const float sv[4] = { -1, -1, 1, 1 };
        for (int k = 0; k < 4; k++) {
            Vector3 p = Vector3Add(Vector3Add(f.normal, Vector3Scale(f.u, su[k])), Vector3Scale(f.v, sv[k]));
            corner[k] = Vector3Add(position, Vector3Multiply(p, half));
        }
        // Splitting at corner 0 into 0-1-2 and 0-2-3 keeps both triangles' winding.
        const int order[6] = { 0, 1, 2, 0, 2, 3 };
        rlNormal3f(f.normal.x, f.normal.y, f.normal.z);
        for (int k : order) rlVertex3f(corner[k].x, corner[k].y, corner[k].z);
    }
    rlEnd();
}

void DrawBillboardRec(Camera camera, Texture2D texture, Rectangle source, Vector3 position, Vector2 size, Color tint)
{
    if (!rlCheckContext(__func__)) return;
    // An origin at half the size puts the quad's centre at position, with world Y as its up
    // vector.
    Vector2 origin = Vector2Scale(size, 0.5f);
    DrawBillboardPro(camera, texture, source, position, Vector3{ 0.0f, 1.0f, 0.0f }, size, origin, 0.0f, tint);
}

// A quad spanned by the camera's right axis and the given up vector, placed
// so that origin (in world units from its bottom-left) sits at position.
void DrawBillboardPro(Camera camera, Texture2D texture, Rectangle source, Vector3 position, Vector3 up, Vector2 size,
                      Vector2 origin, float rotation, Color tint)
{
    if (!rlCheckContext(__func__)) return;
    Matrix matView = MatrixLookAt(camera.position, camera.target, camera.up);
    // The first row of a view matrix is the camera's right axis in world space, which keeps the
    // quad facing the camera sideways.
    Vector3 right = { matView.m0, matView.m4, matView.m8 };
    right = Vector3Scale(right, size.x);
    up = Vector3Scale(up, size.y);

    // Negative sizes mirror the texture region, keeping the quad counter-clockwise
    if (size.x < 0.0f) {
        source.x += size.x;
        source.width *= -1.0f;
        right = Vector3Negate(right);
        origin.x *= -1.0f;
    }
    if (size.y < 0.0f) {
        source.y += size.y;
        source.height *= -1.0f;
        up = Vector3Negate(up);
        origin.y *= -1.0f;
    }

    Vector3 forward = {};
    // The quad's normal is the rotation axis. It is computed only when there is a rotation to
    // apply.
    if (rotation != 0.0f) forward = Vector3CrossProduct(right, up);

    // The origin is measured in world units along the unit right and up axes. An origin of (1,
    // 0.5) means 1 unit right and 0.5 up from the bottom-left corner.
    Vector3 origin3D = Vector3Add(Vector3Scale(Vector3Normalize(right), origin.x), Vector3Scale(Vector3Normalize(up), origin.y));

    // Corners run bottom-left, bottom-right, top-right, top-left.
    Vector3 points[4] = { Vector3Zero(), right, Vector3Add(up, right), up };
    for (Vector3 &p : points) {
        p = Vector3Subtract(p, origin3D);
        // Subtracting the origin before rotating and adding position after makes the quad spin
        // about the origin point. The rotation is given in degrees.
        if (rotation != 0.0f) p = Vector3RotateByAxisAngle(p, forward, rotation * DEG2RAD);
        p = Vector3Add(p, position);
    }

    float w = (float)texture.width;
    float h = (float)texture.height;
    // The bottom corners take source.y + height because texture rows run from the top. A source of
    // (0,0,32,32) on a 64×64 texture gives bottom-left (0,0.5) and top-right (0.5,0).
    Vector2 uv[4] = {
        { source.x / w, (source.y + source.height) / h },
        { (source.x + source.width) / w, (source.y + source.height) / h },
        { (source.x + source.width) / w, source.y / h },
        { source.x / w, source.y / h },
    };

    rlSetTexture(texture.id);
    rlBegin(RL_QUADS);
    rlColor4ub(tint.r, tint.g, tint.b, tint.a);
    for (int k = 0; k < 4; k++) {
        rlTexCoord2f(uv[k].x, uv[k].y);
        rlVertex3f(points[k].x, points[k].y, points[k].z);
    }
    rlEnd();
    // Resets the batch texture so that later batched draws do not keep using this one.
    rlSetTexture(0);
}
