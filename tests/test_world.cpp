// The world scene: the player definition file, the biomes, both tile-map
// sources, the tile-map export, the cameras and the in-game menu page.
#include <map>
#include <cstring>

#include "game/commandline.h"
#include "game/mapfile.h"
#include "worldtest.h"

namespace {

const std::string playerpath = "res/defaultplayer/player.json";

// ---------------------------------------------------------------- player.json

struct playercase {
    const char *what;
    const char *json;  // nullptr: no file at all
    const char *name;
    const char *desc;
    // Only a JSON boolean true counts here. The table's rows with the number 1 and the string
    // "true" both expect false.
    bool singlesprite;
    // When true, standard output must carry a warning naming the player file. When false, standard
    // output must stay empty.
    bool warns;
};

// Every row with warns set also expects all three fields at their defaults, so a rejected file
// contributes nothing, not even the fields it holds. Fields of the wrong type are ignored quietly,
// with no warning. With duplicated keys the first value wins for both name and singlesprite.
const playercase playercases[] = {
    {"all fields", R"({"name":"Ada","description":"a walker","singlesprite":true})", "Ada", "a walker", true, false},
    {"singlesprite as a number", R"({"name":"Ada","singlesprite":1})", "Ada", "", false, false},
    {"singlesprite as a string", R"({"singlesprite":"true"})", "", "", false, false},
    {"singlesprite false", R"({"singlesprite":false,"description":"d"})", "", "d", false, false},
    {"fields of other types", R"({"name":7,"description":null,"other":"x"})", "", "", false, false},
    {"array root", R"(["Ada", "a walker", true])", "", "", false, true},
    {"string root", R"("Ada")", "", "", false, true},
    {"empty file", "", "", "", false, true},
    {"duplicated key, first counts", R"({"name":"first","name":"second","singlesprite":true,"singlesprite":false})",
     "first", "", true, false},
    {"trailing comma rejected", R"({"name":"Ada","singlesprite":true,})", "", "", false, true},
    {"comment rejected", "{\"name\":\"Ada\", // who\n\"singlesprite\":true}", "", "", false, true},
    {"invalid utf-8 rejected", "{\"name\":\"A\xff\"}", "", "", false, true},
    {"byte-order mark rejected", "\xef\xbb\xbf{\"name\":\"Ada\",\"singlesprite\":true}", "", "", false, true},
    {"byte-order mark alone", "\xef\xbb\xbf", "", "", false, true},
    {"unterminated", R"({"name":"Ada")", "", "", false, true},
    {"deeply nested", nullptr, "", "", false, true},  // content built below
    {"missing file", nullptr, "", "", false, true},
};

// Each row gets its own scratch directory, so a file written for one row cannot leak into the
// next. The "deeply nested" and "missing file" rows both have a null json and write nothing at
// first; only the nested row gets content, on the following line.
TEST(player_definition, table) {
    for (const playercase &c : playercases) {
        SCOPED_TRACE(c.what);
        scratchdir dir;
        if (c.json != nullptr) writefile(playerpath, c.json);
        // The nested row's content is 200000 opening brackets with none closed. The row expects
        // default fields and a warning, the same outcome as every other file that fails to parse.
        if (std::string(c.what) == "deeply nested") writefile(playerpath, std::string(200000, '['));
        // The captures are installed before the entity is built. That way the texts read two lines
        // below hold only what the entity constructor printed.
        stdcapture out(1), err(2);
        entity e;
        std::string errtext = err.text(), outtext = out.text();
        EXPECT_EQ(e.name, c.name);
        EXPECT_EQ(e.desc, c.desc);
        EXPECT_EQ(e.singlesprite, c.singlesprite);
        // Whatever the file holds, construction leaves the frame at zero and the sprite list
        // empty. Sprites are only attached by init, as the sprite test below shows.
        EXPECT_EQ(e.frame, 0);
        EXPECT_TRUE(e.fs.empty());
        // The path goes to standard error seven times before anything is read.
        std::string seven;
        // The seven copies are expected in every row, including the missing-file row. So the echo
        // does not depend on whether the file exists or parses.
        for (int i = 0; i < 7; i++) seven += playerpath + "\n";
        EXPECT_EQ(errtext, seven);
        if (c.warns) {
            // A warning must hold both the marker sequence and the file's path, so one can tell
            // which file was at fault.
            EXPECT_NE(outtext.find("\x1b[33m"), std::string::npos) << outtext;
            EXPECT_NE(outtext.find(playerpath), std::string::npos) << outtext;
        } else {
            EXPECT_EQ(outtext, "");
        }
    }
}

// The file sets x, frame and id, but the constructor reads none of them. Every field outside name,
// description and singlesprite still starts at zero.
TEST(player_definition, fields_outside_the_file_start_at_zero) {
    scratchdir dir;
    writefile(playerpath, R"({"name":"Ada","x":5,"frame":3,"id":9})");
    entity e;
    EXPECT_EQ(e.x, 0);
    EXPECT_EQ(e.y, 0);
    EXPECT_EQ(e.z, 0);
    EXPECT_EQ(e.yaw, 0);
    EXPECT_EQ(e.id, 0);
    EXPECT_EQ(e.frame, 0);
    EXPECT_EQ(e.qx, 0);
    EXPECT_EQ(e.frames, 0);
}

// This test uses no scratch directory; it checks the global world as it stood before any test ran.
// The single texture's width of -1 and id of 0 show the sprite is not loaded until start-up.
TEST(player_definition, shipped_player_has_a_name) {
    // The global world read the game's own file before main.
    EXPECT_FALSE(world.player.name.empty());
    EXPECT_TRUE(world.player.singlesprite);
    EXPECT_EQ(sprites.singletex.width, -1);
    EXPECT_EQ(sprites.singletex.id, 0u);
}

// Each init call appends one pointer to the one shared texture; calling init twice gives two
// entries. The unchanged id shows the image is not loaded again.
TEST(player_sprite, loaded_once_and_shared_by_every_entity) {
    scratchdir dir(true);
    startgame();
    ASSERT_EQ(world.player.fs.size(), 1u);
    EXPECT_EQ(world.player.fs[0], &sprites.singletex);
    EXPECT_GT(sprites.singletex.id, 0u);
    EXPECT_GT(sprites.singletex.width, 0);
    // This is a copy of the texture handle, kept so its id can be compared after the two init
    // calls.
    Texture2D loaded = sprites.singletex;
    entity other;
    other.init();
    other.init();
    ASSERT_EQ(other.fs.size(), 2u);
    EXPECT_EQ(other.fs[0], &sprites.singletex);
    EXPECT_EQ(other.fs[1], &sprites.singletex);
    EXPECT_EQ(sprites.singletex.id, loaded.id);  // not loaded again
}

// ---------------------------------------------------------------- biomes

// Only the column's parity picks a biome's tile: not the row, not the population.
TEST(biome, tile_follows_the_column_parity_alone) {
    // All 32 biome functions are checked against their value at row 0, population 0 and column x &
    // 1. For the negative columns, two's complement gives -4 & 1 = 0 and -3 & 1 = 1, so they map
    // to the even and odd cases like any other column.
    for (int i = 0; i < 32; i++) {
        SCOPED_TRACE(i);
        for (int x : {0, 1, 2, 3, 64, 65, 1022, 1023, -4, -3})
            for (int z : {0, 1, 513})
                for (int pop : {0, 1, 255}) EXPECT_EQ(genbiome[i](x, z, (unsigned char)pop), genbiome[i](x & 1, 0, 0));
    }
}

// The mask is an index into genbiome, from 0 up to 31, as the chunk tests use it. The corner cases
// run from both inputs at -1 giving 0, to heat 1 giving 31 at either humidity.
TEST(biome, mask_by_heat_and_humidity) {
    struct {
        float heat, humidity;
        int mask;
    } cases[] = {
        {-1.0f, -1.0f, 0},        {-0.99f, 0.49f, 2}, {-0.75f, -1.0f, 4}, {0.0f, 0.0f, 18},
        {0.9f, 0.9f, 31},         {0.74f, -0.2f, 25}, {-0.5f, 1.0f, 12},  // humidity 1.0: next level's driest
        {-1.0f, 1.0f, 4},         {0.5f, 1.0f, 28},   {1.0f, -1.0f, 31},  {1.0f, 1.0f, 31},
        {0.8f, 1.0f, 31},  // past the table: its last biome
        {0.2499999f, 0.999f, 19},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.heat << " " << c.humidity);
        EXPECT_EQ(biomemask(c.heat, c.humidity), c.mask);
    }
}

// Any value strictly between -1 and 1 yields 0. Exactly 1 yields 1, and exactly -1 yields 255,
// which is -1 stored in an unsigned char.
TEST(biome, population_rule) {
    EXPECT_EQ(populationbyte(0.0f), 0);
    EXPECT_EQ(populationbyte(0.999f), 0);
    EXPECT_EQ(populationbyte(-0.999f), 0);
    EXPECT_EQ(populationbyte(1.0f), 1);
    EXPECT_EQ(populationbyte(-1.0f), 255);
}

// ---------------------------------------------------------------- generated world

// Index of the one biome that paints every cell of the chunk, or -1.
int chunkbiomeindex(const unsigned char *tiles, int cx, int cz) {
    // Biomes are tried in table order and the first one matching all 64 x 64 cells is returned.
    // Biome output depends only on column parity, so two biomes with the same pair of tiles cannot
    // be told apart, and the lower index wins. The row stride of the map is 1024 cells.
    for (int b = 0; b < 32; b++) {
        bool all = true;
        for (int z = cz * 64; all && z < cz * 64 + 64; z++)
            for (int x = cx * 64; all && x < cx * 64 + 64; x++) all = tiles[z * 1024 + x] == genbiome[b](x, z, 0);
        if (all) return b;
    }
    return -1;
}

// The texture is read back from the GPU into a CPU image, and its bytes are copied out before the
// image is freed. GetPixelDataSize gives the byte count for the image's own format, so an RGBA
// texture yields four bytes per pixel.
std::vector<unsigned char> texturebytes(Texture2D t) {
    Image img = LoadImageFromTexture(t);
    std::vector<unsigned char> out(
        (unsigned char *)img.data,
        (unsigned char *)img.data + (size_t)GetPixelDataSize(img.width, img.height, img.format));
    UnloadImage(img);
    return out;
}

// drawnworld false selects the generator rather than the map file. The first log reports the
// start-up image, 256 wide in raylib's RGBA format (7). After that update the image is 1024 wide
// grayscale (format 1), which is what the second run reports.
TEST(generated_world, chunks_stripes_and_a_second_run) {
    scratchdir dir(true);
    startgame();
    world.drawnworld = false;
    level.value = 4;

    stdcapture first(1);
    world.updatechunks();
    std::string firstlog = first.text();
    EXPECT_NE(firstlog.find("size: 256, format: 7\n"), std::string::npos) << firstlog;
    // Exactly three timing lines are expected, of which the next two checks name two.
    EXPECT_EQ(countof(firstlog, "cycles: "), 3) << firstlog;
    EXPECT_NE(firstlog.find("terrain gen cycles: "), std::string::npos);
    EXPECT_NE(firstlog.find("\nset cycles: "), std::string::npos);

    ASSERT_EQ(world.tilemaptx.width, 1024);
    ASSERT_EQ(world.tilemaptx.height, 1024);
    ASSERT_EQ(world.tilemaptx.format, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE);
    std::vector<unsigned char> map1(world.tiles, world.tiles + 1024 * 1024);
    // The CPU image and the GPU texture must both hold exactly the generated tile bytes. Either
    // one alone could otherwise go stale.
    EXPECT_EQ(0, memcmp(world.tilemaptx.data, map1.data(), map1.size()));
    EXPECT_EQ(world.tilemapp.width, 1024);
    EXPECT_EQ(world.tilemapp.height, 1024);
    EXPECT_EQ(texturebytes(world.tilemapp), map1);

    // These are the biomes whose chunks are checked for one-cell stripes. Every other biome's
    // chunk is skipped by the loop below.
    const biomefunc striped[] = {arctictundra, alpinetundra, taiga, borealforest, temperatecone, moltenruins};
    int stripedchunks = 0;
    for (int cz = 0; cz < 16; cz++) {
        for (int cx = 0; cx < 16; cx++) {
            SCOPED_TRACE(testing::Message() << "chunk " << cx << "," << cz);
            int b = chunkbiomeindex(map1.data(), cx, cz);
            ASSERT_GE(b, 0);
            bool stripes = false;
            for (biomefunc f : striped) stripes |= genbiome[b] == f;
            if (!stripes) continue;
            stripedchunks++;
            // One-cell stripes along z: neighbouring columns differ, rows agree.
            for (int x = cx * 64; x < cx * 64 + 63; x++) {
                EXPECT_NE(map1[cz * 64 * 1024 + x], map1[cz * 64 * 1024 + x + 1]);
                EXPECT_EQ(map1[cz * 64 * 1024 + x], map1[(cz * 64 + 63) * 1024 + x]);
            }
        }
    }
    // This guards against a map with no striped chunk, which would let the stripe checks pass
    // without testing anything.
    EXPECT_GT(stripedchunks, 0);

    // A second update must regenerate the same bytes. This shows generation is deterministic for
    // an unchanged world.
    stdcapture second(1);
    world.updatechunks();
    std::string secondlog = second.text();
    EXPECT_NE(secondlog.find("size: 1'024, format: 1\n"), std::string::npos) << secondlog;
    EXPECT_EQ(0, memcmp(world.tiles, map1.data(), map1.size()));
    EXPECT_EQ(world.tilemaptx.width, 1024);
    EXPECT_EQ(texturebytes(world.tilemapp), map1);
}

// The noise is sampled at chunk coordinates, not cell coordinates, so one heat and humidity pair
// decides a whole chunk. Row 5 and the chunk's first two columns cover both column parities.
TEST(generated_world, chunk_biome_follows_its_noise) {
    scratchdir dir(true);
    startgame();
    world.drawnworld = false;
    world.updatechunks();
    for (int cz = 0; cz < 16; cz++)
        for (int cx = 0; cx < 16; cx++) {
            float heat = world.heatnoise.GetNoise((float)cx, (float)cz);
            float humidity = world.humiditynoise.GetNoise((float)cx, (float)cz);
            int b = biomemask(heat, humidity);
            for (int x : {cx * 64, cx * 64 + 1})
                EXPECT_EQ(world.tiles[(cz * 64 + 5) * 1024 + x], genbiome[b](x, 0, 0)) << cx << "," << cz;
        }
}

// The biome mask of each chunk of world 0 (row cz, column cx), computed by an
// independent implementation of the noise: tests/oracle/chunk_masks.mjs. It
// pins the terrain set-up: seeds, frequencies, noise type and the mask rule.
const unsigned char worldzeromasks[16][16] = {
    {14, 18, 18, 17, 21, 20, 25, 29, 30, 30, 30, 31, 31, 27, 26, 21},
    {14, 18, 18, 18, 21, 20, 25, 26, 30, 30, 29, 30, 30, 26, 26, 22},
    {12, 13, 18, 18, 21, 20, 25, 27, 31, 29, 28, 28, 28, 24, 26, 23},
    {12, 13, 18, 18, 17, 20, 21, 27, 27, 25, 28, 24, 24, 24, 22, 23},
    {14, 14, 15, 19, 17, 21, 21, 22, 26, 25, 24, 24, 24, 20, 21, 22},
    {15, 15, 15, 19, 18, 17, 21, 22, 21, 20, 24, 24, 21, 21, 21, 18},
    {15, 15, 14, 14, 17, 17, 17, 21, 21, 21, 20, 21, 21, 21, 18, 18},
    {15, 14, 14, 13, 13, 17, 17, 17, 17, 21, 21, 21, 18, 18, 19, 19},
    {15, 14, 13, 13, 13, 13, 17, 17, 17, 17, 17, 18, 18, 18, 19, 19},
    {11, 10, 13, 13, 14, 14, 14, 17, 17, 17, 17, 18, 18, 18, 18, 18},
    {10, 10, 13, 13, 14, 15, 14, 14, 17, 17, 17, 17, 18, 18, 18, 14},
    {11, 14, 13, 12, 13, 14, 14, 13, 17, 17, 17, 17, 18, 18, 18, 13},
    {15, 14, 12, 12, 12, 12, 12, 13, 17, 17, 16, 17, 18, 18, 13, 13},
    {15, 14, 12, 12, 12, 12, 12, 13, 13, 13, 13, 13, 14, 14, 14, 13},
    {15, 14, 13, 13, 12, 12, 12, 13, 13, 13, 14, 14, 14, 14, 14, 14},
    {18, 18, 17, 17, 12, 12, 12, 12, 13, 14, 14, 14, 14, 14, 14, 15},
};

// Every chunk is compared with the tile pattern of the oracle's biome. Failures are counted, so
// one run reports all wrong chunks rather than stopping at the first.
TEST(generated_world, world_zero_matches_the_noise_oracle) {
    scratchdir dir(true);
    startgame();
    world.drawnworld = false;
    world.updatechunks();
    int wrong = 0;
    for (int cz = 0; cz < 16; cz++)
        for (int cx = 0; cx < 16; cx++) {
            biomefunc f = genbiome[worldzeromasks[cz][cx]];
            bool same = true;
            for (int z = cz * 64; z < cz * 64 + 64; z++)
                for (int x = cx * 64; x < cx * 64 + 64; x++) same &= world.tiles[z * 1024 + x] == f(x, z, 0);
            EXPECT_TRUE(same) << "chunk " << cx << "," << cz << " is not biome " << (int)worldzeromasks[cz][cx];
            wrong += !same;
        }
    EXPECT_EQ(wrong, 0);
    // world is a global shared by all tests, so the drawn-world flag is restored here for the
    // tests that follow.
    world.drawnworld = true;
}

// What a player of world 0 walks on: how many cells of each tile it has.
// With the chunk masks above this pins which tiles each biome paints, and in
// what order the generator's table holds the biomes.
TEST(generated_world, world_zero_ground_by_tile) {
    scratchdir dir(true);
    startgame();
    world.drawnworld = false;
    world.updatechunks();
    std::map<int, int> cells;
    for (size_t i = 0; i < (size_t)1024 * 1024; i++) cells[world.tiles[i]]++;
    const std::map<int, int> expected = {
        {1, 550912},  {5, 57344},   {6, 12288},  {9, 6144},   {10, 90112},
        {16, 53248},  {18, 221184}, {19, 28672}, {51, 22528}, {254, 6144},
    };
    EXPECT_EQ(cells, expected);
    world.drawnworld = true;
}

// ---------------------------------------------------------------- drawn world

std::vector<unsigned char> patternmap() {
    // The pattern varies from cell to cell and from row to row, so a shifted or transposed copy
    // would not match. For example, cell 1025 holds (7175 ^ 1) & 255 = 6.
    std::vector<unsigned char> bytes(1024 * 1024);
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = (unsigned char)((i * 7) ^ (i >> 10));
    return bytes;
}

// The same 1024 x 1024 bytes are written once as a 1024-wide grayscale file and once as a 256-wide
// RGBA file (256 x 4 = 1024 bytes per row). Both must decode to identical tiles.
TEST(drawn_world, gray_and_rgba_files_with_the_same_bytes_give_the_same_map) {
    scratchdir dir(true);
    startgame();
    std::vector<unsigned char> bytes = patternmap();
    level.value = 4;
    struct {
        int width, format;
        const char *log;
    } files[] = {{1024, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, "size: 1'024, format: 1\n"},
                 {256, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, "size: 256, format: 7\n"}};
    for (auto &f : files) {
        SCOPED_TRACE(f.width);
        scratchdir assets;
        writefile("res/images/coolworld.png", pngof(bytes, f.width, 1024, f.format));
        // Zeroing the tiles first means the later byte comparison proves the update wrote them.
        memset(world.tiles, 0, 1024 * 1024);
        Texture2D previous = world.tilemapp;
        stdcapture out(1);
        world.updatechunks();
        // The released helper gets the old texture's id and the new one. This checks the replaced
        // texture against the one that took its place.
        EXPECT_TRUE(released(previous.id, world.tilemapp.id));
        std::string log = out.text();
        EXPECT_NE(log.find(f.log), std::string::npos) << log;
        EXPECT_EQ(0, memcmp(world.tiles, bytes.data(), bytes.size()));
        EXPECT_EQ(world.tilemaptx.width, 1024);
        EXPECT_EQ(world.tilemaptx.format, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE);
        EXPECT_EQ(texturebytes(world.tilemapp), bytes);
    }
}

// mustupdate is set after start-up and cleared by the first frame. It is that frame, not
// startgame, that reads the shipped map file.
TEST(drawn_world, the_shipped_world_is_loaded_by_the_first_update) {
    scratchdir dir(true);
    startgame();
    EXPECT_TRUE(world.mustupdate);
    step();
    EXPECT_FALSE(world.mustupdate);
    Image file = LoadImage("res/images/coolworld.png");
    ASSERT_EQ(file.format, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE);
    ASSERT_EQ(file.width, 1024);
    EXPECT_EQ(0, memcmp(world.tiles, file.data, 1024 * 1024));
    UnloadImage(file);
}

// The first block runs with no map file before any map was loaded and expects every sampled cell
// to be 255. A stride of 4099 lands on a different column in each row. Then the shipped world is
// loaded, and each unusable file must leave exactly those tiles and that texture.
TEST(drawn_world, unusable_file_keeps_the_previous_map) {
    scratchdir dir(true);
    startgame();
    std::vector<unsigned char> small(512 * 512, 1), rgb(1024 * 1024 * 3, 1);
    struct {
        const char *what;
        std::string file;  // empty: no file
    } cases[] = {
        {"missing", ""},
        {"too small", pngof(small, 512, 512, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE)},
        {"rgb", pngof(rgb, 1024, 1024, PIXELFORMAT_UNCOMPRESSED_R8G8B8)},
        {"not a png", "not an image at all"},
    };
    // Before any map the safe map is all deep water.
    {
        scratchdir assets;
        stdcapture out(1);
        world.updatechunks();
        std::string log = out.text();
        EXPECT_NE(log.find("res/images/coolworld.png"), std::string::npos) << log;
        for (int i = 0; i < 1024 * 1024; i += 4099) ASSERT_EQ(world.tiles[i], 255) << i;
        EXPECT_EQ(world.tilemaptx.width, 1024);
        EXPECT_EQ(world.tilemaptx.format, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE);
    }
    // This runs outside the inner scratch directory, so the update reads the shipped map.
    world.updatechunks();  // the shipped world
    std::vector<unsigned char> shipped(world.tiles, world.tiles + 1024 * 1024);
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        scratchdir assets;
        if (!c.file.empty()) writefile("res/images/coolworld.png", c.file);
        stdcapture out(1);
        world.updatechunks();
        std::string log = out.text();
        EXPECT_NE(log.find("\x1b[33m"), std::string::npos) << log;
        EXPECT_NE(log.find("res/images/coolworld.png"), std::string::npos) << log;
        EXPECT_EQ(0, memcmp(world.tiles, shipped.data(), shipped.size()));
        EXPECT_EQ(world.tilemaptx.width, 1024);
        EXPECT_EQ(world.tilemaptx.height, 1024);
        EXPECT_EQ(texturebytes(world.tilemapp), shipped);
    }
}

// ---------------------------------------------------------------- tilemap.bmp

struct bmp {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // rows top to bottom
};

// The header is 54 bytes, with width and height as little-endian integers at offsets 18 and 22.
// Rows are padded to a multiple of 4 bytes and stored bottom row first, in blue, green, red order.
// Reading reverses both, so out.rgb is top row first in red, green, blue. A file that is short or
// lacks the BM signature yields width 0, which the callers' size asserts reject.
bmp readbmp(const char *file) {
    std::ifstream in(file, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), {});
    bmp out;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return out;
    // The top byte is shifted as unsigned so that a set high bit does not shift into the sign of
    // an int.
    auto i32 = [&](size_t at) {
        return (int)((unsigned char)b[at] | (unsigned char)b[at + 1] << 8 | (unsigned char)b[at + 2] << 16 |
                     (unsigned)(unsigned char)b[at + 3] << 24);
    };
    out.width = i32(18);
    out.height = i32(22);
    // For example, a width of 1024 gives 3072 bytes per row with no padding. A width of 5 gives 15
    // bytes, rounded up to 16.
    size_t rowpad = ((size_t)out.width * 3 + 3) & ~(size_t)3;
    if (b.size() < 54 + rowpad * out.height) return out;
    out.rgb.resize((size_t)out.width * out.height * 3);
    for (int r = 0; r < out.height; r++)
        for (int c = 0; c < out.width; c++)
            for (int k = 0; k < 3; k++)
                out.rgb[((size_t)r * out.width + c) * 3 + k] =
                    b[54 + (size_t)(out.height - 1 - r) * rowpad + c * 3 + 2 - k];
    return out;
}

// Every tile id once per row of 256 cells, row after row.
std::vector<unsigned char> everyid() {
    std::vector<unsigned char> ids(1024 * 1024);
    for (size_t i = 0; i < ids.size(); i++) ids[i] = (unsigned char)(i * 3 + i / 1024);
    return ids;
}

// The red channel equals the tile id, so every entry from 0 to 255 differs. The blue channel, t *
// 5, wraps at 256.
Color palettecolour(int t) { return {(unsigned char)t, (unsigned char)(255 - t), (unsigned char)(t * 5), 255}; }

// Entries are laid out in id order, so entry t is pixel t of the image in row-major order. With
// four channels the alpha of 255 is appended.
std::vector<unsigned char> palettepixels(int count, int channels) {
    std::vector<unsigned char> px;
    for (int t = 0; t < count; t++) {
        Color c = palettecolour(t);
        px.insert(px.end(), {c.r, c.g, c.b});
        if (channels == 4) px.push_back(c.a);
    }
    return px;
}

// world.close writes tilemap.bmp, colouring each cell by the palette entry of its id. An 8 x 8
// palette has only 64 entries, so ids 64 and above come out black. An RGB palette colours nothing.
// Both of those, and a missing palette, must warn with the palette's path.
TEST(tilemap_export, colour_of_each_tile_is_its_palette_entry) {
    scratchdir dir(true);
    startgame();
    std::vector<unsigned char> ids = everyid();
    struct {
        const char *what;
        int width, height, format;
        int coloured;  // ids below this have their palette colour, the rest black
        bool warns;
    } cases[] = {
        {"16x16 rgba", 16, 16, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, 256, false},
        {"256x1 rgba", 256, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, 256, false},
        {"8x8 rgba", 8, 8, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8, 64, true},
        {"16x16 rgb", 16, 16, PIXELFORMAT_UNCOMPRESSED_R8G8B8, 0, true},
        {"missing", 0, 0, 0, 0, true},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        scratchdir assets;
        writefile("res/images/coolworld.png", pngof(ids, 1024, 1024, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE));
        world.updatechunks();
        if (c.width > 0) {
            int channels = c.format == PIXELFORMAT_UNCOMPRESSED_R8G8B8A8 ? 4 : 3;
            writefile("res/images/tilesheetl4.png",
                      pngof(palettepixels(c.width * c.height, channels), c.width, c.height, c.format));
        }
        Texture2D atlas = world.tilesheet;
        stdcapture out(1);
        // close also releases the tile sheet texture, checked on the next line but one.
        world.close();
        std::string log = out.text();
        EXPECT_TRUE(released(atlas.id, world.tilesheet.id));
        if (c.warns) {
            EXPECT_NE(log.find("\x1b[33m"), std::string::npos) << log;
            EXPECT_NE(log.find("res/images/tilesheetl4.png"), std::string::npos) << log;
        }
        bmp b = readbmp("tilemap.bmp");
        ASSERT_EQ(b.width, 1024);
        ASSERT_EQ(b.height, 1024);
        // Cells are sampled every 97 to cover many ids and positions without checking all of them.
        for (size_t i = 0; i < ids.size(); i += 97) {
            int t = ids[i];
            Color want = t < c.coloured ? palettecolour(t) : Color{0, 0, 0, 255};
            ASSERT_EQ(b.rgb[i * 3 + 0], want.r) << "cell " << i << " id " << t;
            ASSERT_EQ(b.rgb[i * 3 + 1], want.g) << "cell " << i << " id " << t;
            ASSERT_EQ(b.rgb[i * 3 + 2], want.b) << "cell " << i << " id " << t;
        }
    }
}

// The shipped palette must produce no warning. Each exported pixel must equal the first three
// bytes of the RGBA entry at the cell's id.
TEST(tilemap_export, shipped_palette_after_the_first_update) {
    scratchdir dir(true);
    startgame();
    step();
    stdcapture out(1);
    world.close();
    EXPECT_EQ(out.text().find("\x1b[33m"), std::string::npos);
    bmp b = readbmp("tilemap.bmp");
    ASSERT_EQ(b.width, 1024);
    ASSERT_EQ(b.height, 1024);
    Image pal = LoadImage("res/images/tilesheetl4.png");
    ASSERT_EQ(pal.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    ASSERT_GE(pal.width * pal.height, 256);
    const unsigned char *p = (const unsigned char *)pal.data;
    for (size_t i = 0; i < 1024 * 1024; i += 31) {
        int t = world.tiles[i];
        ASSERT_EQ(0, memcmp(&b.rgb[i * 3], p + 4 * t, 3)) << "cell " << i << " id " << t;
    }
    UnloadImage(pal);
}

// ---------------------------------------------------------------- start-up state

TEST(world_start, resources_and_cameras) {
    // These checks run before startgame and see only what the global world's construction set up.
    // The start-up image holds 256 x 1024 x 4 bytes, which equals 1024 x 1024.
    scratchdir dir(true);
    // Before start-up: the map image is 256 x 1024 RGBA of 255 bytes.
    EXPECT_EQ(world.tilemaptx.width, 256);
    EXPECT_EQ(world.tilemaptx.height, 1024);
    EXPECT_EQ(world.tilemaptx.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    for (int i = 0; i < 1024 * 1024; i += 1001) ASSERT_EQ(((unsigned char *)world.tilemaptx.data)[i], 255);
    EXPECT_EQ(world.size, 1024);
    EXPECT_TRUE(world.mustupdate);
    EXPECT_EQ(world.data[0] | world.data[1] | world.data[2], 0);

    startgame();
    EXPECT_EQ(cfg.fov, 80);
    EXPECT_EQ(world.camera.fovy, 80.0f);
    // The second camera's field of view is two thirds of the first one's 80.
    EXPECT_EQ(world.third.fovy, 53.333332f);
    EXPECT_EQ(world.camera.position.y, 1.3f);
    EXPECT_EQ(world.third.position.y, 2.0f);
    EXPECT_EQ(world.camera.target.x, 8.0f);
    EXPECT_EQ(world.camera.projection, CAMERA_PERSPECTIVE);
    EXPECT_EQ(world.cameras[0], &world.camera);
    EXPECT_EQ(world.cameras[1], &world.third);
    EXPECT_EQ(world.worldSizeV[0], 1024.0f);
    EXPECT_EQ(world.worldSizeV[1], 1024.0f);
    // The four channels summing to 1020 means each of them is 255.
    EXPECT_EQ(world.skycolor.r + world.skycolor.g + world.skycolor.b + world.skycolor.a, 4 * 255);
    // The texture from the start-up image, still 256 x 1024 bytes of 255.
    EXPECT_EQ(world.tilemapp.width, 256);
    EXPECT_EQ(world.tilemapp.height, 1024);
    std::vector<unsigned char> px = texturebytes(world.tilemapp);
    EXPECT_EQ(px.size(), 1024u * 1024u);
    EXPECT_EQ(std::count(px.begin(), px.end(), 255), 1024 * 1024);
    // The tile shader declares its uniforms.
    EXPECT_GE(world.tilemaploc, 0);
    EXPECT_GE(world.sheetloc, 0);
    EXPECT_GE(world.worldmodel.meshCount, 3);
    EXPECT_GT(world.tilesheet.id, 0u);
    EXPECT_EQ(world.sheet.width, world.tilesheet.width);
    EXPECT_EQ(world.sheet.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    EXPECT_GT(world.skytexture.id, 0u);
    // -1 means no menu page is showing, the same value the return button sets.
    EXPECT_EQ(gui.page, -1);
}

// ---------------------------------------------------------------- in-game menu page

TEST(in_game_menu, pages_and_buttons) {
    // The first page is the in-game page itself. The other four are the shared settings pages, and
    // their order gives the page numbers that buttons switch to.
    ASSERT_EQ(gui.menu.size(), 5u);
    EXPECT_EQ(gui.menu[1], &gui.options);
    EXPECT_EQ(gui.menu[2], &gui.graphics);
    EXPECT_EQ(gui.menu[3], &gui.sound);
    EXPECT_EQ(gui.menu[4], &gui.controls);
    menupage *own = gui.menu[0];
    EXPECT_EQ(own->ID, 0);
    struct {
        const char *text;
        int y, id;
    } want[] = {{"return", 20, 0}, {"save", 60, 1}, {"load", 90, 2}, {"options", 140, 1}, {"exit", 180, 2}};
    ASSERT_EQ(own->items.size(), 5u);
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(want[i].text);
        auto *b = dynamic_cast<menubutton *>(own->items[i]);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text, want[i].text);
        EXPECT_EQ(b->x, 0);
        EXPECT_EQ(b->y, want[i].y);
        EXPECT_EQ(b->w, 360);
        EXPECT_EQ(b->h, 20);
        EXPECT_EQ(b->ID, want[i].id);
        ASSERT_NE(b->process, nullptr);
    }
}

// Save and load change neither the page nor the scene. Options opens page 1, the index of
// gui.options in the menu. Return closes the menu (-1). Exit asks for a scene change to scene 0.
TEST(in_game_menu, button_actions) {
    auto button = [](int i) { return dynamic_cast<menubutton *>(gui.menu[0]->items[i]); };
    gui.page = 0;
    app.changescene = false;
    app.nextscene = 1;
    button(1)->process();  // save
    button(2)->process();  // load
    EXPECT_EQ(gui.page, 0);
    EXPECT_FALSE(app.changescene);
    EXPECT_EQ(app.nextscene, 1);
    button(3)->process();  // options
    EXPECT_EQ(gui.page, 1);
    button(0)->process();  // return
    EXPECT_EQ(gui.page, -1);
    button(4)->process();  // exit
    EXPECT_TRUE(app.changescene);
    EXPECT_EQ(app.nextscene, 0);
}

}  // namespace

// ---------------------------------------------------------------- other worlds

namespace {

constexpr unsigned char grassid = 1, roadid = 28, waterid = 255;

// Water all round, a square of grass, a road cross through its middle (the
// start, cell 512, 511, lies on the road).
std::vector<unsigned char> paintedmap() {
    std::vector<unsigned char> ids(1024 * 1024, waterid);
    for (int z = 256; z < 768; z++)
        for (int x = 256; x < 768; x++) {
            const bool road = (z >= 504 && z < 520) || (x >= 504 && x < 520);
            ids[(size_t)z * 1024 + x] = road ? roadid : grassid;
        }
    return ids;
}

// The command line as the program reads it, carried out as main does.
commandline launch(const std::vector<std::string> &args) {
    // choosemap is skipped when reading the command line asks to stop, for example on an error,
    // whose message is in line.text.
    commandline line = readcommandline(args);
    if (!line.stop) choosemap(line.options);
    return line;
}

// The key is held for one frame and released for the next. A single frame can then see the press,
// and the following test starts with the key up.
void pressf11() {
    TestKeyDown(KEY_F11);
    step();
    TestKeyUp(KEY_F11);
    step();
}

std::vector<unsigned char> tilesnow() { return std::vector<unsigned char>(world.tiles, world.tiles + 1024 * 1024); }

}  // namespace

// The relative map path is stored as an absolute path, joined to the working directory as it was
// at launch.
TEST(other_worlds, a_painted_map_plays_and_exports_as_painted) {
    scratchdir dir(true);
    const std::vector<unsigned char> ids = paintedmap();
    writefile("painted.png", pngof(ids, 1024, 1024, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE));
    const commandline line = launch({"--map", "painted.png"});
    ASSERT_FALSE(line.stop) << line.text;
    // Found where it was given, whatever the working directory becomes.
    EXPECT_EQ(world.drawnworldfile, (std::filesystem::current_path() / "painted.png").string());
    startgame();
    step();
    ASSERT_EQ(tilesnow(), ids);
    // The player starts on the road cross, the start cell of the painted map.
    EXPECT_EQ(world.currenttile, roadid);

    // It plays: on the grass near the east shore, the player stands; sprinting
    // east takes them into the water, where they sink to swimming depth.
    placeplayer(1000, 1.01f, -100);
    step();
    EXPECT_EQ(world.currenttile, grassid) << "at " << world.ptx << ", " << world.ptz;
    EXPECT_NEAR(world.player.y, 1.01f, 0.02f);
    TestKeyDown(KEY_LEFT_SHIFT);
    TestKeyDown(KEY_W);
    steps(400);
    TestKeyUp(KEY_W);
    TestKeyUp(KEY_LEFT_SHIFT);
    steps(120);
    EXPECT_EQ(world.currenttile, waterid) << "at " << world.ptx << ", " << world.ptz;
    EXPECT_LT(world.player.y, 0.0f);

    world.close();
    bmp b = readbmp("tilemap.bmp");
    ASSERT_EQ(b.width, 1024);
    ASSERT_EQ(b.height, 1024);
    Image pal = LoadImage("res/images/tilesheetl4.png");
    ASSERT_EQ(pal.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    std::vector<unsigned char> want(ids.size() * 3);
    // The expected export takes, for each cell, the first three bytes of its RGBA palette entry,
    // four bytes apart in the image.
    for (size_t i = 0; i < ids.size(); i++) memcpy(&want[i * 3], (unsigned char *)pal.data + 4 * ids[i], 3);
    UnloadImage(pal);
    EXPECT_TRUE(b.rgb == want);
}

// A bare file argument, without --map, also picks a map file. F11 reads that file again: a
// repainted file replaces the map, while a file that is not a PNG is warned about and the tiles
// stay as they were.
TEST(other_worlds, f11_rebuilds_from_the_source_the_game_started_with) {
    scratchdir dir(true);
    // The player's map is read again: a map repainted meanwhile shows.
    const std::vector<unsigned char> painted = paintedmap();
    writefile("painted.png", pngof(painted, 1024, 1024, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE));
    ASSERT_FALSE(launch({"painted.png"}).stop);
    startgame();
    step();
    ASSERT_EQ(tilesnow(), painted);
    const std::vector<unsigned char> repainted(1024 * 1024, grassid);
    writefile("painted.png", pngof(repainted, 1024, 1024, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE));
    pressf11();
    EXPECT_EQ(tilesnow(), repainted);
    // Spoilt meanwhile, it is warned about and the map stays.
    writefile("painted.png", "not a map");
    stdcapture out(1);
    pressf11();
    EXPECT_NE(out.text().find("painted.png is not a PNG image"), std::string::npos) << out.text();
    EXPECT_EQ(tilesnow(), repainted);
}

// Each run sets the seed from the command line, applies it as start-up does, and generates the
// map. It then wipes the tiles and presses F11, which must rebuild the same map. Seeds 7 and 8
// differ, and so do 7 and -32768.
TEST(other_worlds, a_seed_is_one_world_and_f11_rebuilds_it) {
    scratchdir dir(true);
    struct run {
        std::vector<std::string> args;
        std::vector<unsigned char> tiles;
    } runs[] = {{{"--generate", "7"}, {}}, {{"--generate", "8"}, {}}, {{"--generate"}, {}}, {{"--generate", "-32768"}, {}}};
    startgame();
    for (run &r : runs) {
        ASSERT_FALSE(launch(r.args).stop);
        configureterrain(world.world);  // as start-up does
        world.mustupdate = true;
        step();
        r.tiles = tilesnow();
        filltiles(0);
        pressf11();
        EXPECT_EQ(tilesnow(), r.tiles) << r.args.back();
    }
    EXPECT_NE(runs[0].tiles, runs[1].tiles);
    EXPECT_NE(runs[0].tiles, runs[3].tiles);
    // --generate alone is world 0, as the generator always made it.
    configureterrain(0);
    world.updatechunks();
    EXPECT_EQ(tilesnow(), runs[2].tiles);
}

TEST(other_worlds, the_map_makers_template_is_a_map_that_starts_on_grass) {
    scratchdir dir(true);
    Image img;
    // An empty string from readmapfile means the file was accepted at the given size of 1024. The
    // image is then filled with one tile id per cell.
    const std::string why = readmapfile(QUARNVALE_SOURCE_DIR "/docs/maps/template.png", 1024, img);
    ASSERT_EQ(why, "");
    ASSERT_EQ(img.format, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE);
    const unsigned char *ids = (const unsigned char *)img.data;
    // This is the start cell, at row 511 and column 512.
    EXPECT_EQ(ids[511 * 1024 + 512], grassid);
    EXPECT_EQ(ids[0], waterid);
    UnloadImage(img);
}
