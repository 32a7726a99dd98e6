// The generated assets in res/ meet what the game relies on: formats, sizes,
// the atlas layout with its road markers, the drawn world, the ground model,
// the font descriptor and the shader interfaces.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "libs/raylib/dosfont_glyphs.h"

namespace {

// Every asset path is built from the source tree's res/ directory, so the tests read the
// checked-in files whatever the working directory is.
const std::string RES = std::string(QUARNVALE_SOURCE_DIR) + "/res/";

// Keeps the image's size and its channel count as stored on disk beside pixels converted to `want`
// channels. Tests compare `channels` to check the file format and read texels through at().
struct picture {
    int w = 0, h = 0, channels = 0;  // channels as stored in the file
    std::vector<unsigned char> px;   // expanded to `want` channels
    int want = 4;
    // Row-major offset with stride `want`, e.g. w 256 and want 4 put texel (3,2) at (2*256+3)*4 =
    // 2060; callers keep x below w and y below h.
    const unsigned char *at(int x, int y) const { return &px[((size_t)y * w + x) * want]; }
};

// Size and stored channels come from stbi_info; a file it cannot read is reported through
// ADD_FAILURE, which lets the caller go on instead of aborting the test.
picture load(const std::string &name, int want) {
    picture p;
    p.want = want;
    const std::string path = RES + name;
    if (!stbi_info(path.c_str(), &p.w, &p.h, &p.channels)) ADD_FAILURE() << "cannot read " << path;
    int w, h, n;
    // These dimensions are only used to size the copy; the picture's w and h stay those reported
    // by stbi_info.
    unsigned char *data = stbi_load(path.c_str(), &w, &h, &n, want);
    if (data) {
        // Copied into the vector before the stb buffer is freed, so the picture owns its pixels.
        p.px.assign(data, data + (size_t)w * h * want);
        stbi_image_free(data);
    }
    return p;
}

// Binary mode keeps CR and NUL bytes; a file that cannot be opened gives an empty string, which
// callers check or compare against.
std::string readtext(const std::string &name) {
    std::ifstream f(RES + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The road cells of the atlas; the `way` lambda further down repeats this set and adds ids 246 to
// 250.
bool isroad(int id) { return (id >= 28 && id <= 31) || id == 44 || id == 45; }
// Only exact pure green counts as a marker; alpha is not looked at.
bool ismarker(const unsigned char *p) { return p[0] == 0 && p[1] == 255 && p[2] == 0; }

const std::vector<std::string> SHEETS = {"images/tilesheet.png", "images/tilesheetl1.png", "images/tilesheetl2.png",
                                         "images/tilesheetl3.png", "images/tilesheetl4.png"};

TEST(tilesheets, are_rgba256_with_road_markers_only_in_road_cells_and_no_stray_alpha254) {
    const picture base = load(SHEETS[0], 4);
    for (const auto &name : SHEETS) {
        SCOPED_TRACE(name);
        const picture s = load(name, 4);
        ASSERT_EQ(s.channels, 4);
        ASSERT_EQ(s.w, 256);
        ASSERT_EQ(s.h, 256);
        std::array<int, 256> markers{};
        for (int y = 0; y < 256; y++)
            for (int x = 0; x < 256; x++) {
                const unsigned char *p = s.at(x, y);
                // The atlas is 16 by 16 cells of 16 pixels, so pixel (35,20) lies in cell 1*16 + 2
                // = 18.
                const int id = (y / 16) * 16 + x / 16;
                EXPECT_NE(p[3], 254) << "alpha 254 at " << x << "," << y;
                if (ismarker(p)) markers[id]++;
                // Markers sit where the base atlas has them, on every level.
                if (isroad(id)) {
                    // Pixel-for-pixel agreement with the base sheet, checked only inside road
                    // cells; for the base sheet itself this comparison always holds.
                    EXPECT_EQ(ismarker(p), ismarker(base.at(x, y))) << "road pixel " << x << "," << y;
                }
            }
        for (int id = 0; id < 256; id++) {
            // A road cell needs at least 16 marker pixels and any other cell none, counted over
            // the whole cell.
            if (isroad(id)) EXPECT_GE(markers[id], 16) << "road cell " << id << " needs grass markers";
            else EXPECT_EQ(markers[id], 0) << "pure green outside road cells, id " << id;
        }
    }
}

// Each channel is summed over the 256 pixels of a cell and divided by 256, giving the cell's mean
// colour. Marker pixels are replaced by a fixed colour so they do not pull the mean.
std::array<double, 3> cellmean(const picture &s, int id) {
    std::array<double, 3> m{};
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            // The cell's top-left corner is ((id % 16) * 16, (id / 16) * 16), e.g. id 18 starts at
            // pixel (32,16).
            const unsigned char *p = s.at((id % 16) * 16 + x, (id / 16) * 16 + y);
            const unsigned char grass[3] = {55, 156, 60};
            for (int c = 0; c < 3; c++) m[c] += (ismarker(p) ? grass[c] : p[c]) / 256.0;
        }
    return m;
}

TEST(tilesheets, ground_types_of_the_terrain_generator_look_distinct) {
    const picture s = load(SHEETS[0], 4);
    const int ids[] = {1, 5, 6, 7, 8, 9, 10, 11, 16, 18, 19, 51};
    for (int a : ids)
        for (int b : ids) {
            // Skips a == b and the mirrored order, so each unordered pair is compared once.
            if (a >= b) continue;
            const auto ma = cellmean(s, a), mb = cellmean(s, b);
            double d = 0;
            // L1 distance of the mean colours: means (50,150,60) and (60,150,70) give 20, which
            // fails the bound of 24.
            for (int c = 0; c < 3; c++) d += std::fabs(ma[c] - mb[c]);
            EXPECT_GT(d, 24) << "tiles " << a << " and " << b << " look alike";
        }
}

TEST(tilesheets, level_four_first_row_is_the_palette_of_representative_colours) {
    const picture base = load(SHEETS[0], 4), l4 = load(SHEETS[4], 4);
    ASSERT_GE(l4.w, 256);
    for (int t = 0; t < 256; t++) {
        const unsigned char *p = l4.at(t, 0);
        EXPECT_EQ(p[3], 255) << t;
        if (t == 1 || t == 254 || t == 255) continue;  // painted by the game: colours of its own ramps
        const auto m = cellmean(base, t);
        // A tolerance of 1 lets the stored byte round the fractional mean either way.
        for (int c = 0; c < 3; c++) EXPECT_NEAR(p[c], m[c], 1.0) << "tile " << t << " channel " << c;
    }
    // The painted ones read as grass, lava and water.
    EXPECT_GT(l4.at(1, 0)[1], l4.at(1, 0)[0]);
    EXPECT_GT(l4.at(254, 0)[0], l4.at(254, 0)[2]);
    EXPECT_GT(l4.at(255, 0)[2], l4.at(255, 0)[0]);
}

struct worldmap {
    picture p = load("images/coolworld.png", 1);
    // The stride is fixed at 1024 rather than p.w, so this indexing holds only for the 1024-wide
    // map the tests assert.
    int id(int col, int row) const { return p.px[(size_t)row * 1024 + col]; }
};

TEST(coolworld, is_a1024_grayscale_island_with_the_start_on_grass) {
    worldmap m;
    ASSERT_EQ(m.p.channels, 1);
    ASSERT_EQ(m.p.w, 1024);
    ASSERT_EQ(m.p.h, 1024);
    EXPECT_EQ(m.id(512, 512), 1) << "the player starts on this cell";
    // The 9 by 9 block around the start may hold no id above 245.
    for (int r = 508; r <= 516; r++)
        for (int c = 508; c <= 516; c++) EXPECT_LE(m.id(c, r), 245) << c << "," << r;
    // Each i walks one position along all four sides at once, and k covers the 20 outermost rows
    // and columns, all of which must be 255.
    for (int i = 0; i < 1024; i++)
        for (int k = 0; k < 20; k++) {
            EXPECT_EQ(m.id(i, k), 255);
            EXPECT_EQ(m.id(i, 1023 - k), 255);
            EXPECT_EQ(m.id(k, i), 255);
            EXPECT_EQ(m.id(1023 - k, i), 255);
        }
}

TEST(coolworld, uses_roads_bridges_lava_and_every_generator_ground) {
    worldmap m;
    std::array<int, 256> count{};
    for (unsigned char b : m.p.px) count[b]++;
    for (int id :
         {1, 5, 6, 7, 8, 9, 10, 11, 16, 18, 19, 51, 28, 29, 30, 31, 44, 45, 246, 247, 248, 249, 250, 251, 254, 255})
        EXPECT_GT(count[id], 0) << "tile " << id << " is missing";
    int land = 0;
    // Ids 0 to 250 count as land, and they must cover more than 262144 cells, a quarter of the
    // map.
    for (int id = 0; id < 251; id++) land += count[id];
    EXPECT_GT(land, 1024 * 1024 / 4) << "the island is too small";
}

TEST(coolworld, roads_link_every_village_square_to_the_home_village) {
    worldmap m;
    auto way = [&](int c, int r) {
        const int t = m.id(c, r);
        // Roads plus ids 246 to 250 can be walked on; every other id stops the flood fill.
        return (t >= 28 && t <= 31) || t == 44 || t == 45 || (t >= 246 && t <= 250);
    };
    std::vector<int> squares;
    // Cells holding id 31 are the village squares, stored as flat indices row*1024 + column.
    for (int i = 0; i < 1024 * 1024; i++)
        if (m.p.px[i] == 31) squares.push_back(i);
    ASSERT_GE(squares.size(), 5u);
    int home = squares[0];
    // The home square is the one nearest the map centre by Euclidean distance; on a tie the
    // earlier index is kept.
    for (int s : squares)
        if (std::hypot(s % 1024 - 512, s / 1024 - 512) < std::hypot(home % 1024 - 512, home / 1024 - 512)) home = s;
    EXPECT_LT(std::hypot(home % 1024 - 512, home / 1024 - 512), 40) << "a village near the start";
    std::vector<char> seen(1024 * 1024);
    std::vector<int> todo = {home};
    seen[home] = 1;
    // Depth-first flood fill with an explicit stack over the four neighbours. A cell is marked
    // seen before it is pushed, so it enters the stack at most once.
    while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        const int c = i % 1024, r = i / 1024;
        const int nc[4] = {c + 1, c - 1, c, c}, nr[4] = {r, r, r + 1, r - 1};
        for (int k = 0; k < 4; k++) {
            const int j = nr[k] * 1024 + nc[k];
            if (!seen[j] && way(nc[k], nr[k])) {
                seen[j] = 1;
                todo.push_back(j);
            }
        }
    }
    // A square left unmarked is not connected to the home square through walkable cells.
    for (int s : squares) EXPECT_TRUE(seen[s]) << "square at column " << s % 1024 << " row " << s / 1024;
}

TEST(sky, panorama_is_rgb_with_enough_rows_and_an_even_width) {
    const picture s = load("images/sky.png", 3);
    EXPECT_EQ(s.channels, 3);
    EXPECT_GE(s.h, 81);
    EXPECT_GT(s.w, 0);
    EXPECT_EQ(s.w % 2, 0);
}

TEST(sky, menu_animation_has_several_frames_of_one_size) {
    const std::string bytes = readtext("images/sky.gif");
    ASSERT_FALSE(bytes.empty());
    // stb returns all frames back to back, each w*h*4 bytes because 4 components are requested,
    // and allocates the delays array, which is released with free().
    int *delays = nullptr, w = 0, h = 0, frames = 0, comp = 0;
    unsigned char *px = stbi_load_gif_from_memory((const unsigned char *)bytes.data(), (int)bytes.size(), &delays, &w,
                                                  &h, &frames, &comp, 4);
    ASSERT_NE(px, nullptr) << stbi_failure_reason();
    EXPECT_GE(frames, 2);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    const size_t frame = (size_t)w * h * 4;
    // Compares frame 0 with frame 1 byte for byte.
    EXPECT_NE(0, memcmp(px, px + frame, frame)) << "the clouds drift between frames";
    stbi_image_free(px);
    free(delays);
}

TEST(hud, toolbar_and_player_sprite) {
    const picture bar = load("images/menubar.png", 4);
    EXPECT_EQ(bar.channels, 4);
    EXPECT_GT(bar.w, bar.h);
    const picture player = load("defaultplayer/player.png", 4);
    EXPECT_EQ(player.channels, 4);
    ASSERT_GE(player.h, 2);
    // The world draws the top-left 1 x 2 texels: they must be opaque.
    EXPECT_EQ(player.at(0, 0)[3], 255);
    EXPECT_EQ(player.at(0, 1)[3], 255);
    const std::string json = readtext("defaultplayer/player.json");
    // The patterns only ask that each key's value is a non-empty string (or true), with any
    // whitespace around the colon; the JSON is not parsed.
    EXPECT_TRUE(std::regex_search(json, std::regex("\"name\"\\s*:\\s*\"[^\"]+\"")));
    EXPECT_TRUE(std::regex_search(json, std::regex("\"description\"\\s*:\\s*\"[^\"]+\"")));
    EXPECT_TRUE(std::regex_search(json, std::regex("\"singlesprite\"\\s*:\\s*true")));
}

struct objmesh {
    std::string name;
    std::vector<std::array<int, 3>> faces;  // position indices, 0-based
};

TEST(ground_model, three_triangle_meshes_cover_the_map) {
    std::istringstream in(readtext("models/world.obj"));
    std::vector<std::array<double, 3>> v;
    int vt = 0, vn = 0;
    std::vector<objmesh> meshes;
    std::string line;
    // The first token of a line picks the record type; any other tags are ignored.
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string tag;
        l >> tag;
        if (tag == "v") {
            std::array<double, 3> p{};
            l >> p[0] >> p[1] >> p[2];
            v.push_back(p);
        } else if (tag == "vt") {
            // Texture and normal records are only counted, to bound the indices in faces.
            vt++;
        } else if (tag == "vn") {
            vn++;
        } else if (tag == "o") {
            // Faces belong to the most recent "o" record.
            meshes.push_back({});
            l >> meshes.back().name;
        } else if (tag == "f") {
            ASSERT_FALSE(meshes.empty()) << "face before any object";
            std::vector<std::string> corners;
            for (std::string c; l >> c;) corners.push_back(c);
            ASSERT_EQ(corners.size(), 3u) << line;
            std::array<int, 3> f{};
            for (int k = 0; k < 3; k++) {
                int a, b, c;
                // Every corner must be in v/vt/vn form, e.g. "3/7/2" gives a = 3.
                ASSERT_EQ(std::sscanf(corners[k].c_str(), "%d/%d/%d", &a, &b, &c), 3) << "needs v/vt/vn: " << line;
                // Indices are 1-based and checked against the counts read so far, so a face may
                // only refer to earlier records.
                ASSERT_TRUE(a >= 1 && a <= (int)v.size() && b >= 1 && b <= vt && c >= 1 && c <= vn) << line;
                f[k] = a - 1;
            }
            meshes.back().faces.push_back(f);
        }
    }
    ASSERT_EQ(meshes.size(), 3u);
    for (auto &m : meshes) EXPECT_FALSE(m.faces.empty()) << m.name;
    // Every point of the map, edges included, lies on a triangle; the first
    // mesh, where the player stands, is level at y = 1.
    auto covered = [&](double x, double z) {
        for (auto &m : meshes)
            for (auto &f : m.faces) {
                double s[3];
                for (int k = 0; k < 3; k++) {
                    const auto &a = v[f[k]], &b = v[f[(k + 1) % 3]];
                    // 2D cross product of edge k with the point in the x–z plane (y ignored). For
                    // the triangle (0,0),(10,0),(0,10) and the point (1,1), the three values are
                    // 10, 80 and 10.
                    s[k] = (b[0] - a[0]) * (z - a[2]) - (b[2] - a[2]) * (x - a[0]);
                }
                // Matching signs, zeros allowed, mean the point is inside or on an edge, for
                // either winding.
                if ((s[0] >= 0 && s[1] >= 0 && s[2] >= 0) || (s[0] <= 0 && s[1] <= 0 && s[2] <= 0)) return true;
            }
        return false;
    };
    for (int i = 0; i <= 64; i++)
        for (int k = 0; k <= 64; k++) {
            // 65 by 65 samples from -2048 to 2048 in steps of 64, so both map edges are tested.
            const double x = -2048 + 64.0 * i, z = -2048 + 64.0 * k;
            EXPECT_TRUE(covered(x, z)) << x << "," << z;
        }
    for (auto &f : meshes[0].faces)
        for (int k : f) EXPECT_DOUBLE_EQ(v[k][1], 1.0);
}

TEST(font, descriptor_has_all_printable_ascii_and_the_glyphs_match_our_font) {
    std::istringstream in(readtext("fonts/dos.fnt"));
    std::string info, common, page, chars;
    // The first four lines are read in fixed order as info, common, page and chars; the char lines
    // must follow directly.
    std::getline(in, info);
    std::getline(in, common);
    std::getline(in, page);
    std::getline(in, chars);
    int lineheight = 0, base = 0, sw = 0, sh = 0, pages = 0;
    // %i also accepts hexadecimal and octal prefixes.
    ASSERT_EQ(std::sscanf(common.c_str(), "common lineHeight=%i base=%i scaleW=%i scaleH=%i pages=%i", &lineheight,
                          &base, &sw, &sh, &pages),
              5)
        << common;
    EXPECT_EQ(lineheight, 16);
    EXPECT_EQ(pages, 1);
    std::smatch file;
    ASSERT_TRUE(std::regex_search(page, file, std::regex("file=\"([^\"]+)\"")));
    int count = 0;
    ASSERT_EQ(std::sscanf(chars.c_str(), "chars count=%i", &count), 1);
    EXPECT_EQ(count, 95);
    // The page's file attribute is taken relative to fonts/, and the image is read with one
    // channel.
    const picture img = load("fonts/" + file[1].str(), 1);
    EXPECT_EQ(img.w, sw);
    EXPECT_EQ(img.h, sh);
    std::set<int> ids;
    // rfind(..., 0) == 0 is a starts-with test; the loop ends at the first line that is not a char
    // record.
    for (std::string line; std::getline(in, line) && line.rfind("char ", 0) == 0;) {
        int id, x, y, w, h, xo, yo, adv, pg;
        ASSERT_EQ(std::sscanf(line.c_str(),
                              "char id=%i x=%i y=%i width=%i height=%i xoffset=%i yoffset=%i xadvance=%i page=%i", &id,
                              &x, &y, &w, &h, &xo, &yo, &adv, &pg),
                  9)
            << line;
        ASSERT_TRUE(id >= 32 && id <= 126) << id;
        // The set merges duplicate ids, so the final size check catches repeats as well as gaps.
        ids.insert(id);
        EXPECT_EQ(w, 8);
        EXPECT_EQ(h, 16);
        EXPECT_EQ(adv, 8) << "glyphs are half as wide as the font size";
        ASSERT_TRUE(x >= 0 && y >= 0 && x + w <= sw && y + h <= sh);
        for (int r = 0; r < 16; r++)
            for (int b = 0; b < 8; b++) {
                // Glyph rows are one byte each, and bit b is counted from the most significant
                // bit, so b = 0 is the leftmost pixel.
                const bool ink = dosfont_glyphs[id - 32][r] & (0x80 >> b);
                EXPECT_EQ(img.at(x + b, y + r)[0], ink ? 255 : 0) << "glyph " << id << " row " << r << " bit " << b;
            }
    }
    EXPECT_EQ(ids.size(), 95u);
}

// Maps each uniform name to its type for single "uniform type name;" declarations. Arrays,
// initialisers or several names in one declaration do not match, and a repeated name keeps its
// last type.
std::map<std::string, std::string> uniforms(const std::string &source) {
    std::map<std::string, std::string> out;
    const std::regex decl("uniform\\s+(\\w+)\\s+(\\w+)\\s*;");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), decl); it != std::sregex_iterator(); ++it)
        out[(*it)[2].str()] = (*it)[1].str();
    return out;
}

TEST(shaders, declare_the_uniforms_the_game_uploads) {
    struct pair {
        std::string stem;
        std::map<std::string, std::string> expect;
    };
    const std::vector<pair> cases = {
        // The frame is presented untinted: no colDiffuse to multiply by.
        {"screen", {{"mvp", "mat4"}, {"texture0", "sampler2D"}}},
        {"tile",
         {{"flip", "int"},
          {"tilemap", "sampler2D"},
          {"tilesheet", "sampler2D"},
          {"cols", "int"},
          {"size", "vec2"},
          {"campos", "vec3"},
          {"modelmat", "mat4"},
          {"fragColor", "vec4"},
          {"mvp", "mat4"}}},
        {"toolbar",
         {{"mvp", "mat4"},
          {"texture0", "sampler2D"},
          {"colDiffuse", "vec4"},
          {"time", "float"},
          {"health", "float"},
          {"stamina", "float"},
          {"mana", "float"},
          {"energy", "float"},
          {"fatigue", "float"},
          {"radioactivity", "float"},
          {"xp", "float"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stem);
        const std::string vs = readtext("shaders/" + c.stem + ".vs"), fs = readtext("shaders/" + c.stem + ".fs");
        // rfind at position 0 checks that the source begins with this version line.
        EXPECT_EQ(vs.rfind("#version 330", 0), 0u);
        EXPECT_EQ(fs.rfind("#version 330", 0), 0u);
        auto found = uniforms(vs);
        // Fragment uniforms are merged into the vertex ones, and a name declared in both stages
        // must have the same type there.
        for (auto &[name, type] : uniforms(fs)) {
            if (found.count(name)) {
                EXPECT_EQ(found[name], type) << name << " differs between stages";
            }
            found[name] = type;
        }
        // The match must be exact: a missing or extra uniform in either stage fails.
        EXPECT_EQ(found, c.expect);
        EXPECT_NE(vs.find("in vec3 vertexPosition;"), std::string::npos);
        // The tile case declares fragColor as a uniform, so no stage may also declare it as an
        // output.
        EXPECT_EQ(fs.find("out vec4 fragColor"), std::string::npos) << "fragColor names a uniform";
    }
}

}  // namespace
