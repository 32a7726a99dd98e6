// Menu widgets, the option pages both menus share, and the mouse handling of
// a shown page.
#include "game/scenes/scenes.h"
#include "config.h"
#include "game/game.h"
#include "ossystem.h"

menuitem::menuitem(int left, int top, int width, int height, char id) : x(left), y(top), w(width), h(height), ID(id) {}
menuitem::~menuitem() = default;

menutext::menutext(int left, int top, int width, int height, char id, std::string label)
    : menuitem(left, top, width, height, id), text(std::move(label)) {}

menubutton::menubutton(int left, int top, int width, int height, char id, std::string label, void (*action)())
    : menutext(left, top, width, height, id, std::move(label)), process(action) {}

menucolor::menucolor(int left, int top, int width, int height, char id, Color *shown)
    : menuitem(left, top, width, height, id), value(shown) {}

const res resolutions[4] = {
    {360, 240, "360x240"},
    {720, 480, "720x480"},
    {1280, 720, "1280x720"},
    {1920, 1080, "1920x1080"},
};

namespace {

Color *swatchfor(bool on) { return on ? &gui.swatchon : &gui.swatchoff; }

template <short n>
void go() {
    *gui.p = n;
}

void nothing() {}
void internalres();
void togglevsync();
void fullscreen();

// The items live as long as the program (objects of their own, so nothing is
// left allocated at exit); the pages point at them in drawing order.
menubutton optionsitems[] = {
    {0, 40, 360, 20, 1, "graphics", go<2>},
    {0, 70, 360, 20, 2, "sound", go<3>},
    {0, 100, 360, 20, 1, "controls", go<4>},
    {0, 180, 360, 20, 2, "back", go<0>},
};

// Swatches of the graphics page, repointed by their toggles.
menucolor swatches[] = {
    {0, 0, 360, 20, 0, &gui.swatchon},
    {0, 20, 360, 20, 0, &gui.swatchon},
    {0, 40, 360, 20, 0, &gui.swatchoff},
};
menubutton graphicsbuttons[] = {
    {0, 0, 360, 20, 1, "internal res", internalres},
    {0, 20, 360, 20, 1, "vsync", togglevsync},
    {0, 40, 360, 20, 1, "fullscreen", fullscreen},
    {100, 70, 16, 20, 3, "<", nothing},
    {310, 70, 16, 20, 4, ">", nothing},
    {0, 100, 360, 20, 1, "back", go<1>},
};
menutext graphicstexts[] = {
    {0, 70, 140, 20, 2, "res"},
    {120, 70, 180, 20, 4, "360x240"},
};

menubutton sounditems[] = {
    {0, 40, 360, 20, 1, "music", nothing},
    {0, 70, 360, 20, 2, "sfx", nothing},
    {0, 100, 360, 20, 1, "back", go<1>},
};

menubutton controlsitems[] = {
    {0, 40, 360, 20, 1, "back", go<1>},
};

void internalres() {
    cfg.internalres = !cfg.internalres;
    swatches[0].value = swatchfor(cfg.internalres);
    // Where the program may end without the shutdown that saves the settings
    // (a browser tab closed), each change is kept as it is made.
    if (ossystem::endsunannounced()) cfg.save();
}

void togglevsync() {
    gui.vsync = !gui.vsync;
    SetTargetFPS(gui.vsync ? refreshrate() : 100000);
    swatches[1].value = swatchfor(gui.vsync);
}

void fullscreen() {
    ToggleFullscreen();
    followfullscreen();
}

}  // namespace

void followfullscreen() { swatches[2].value = swatchfor(IsWindowFullscreen()); }

menupage optionspage() { return {{&optionsitems[0], &optionsitems[1], &optionsitems[2], &optionsitems[3]}, 1}; }
menupage graphicspage() {
    return {{&swatches[0], &graphicsbuttons[0], &swatches[1], &graphicsbuttons[1], &swatches[2], &graphicsbuttons[2],
             &graphicstexts[0], &graphicsbuttons[3], &graphicstexts[1], &graphicsbuttons[4], &graphicsbuttons[5]},
            2};
}
menupage soundpage() { return {{&sounditems[0], &sounditems[1], &sounditems[2]}, 3}; }
menupage controlspage() { return {{&controlsitems[0]}, 4}; }

// The buttons above are built first (this file's objects in order); other
// modules only take the pages' addresses before main.
menustate gui;

void menumouse(std::vector<menupage *> &pages, short &pagevar) {
    const short pagebefore = pagevar;
    if (pagevar < 0 || (size_t)pagevar >= pages.size()) return;

    const float mx = (float)GetMouseX();
    const float my = (float)GetMouseY();
    float scalex, scaley;
    if (cfg.internalres) {
        scalex = (float)GetScreenWidth() / app.renderw;
        scaley = (float)GetScreenHeight() / app.renderh;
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
        const int X = (int)(b->x * app.relresx);
        const int Y = (int)(b->y * app.relresy);
        const int W = (int)(b->w * app.relresx);
        const int H = (int)(b->h * app.relresy);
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
