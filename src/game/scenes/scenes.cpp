// Menu widgets, the option pages both menus share, and the mouse handling of
// a shown page.
#include "scenes.h"
#include "config.h"
#include "game.h"

menuitem::menuitem(int x, int y, int w, int h, char ID) : x(x), y(y), w(w), h(h), ID(ID) {}
menuitem::~menuitem() = default;

menutext::menutext(int x, int y, int w, int h, char ID, std::string text)
    : menuitem(x, y, w, h, ID), text(std::move(text)) {}

menubutton::menubutton(int x, int y, int w, int h, char ID, std::string text, void (*process)())
    : menutext(x, y, w, h, ID, std::move(text)), process(process) {}

menucolor::menucolor(int x, int y, int w, int h, char ID, Color *value)
    : menuitem(x, y, w, h, ID), value(value) {}

Color TRUE = {0, 255, 0, 100};
Color FALSE = {255, 0, 0, 100};
bool vsync = true;
short *p = nullptr;
res resolutions[4] = {
    {360, 240, "360x240"},
    {720, 480, "720x480"},
    {1280, 720, "1280x720"},
    {1920, 1080, "1920x1080"},
};

namespace {

// Swatches of the graphics page, repointed by their toggles. Plain pointers
// (constant-initialised) so they are valid before the pages are built.
menucolor *internalswatch = nullptr;
menucolor *vsyncswatch = nullptr;
menucolor *fullscreenswatch = nullptr;

Color *swatchfor(bool on) { return on ? &TRUE : &FALSE; }

// Page actions write the page number through p, so the same page works in
// whichever menu shows it.
template <short n>
void go() { *p = n; }

void nothing() {}

void internalres() {
    cfg.internalres = !cfg.internalres;
    internalswatch->value = swatchfor(cfg.internalres);
}

void togglevsync() {
    vsync = !vsync;
    SetTargetFPS(vsync ? GetMonitorRefreshRate(GetCurrentMonitor()) : 100000);
    vsyncswatch->value = swatchfor(vsync);
}

void fullscreen() {
    ToggleFullscreen();
    fullscreenswatch->value = swatchfor(IsWindowFullscreen());
}

menupage makepage(char ID, std::vector<menuitem *> items) {
    menupage page;
    page.items = std::move(items);
    page.ID = ID;
    return page;
}

menupage makeoptions() {
    return makepage(1, {
        new menubutton(0, 40, 360, 20, 1, "graphics", go<2>),
        new menubutton(0, 70, 360, 20, 2, "sound", go<3>),
        new menubutton(0, 100, 360, 20, 1, "controls", go<4>),
        new menubutton(0, 180, 360, 20, 2, "back", go<0>),
    });
}

menupage makegraphics() {
    internalswatch = new menucolor(0, 0, 360, 20, 0, &TRUE);
    vsyncswatch = new menucolor(0, 20, 360, 20, 0, &TRUE);
    fullscreenswatch = new menucolor(0, 40, 360, 20, 0, &FALSE);
    return makepage(2, {
        internalswatch,
        new menubutton(0, 0, 360, 20, 1, "internal res", internalres),
        vsyncswatch,
        new menubutton(0, 20, 360, 20, 1, "vsync", togglevsync),
        fullscreenswatch,
        new menubutton(0, 40, 360, 20, 1, "fullscreen", fullscreen),
        new menutext(0, 70, 140, 20, 2, "res"),
        new menubutton(100, 70, 16, 20, 3, "<", nothing),
        new menutext(120, 70, 180, 20, 4, "360x240"),
        new menubutton(310, 70, 16, 20, 4, ">", nothing),
        new menubutton(0, 100, 360, 20, 1, "back", go<1>),
    });
}

menupage makesound() {
    return makepage(3, {
        new menubutton(0, 40, 360, 20, 1, "music", nothing),
        new menubutton(0, 70, 360, 20, 2, "sfx", nothing),
        new menubutton(0, 100, 360, 20, 1, "back", go<1>),
    });
}

menupage makecontrols() {
    return makepage(4, {
        new menubutton(0, 40, 360, 20, 1, "back", go<1>),
    });
}

}  // namespace

// Built in this order while the globals are constructed; other modules only
// take their addresses before main, so their own start-up order is harmless.
menupage options = makeoptions();
menupage graphics = makegraphics();
menupage sound = makesound();
menupage controls = makecontrols();

void menumouse(std::vector<menupage *> &pages, short &pagevar) {
    const short pagebefore = pagevar;
    if (pagevar < 0 || (size_t)pagevar >= pages.size()) return;

    const float mx = (float)GetMouseX();
    const float my = (float)GetMouseY();
    float scalex, scaley;
    if (cfg.internalres) {
        scalex = (float)GetScreenWidth() / renderw;
        scaley = (float)GetScreenHeight() / renderh;
    } else {
        scalex = (float)GetScreenWidth() / 360;
        scaley = (float)GetScreenHeight() / 240;
    }
    const int px = (int)(mx / scalex);
    const int py = (int)(my / scaley);

    std::vector<menuitem *> &items = pages[pagevar]->items;
    for (size_t i = 0; i < items.size() && pagevar == pagebefore; ++i) {
        menubutton *b = dynamic_cast<menubutton *>(items[i]);
        if (!b) continue;
        // The hit rectangle always uses the start-up factors, in either mode.
        const int X = (int)(b->x * relresx);
        const int Y = (int)(b->y * relresy);
        const int W = (int)(b->w * relresx);
        const int H = (int)(b->h * relresy);
        if (X < px && px < X + W && Y < py && py < Y + H) {
            if (IsMouseButtonReleased(MOUSE_BUTTON_LEFT)) b->process();
            const bool held = IsMouseButtonDown(MOUSE_BUTTON_LEFT);
            b->hover = !held;
            b->down = held;
        } else {
            b->hover = false;
            b->down = false;
        }
    }
}
