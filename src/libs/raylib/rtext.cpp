// Fonts and text: the built-in pixel font, BMFont (.fnt text) loading, drawing
// and measuring.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "dosfont_glyphs.h"
#include "raylib.h"
#include "rinternal.h"
#include "rlgl.h"

// DrawText's reference size: below it text is not drawn smaller, and the
// letter spacing is one pixel per this many pixels of size
static const int DRAWTEXT_MIN_SIZE = 10;

// BMFont files may reference at most this many page images
static const int BMFONT_MAX_PAGES = 8;

// The built-in font, filled once by LoadFontDefault; a texture id of 0 means it is not loaded.
// GetFontDefault hands out copies that share its texture and tables, so UnloadFont recognises
// those copies by texture id and leaves them alone, and only UnloadFontDefault frees them.
static Font defaultFont = {};
// Extra pixels between lines, added unscaled on top of fontSize by both DrawTextEx and
// MeasureTextEx; SetTextLineSpacing changes it for every later draw and measure.
static int textLineSpacing = 2;

// ---- Built-in font ----

// The atlas holds ASCII 32..126 from our 8x16 DOS-style glyphs plus a solid
// block for 127 (its inside doubles as a white texel for shapes); 128..255
// show '?'.
static const int GLYPH_W = 8;
static const int GLYPH_H = 16;
// With 14 cells across, the 96 used slots fill rows 0..6; row 6 starts at y = 1 + 6*17 = 103 and
// ends at 119, inside the 128-pixel atlas.
static const int ATLAS_SIZE = 128;
static const int CELLS_PER_ROW = 14;  // 1 px margin and 1 px gap: 14*9 + 1 <= 128
static const int DEFAULT_FIRST_CHAR = 32;
// 224 entries give codepoints 32..255: entry i holds codepoint 32 + i.
static const int DEFAULT_GLYPH_COUNT = 224;

// Maps a slot to its 8x16 cell, leaving a one-pixel margin and gap. Example: slot 15 is column 1,
// row 1, so x = 1 + 9 = 10 and y = 1 + 17 = 18.
static Rectangle AtlasCell(int slot)
{
    int col = slot % CELLS_PER_ROW;
    int row = slot / CELLS_PER_ROW;
    return Rectangle{ (float)(1 + col * (GLYPH_W + 1)), (float)(1 + row * (GLYPH_H + 1)), (float)GLYPH_W, (float)GLYPH_H };
}

void LoadFontDefault(void)
{
    // A second call keeps the font already built; after UnloadFontDefault the id is 0 again and
    // the font is rebuilt.
    if (defaultFont.texture.id != 0) return;

    const int printable = 95;         // ASCII 32..126
    const int blockSlot = printable;  // 127
    // The cell of '?', which codepoints 128..255 reuse.
    const int questionSlot = '?' - DEFAULT_FIRST_CHAR;

    // Grey 255 everywhere, coverage in alpha
    unsigned char *pixels = (unsigned char *)calloc((size_t)ATLAS_SIZE * ATLAS_SIZE, 2);
    // On allocation failure the font stays empty, and DrawText then draws nothing.
    if (pixels == nullptr) return;
    // The grey byte is 255 for every pixel, and calloc left every alpha at 0, so margins and gaps
    // stay transparent and the tint colour passes straight through.
    for (int i = 0; i < ATLAS_SIZE * ATLAS_SIZE; i++) pixels[2 * i] = 255;

    for (int slot = 0; slot <= blockSlot; slot++) {
        Rectangle cell = AtlasCell(slot);
        for (int y = 0; y < GLYPH_H; y++)
            for (int x = 0; x < GLYPH_W; x++) {
                // Bit 7 of a glyph row is its leftmost pixel (x = 0). The short-circuit means the
                // glyph table is only read for slots below the block slot.
                bool on = (slot == blockSlot) || ((dosfont_glyphs[slot][y] >> (7 - x)) & 1);
                // Row-major pixel index; each pixel is two bytes, with the alpha byte second.
                int at = ((int)cell.y + y) * ATLAS_SIZE + (int)cell.x + x;
                pixels[2 * at + 1] = on ? 255 : 0;
            }
    }

    // Fields in order are data, width, height, one mipmap and the format.
    Image atlas = { pixels, ATLAS_SIZE, ATLAS_SIZE, 1, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA };

    defaultFont.glyphCount = DEFAULT_GLYPH_COUNT;
    defaultFont.baseSize = GLYPH_H;
    defaultFont.glyphPadding = 0;
    defaultFont.recs = (Rectangle *)calloc(DEFAULT_GLYPH_COUNT, sizeof(Rectangle));
    // calloc leaves every offset and advance at 0. DrawTextEx then advances by the cell width
    // instead: at fontSize 20 that is 8 * 1.25 + spacing.
    defaultFont.glyphs = (GlyphInfo *)calloc(DEFAULT_GLYPH_COUNT, sizeof(GlyphInfo));
    // On failure everything is freed and the font is reset to zero, so the texture id stays 0 and
    // a later call tries again.
    if (defaultFont.recs == nullptr || defaultFont.glyphs == nullptr) {
        free(defaultFont.recs);
        free(defaultFont.glyphs);
        free(pixels);
        defaultFont = Font{};
        return;
    }

    for (int i = 0; i < DEFAULT_GLYPH_COUNT; i++) {
        // Entries 0..95 map to their own cells, the last of them being 127, the block. Entries
        // 96..223 (codepoints 128..255) all show the '?' cell.
        int slot = (i <= blockSlot) ? i : questionSlot;
        defaultFont.recs[i] = AtlasCell(slot);
        // GlyphIndex finds glyphs by this value, so entry 31 (value '?') is also the fallback for
        // unknown codepoints.
        defaultFont.glyphs[i].value = DEFAULT_FIRST_CHAR + i;
    }

    defaultFont.texture = LoadTextureFromImage(atlas);
    // The pixels are no longer needed after the upload and are freed whether or not it succeeded.
    free(pixels);

    if (defaultFont.texture.id != 0)
        TraceLog(LOG_INFO, "FONT: Default font loaded successfully (%i glyphs)", defaultFont.glyphCount);
    else
        TraceLog(LOG_WARNING, "FONT: Failed to load default font texture");
}

// With nothing loaded, free receives null pointers and the reset changes nothing.
void UnloadFontDefault(void)
{
    if (defaultFont.texture.id != 0) rlUnloadTexture(defaultFont.texture.id);
    free(defaultFont.recs);
    free(defaultFont.glyphs);
    defaultFont = Font{};
}

// Returns a copy by value that shares the texture and tables; it is an all-zero font if
// LoadFontDefault has not succeeded.
Font GetFontDefault(void)
{
    return defaultFont;
}

// ---- BMFont ----

// Reads the text one '\n'-terminated line at a time
struct LineReader {
    // The next unread character. Null, or pointing at the terminator, means the text is used up.
    const char *at;

    // Copies the next line without its '\n'; a '\r' before it is kept. Example: "a\nb" yields "a",
    // then "b", then false. A last line without a newline leaves at on the terminator.
    bool Next(std::string &line)
    {
        if (at == nullptr || *at == '\0') return false;
        const char *end = strchr(at, '\n');
        size_t n = end ? (size_t)(end - at) : strlen(at);
        line.assign(at, n);
        at = end ? end + 1 : at + n;
        return true;
    }
};

// A one-channel page becomes white with its values as coverage
static void GrayToGrayAlpha(Image *image)
{
    // Each grey value becomes (255, value); 128 becomes white at half coverage. If allocation
    // fails, the image stays one-channel and unchanged.
    size_t count = (size_t)image->width * (size_t)image->height;
    unsigned char *ga = (unsigned char *)malloc(count * 2);
    if (ga == nullptr) return;
    const unsigned char *gray = (const unsigned char *)image->data;
    for (size_t i = 0; i < count; i++) {
        ga[2 * i] = 255;
        ga[2 * i + 1] = gray[i];
    }
    free(image->data);
    image->data = ga;
    image->format = PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA;
}

// Pages stacked top to bottom, each scaleW x scaleH, in RGBA
static Image StackPages(const Image *pages, int count, int width, int height)
{
    // Example: two 256x256 pages give a 256x512 atlas. The BLANK fill keeps any area a smaller
    // page does not cover transparent.
    Image atlas = GenImageColor(width, height * count, BLANK);
    // A failed allocation returns GenImageColor's empty image. Its zero width makes
    // LoadTextureFromImage refuse it, so the texture id stays 0.
    if (atlas.data == nullptr) return atlas;
    Color *dst = (Color *)atlas.data;
    for (int p = 0; p < count; p++) {
        // Bytes per pixel of this page's format.
        int bpp = GetPixelDataSize(1, 1, pages[p].format);
        int w = pages[p].width < width ? pages[p].width : width;
        // Pages larger than scaleW x scaleH are cropped, so one page never spills into the next.
        int h = pages[p].height < height ? pages[p].height : height;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                // The source stride uses the page's own width, which may differ from scaleW.
                unsigned char *src = (unsigned char *)pages[p].data + ((size_t)y * pages[p].width + x) * bpp;
                // Page p occupies rows p*height up to (p+1)*height of the atlas.
                dst[((size_t)p * height + y) * width + x] = GetPixelColor(src, pages[p].format);
            }
    }
    return atlas;
}

static std::string PagePath(const char *fntFile, const char *pageFile)
{
    // The page name is used exactly as written in the .fnt file, relative to that file's folder.
    return std::string(GetDirectoryPath(fntFile)) + "/" + pageFile;
}

// The "common" line's figures
struct BMFontCommon {
    // pageCount keeps its default of 1 when the common line has no pages= field.
    int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, pageCount = 1;
};

// Skips the info line and reads the common line; false when the font cannot be used
static bool ReadBMFontCommon(LineReader &reader, const char *fileName, BMFontCommon *common)
{
    std::string line;
    // The info line is consumed without being checked.
    reader.Next(line);  // info line
    bool ok = reader.Next(line);
    // strstr finds "lineHeight" anywhere in the line, so the leading "common" keyword is skipped.
    // sscanf then needs the fields in exactly this order.
    const char *at = ok ? strstr(line.c_str(), "lineHeight") : nullptr;
    int read = at ? sscanf(at, "lineHeight=%i base=%i scaleW=%i scaleH=%i pages=%i",
                           &common->lineHeight, &common->base, &common->scaleW, &common->scaleH, &common->pageCount)
                  : 0;
    // lineHeight, base, scaleW and scaleH are required; pages is optional. A zero or negative
    // atlas size rejects the font.
    if (read < 4 || common->scaleW <= 0 || common->scaleH <= 0) {
        TraceLog(LOG_WARNING, "FONT: [%s] Font data could not be read (common line)", fileName);
        return false;
    }
    // pageCount is clamped to 1..BMFONT_MAX_PAGES so that it fits the fixed-size arrays in
    // LoadBMFont.
    if (common->pageCount < 1) common->pageCount = 1;
    if (common->pageCount > BMFONT_MAX_PAGES) common->pageCount = BMFONT_MAX_PAGES;
    return true;
}

// One "page" line per page: its image file name ("" where there is none)
static void ReadPageFiles(LineReader &reader, int pageCount, std::string *pageFiles)
{
    std::string line;
    for (int i = 0; i < pageCount; i++) {
        // 256 characters plus the terminator, matching the %256 width in the scanf format.
        char name[257] = { 0 };
        // A missing line or file= field leaves the name empty, and LoadPages then fails on that
        // page.
        const char *file = reader.Next(line) ? strstr(line.c_str(), "file") : nullptr;
        if (file != nullptr) sscanf(file, "file=\"%256[^\"]\"", name);
        pageFiles[i] = name;
    }
}

// The "chars" line and the "char" lines it announces; pages stack downwards
// in the atlas, so a glyph's y grows by scaleH per page
static void ReadGlyphs(LineReader &reader, const char *fileName, int scaleH,
                       std::vector<Rectangle> &recs, std::vector<GlyphInfo> &glyphs)
{
    std::string line;
    int glyphCount = 0;
    // No chars line or count field means zero glyphs.
    const char *count = reader.Next(line) ? strstr(line.c_str(), "count") : nullptr;
    if (count != nullptr) sscanf(count, "count=%i", &glyphCount);
    if (glyphCount < 0) glyphCount = 0;

    // The declared count is only an upper bound: never more entries than lines left
    bool reportedBadLine = false;
    // The loop stops at the declared count or at the end of the text, whichever comes first.
    for (int i = 0; i < glyphCount && reader.Next(line); i++) {
        int id = 0, x = 0, y = 0, w = 0, h = 0, xoff = 0, yoff = 0, xadv = 0, page = 0;
        // A line must hold all nine fields in this order. Fields after page (such as a channel)
        // are ignored because sscanf stops there.
        int vars = sscanf(line.c_str(), "char id=%i x=%i y=%i width=%i height=%i xoffset=%i yoffset=%i xadvance=%i page=%i",
                          &id, &x, &y, &w, &h, &xoff, &yoff, &xadv, &page);
        // A malformed line is skipped but still uses up one of the declared count, and the warning
        // appears only once per file.
        if (vars < 9) {
            if (!reportedBadLine) TraceLog(LOG_WARNING, "FONT: [%s] Some characters data not correctly provided", fileName);
            reportedBadLine = true;
            continue;
        }
        // Example: page 1 with scaleH 256 and y 10 gives atlas y 266.
        recs.push_back(Rectangle{ (float)x, (float)(y + scaleH * page), (float)w, (float)h });
        GlyphInfo g = {};
        g.value = id;
        g.offsetX = xoff;
        g.offsetY = yoff;
        g.advanceX = xadv;
        glyphs.push_back(g);
    }
}

// Page images, relative to the .fnt file; false (and the rest left unloaded)
// at the first that cannot be loaded
static bool LoadPages(const char *fileName, const std::string *pageFiles, const BMFontCommon &common, Image *pages)
{
    // Each loaded page stays in pages[] for the caller to free, including on an early false.
    for (int i = 0; i < common.pageCount; i++) {
        std::string pagePath = PagePath(fileName, pageFiles[i].c_str());
        // An empty name yields an image with null data, which counts as a load failure.
        pages[i] = pageFiles[i].empty() ? Image{} : LoadImage(pagePath.c_str());
        if (pages[i].data == nullptr) return false;
        else if (pages[i].width != common.scaleW || pages[i].height != common.scaleH)
            TraceLog(LOG_WARNING, "FONT: [%s] Page image is %ix%i, the font expects %ix%i: glyphs may show blank or cut",
                     pagePath.c_str(), pages[i].width, pages[i].height, common.scaleW, common.scaleH);
        else if (pages[i].format == PIXELFORMAT_UNCOMPRESSED_GRAYSCALE) GrayToGrayAlpha(&pages[i]);
    }
    return true;
}

// One texture of all pages (stacked when there are several)
static Texture2D LoadPagesTexture(const Image *pages, const BMFontCommon &common)
{
    // A single page is uploaded directly and is still freed by the caller's loop. Several pages
    // are first copied into one stacked RGBA image, which is freed here.
    Image atlas = pages[0];
    if (common.pageCount > 1) atlas = StackPages(pages, common.pageCount, common.scaleW, common.scaleH);
    Texture2D texture = LoadTextureFromImage(atlas);
    if (common.pageCount > 1) UnloadImage(atlas);
    return texture;
}

// The font's own copies of the glyph tables; none when memory runs out
static void CopyGlyphTables(Font *font, const std::vector<Rectangle> &recs, const std::vector<GlyphInfo> &glyphs)
{
    // recs and glyphs have equal lengths because ReadGlyphs always appends to both together.
    font->glyphCount = (int)glyphs.size();
    // With zero glyphs the font keeps its texture, but IsFontValid rejects it.
    if (font->glyphCount <= 0) return;
    font->recs = (Rectangle *)malloc(recs.size() * sizeof(Rectangle));
    font->glyphs = (GlyphInfo *)malloc(glyphs.size() * sizeof(GlyphInfo));
    // If either allocation fails, both tables are dropped and glyphCount is set to 0.
    if (font->recs == nullptr || font->glyphs == nullptr) {
        free(font->recs);
        free(font->glyphs);
        font->recs = nullptr;
        font->glyphs = nullptr;
        font->glyphCount = 0;
    } else {
        memcpy(font->recs, recs.data(), recs.size() * sizeof(Rectangle));
        memcpy(font->glyphs, glyphs.data(), glyphs.size() * sizeof(GlyphInfo));
    }
}

// The order of steps is: parse the text, free it (page names are already copied into strings),
// load the page images, then upload.
static Font LoadBMFont(const char *fileName)
{
    Font font = {};

    char *text = LoadFileText(fileName);
    if (text == nullptr) return font;

    LineReader reader = { text };
    BMFontCommon common;
    if (!ReadBMFontCommon(reader, fileName, &common)) {
        UnloadFileText(text);
        return font;
    }
    std::string pageFiles[BMFONT_MAX_PAGES];
    ReadPageFiles(reader, common.pageCount, pageFiles);
    std::vector<Rectangle> recs;
    std::vector<GlyphInfo> glyphs;
    ReadGlyphs(reader, fileName, common.scaleH, recs, glyphs);
    UnloadFileText(text);

    Image pages[BMFONT_MAX_PAGES] = {};
    if (LoadPages(fileName, pageFiles, common, pages)) font.texture = LoadPagesTexture(pages, common);
    // Pages that were never loaded are zero, so freeing them frees null.
    for (int i = 0; i < common.pageCount; i++) UnloadImage(pages[i]);

    // The parsed tables are discarded and a shared copy of the default font is returned;
    // UnloadFont on that copy does nothing.
    if (font.texture.id == 0) {
        TraceLog(LOG_WARNING, "FONT: [%s] Failed to load texture, reverted to default font", fileName);
        return GetFontDefault();
    }

    // baseSize is the line height, so text scales by fontSize / lineHeight. A lineHeight of 0
    // makes DrawTextEx and MeasureTextEx return early.
    font.baseSize = common.lineHeight;
    font.glyphPadding = 0;
    CopyGlyphTables(&font, recs, glyphs);

    TraceLog(LOG_INFO, "FONT: [%s] Font loaded successfully (%i glyphs)", fileName, font.glyphCount);
    return font;
}

// Only BMFont text files (.fnt) are read; any other extension gives an empty font.
Font LoadFont(const char *fileName)
{
    if (!rlCheckContext(__func__)) return Font{};
    Font font = {};

    if (IsFileExtension(fileName, ".fnt")) font = LoadBMFont(fileName);
    else TraceLog(LOG_WARNING, "FONT: [%s] Font format not supported", fileName);

    // An empty font returned here makes DrawTextEx substitute the default font.
    if (font.texture.id == 0) {
        TraceLog(LOG_WARNING, "FONT: [%s] Failed to load font texture -> Using default font", fileName);
    } else {
        // When LoadBMFont fell back to the default font, this sets point filtering on the shared
        // default texture.
        SetTextureFilter(font.texture, TEXTURE_FILTER_POINT);
        TraceLog(LOG_INFO, "FONT: Data loaded successfully (%i pixel size | %i glyphs)", 32, 95);
    }
    return font;
}

bool IsFontValid(Font font)
{
    // All five fields must be set; a BMFont with no parsed glyphs fails here even though its
    // texture is loaded.
    return (font.baseSize > 0) && (font.glyphCount > 0) && (font.recs != nullptr) && (font.glyphs != nullptr) && (font.texture.id > 0);
}

// The built-in font (and copies of it) share its texture and tables
void UnloadFont(Font font)
{
    if (!rlCheckContext(__func__)) return;
    // Catches the default font and its copies, and also a zero font while the default is not
    // loaded.
    if (font.texture.id == defaultFont.texture.id) return;
    // The fonts built here leave glyph images zeroed, so these calls free null pointers.
    for (int i = 0; i < font.glyphCount && font.glyphs != nullptr; i++) UnloadImage(font.glyphs[i].image);
    UnloadTexture(font.texture);
    free(font.recs);
    free(font.glyphs);
}

// ---- Drawing and measuring ----

// One UTF-8 sequence; a malformed byte reads as '?' and advances by one
static int NextCodepoint(const char *text, int *byteCount)
{
    // Example: bytes C3 A9 give length 2 and codepoint (0x03 << 6) | 0x29 = 233 with byteCount 2.
    const unsigned char *s = (const unsigned char *)text;
    *byteCount = 1;
    // ASCII bytes are returned as they are, one byte each.
    if (s[0] < 0x80) return s[0];

    int length = 0;
    int codepoint = 0;
    if ((s[0] & 0xE0) == 0xC0) {
        length = 2;
        codepoint = s[0] & 0x1F;
    } else if ((s[0] & 0xF0) == 0xE0) {
        length = 3;
        codepoint = s[0] & 0x0F;
    } else if ((s[0] & 0xF8) == 0xF0) {
        length = 4;
        codepoint = s[0] & 0x07;
    } else return '?';

    for (int i = 1; i < length; i++) {
        // The terminator fails the continuation test, so a cut sequence yields '?' with byteCount
        // 1. Reading therefore never passes the end, and the next call resumes at the following
        // byte.
        if ((s[i] & 0xC0) != 0x80) return '?';  // also stops at the terminator
        codepoint = (codepoint << 6) | (s[i] & 0x3F);
    }
    *byteCount = length;
    return codepoint;
}

// Index of the codepoint's glyph, else of '?', else 0; -1 for a font without glyphs
static int GlyphIndex(Font font, int codepoint)
{
    // Linear search returning the first exact match. When there is none, the last '?' entry seen
    // is used, or index 0 if the font has no '?'.
    if (font.glyphCount <= 0 || font.glyphs == nullptr || font.recs == nullptr) return -1;
    int fallback = 0;
    for (int i = 0; i < font.glyphCount; i++) {
        if (font.glyphs[i].value == codepoint) return i;
        if (font.glyphs[i].value == '?') fallback = i;
    }
    return fallback;
}

// Example: the default font (baseSize 16) at fontSize 20 has scale 1.25, so an 8x16 cell is drawn
// as 10x20, shifted by the glyph's offsets scaled the same way.
static void DrawGlyph(Font font, int index, Vector2 position, float fontSize, Color tint)
{
    float scale = fontSize / font.baseSize;
    float pad = (float)font.glyphPadding;
    Rectangle rec = font.recs[index];
    const GlyphInfo &g = font.glyphs[index];

    Rectangle dest = { position.x + g.offsetX * scale - pad * scale,
                       position.y + g.offsetY * scale - pad * scale,
                       (rec.width + 2.0f * pad) * scale,
                       (rec.height + 2.0f * pad) * scale };
    // Padding widens the source by the same margin that widens dest, keeping the mapping 1:1 at
    // scale 1. glyphPadding is 0 for every font built here.
    Rectangle source = { rec.x - pad, rec.y - pad, rec.width + 2.0f * pad, rec.height + 2.0f * pad };
    DrawTexturePro(font.texture, source, dest, Vector2{ 0, 0 }, 0.0f, tint);
}

void DrawTextEx(Font font, const char *text, Vector2 position, float fontSize, float spacing, Color tint)
{
    if (!rlCheckContext(__func__)) return;
    // An empty font falls back to the default. If that is not loaded either, its baseSize of 0
    // ends the call on the next line.
    if (font.texture.id == 0) font = GetFontDefault();
    if (text == nullptr || font.baseSize <= 0) return;

    float scale = fontSize / font.baseSize;
    float offsetX = 0.0f;
    float offsetY = 0.0f;

    for (int i = 0; text[i] != '\0';) {
        int bytes = 1;
        int codepoint = NextCodepoint(&text[i], &bytes);
        i += bytes;

        if (codepoint == '\n') {
            // The line step is not scaled by the font: fontSize 20 with the default spacing of 2
            // moves down 22 pixels.
            offsetY += fontSize + textLineSpacing;
            offsetX = 0.0f;
            continue;
        }

        int index = GlyphIndex(font, codepoint);
        // -1 only happens for a font without glyph tables.
        if (index < 0) continue;
        // Space and tab are not drawn but still advance the pen below.
        if (codepoint != ' ' && codepoint != '\t')
            DrawGlyph(font, index, Vector2{ position.x + offsetX, position.y + offsetY }, fontSize, tint);

        int advance = font.glyphs[index].advanceX;
        // An advance of 0 falls back to the cell width. Example: default font at size 20 with
        // spacing 2 advances 8 * 1.25 + 2 = 12 pixels per character.
        offsetX += (advance == 0 ? font.recs[index].width : (float)advance) * scale + spacing;
    }
}

// Width of the widest line (spacing counted between the characters of the
// longest line), height = fontSize per line plus the line spacing between lines
Vector2 MeasureTextEx(Font font, const char *text, float fontSize, float spacing)
{
    Vector2 size = { 0.0f, 0.0f };
    // Unlike DrawTextEx, an empty font is not replaced by the default here; the result is 0 x 0.
    if (font.texture.id == 0 || text == nullptr || text[0] == '\0' || font.baseSize <= 0) return size;

    float scale = fontSize / (float)font.baseSize;
    float lineWidth = 0.0f, maxWidth = 0.0f;
    // The first line counts even for text without a newline.
    float height = fontSize;
    int lineChars = 0, maxChars = 0;

    for (int i = 0; text[i] != '\0';) {
        int bytes = 1;
        int codepoint = NextCodepoint(&text[i], &bytes);
        i += bytes;
        // Counts codepoints per line; the '\n' itself is counted and then reset, so it never adds
        // to the maximum.
        lineChars++;

        if (codepoint == '\n') {
            if (maxWidth < lineWidth) maxWidth = lineWidth;
            lineChars = 0;
            lineWidth = 0.0f;
            height += fontSize + textLineSpacing;
        } else {
            int index = GlyphIndex(font, codepoint);
            if (index >= 0) {
                // Widths are summed unscaled and scaled once at the end. Without an advance, the
                // cell width plus offsetX is used.
                if (font.glyphs[index].advanceX > 0) lineWidth += font.glyphs[index].advanceX;
                else lineWidth += font.recs[index].width + font.glyphs[index].offsetX;
            }
        }
        if (maxChars < lineChars) maxChars = lineChars;
    }
    if (maxWidth < lineWidth) maxWidth = lineWidth;

    // Example: "Hi" in the default font at size 20 with spacing 2 gives 16 * 1.25 + (2 - 1) * 2 =
    // 22.
    size.x = maxWidth * scale + (float)((maxChars - 1) * spacing);
    // Example: two lines at size 20 with line spacing 2 give 20 + 22 = 42.
    size.y = height;
    return size;
}

void DrawText(const char *text, int posX, int posY, int fontSize, Color color)
{
    if (!rlCheckContext(__func__)) return;
    // Without the built-in font nothing is drawn.
    if (defaultFont.texture.id == 0) return;
    // Sizes below 10 are raised to 10, so size 8 draws at 10.
    if (fontSize < DRAWTEXT_MIN_SIZE) fontSize = DRAWTEXT_MIN_SIZE;
    // Integer division: size 25 gives 2 pixels of spacing and size 10 gives 1.
    int spacing = fontSize / DRAWTEXT_MIN_SIZE;
    DrawTextEx(defaultFont, text, Vector2{ (float)posX, (float)posY }, (float)fontSize, (float)spacing, color);
}

int MeasureText(const char *text, int fontSize)
{
    if (defaultFont.texture.id == 0) return 0;
    if (fontSize < DRAWTEXT_MIN_SIZE) fontSize = DRAWTEXT_MIN_SIZE;
    int spacing = fontSize / DRAWTEXT_MIN_SIZE;
    // The measured width is truncated to int.
    return (int)MeasureTextEx(defaultFont, text, (float)fontSize, (float)spacing).x;
}

void SetTextLineSpacing(int spacing)
{
    // Not validated; it takes effect for the following draws and measures.
    textLineSpacing = spacing;
}
