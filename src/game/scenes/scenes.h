// Scenes and the menu widgets both menus are built from.
#pragma once
#include <string>
#include <vector>
#include "raylib.h"
#include "game/scenes/entity.h"

class scene {
public:
    virtual void init() = 0;
    virtual void render() = 0;
    virtual void update() = 0;
    // At shutdown, before the window closes: finishes what needs the
    // graphics context and releases the scene's GPU objects (once the window
    // is gone the graphics library can no longer release them).
    virtual void close() = 0;
};

// The main menu's animated background: every picture of the GIF stacked in
// one image and the texture showing the current one...
struct menubackground {
    Image skybg{};
    Texture2D skytx{};
};
// ...and the clock that moves to the next picture every `delay` updates.
struct menuanimation {
    int frames = 0;                        // pictures in skybg
    int frame = 0;                         // the one shown
    unsigned int nextFrameDataOffset = 0;  // its first byte in skybg.data
    int delay = 6;
    int counter = 0;  // updates since the last change
};

// A scene keeps what it loaded apart from what its frames change: a test
// puts the second back after a case, never the first (a handle put back
// could name an object already released).
class mainmenu : public scene, public menubackground, public menuanimation {
public:
    void init() override;
    void render() override;
    void update() override;
    void close() override;
    ~mainmenu();
};

// Menu widgets; kinds are told apart by run-time type.
class menuitem {
public:
    int x, y, w, h;
    char ID;
    menuitem(int left, int top, int width, int height, char id);
    virtual ~menuitem();
};

class menutext : public menuitem {
public:
    std::string text;
    menutext(int left, int top, int width, int height, char id, std::string label);
};

class menubutton : public menutext {
public:
    bool hover = false;
    bool down = false;
    void (*process)();
    menubutton(int left, int top, int width, int height, char id, std::string label, void (*action)());
};

class menucolor : public menuitem {
public:
    Color *value;
    menucolor(int left, int top, int width, int height, char id, Color *shown);
};

class menupage {
public:
    std::vector<menuitem *> items;
    char ID;
};

struct res {
    short w;
    short h;
    std::string n;
};

// The resolutions the graphics page names, the first one shown.
extern const res resolutions[4];

// Builders of the pages as the menus start: the option pages both menus
// share (scenes.cpp) and each menu's list of pages (mainmenu.cpp, world.cpp).
menupage optionspage();
menupage graphicspage();
menupage soundpage();
menupage controlspage();
std::vector<menupage *> mainmenupages();
std::vector<menupage *> ingamepages();

// The menus: the page each one shows, the pages themselves (their buttons
// are tables of their own, keeping hover and pressed flags), the colours the
// graphics page's swatches point at, and the frame pacing its vsync toggle
// chose.
struct menustate {
    // The shown menu's page variable: page actions write through it, so the
    // same page works in whichever menu shows it.
    short *p = nullptr;
    short pagem = 0;  // main menu page
    short page = -1;  // in-game menu page, -1 = closed
    bool vsync = true;
    Color swatchon = {0, 255, 0, 100};
    Color swatchoff = {255, 0, 0, 100};
    menupage options = optionspage();
    menupage graphics = graphicspage();
    menupage sound = soundpage();
    menupage controls = controlspage();
    std::vector<menupage *> memum = mainmenupages();  // main menu pages
    std::vector<menupage *> menu = ingamepages();     // in-game menu pages
};
extern menustate gui;

// Mouse handling of the shown page, shared by both menus: hover/down flags,
// actions on release, the walk stopping when the page changes.
void menumouse(std::vector<menupage *> &pages, short &pagevar);
// Points the fullscreen swatch at the window's state as it is now.
void followfullscreen();
void rendermenum();
void rendermenu();
