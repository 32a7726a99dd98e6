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
    struct ink {
        char key;
        kit::rgba colour;
    };
    static const ink palette[] = {
        {'h', {92, 58, 30, 255}},     // hair
        {'s', {232, 184, 142, 255}},  // skin
        {'e', {30, 30, 40, 255}},     // eyes
        {'t', {196, 52, 44, 255}},    // tunic
        {'T', {150, 34, 30, 255}},    // tunic folds
        {'b', {80, 56, 30, 255}},     // belt
        {'p', {48, 60, 118, 255}},    // trousers
        {'k', {60, 40, 26, 255}},     // boots
    };
    kit::image img(16, 32, 4);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 16; x++) {
            kit::rgba p = {0, 0, 0, 0};  // '.' and anything unknown stay clear
            for (const ink &i : palette)
                if (art[y][x] == i.key) p = i.colour;
            img.set(x, y, p);
        }
    img.set(0, 0, {196, 52, 44, 255});
    img.set(0, 1, {48, 60, 118, 255});
    kit::savepng(dir + "player.png", img);
    return 0;
}
