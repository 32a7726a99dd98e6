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

class mainmenu : public scene {
public:
    void init() override;
    void render() override;
    void update() override;
    void close() override;
    ~mainmenu();
};

class map : public scene {
public:
    Color skycolor;
    unsigned char *tiles;
    std::vector<unsigned char> buildings;
    int data[4];
    bool mustupdate;
    short size;
    short world = 0;
    bool paused = false;
    std::vector<entity> entities;
    entity player;
    playerstats stats;
    Camera3D camera{};
    Camera3D third{};

    map();
    ~map();
    void init() override;
    void render() override;
    void update() override;
    void close() override;
    void updatechunks();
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

extern Color TRUE;
extern Color FALSE;
extern bool vsync;
extern short *p;
extern res resolutions[4];
extern menupage options, graphics, sound, controls;

// The main menu's animated background: every picture of the GIF stacked in
// one image, the texture showing the current one, and the clock that moves to
// the next picture every `delay` updates.
extern Image skybg;
extern Texture2D skytx;
extern int frames;                        // pictures in skybg
extern int frame;                         // the one shown
extern unsigned int nextFrameDataOffset;  // its first byte in skybg.data
extern int delay;
extern int counter;  // updates since the last change

extern short pagem;                    // main menu page
extern short page;                     // in-game menu page, -1 = closed
extern std::vector<menupage *> memum;  // main menu pages
extern std::vector<menupage *> menu;   // in-game menu pages

// Mouse handling of the shown page, shared by both menus: hover/down flags,
// actions on release, the walk stopping when the page changes.
void menumouse(std::vector<menupage *> &pages, short &pagevar);
// Points the fullscreen swatch at the window's state as it is now.
void followfullscreen();
void rendermenum();
void rendermenu();
