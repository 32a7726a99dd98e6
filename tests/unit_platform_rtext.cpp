// Fonts on a real GL context: BMFont files and their fallbacks, the default
// font, and where DrawTextEx puts the glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "raylib.h"
#include "rtest.h"

#include "platform_fixture.h"
#include "resource_fixtures.h"

namespace {

// ---- Fonts ----

// An 8x4 one-channel page: glyph cells 2x2 at x = 0, 2, 4 are solid
fixtures::Bytes GlyphPage() {
    // One byte per pixel, row-major with a stride of 8; the loop below sets rows 0–1 and columns
    // 0–5, which gives three solid 2x2 cells, and rows 2–3 and columns 6–7 stay 0.
    fixtures::Bytes px(8 * 4, 0);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 6; x++) px[y * 8 + x] = 255;
    // Colour type 0 at depth 8 is a one-channel grey PNG; the font loader turns it into a
    // GRAY_ALPHA texture, as the first test checks.
    return fixtures::EncodePng({8, 4, 0, 8, px});
}

// Builds a BMFont text descriptor whose common line matches GlyphPage (scaleW 8, scaleH 4), and
// size=2 ends up as baseSize 2. pageLine and chars must each end in a newline. count is written
// exactly as given, so a case can declare more chars than it lists.
std::string FntText(const std::string &pageLine, const std::string &chars, int count, int pages = 1) {
    return "info face=\"test\" size=2\n"
           "common lineHeight=2 base=2 scaleW=8 scaleH=4 pages=" +
           std::to_string(pages) + " packed=0\n" + pageLine + "chars count=" + std::to_string(count) + "\n" + chars;
}

// Glyphs 'A', 'B' and '?' map onto the three solid cells at x = 0, 2 and 4. B is separated by a
// tab, has no chnl field, has zero xadvance and sits one row lower. '?' is shifted one column
// right, and the draw tests use it as the fallback glyph.
const std::string ABQ_CHARS =
    "char id=65   x=0 y=0 width=2 height=2 xoffset=0 yoffset=0 xadvance=4 page=0 chnl=15\n"
    "char id=66\tx=2 y=0 width=2 height=2 xoffset=0 yoffset=1 xadvance=0 page=0\n"
    "char id=63 x=4 y=0 width=2 height=2 xoffset=1 yoffset=0 xadvance=3 page=0\n";

// The .fnt file names its page "page.png" while the image is written to fonts/page.png, so the
// load only succeeds when the page path is resolved from the .fnt file's own directory.
TEST_F(gl, bmfont_parses_recs_and_glyphs) {
    fixtures::WriteFile("fonts/page.png", GlyphPage());
    fixtures::WriteText("fonts/t.fnt", FntText("page id=0 file=\"page.png\"\n", ABQ_CHARS, 3));

    // stdout is captured because the log lines are part of what is checked.
    testing::internal::CaptureStdout();
    Font font = LoadFont("fonts/t.fnt");
    std::string log = testing::internal::GetCapturedStdout();

    ASSERT_TRUE(IsFontValid(font));
    EXPECT_EQ(font.baseSize, 2);
    EXPECT_EQ(font.glyphCount, 3);
    EXPECT_EQ(font.glyphPadding, 0);
    EXPECT_EQ(font.texture.format, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA);  // one-channel page
    EXPECT_EQ(font.texture.width, 8);
    // Glyphs keep the order of the char lines, so index 1 is B (id 66) and index 2 is '?'.
    EXPECT_EQ(font.glyphs[1].value, 66);
    EXPECT_EQ(font.glyphs[1].offsetY, 1);
    EXPECT_EQ(font.glyphs[2].offsetX, 1);
    EXPECT_EQ(font.glyphs[0].advanceX, 4);
    // Each rec is taken directly from the char line's x and width, in page pixels.
    EXPECT_EQ(font.recs[1].x, 2.0f);
    EXPECT_EQ(font.recs[1].width, 2.0f);
    EXPECT_NE(log.find("INFO: FONT: [fonts/t.fnt] Font loaded successfully (3 glyphs)"), std::string::npos) << log;
    EXPECT_NE(log.find("INFO: FONT: Data loaded successfully (32 pixel size | 95 glyphs)"), std::string::npos) << log;

    // grey 255 with the page's values as alpha
    Image page = LoadImageFromTexture(font.texture);
    ASSERT_NE(page.data, nullptr);
    // Each GRAY_ALPHA pixel takes two bytes, grey and then alpha; pixel (0,0) lies inside cell A
    // and so is fully opaque.
    const unsigned char *ga = (const unsigned char *)page.data;
    EXPECT_EQ(ga[0], 255);
    EXPECT_EQ(ga[1], 255);
    // 2 * (3 * 8 + 7) is the byte offset of pixel (7,3), the bottom-right corner outside every
    // cell: grey 255 but alpha 0.
    EXPECT_EQ(ga[2 * (3 * 8 + 7)], 255);
    EXPECT_EQ(ga[2 * (3 * 8 + 7) + 1], 0);
    UnloadImage(page);
    UnloadFont(font);
}

TEST_F(gl, bmfont_fallbacks_table) {
    fixtures::WriteFile("page.png", GlyphPage());
    // Colour type 2 gives a three-channel RGB page in which every byte is 9, used to check that a
    // colour page is not reduced to grey.
    fixtures::WriteFile("rgb.png", fixtures::EncodePng({8, 4, 2, 8, Bytes(8 * 4 * 3, 9)}));
    // The default font is captured so its texture id, baseSize and recs pointer can be compared
    // with fonts that fall back to it.
    const Font def = GetFontDefault();
    // LOADED means the font got its own texture, DEFAULT_COPY means it shares the default font's
    // texture and recs, and EMPTY means an all-zero font that is not valid.
    enum Outcome { LOADED, DEFAULT_COPY, EMPTY };
    struct Case {
        const char *what;
        std::string fnt;  // empty: no file
        Outcome outcome;
        int glyphs;
        const char *logLine;
    };
    // The first case puts a char line with missing fields ahead of the three good ones and
    // declares 4, yet ends with 3 glyphs and a warning. The second declares 500 and keeps only the
    // 3 lines present. A missing page image falls back to the default font, while a missing,
    // truncated or garbage .fnt gives an empty font.
    const Case cases[] = {
        {"bad char line is skipped", FntText("page id=0 file=\"page.png\"\n", "char id=65 x=0 y=0\n" + ABQ_CHARS, 4),
         LOADED, 3, "WARNING: FONT: [f.fnt] Some characters data not correctly provided"},
        {"count larger than the lines present", FntText("page id=0 file=\"page.png\"\n", ABQ_CHARS, 500), LOADED, 3,
         "Font loaded successfully (3 glyphs)"},
        {"rgb page keeps its format", FntText("page id=0 file=\"rgb.png\"\n", ABQ_CHARS, 3), LOADED, 3,
         "Font loaded successfully"},
        {"missing page image", FntText("page id=0 file=\"nothere.png\"\n", ABQ_CHARS, 3), DEFAULT_COPY, 0,
         "WARNING: FONT: [f.fnt] Failed to load texture, reverted to default font"},
        {"missing file", "", EMPTY, 0, "WARNING: FONT: [f.fnt] Failed to load font texture -> Using default font"},
        {"truncated after the info line", "info face=x\n", EMPTY, 0,
         "WARNING: FONT: [f.fnt] Failed to load font texture"},
        {"garbage", std::string(200, '\x7f'), EMPTY, 0, "WARNING: FONT: [f.fnt]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The file from the previous case is removed first, because the "missing file" case writes
        // nothing and would otherwise load the earlier text.
        unlink("f.fnt");
        if (!c.fnt.empty()) fixtures::WriteText("f.fnt", c.fnt);
        testing::internal::CaptureStdout();
        Font font = LoadFont("f.fnt");
        std::string log = testing::internal::GetCapturedStdout();
        // logLine is matched as a substring, so a case can check just the start of a message.
        EXPECT_NE(log.find(c.logLine), std::string::npos) << log;
        switch (c.outcome) {
        case LOADED:
            EXPECT_TRUE(IsFontValid(font));
            EXPECT_NE(font.texture.id, def.texture.id);
            EXPECT_EQ(font.glyphCount, c.glyphs);
            break;
        case DEFAULT_COPY:
            EXPECT_EQ(font.texture.id, def.texture.id);
            EXPECT_EQ(font.baseSize, def.baseSize);
            // Equal recs pointers show that the fallback font refers to the default font's arrays
            // rather than a separate set.
            EXPECT_EQ(font.recs, def.recs);
            break;
        case EMPTY:
            EXPECT_EQ(font.texture.id, 0u);
            EXPECT_EQ(font.baseSize, 0);
            EXPECT_FALSE(IsFontValid(font));
            // An empty font measures to 0 by 0 instead of falling back to the default font.
            EXPECT_EQ(MeasureTextEx(font, "abc", 10, 1).x, 0.0f);
            EXPECT_EQ(MeasureTextEx(font, "abc", 10, 1).y, 0.0f);
            break;
        }
        // Every outcome is unloaded, including DEFAULT_COPY; the check after the loop shows this
        // leaves the default font usable.
        UnloadFont(font);
    }
    EXPECT_TRUE(IsFontValid(GetFontDefault()));  // copies never unload the original
}

TEST_F(gl, bmfont_pages_stack_vertically) {
    fixtures::WriteFile("p0.png", GlyphPage());
    // The second page is an RGB image in which every byte is 200, so its pixels can be told apart
    // from the grey first page.
    fixtures::WriteFile("p1.png", fixtures::EncodePng({8, 4, 2, 8, Bytes(8 * 4 * 3, 200)}));
    // Two page lines with pages=2 and a single 'A' that lives on page 1 at (1,1).
    fixtures::WriteText("two.fnt",
                        FntText("page id=0 file=\"p0.png\"\npage id=1 file=\"p1.png\"\n",
                                "char id=65 x=1 y=1 width=2 height=2 xoffset=0 yoffset=0 xadvance=2 page=1\n", 1, 2));
    Font font = LoadFont("two.fnt");
    ASSERT_TRUE(IsFontValid(font));
    EXPECT_EQ(font.texture.width, 8);
    // The two pages of scaleH 4 are stacked to give an 8x8 atlas.
    EXPECT_EQ(font.texture.height, 8);
    EXPECT_EQ(font.recs[0].x, 1.0f);
    EXPECT_EQ(font.recs[0].y, 1.0f + 4);  // y + scaleH*page

    Image atlas = LoadImageFromTexture(font.texture);
    // Combining a grey page with an RGB page produces an RGBA atlas.
    ASSERT_EQ(atlas.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    const unsigned char *px = (const unsigned char *)atlas.data;
    EXPECT_EQ(px[0], 255);  // page 0 (grey page as white + alpha)
    EXPECT_EQ(px[3], 255);
    // (5 * 8 + 1) * 4 is the byte offset of pixel (1,5), which is row 1 of page 1: red 200 and
    // fully opaque.
    EXPECT_EQ(px[(5 * 8 + 1) * 4 + 0], 200);  // page 1 below it, opaque RGB
    EXPECT_EQ(px[(5 * 8 + 1) * 4 + 3], 255);
    UnloadImage(atlas);
    UnloadFont(font);
}

TEST_F(gl, default_font_has_printable_glyphs_and_fallbacks) {
    Font def = GetFontDefault();
    ASSERT_TRUE(IsFontValid(def));
    // 224 glyphs starting at code 32 cover codes 32 to 255, and glyph index is code - 32.
    EXPECT_EQ(def.glyphCount, 224);
    EXPECT_EQ(def.glyphs[0].value, 32);
    EXPECT_EQ(def.texture.format, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA);
    // 128..255 share the '?' cell
    const Rectangle q = def.recs['?' - 32];
    EXPECT_EQ(def.recs[200 - 32].x, q.x);
    EXPECT_EQ(def.recs[200 - 32].y, q.y);
    // x + y * 1000 folds both coordinates into a single number, so one check shows that 'A' is not
    // stored in the '?' cell.
    EXPECT_NE(def.recs['A' - 32].x + def.recs['A' - 32].y * 1000, q.x + q.y * 1000);

    // Every printable glyph except the space has ink; the space has none
    Image atlas = LoadImageFromTexture(def.texture);
    ASSERT_NE(atlas.data, nullptr);
    const unsigned char *ga = (const unsigned char *)atlas.data;
    // Codes 32 to 126 are the 95 printable ASCII characters.
    for (int c = 32; c < 127; c++) {
        Rectangle r = def.recs[c - 32];
        int ink = 0;
        for (int y = 0; y < (int)r.height; y++)
            for (int x = 0; x < (int)r.width; x++) ink += ga[2 * (((int)r.y + y) * atlas.width + (int)r.x + x) + 1] > 0;
        if (c == ' ') EXPECT_EQ(ink, 0);
        else EXPECT_GT(ink, 0) << (char)c;
    }
    UnloadImage(atlas);
}

// Lit pixels of a render texture as "x,y" strings
std::vector<std::string> Lit(const RenderTexture2D &rt) {
    // Pixel i of the picture is at x = i % width and y = i / width; only pixels whose red is above
    // 128 count as lit. The order follows ReadPicture, which is why callers sort before comparing.
    std::vector<std::string> out;
    std::vector<Pixel> pic = ReadPicture(rt);
    for (size_t i = 0; i < pic.size(); i++)
        if (pic[i].r > 128)
            out.push_back(std::to_string(i % rt.texture.width) + "," + std::to_string(i / rt.texture.width));
    return out;
}

// Lists every point of a w by h block, one row after another, in the same "x,y" form that Lit
// uses.
std::vector<std::string> Block(int x0, int y0, int w, int h) {
    std::vector<std::string> out;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
}

// Sorts numerically by y and then by x; a plain string sort would put "10,0" before "2,0".
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end(), [](const std::string &a, const std::string &b) {
        int ax, ay, bx, by;
        sscanf(a.c_str(), "%d,%d", &ax, &ay);
        sscanf(b.c_str(), "%d,%d", &bx, &by);
        return ay != by ? ay < by : ax < bx;
    });
    return v;
}

// Concatenates the blocks and then sorts them, so the result can be compared directly with
// Sorted(Lit(rt)).
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto &p : parts) out.insert(out.end(), p.begin(), p.end());
    return Sorted(out);
}

TEST_F(gl, draw_text_ex_places_glyphs_table) {
    fixtures::WriteFile("page.png", GlyphPage());
    fixtures::WriteText("t.fnt", FntText("page id=0 file=\"page.png\"\n", ABQ_CHARS, 3));
    Font font = LoadFont("t.fnt");
    ASSERT_TRUE(IsFontValid(font));
    // A 16x12 target leaves room for the widest case ("AB?" reaches x = 10) and the lowest one
    // (the second line at y = 7, two rows tall).
    RenderTexture2D rt = LoadRenderTexture(16, 12);

    struct Case {
        const char *what;
        const char *text;
        float size, spacing;
        int lineSpacing;
        std::vector<std::string> lit;
    };
    // With size 4 the scale is 2, so B starts at 4 * 2 = 8 and drops to y = 2. Z and the byte 0xff
    // both draw '?', shifted to x = 1. A space is not drawn but advances by '?''s 3, so A lands at
    // x = 3. The second line starts at y = size + line spacing: 2 + 2 = 4, or 2 + 5 = 7.
    const Case cases[] = {
        // A advances 4 (+1 spacing); B has no advance: its width 2 (+1); B sits one row lower
        {"advance and offsets", "AB?", 2, 1, 2, Join({Block(0, 0, 2, 2), Block(5, 1, 2, 2), Block(9, 0, 2, 2)})},
        {"scale", "AB", 4, 0, 2, Join({Block(0, 0, 4, 4), Block(8, 2, 4, 4)})},
        {"unknown glyph draws '?'", "Z", 2, 0, 2, Join({Block(1, 0, 2, 2)})},
        {"space only advances", " A", 2, 0, 2, Join({Block(3, 0, 2, 2)})},
        {"newline steps size + 2", "A\nA", 2, 0, 2, Join({Block(0, 0, 2, 2), Block(0, 4, 2, 2)})},
        {"line spacing setting", "A\nA", 2, 0, 5, Join({Block(0, 0, 2, 2), Block(0, 7, 2, 2)})},
        {"bad UTF-8 byte reads as '?'", "\xff", 2, 0, 2, Join({Block(1, 0, 2, 2)})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Line spacing is global state; it is set for each case and restored to 2 after the loop
        // so later tests are not affected.
        SetTextLineSpacing(c.lineSpacing);
        // Texture mode is nested inside BeginDrawing/EndDrawing, and the target is cleared to
        // black so only this case's glyphs are lit.
        BeginDrawing();
        BeginTextureMode(rt);
        ClearBackground(BLACK);
        DrawTextEx(font, c.text, Vector2{0, 0}, c.size, c.spacing, WHITE);
        EndTextureMode();
        EndDrawing();
        EXPECT_EQ(Sorted(Lit(rt)), c.lit);
    }
    SetTextLineSpacing(2);

    // Height is two lines of size 4 plus the line spacing of 2: 4 + 4 + 2 = 10.
    Vector2 m = MeasureTextEx(font, "AB\nA", 4, 1);
    EXPECT_FLOAT_EQ(m.x, (4 + 2) * 2.0f + 1);  // advance A + width B, scaled, + one spacing
    EXPECT_FLOAT_EQ(m.y, 4 + 4 + 2);
    UnloadRenderTexture(rt);
    UnloadFont(font);
}

TEST_F(gl, empty_font_draws_with_the_default_font) {
    RenderTexture2D rt = LoadRenderTexture(32, 20);
    BeginDrawing();
    BeginTextureMode(rt);
    ClearBackground(BLACK);
    // A zero Font{} is drawn with the default font; using its baseSize as the size keeps the scale
    // at 1.
    DrawTextEx(Font{}, "H", Vector2{0, 0}, (float)GetFontDefault().baseSize, 0, WHITE);
    EndTextureMode();
    EndDrawing();
    std::vector<std::string> lit = Lit(rt);
    // More than 10 lit pixels shows that real ink was drawn, not just a stray pixel.
    EXPECT_GT(lit.size(), 10u);
    for (const std::string &p : lit) {
        int x, y;
        sscanf(p.c_str(), "%d,%d", &x, &y);
        // All ink stays within the first 8 columns and 16 rows, so the single glyph was placed at
        // the origin.
        EXPECT_LT(x, 8);
        EXPECT_LT(y, 16);
    }
    // MeasureText uses the default font, so adding a second H must make the text wider.
    EXPECT_GT(MeasureText("HH", 20), MeasureText("H", 20));
    UnloadRenderTexture(rt);
}

}  // namespace
