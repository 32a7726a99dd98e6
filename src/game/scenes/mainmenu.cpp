// The main menu scene with its animated sky, and the drawing of both menus.
#include "game/scenes/scenes.h"
#include "game/assetpath.h"
#include "config.h"
#include "game/game.h"
#include "term.h"

namespace {

const char *const skygif = "res/images/sky.gif";

void classic() {
    app.changescene = true;
    app.nextscene = 1;
}

void showoptions() { *gui.p = 1; }

void quit() { ::close(); }

menubutton titleitems[] = {
    {120, 100, 110, 40, 0, "classic", classic},
    {20, 180, 190, 40, 1, "options", showoptions},
    {230, 180, 110, 40, 2, "exit", quit},
};

menupage title = {{&titleitems[0], &titleitems[1], &titleitems[2]}, 0};
menupage empty = {{}, 0};

// How one menu draws its page: text metrics and the colours of each state.
struct menustyle {
    float fs;          // font size
    float halfglyph;   // assumed half width of one glyph
    float halfheight;  // half height of a label
    float spacing;
    Color boxdown, boxhover, boxidle;
    Color labeldown, labelhover, labelidle;
};

constexpr Color white = {255, 255, 255, 255};

// Design space to target pixels.
void drawfactors(float &sx, float &sy) {
    if (cfg.internalres) {
        sx = app.relresx;
        sy = app.relresy;
    } else {
        sx = (float)GetScreenWidth() / 360;
        sy = (float)GetScreenHeight() / 240;
    }
}

// Centred on an assumed glyph width, not measured.
void drawlabel(const menutext &t, int X, int Y, int W, int H, const menustyle &st, Color colour) {
    const float tx = (float)X + ((float)(W / 2) - (float)t.text.size() * st.halfglyph);
    const float ty = (float)Y + (float)(H / 2) - st.halfheight;
    echo("textPos %f %f", (double)tx, (double)ty);
    echo("x %i y %i w %i h %i", X, Y, W, H);
    DrawTextEx(app.menufont, t.text.c_str(), {tx, ty}, st.fs, st.spacing, colour);
}

void drawitems(const menupage &pg, float sx, float sy, const menustyle &st) {
    for (menuitem *item : pg.items) {
        const int X = (int)(item->x * sx);
        const int Y = (int)(item->y * sy);
        const int W = (int)(item->w * sx);
        const int H = (int)(item->h * sy);
        if (menubutton *b = dynamic_cast<menubutton *>(item)) {
            Color box = b->down ? st.boxdown : b->hover ? st.boxhover : st.boxidle;
            Color label = b->down ? st.labeldown : b->hover ? st.labelhover : st.labelidle;
            DrawRectangle(X, Y, W, H, box);
            drawlabel(*b, X, Y, W, H, st, label);
        } else if (menutext *t = dynamic_cast<menutext *>(item)) {
            drawlabel(*t, X, Y, W, H, st, white);
        } else if (menucolor *c = dynamic_cast<menucolor *>(item)) {
            DrawRectangle(X, Y, W, H, *c->value);
        }
    }
}

}  // namespace

std::vector<menupage *> mainmenupages() {
    return {&title, &gui.options, &gui.graphics, &gui.sound, &gui.controls, &empty};
}

void mainmenu::init() {
    frames = 0;
    skybg = LoadImageAnim(assetpath(skygif), &frames);
    if (skybg.data == nullptr || frames <= 0)
        warning("main menu: %s holds no pictures, the menu has no background", skygif);
    skytx = LoadTextureFromImage(skybg);
}

void mainmenu::render() { rendermenum(); }

void mainmenu::update() {
    counter++;
    if (counter >= delay) {
        frame = frame + 1 < frames ? frame + 1 : 0;
        nextFrameDataOffset = (unsigned int)frame * skybg.width * skybg.height * 4;
        // A GIF that failed to load has no pixels to copy.
        if (skybg.data != nullptr && frame < frames)
            UpdateTexture(skytx, (unsigned char *)skybg.data + nextFrameDataOffset);
        fatal("frame %i", frame);
        counter = 0;
    }
    menumouse(gui.memum, gui.pagem);
}

namespace {

void releasebackground(menubackground &b) {
    if (b.skytx.id > 0) UnloadTexture(b.skytx);
    b.skytx = Texture2D{};
}

}  // namespace

// The background texture goes before the window closes: afterwards the
// graphics library has no GL left to release it with.
void mainmenu::close() { releasebackground(*this); }

mainmenu::~mainmenu() {
    // The texture only if close() never ran and the window is still open.
    if (IsWindowReady()) releasebackground(*this);
    UnloadImage(skybg);
    skybg = Image{};
}

void rendermenum() {
    float sx, sy;
    drawfactors(sx, sy);
    DrawTexturePro(menum.skytx, {0, 0, (float)menum.skybg.width, (float)menum.skybg.height},
                   {0, 0, app.renderw * sx, app.renderh * sy}, {0, 0}, 0, white);
    if (gui.pagem < 0 || (size_t)gui.pagem >= gui.memum.size()) return;
    const menupage &pg = *gui.memum[gui.pagem];
    if (pg.items.empty()) return;
    const bool titlepage = gui.pagem == 0;
    const float fs = (titlepage ? 24 : 17) * sx;
    menustyle st = {
        fs,
        fs * 0.5f,
        (titlepage ? 24 : 15) * sy / 2,
        3 * sx,
        {180, 150, 150, 100},
        {100, 100, 0, 0},
        {50, 50, 0, 0},
        white,
        {255, 150, 100, 255},
        {255, 150, 0, 255},
    };
    drawitems(pg, sx, sy, st);
}

void rendermenu() {
    if (gui.page < 0 || (size_t)gui.page >= gui.menu.size()) return;  // -1: closed
    float sx, sy;
    drawfactors(sx, sy);
    const Color overlay = {0, 60, 180, 100};
    if (cfg.internalres)
        DrawRectangle(0, 0, (int)(app.renderw * app.relresx), (int)(app.renderh * app.relresy), overlay);
    else DrawRectangle(0, 0, GetScreenWidth(), GetScreenHeight(), overlay);
    const menupage &pg = *gui.menu[gui.page];
    if (pg.items.empty()) return;
    menustyle st = {
        17 * sx,          8.5f * sx, 7.5f * sy, 2 * sy, {180, 150, 150, 100}, {100, 100, 0, 100},
        {50, 50, 0, 100}, white,     white,     white,
    };
    drawitems(pg, sx, sy, st);
}
