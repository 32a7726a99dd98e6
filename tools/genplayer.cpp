// Writes the default player: res/defaultplayer/player.json and its sprite
// player.png (16 x 32 RGBA). The world draws only the sprite's top-left 1 x 2
// texels, stretched over the player's height, so those two texels carry the
// figure's colours from afar: tunic above, trousers below.
#include "assetkit.h"

int main(int argc, char **argv) {
    const std::string dir = kit::outdir(argc, argv) + "defaultplayer/";
    kit::savetext(
        dir + "player.json",
        "{\n"
        "    \"name\": \"wanderer\",\n"
        "    \"description\": \"a traveller newly landed on the island, with a red tunic and a long road ahead\",\n"
        "    \"singlesprite\": true\n"
        "}\n");

    // A small front-facing figure, one character per pixel.
    static const char *art[32] = {"................", "................", "......hhhh......", ".....hhhhhh.....",
                                  ".....hssssh.....", ".....sesses.....", ".....ssssss.....", "......ssss......",
                                  ".......ss.......", "....tttttttt....", "...tttttttttt...", "...ttTttttTtt...",
                                  "..sttTttttTtts..", "..sttttttttts...", "..s.tttttttt.s..", "....bbbbbbbb....",
                                  "....tttttttt....", "....tttttttt....", "....pppppppp....", "....ppp..ppp....",
                                  "....ppp..ppp....", "....ppp..ppp....", "....ppp..ppp....", "....ppp..ppp....",
                                  "....ppp..ppp....", "....ppp..ppp....", "....ppp..ppp....", "...kkkk..kkkk...",
                                  "...kkkk..kkkk...", "................", "................", "................"};
    kit::image img(16, 32, 4);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 16; x++) {
            kit::rgba p = {0, 0, 0, 0};
            switch (art[y][x]) {
            case 'h':
                p = {92, 58, 30, 255};
                break;  // hair
            case 's':
                p = {232, 184, 142, 255};
                break;  // skin
            case 'e':
                p = {30, 30, 40, 255};
                break;  // eyes
            case 't':
                p = {196, 52, 44, 255};
                break;  // tunic
            case 'T':
                p = {150, 34, 30, 255};
                break;  // tunic folds
            case 'b':
                p = {80, 56, 30, 255};
                break;  // belt
            case 'p':
                p = {48, 60, 118, 255};
                break;  // trousers
            case 'k':
                p = {60, 40, 26, 255};
                break;  // boots
            default:
                break;
            }
            img.set(x, y, p);
        }
    img.set(0, 0, {196, 52, 44, 255});
    img.set(0, 1, {48, 60, 118, 255});
    kit::savepng(dir + "player.png", img);
    return 0;
}
