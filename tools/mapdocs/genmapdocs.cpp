// Writes the map makers' page from the real atlas, so it never drifts from
// what the game draws: docs/maps.md (the page's text with its legend table
// filled in), docs/maps/legend.png (every tile id that looks different: its
// atlas cell, the colour tilemap.bmp gives it and its number) and
// docs/maps/template.png (a blank map to paint on).
//   usage: genmapdocs <res-dir> <page-text> <docs-dir>
// res-dir holds the atlases (images/tilesheet.png, images/tilesheetl4.png);
// page-text is the page with the line "@LEGEND@" where the table goes.
#include <stb_image.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assetkit.h"

using kit::rgba;

namespace {

constexpr int CELL = 16, GRID = 16, IDS = GRID * GRID, MAP = 1024;

struct atlas {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // RGBA
    rgba get(int x, int y) const {
        const uint8_t *p = &px[((size_t)y * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

atlas load(const std::string &path) {
    atlas a;
    int ch = 0;
    uint8_t *data = stbi_load(path.c_str(), &a.w, &a.h, &ch, 4);
    if (!data || a.w < CELL * GRID || a.h < CELL * GRID) {
        std::fprintf(stderr, "genmapdocs: %s is missing or smaller than %i x %i\n", path.c_str(), CELL * GRID,
                     CELL * GRID);
        std::exit(1);
    }
    a.px.assign(data, data + (size_t)a.w * a.h * 4);
    stbi_image_free(data);
    return a;
}

std::string celltext(const atlas &a, int id) {
    std::string bytes;
    for (int y = 0; y < CELL; y++)
        for (int x = 0; x < CELL; x++) {
            const rgba p = a.get((id % GRID) * CELL + x, (id / GRID) * CELL + y);
            bytes += {(char)p.r, (char)p.g, (char)p.b, (char)p.a};
        }
    return bytes;
}

// Tile ids whose atlas cells are the same picture look alike: one group each,
// in order of their first id.
std::vector<std::vector<int>> looks(const atlas &a) {
    std::vector<std::vector<int>> groups;
    std::vector<std::string> cells;
    for (int id = 0; id < IDS; id++) {
        const std::string c = celltext(a, id);
        size_t g = 0;
        while (g < cells.size() && cells[g] != c) g++;
        if (g == cells.size()) {
            cells.push_back(c);
            groups.emplace_back();
        }
        groups[g].push_back(id);
    }
    return groups;
}

// The classes movement tells apart.
const char *classof(int id) { return id <= 245 ? "ground" : id <= 250 ? "bridge" : "liquid"; }

// Cells whose picture the game paints over while it runs.
const char *paintedby(int id) {
    if (id == 1) return "grass, painted by the game";
    if (id == 254) return "lava, painted by the game";
    if (id == 255) return "water, painted by the game; also all beyond the map";
    if ((id >= 28 && id <= 31) || id == 44 || id == 45) return "road, the game's grass shows through";
    return "";
}

// 3 x 5 digits for the numbers in the legend picture.
const char *const digits[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                "111101111101111", "111101111001111"};

void number(kit::image &img, int x, int y, int n, rgba ink) {
    const std::string text = std::to_string(n);
    for (size_t i = 0; i < text.size(); i++)
        for (int p = 0; p < 15; p++)
            if (digits[text[i] - '0'][p] == '1')
                for (int s = 0; s < 4; s++) img.set(x + (int)i * 8 + (p % 3) * 2 + s % 2, y + (p / 3) * 2 + s / 2, ink);
}

// One box per look, 16 to a row: the cell at twice its size, a bar of its
// tilemap.bmp colour beneath, its first id under that.
kit::image legendpicture(const atlas &a, const atlas &palette, const std::vector<std::vector<int>> &groups) {
    const int boxw = 40, boxh = 54, cols = GRID;
    const int rows = ((int)groups.size() + cols - 1) / cols;
    kit::image img(cols * boxw, rows * boxh, 3);
    for (int y = 0; y < img.h; y++)
        for (int x = 0; x < img.w; x++) img.set(x, y, {24, 24, 28, 255});
    for (size_t g = 0; g < groups.size(); g++) {
        const int id = groups[g][0];
        const int bx = (int)(g % cols) * boxw + 4, by = (int)(g / cols) * boxh + 3;
        for (int y = 0; y < 2 * CELL; y++)
            for (int x = 0; x < 2 * CELL; x++)
                img.set(bx + x, by + y, a.get((id % GRID) * CELL + x / 2, (id / GRID) * CELL + y / 2));
        const rgba export_ = palette.get(id, 0);
        for (int y = 0; y < 5; y++)
            for (int x = 0; x < 2 * CELL; x++) img.set(bx + x, by + 2 * CELL + 1 + y, export_);
        number(img, bx, by + 2 * CELL + 8, id, {230, 230, 230, 255});
    }
    return img;
}

std::string hex(rgba c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string legendtable(const atlas &palette, const std::vector<std::vector<int>> &groups) {
    std::ostringstream t;
    t << "| tile id | atlas cell (column, row) | class | `tilemap.bmp` colour | note |\n";
    t << "|---|---|---|---|---|\n";
    for (const std::vector<int> &g : groups) {
        std::string ids;
        for (int id : g) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
        const int id = g[0];
        t << "| " << ids << " | " << id % GRID << ", " << id / GRID << " | " << classof(id) << " | `"
          << hex(palette.get(id, 0)) << "` | " << paintedby(id) << " |\n";
    }
    return t.str();
}

// Deep water, with a patch of grass where a player starts (cell 512, 511),
// so a map painted from it is never a start in the sea by accident.
kit::image templatepicture() {
    kit::image img(MAP, MAP, 1);
    for (int y = 0; y < MAP; y++)
        for (int x = 0; x < MAP; x++) {
            const bool start = x >= 504 && x < 520 && y >= 503 && y < 519;
            img.set(x, y, start ? rgba{1, 1, 1, 255} : rgba{255, 255, 255, 255});
        }
    return img;
}

std::string readtext(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "genmapdocs: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: genmapdocs <res-dir> <page-text> <docs-dir>\n");
        return 2;
    }
    const std::string res = std::string(argv[1]) + "/images/", docs = std::string(argv[3]) + "/";
    const atlas ground = load(res + "tilesheet.png"), palette = load(res + "tilesheetl4.png");
    const std::vector<std::vector<int>> groups = looks(ground);

    std::string page = readtext(argv[2]);
    const std::string mark = "@LEGEND@\n";
    const size_t at = page.find(mark);
    if (at == std::string::npos) {
        std::fprintf(stderr, "genmapdocs: %s has no line @LEGEND@\n", argv[2]);
        return 1;
    }
    page.replace(at, mark.size(), legendtable(palette, groups));
    kit::savetext(docs + "maps.md", page);
    kit::savepng(docs + "maps/legend.png", legendpicture(ground, palette, groups));
    kit::savepng(docs + "maps/template.png", templatepicture());
    return 0;
}
