// Writes the menu/HUD bitmap font: res/fonts/dos.fnt (text descriptor) and
// res/fonts/dos.png (one-channel glyph page, white ink as coverage).
#include "assetkit.h"
#include "libs/raylib/dosfont_glyphs.h"

int main(int argc, char **argv) {
    const std::string dir = kit::outdir(argc, argv) + "fonts/";
    // 16 glyphs per row on a 16 x 20 pitch: the gaps keep scaled point
    // sampling from picking up a neighbour's ink.
    const int cols = 16, pitchx = 16, pitchy = 20, gw = 8, gh = 16;
    kit::image page(256, 128, 1);
    std::string fnt;
    char line[256];
    fnt +=
        "info face=\"quarnvale dos\" size=16 bold=0 italic=0 charset=\"\" unicode=0 stretchH=100 smooth=0 aa=1 "
        "padding=0,0,0,0 spacing=1,1\n";
    std::snprintf(line, sizeof line, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n", gh, 13,
                  page.w, page.h);
    fnt += line;
    fnt += "page id=0 file=\"dos.png\"\n";
    fnt += "chars count=95\n";
    for (int i = 0; i < 95; i++) {
        const int x0 = (i % cols) * pitchx, y0 = (i / cols) * pitchy;
        for (int r = 0; r < gh; r++)
            for (int b = 0; b < gw; b++)
                if (dosfont_glyphs[i][r] & (0x80 >> b)) *page.at(x0 + b, y0 + r) = 255;
        std::snprintf(line, sizeof line,
                      "char id=%-4d x=%-5d y=%-5d width=%-5d height=%-5d xoffset=0     yoffset=0     xadvance=%-5d "
                      "page=0  chnl=15\n",
                      32 + i, x0, y0, gw, gh, gw);
        fnt += line;
    }
    kit::savepng(dir + "dos.png", page);
    kit::savetext(dir + "dos.fnt", fnt);
    return 0;
}
