// Writes the toolbar image res/images/menubar.png (360 x 30 RGBA): a bronze
// panel with seven recessed slots. The toolbar shader fills the slots with the
// player's statistics, so the slot geometry here and there must match:
// slot i starts at x = 8 + 50 i, is 44 wide over rows 7 .. 22, and its well
// covers x + 2 .. x + 41 over rows 9 .. 20.
#include "assetkit.h"

int main(int argc, char **argv) {
    const std::string dir = kit::outdir(argc, argv) + "images/";
    const int w = 360, h = 30;
    kit::image img(w, h, 4);
    const kit::rgba top = {150, 116, 70, 255}, bottom = {86, 62, 36, 255}, outline = {34, 24, 16, 255};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            kit::rgba p = kit::mix(top, bottom, y / (double)(h - 1));
            p = kit::shade(p, 0.94 + 0.12 * kit::fbm(x / 6.0, y / 3.0, 5, 3));  // brushed metal
            if (y == 1) p = kit::shade(p, 1.35);                                // bevel light
            if (y == h - 2) p = kit::shade(p, 0.7);                             // bevel shadow
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) p = outline;
            // Cut the outer corners.
            if ((x == 0 || x == w - 1) && (y == 0 || y == h - 1)) p.a = 0;
            img.set(x, y, p);
        }
    for (int i = 0; i < 7; i++) {
        const int x0 = 8 + 50 * i;
        for (int y = 7; y <= 22; y++)
            for (int x = x0; x < x0 + 44; x++) {
                kit::rgba p;
                const bool rim = x == x0 || x == x0 + 43 || y == 7 || y == 22;
                const bool well = x >= x0 + 2 && x <= x0 + 41 && y >= 9 && y <= 20;
                if (rim) p = outline;
                else if (!well)
                    p = (y == 21 || x == x0 + 42) ? kit::rgba{176, 142, 92, 255} : kit::rgba{60, 42, 26, 255};
                else {
                    // Empty well: dark, shadowed under its top edge.
                    p = kit::mix({22, 18, 16, 255}, {44, 38, 34, 255}, (y - 9) / 11.0);
                    if (y == 9) p = {14, 10, 8, 255};
                }
                img.set(x, y, p);
            }
        // Rivets between the slots.
        if (i < 6)
            for (int ry : {5, 24}) {
                img.set(x0 + 46, ry, {214, 186, 130, 255});
                img.set(x0 + 47, ry, {110, 84, 50, 255});
            }
    }
    kit::savepng(dir + "menubar.png", img);
    return 0;
}
