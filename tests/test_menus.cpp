// Both menus driven through the real frame loop with scripted mouse and keys:
// the option pages, the toggles, hit testing, the drawing, and the main menu's
// animated background.
#include <algorithm>
#include <cstring>
#include <sstream>
#include "config.h"
#include "game/game.h"
#include "menus_support.h"
#include "rtest.h"
#include "game/scenes/scenes.h"
#include "reportedrate.h"
#include "stdcapture.h"
#include "term.h"

namespace {

// Mouse x (window pixels, 380 x 240 start-up window) that lands in the middle
// of a full-width button.
constexpr float midx = 190;

class menus : public ::testing::Test {
protected:
    // Settings read afresh in the test's own directory.
    void start() {
        cfg = config();
        TestSetScripted(true);
        init();
    }
    void TearDown() override {
        if (!app.closed) close();
    }
    // One whole frame of the shell: the scene's update and its drawing.
    static void runframe() { render(); }
    static void runframes(int n) {
        for (int i = 0; i < n; i++) render();
    }
    // Scripted input reaches the game at the end of a frame, so the update of
    // the frame after that sees it.
    static void pointer(float x, float y) {
        TestMouseMove(x, y);
        runframes(2);
    }
    static void button(bool down) {
        TestMouseButton(MOUSE_BUTTON_LEFT, down);
        runframes(2);
    }
    // Press and release over (x, y); the action runs in the last frame.
    static void click(float x, float y) {
        TestMouseMove(x, y);
        TestMouseButton(MOUSE_BUTTON_LEFT, true);
        runframe();
        TestMouseButton(MOUSE_BUTTON_LEFT, false);
        runframes(2);
    }
    static void escape() {
        TestKeyDown(KEY_ESCAPE);
        runframe();
        TestKeyUp(KEY_ESCAPE);
        runframe();
    }
    // In the world: Escape, "options", "graphics".
    static void toingamegraphics() {
        escape();
        click(midx, 150);
        click(midx, 50);
        ASSERT_EQ(gui.page, 2);
    }
    // The shell's scene change, as the in-game "exit" requests it.
    static void tomainmenu() {
        app.changescene = true;
        app.nextscene = 0;
        runframe();
        ASSERT_EQ(app.current, (scene *)&menum);
    }
    static menubutton *btn(menupage &pg, size_t i) { return dynamic_cast<menubutton *>(pg.items.at(i)); }
};

// The three swatches of the graphics page.
menucolor *swatch(int row) { return dynamic_cast<menucolor *>(gui.graphics.items.at(row * 2)); }

// ---------------------------------------------------------------- page model

struct itemrow {
    char kind;  // b button, t text, c colour
    int x, y, w, h, ID;
    const char *text;
};

struct pagerow {
    menupage *pg;
    int id;
    std::vector<itemrow> items;
};

// Every page both menus show, item by item in drawing order.
std::vector<pagerow> shownpages() {
    return {
        {&gui.options,
         1,
         {{'b', 0, 40, 360, 20, 1, "graphics"},
          {'b', 0, 70, 360, 20, 2, "sound"},
          {'b', 0, 100, 360, 20, 1, "controls"},
          {'b', 0, 180, 360, 20, 2, "back"}}},
        {&gui.graphics,
         2,
         {{'c', 0, 0, 360, 20, 0, ""},
          {'b', 0, 0, 360, 20, 1, "internal res"},
          {'c', 0, 20, 360, 20, 0, ""},
          {'b', 0, 20, 360, 20, 1, "vsync"},
          {'c', 0, 40, 360, 20, 0, ""},
          {'b', 0, 40, 360, 20, 1, "fullscreen"},
          {'t', 0, 70, 140, 20, 2, "res"},
          {'b', 100, 70, 16, 20, 3, "<"},
          {'t', 120, 70, 180, 20, 4, "360x240"},
          {'b', 310, 70, 16, 20, 4, ">"},
          {'b', 0, 100, 360, 20, 1, "back"}}},
        {&gui.sound,
         3,
         {{'b', 0, 40, 360, 20, 1, "music"}, {'b', 0, 70, 360, 20, 2, "sfx"}, {'b', 0, 100, 360, 20, 1, "back"}}},
        {&gui.controls, 4, {{'b', 0, 40, 360, 20, 1, "back"}}},
        {gui.memum.at(0),
         0,
         {{'b', 120, 100, 110, 40, 0, "classic"},
          {'b', 20, 180, 190, 40, 1, "options"},
          {'b', 230, 180, 110, 40, 2, "exit"}}},
        {gui.memum.at(5), 0, {}},
    };
}

// The kind, label and ID of each item.
void expectitems(const pagerow &pr) {
    EXPECT_EQ(pr.pg->ID, pr.id);
    ASSERT_EQ(pr.pg->items.size(), pr.items.size());
    for (size_t i = 0; i < pr.items.size(); i++) {
        SCOPED_TRACE("item " + std::to_string(i + 1));
        const itemrow &r = pr.items[i];
        menuitem *it = pr.pg->items[i];
        EXPECT_EQ(it->ID, r.ID);
        menubutton *b = dynamic_cast<menubutton *>(it);
        menutext *t = dynamic_cast<menutext *>(it);
        switch (r.kind) {
        case 'b':
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->text, r.text);
            EXPECT_NE(b->process, nullptr);
            break;
        case 't':
            EXPECT_EQ(b, nullptr);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->text, r.text);
            EXPECT_EQ((std::vector<int>{it->x, it->y, it->w, it->h}), (std::vector<int>{r.x, r.y, r.w, r.h}));
            break;
        case 'c':
            EXPECT_NE(dynamic_cast<menucolor *>(it), nullptr);
            EXPECT_EQ((std::vector<int>{it->x, it->y, it->w, it->h}), (std::vector<int>{r.x, r.y, r.w, r.h}));
            break;
        }
    }
}

TEST(pages, page_actions_write_through_the_page_pointer) {
    struct row {
        menupage *pg;
        size_t item;
        short to;
    } rows[] = {
        {&gui.options, 0, 2},   {&gui.options, 1, 3}, {&gui.options, 2, 4},  {&gui.options, 3, 0},
        {&gui.graphics, 10, 1}, {&gui.sound, 2, 1},   {&gui.controls, 0, 1}, {gui.memum[0], 1, 1},
    };
    short *saved = gui.p;
    for (const row &r : rows) {
        short target = 77;
        gui.p = &target;
        dynamic_cast<menubutton *>(r.pg->items[r.item])->process();
        EXPECT_EQ(target, r.to) << "page " << (int)r.pg->ID << " item " << r.item;
    }
    gui.p = saved;

    app.changescene = false;
    app.nextscene = 0;
    dynamic_cast<menubutton *>(gui.memum[0]->items[0])->process();  // "classic"
    EXPECT_TRUE(app.changescene);
    EXPECT_EQ(app.nextscene, 1);
    app.changescene = false;
}

// Every button of every page, in both menus, lights up when the mouse rests
// over the middle of its rectangle and only then; the option pages are the
// same objects in both menus.
TEST_F(menus, every_button_lights_up_under_the_mouse_in_both_menus) {
    workdir dir;
    start();
    ASSERT_EQ(gui.memum.size(), 6u);
    ASSERT_EQ(gui.menu.size(), 5u);
    menupage *shared[] = {&gui.options, &gui.graphics, &gui.sound, &gui.controls};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(gui.memum[i + 1], shared[i]);
        EXPECT_EQ(gui.menu[i + 1], shared[i]);
    }
    // Window pixels per menu pixel (the hit rectangles scale by the same).
    const float scalex = (float)GetScreenWidth() / app.renderw, scaley = (float)GetScreenHeight() / app.renderh;
    // Shows each page the menu holds (through its page number) and moves the
    // mouse over it.
    auto hover = [&](std::vector<menupage *> &pages, short &shown) {
        for (const pagerow &pr : shownpages()) {
            auto at = std::find(pages.begin(), pages.end(), pr.pg);
            if (at == pages.end()) continue;
            SCOPED_TRACE("page " + std::to_string(at - pages.begin()));
            expectitems(pr);
            shown = (short)(at - pages.begin());
            pointer(0, (float)GetScreenHeight() - 1);  // below every button
            for (menuitem *it : pr.pg->items) {
                if (auto *b = dynamic_cast<menubutton *>(it)) {
                    EXPECT_FALSE(b->hover || b->down) << b->text;
                }
            }
            for (size_t i = 0; i < pr.items.size(); i++) {
                const itemrow &r = pr.items[i];
                if (r.kind != 'b') continue;
                SCOPED_TRACE(r.text);
                const int left = (int)(r.x * app.relresx), width = (int)(r.w * app.relresx);
                const int top = (int)(r.y * app.relresy), height = (int)(r.h * app.relresy);
                pointer((left + width / 2 + 0.5f) * scalex, (top + height / 2 + 0.5f) * scaley);
                for (size_t j = 0; j < pr.pg->items.size(); j++) {
                    if (auto *b = dynamic_cast<menubutton *>(pr.pg->items[j])) {
                        EXPECT_EQ(b->hover, j == i) << b->text;
                    }
                }
            }
        }
        shown = 0;
    };
    // The resolution shown is the first the game offers.
    const char *names[] = {"360x240", "720x480", "1280x720", "1920x1080"};
    const short sizes[][2] = {{360, 240}, {720, 480}, {1280, 720}, {1920, 1080}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(resolutions[i].n, names[i]);
        EXPECT_EQ(resolutions[i].w, sizes[i][0]);
        EXPECT_EQ(resolutions[i].h, sizes[i][1]);
    }
    EXPECT_EQ(dynamic_cast<menutext *>(gui.graphics.items.at(8))->text, resolutions[0].n);
    // In the world, where the game starts, then in the main menu.
    {
        SCOPED_TRACE("in-game menu");
        hover(gui.menu, gui.page);
    }
    gui.page = -1;
    runframe();
    tomainmenu();
    SCOPED_TRACE("main menu");
    hover(gui.memum, gui.pagem);
}

// ------------------------------------------------------------------ toggles

TEST_F(menus, internal_res_twice_restores_setting_swatch_and_texture) {
    workdir dir;
    start();
    runframe();
    ASSERT_EQ(app.rndr.texture.width, 360);
    toingamegraphics();
    EXPECT_EQ(swatch(0)->value, &gui.swatchon);

    click(midx, 10);  // "internal res"
    EXPECT_FALSE(cfg.internalres);
    EXPECT_EQ(swatch(0)->value, &gui.swatchoff);
    // The shell re-created the texture at the window size in the same frame.
    EXPECT_EQ(app.rndr.texture.width, 380);
    EXPECT_EQ(app.rndr.texture.height, 240);

    click(midx, 10);
    EXPECT_TRUE(cfg.internalres);
    EXPECT_EQ(swatch(0)->value, &gui.swatchon);
    EXPECT_EQ(app.rndr.texture.width, 360);
    EXPECT_EQ(app.rndr.texture.height, 240);
    EXPECT_EQ(gui.page, 2);
}

// A monitor that reports no rate (0) gets the fallback of 60, said once per run.
class vsync_rates : public menus, public ::testing::WithParamInterface<int> {};

TEST_P(vsync_rates, vsync_toggles_between_unlimited_and_refresh_rate) {
    workdir dir;
    reportedrate reported(GetParam());
    stdcapture out;
    start();
    const int refresh = GetParam() ? GetParam() : 60;
    ASSERT_EQ(TestGetTargetFPS(), refresh);
    tomainmenu();
    click(100, 200);  // "options" on the title page
    ASSERT_EQ(gui.pagem, 1);
    click(midx, 50);  // "graphics"
    ASSERT_EQ(gui.pagem, 2);
    EXPECT_TRUE(gui.vsync);
    EXPECT_EQ(swatch(1)->value, &gui.swatchon);

    click(midx, 30);  // "vsync"
    EXPECT_FALSE(gui.vsync);
    EXPECT_EQ(TestGetTargetFPS(), 100000);
    EXPECT_EQ(swatch(1)->value, &gui.swatchoff);

    click(midx, 30);
    EXPECT_TRUE(gui.vsync);
    EXPECT_EQ(TestGetTargetFPS(), refresh);
    EXPECT_EQ(swatch(1)->value, &gui.swatchon);
    const std::string log = out.text();
    EXPECT_EQ(countof(log, "the monitor reports no refresh rate"), GetParam() ? 0 : 1) << log;
}

INSTANTIATE_TEST_SUITE_P(reported, vsync_rates, ::testing::Values(0, 75));

// A swatch shows green when its setting is on, red when off: over the main
// menu's black sky, left of the labels, with the pointer off the page.
TEST_F(menus, swatch_shows_green_when_on_and_red_when_off) {
    workdir dir(workdir::own, solidgif(8, 4, {{0, 0, 0, 255}}));
    start();
    tomainmenu();
    click(100, 200);
    click(midx, 50);
    ASSERT_EQ(gui.pagem, 2);
    auto shows = [](int row) {
        pointer(midx, 235);
        pixels px(app.rndr.texture, true);
        const Color c = px.at(4, row * 20 + 10);
        return c.g > 60 && c.r < 20 ? "green" : c.r > 60 && c.g < 20 ? "red" : str(c);
    };
    // internal res and vsync on, fullscreen off
    EXPECT_EQ(shows(0), "green");
    EXPECT_EQ(shows(1), "green");
    EXPECT_EQ(shows(2), "red");
    click(midx, 10);  // internal res off
    EXPECT_EQ(shows(0), "red");
    click(midx, 10);
    EXPECT_EQ(shows(0), "green");
}

TEST_F(menus, fullscreen_swatch_follows_the_window) {
    workdir dir;
    start();
    toingamegraphics();
    ASSERT_FALSE(IsWindowFullscreen());
    EXPECT_EQ(swatch(2)->value, &gui.swatchoff);
    click(midx, 50);  // "fullscreen"
    EXPECT_TRUE(IsWindowFullscreen());
    EXPECT_EQ(swatch(2)->value, &gui.swatchon);
    // The window takes the monitor's size (the test screen has no mode of its
    // own size) a few events later, and the menu is drawn over all of it.
    for (int i = 0; i < 100 && GetScreenWidth() == 380; i++) runframe();
    ASSERT_EQ(GetScreenWidth(), GetMonitorWidth(GetCurrentMonitor()));
    // Back to a window: the mode would outlive this window in the process.
    click(midx * GetScreenWidth() / 380, 50.0f * GetScreenHeight() / 240);
    EXPECT_FALSE(IsWindowFullscreen());
    EXPECT_EQ(swatch(2)->value, &gui.swatchoff);
}

TEST_F(menus, internal_res_from_file_still_shows_true_until_toggled) {
    workdir dir;
    dir.write("save.cfg", "gr.internalres=false\n");
    start();
    runframe();
    EXPECT_FALSE(cfg.internalres);
    EXPECT_EQ(app.rndr.texture.width, 380);
    EXPECT_EQ(swatch(0)->value, &gui.swatchon);

    toingamegraphics();
    click(midx, 10);
    EXPECT_TRUE(cfg.internalres);
    EXPECT_EQ(swatch(0)->value, &gui.swatchon);
    EXPECT_EQ(app.rndr.texture.width, 360);
    click(midx, 10);
    EXPECT_FALSE(cfg.internalres);
    EXPECT_EQ(swatch(0)->value, &gui.swatchoff);
}

// Everything a click could change.
struct snapshot {
    short pg;
    bool internal, vs, full, change;
    Color *sw[3];
    int fps, texw, texh;
    bool operator==(const snapshot &o) const {
        return pg == o.pg && internal == o.internal && vs == o.vs && full == o.full && change == o.change &&
               sw[0] == o.sw[0] && sw[1] == o.sw[1] && sw[2] == o.sw[2] && fps == o.fps && texw == o.texw &&
               texh == o.texh;
    }
};

snapshot take() {
    return {gui.page,
            cfg.internalres,
            gui.vsync,
            IsWindowFullscreen(),
            app.changescene,
            {swatch(0)->value, swatch(1)->value, swatch(2)->value},
            TestGetTargetFPS(),
            app.rndr.texture.width,
            app.rndr.texture.height};
}

TEST_F(menus, empty_buttons_change_nothing) {
    workdir dir;
    start();
    toingamegraphics();

    struct row {
        const char *name;
        menupage *pg;
        size_t item;
        float x, y;
    } rows[] = {
        {"<", &gui.graphics, 7, 117, 80},  // design x 110
        {">", &gui.graphics, 9, 354, 80},  // design x 335
        {"music", &gui.sound, 0, midx, 50},
        {"sfx", &gui.sound, 1, midx, 80},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        if (r.pg == &gui.sound && gui.page != 3) {
            click(midx, 110);  // graphics "back"
            click(midx, 80);   // options "sound"
            ASSERT_EQ(gui.page, 3);
        }
        menubutton *b = btn(*r.pg, r.item);
        const snapshot before = take();
        TestMouseMove(r.x, r.y);
        TestMouseButton(MOUSE_BUTTON_LEFT, true);
        runframe();
        TestMouseButton(MOUSE_BUTTON_LEFT, false);
        runframe();
        EXPECT_TRUE(b->down) << "the press did not land on the button";
        runframe();
        EXPECT_TRUE(b->hover);
        runframes(2);
        EXPECT_TRUE(take() == before);
    }
}

// --------------------------------------------------------------- hit testing

TEST_F(menus, exit_button_reacts_inside_its_edges_only) {
    workdir dir;
    start();
    tomainmenu();
    menubutton *exitb = btn(*gui.memum[0], 2);
    // Hit rectangle X 242 W 116, Y 180 H 40: inside are columns 243..357 and
    // rows 181..219 of the 360-wide texture; the window is 380/360 wider.
    struct row {
        float x, y;
        bool inside;
    } rows[] = {
        {256, 200, false},  // column 242, the edge
        {257, 200, true},   // column 243
        {377, 200, true},   // column 357
        {378, 200, false},  // column 358, just past
        {300, 180, false},  // the top edge
        {300, 181, true},  {300, 219, true}, {300, 220, false},
    };
    for (const row &r : rows) {
        pointer(r.x, r.y);
        EXPECT_EQ(exitb->hover, r.inside) << "pointer " << r.x << "," << r.y;
        EXPECT_FALSE(exitb->down);
    }
}

TEST_F(menus, exit_button_draws_over_columns_242_to_357) {
    workdir dir(workdir::own, solidgif(8, 4, {{0, 0, 0, 255}}));
    start();
    tomainmenu();
    pointer(300, 200);
    TestMouseButton(MOUSE_BUTTON_LEFT, true);
    runframes(2);
    ASSERT_TRUE(btn(*gui.memum[0], 2)->down);
    pixels px(app.rndr.texture, true);
    const Color black = {0, 0, 0, 255};
    const Color box = blend({180, 150, 150, 100}, black);
    // Row 182 lies inside the box and above the label.
    EXPECT_TRUE(near(px.at(241, 182), black)) << str(px.at(241, 182));
    EXPECT_TRUE(near(px.at(242, 182), box)) << str(px.at(242, 182));
    EXPECT_TRUE(near(px.at(357, 182), box)) << str(px.at(357, 182));
    EXPECT_TRUE(near(px.at(358, 182), black)) << str(px.at(358, 182));
    EXPECT_TRUE(near(px.at(300, 179), black));
    EXPECT_TRUE(near(px.at(300, 180), box));
}

TEST_F(menus, with_internal_res_off_the_hit_rectangle_starts_at_105) {
    workdir dir(workdir::own, solidgif(8, 4, {{0, 0, 0, 255}}));
    dir.write("save.cfg", "gr.internalres=false\n");
    start();
    tomainmenu();
    click(100, 200);
    click(midx, 50);
    ASSERT_EQ(gui.pagem, 2);
    menubutton *left = btn(gui.graphics, 7);  // "<" at design x 100
    pointer(111, 80);                     // design 105
    EXPECT_FALSE(left->hover);
    pointer(112, 80);  // design 106
    EXPECT_TRUE(left->hover);

    // Drawn from design unit 100, which is window pixel 105.
    TestMouseButton(MOUSE_BUTTON_LEFT, true);
    runframes(2);
    ASSERT_TRUE(left->down);
    ASSERT_EQ(app.rndr.texture.width, 380);
    pixels px(app.rndr.texture, true);
    const Color box = blend({180, 150, 150, 100}, {0, 0, 0, 255});
    EXPECT_TRUE(near(px.at(104, 71), {0, 0, 0, 255})) << str(px.at(104, 71));
    EXPECT_TRUE(near(px.at(105, 71), box)) << str(px.at(105, 71));
    EXPECT_TRUE(near(px.at(120, 71), box)) << str(px.at(120, 71));
    EXPECT_TRUE(near(px.at(121, 71), {0, 0, 0, 255})) << str(px.at(121, 71));
}

TEST_F(menus, press_move_off_release_fires_nothing) {
    workdir dir;
    start();
    escape();
    click(midx, 150);
    ASSERT_EQ(gui.page, 1);
    menubutton *g = btn(gui.options, 0);
    pointer(midx, 50);
    button(true);
    EXPECT_TRUE(g->down);
    EXPECT_FALSE(g->hover);
    pointer(midx, 150);  // between "controls" and "back"
    button(false);
    runframe();
    EXPECT_EQ(gui.page, 1);
    EXPECT_FALSE(g->down);
    EXPECT_FALSE(g->hover);
}

TEST_F(menus, press_outside_release_over_back_fires) {
    workdir dir;
    start();
    escape();
    click(midx, 150);
    ASSERT_EQ(gui.page, 1);
    pointer(midx, 150);
    button(true);
    pointer(midx, 190);  // "back"
    EXPECT_TRUE(btn(gui.options, 3)->down);
    EXPECT_EQ(gui.page, 1);
    button(false);
    EXPECT_EQ(gui.page, 0);
}

TEST_F(menus, release_that_switches_page_is_not_passed_on) {
    workdir dir;
    start();
    escape();
    click(midx, 150);
    ASSERT_EQ(gui.page, 1);
    menubutton *full = btn(gui.graphics, 5);  // "fullscreen" lies under "graphics"
    TestMouseMove(midx, 50);
    TestMouseButton(MOUSE_BUTTON_LEFT, true);
    runframe();
    TestMouseButton(MOUSE_BUTTON_LEFT, false);
    runframe();
    ASSERT_TRUE(btn(gui.options, 0)->down);
    runframe();  // the release
    EXPECT_EQ(gui.page, 2);
    EXPECT_FALSE(full->hover);
    EXPECT_FALSE(full->down);
    EXPECT_FALSE(IsWindowFullscreen());
    runframe();
    EXPECT_TRUE(full->hover);
    EXPECT_FALSE(IsWindowFullscreen());
    EXPECT_EQ(swatch(2)->value, &gui.swatchoff);
}

TEST_F(menus, switching_page_leaves_the_rest_of_the_old_page_untested) {
    workdir dir;
    start();
    escape();
    click(midx, 150);
    ASSERT_EQ(gui.page, 1);
    menubutton *back = btn(gui.options, 3);
    pointer(midx, 150);
    button(true);
    pointer(midx, 190);
    ASSERT_TRUE(back->down);
    // Move onto "graphics" and release at once: "graphics" fires, and the
    // walk ends there, so "back" (after it) keeps its flags.
    TestMouseMove(midx, 50);
    TestMouseButton(MOUSE_BUTTON_LEFT, false);
    runframes(2);
    EXPECT_EQ(gui.page, 2);
    EXPECT_TRUE(back->down);
}

TEST_F(menus, escape_opens_and_closes_the_menu_in_world) {
    workdir dir;
    start();
    runframe();
    EXPECT_EQ(gui.page, -1);
    escape();
    EXPECT_EQ(gui.page, 0);
    click(midx, 150);
    EXPECT_EQ(gui.page, 1);
    escape();  // closes from an option page too
    EXPECT_EQ(gui.page, -1);
    escape();
    EXPECT_EQ(gui.page, 0);

    // A closed menu tests no button: flags keep their last values.
    menubutton *opt = btn(*gui.menu[0], 3);
    pointer(midx, 150);
    ASSERT_TRUE(opt->hover);
    escape();
    ASSERT_EQ(gui.page, -1);
    pointer(5, 230);
    EXPECT_TRUE(opt->hover);
    escape();
    EXPECT_EQ(gui.page, 0);
    EXPECT_FALSE(opt->hover);
}

TEST_F(menus, options_back_leads_to_the_title_page) {
    workdir dir;
    start();
    tomainmenu();
    EXPECT_EQ(gui.p, &gui.pagem);
    click(100, 200);
    EXPECT_EQ(gui.pagem, 1);
    click(midx, 190);
    EXPECT_EQ(gui.pagem, 0);
}

// ------------------------------------------------------------------ drawing

// Positions and sizes from the echo traces of one frame.
struct trace {
    float tx, ty;
    int x, y, w, h;
};

std::vector<trace> traces(const std::string &out) {
    std::vector<trace> t;
    std::istringstream in(out);
    std::string line;
    trace cur{};
    while (std::getline(in, line)) {
        if (sscanf(line.c_str(), "textPos %f %f", &cur.tx, &cur.ty) == 2) continue;
        if (sscanf(line.c_str(), "x %d y %d w %d h %d", &cur.x, &cur.y, &cur.w, &cur.h) == 4) t.push_back(cur);
    }
    return t;
}

std::vector<trace> traceframe(void (*draw)()) {
    level.value = 4;
    testing::internal::CaptureStdout();
    draw();
    std::string out = testing::internal::GetCapturedStdout();
    level.value = 1;
    return traces(out);
}

void expecttrace(const trace &t, float tx, float ty, int x, int y, int w, int h) {
    EXPECT_NEAR(t.tx, tx, 1e-3);
    EXPECT_NEAR(t.ty, ty, 1e-3);
    EXPECT_EQ(t.x, x);
    EXPECT_EQ(t.y, y);
    EXPECT_EQ(t.w, w);
    EXPECT_EQ(t.h, h);
}

// Pixels of exactly colour c inside a region, as a string mask.
std::string mask(const pixels &px, Rectangle r, Color c) {
    std::string m;
    for (int y = (int)r.y; y < (int)(r.y + r.height); y++)
        for (int x = (int)r.x; x < (int)(r.x + r.width); x++) {
            Color k = px.at(x, y);
            m += (k.r == c.r && k.g == c.g && k.b == c.b) ? '#' : '.';
        }
    return m;
}

// The same label drawn on its own over black with the given metrics.
std::string referencelabel(const char *text, Vector2 at, float size, float spacing, Color c, Rectangle region, int w) {
    RenderTexture2D rt = LoadRenderTexture(w, 240);
    BeginTextureMode(rt);
    ClearBackground({0, 0, 0, 255});
    DrawTextEx(app.menufont, text, at, size, spacing, c);
    EndTextureMode();
    std::string m;
    {
        pixels px(rt.texture, true);
        m = mask(px, region, c);
    }
    UnloadRenderTexture(rt);
    return m;
}

const float sx = 380.0f / 360;

TEST_F(menus, title_labels_use_24_and_option_labels_17) {
    workdir dir(workdir::own, solidgif(8, 4, {{0, 0, 0, 255}}));
    start();
    tomainmenu();
    pointer(5, 5);  // over no button

    auto t = traceframe(runframe);
    ASSERT_EQ(t.size(), 3u);
    expecttrace(t[0], 126 + (58 - 7 * 12 * sx), 108, 126, 100, 116, 40);  // classic
    expecttrace(t[1], 21 + (100 - 7 * 12 * sx), 188, 21, 180, 200, 40);   // options
    expecttrace(t[2], 242 + (58 - 4 * 12 * sx), 188, 242, 180, 116, 40);  // exit

    // The label itself: size 24·sx, spacing 3·sx, idle colour.
    const Color idle = {255, 150, 0, 255};
    Rectangle exitbox = {242, 180, 116, 40};
    std::string game;
    {
        pixels px(app.rndr.texture, true);
        game = mask(px, exitbox, idle);
    }
    EXPECT_NE(game.find('#'), std::string::npos);
    EXPECT_EQ(game, referencelabel("exit", {t[2].tx, t[2].ty}, 24 * sx, 3 * sx, idle, exitbox, 360));

    click(100, 200);
    ASSERT_EQ(gui.pagem, 1);
    pointer(5, 230);
    t = traceframe(runframe);
    ASSERT_EQ(t.size(), 4u);
    expecttrace(t[0], 190 - 8 * 8.5f * sx, 40 + 10 - 7.5f, 0, 40, 380, 20);  // graphics
    Rectangle gbox = {0, 40, 360, 20};
    {
        pixels px(app.rndr.texture, true);
        game = mask(px, gbox, idle);
    }
    EXPECT_NE(game.find('#'), std::string::npos);
    EXPECT_EQ(game, referencelabel("graphics", {t[0].tx, t[0].ty}, 17 * sx, 3 * sx, idle, gbox, 360));
}

TEST_F(menus, main_menu_colours_per_state) {
    workdir dir(workdir::own, solidgif(8, 4, {{0, 0, 0, 255}}));
    start();
    tomainmenu();
    menubutton *classic = btn(*gui.memum[0], 0);
    const Rectangle box = {126, 100, 116, 40};
    auto count = [&](Color c) {
        pixels px(app.rndr.texture, true);
        std::string m = mask(px, box, c);
        return std::count(m.begin(), m.end(), '#');
    };
    auto corner = [&] {
        pixels px(app.rndr.texture, true);
        return px.at(127, 101);
    };
    const Color idle = {255, 150, 0, 255}, hover = {255, 150, 100, 255}, white = {255, 255, 255, 255};

    pointer(5, 5);
    EXPECT_GT(count(idle), 0);
    EXPECT_EQ(count(hover), 0);
    EXPECT_TRUE(near(corner(), {0, 0, 0, 255}));  // no visible box

    pointer(midx, 130);  // lower part of "classic", below its label
    ASSERT_TRUE(classic->hover);
    EXPECT_GT(count(hover), 0);
    EXPECT_EQ(count(idle), 0);
    EXPECT_TRUE(near(corner(), {0, 0, 0, 255}));

    button(true);
    ASSERT_TRUE(classic->down);
    EXPECT_GT(count(white), 0);
    EXPECT_EQ(count(hover), 0);
    EXPECT_TRUE(near(corner(), blend({180, 150, 150, 100}, {0, 0, 0, 255})));
}

// Draws the in-game menu alone into a 360 x 240 target cleared to black.
struct menushot {
    RenderTexture2D rt = LoadRenderTexture(360, 240);
    menushot() {
        BeginTextureMode(rt);
        ClearBackground({0, 0, 0, 255});
        rendermenu();
        EndTextureMode();
    }
    ~menushot() { UnloadRenderTexture(rt); }
};

TEST_F(menus, in_game_overlay_and_boxes) {
    workdir dir;
    start();
    gui.page = -1;
    {
        menushot shot;
        pixels px(shot.rt.texture, true);
        for (int y = 0; y < 240; y += 3)
            for (int x = 0; x < 360; x += 3) ASSERT_TRUE(near(px.at(x, y), {0, 0, 0, 255}, 0)) << x << "," << y;
    }

    gui.page = 0;
    menubutton *ret = btn(*gui.menu[0], 0), *save = btn(*gui.menu[0], 1), *load = btn(*gui.menu[0], 2);
    ret->hover = ret->down = false;
    save->hover = true, save->down = false;
    load->hover = false, load->down = true;
    const Color overlay = blend({0, 60, 180, 100}, {0, 0, 0, 255});
    menushot shot;
    pixels px(shot.rt.texture, true);
    // Column 2 is left of every label; the boxes span the whole width.
    EXPECT_TRUE(near(px.at(2, 10), overlay)) << str(px.at(2, 10));
    EXPECT_TRUE(near(px.at(359, 239), overlay)) << str(px.at(359, 239));
    EXPECT_TRUE(near(px.at(2, 19), overlay));
    const Color idle = blend({50, 50, 0, 100}, overlay);
    EXPECT_TRUE(near(px.at(2, 20), idle, 2)) << str(px.at(2, 20));
    EXPECT_TRUE(near(px.at(359, 39), idle, 2)) << str(px.at(359, 39));
    EXPECT_TRUE(near(px.at(2, 40), overlay));
    EXPECT_TRUE(near(px.at(2, 60), blend({100, 100, 0, 100}, overlay), 2)) << str(px.at(2, 60));
    EXPECT_TRUE(near(px.at(2, 90), blend({180, 150, 150, 100}, overlay), 2)) << str(px.at(2, 90));
    save->hover = false;
    load->down = false;

    // Labels are white in every state.
    const Rectangle retbox = {0, 20, 360, 20};
    std::string m = mask(px, retbox, {255, 255, 255, 255});
    EXPECT_NE(m.find('#'), std::string::npos);
}

TEST_F(menus, in_game_labels_use_17_on_all_pages) {
    workdir dir;
    start();
    for (short pg : {0, 1}) {
        gui.page = pg;
        std::vector<trace> t;
        std::string game;
        const Rectangle box = {0, 40, 360, 20};
        const char *text = pg == 0 ? "return" : "graphics";
        const Rectangle lbox = pg == 0 ? Rectangle{0, 20, 360, 20} : box;
        {
            level.value = 4;
            testing::internal::CaptureStdout();
            menushot shot;
            std::string out = testing::internal::GetCapturedStdout();
            level.value = 1;
            t = traces(out);
            pixels px(shot.rt.texture, true);
            game = mask(px, lbox, {255, 255, 255, 255});
        }
        ASSERT_FALSE(t.empty());
        const int y = (int)lbox.y;
        expecttrace(t[0], 190 - strlen(text) * 8.5f * sx, y + 10 - 7.5f, 0, y, 380, 20);
        EXPECT_NE(game.find('#'), std::string::npos);
        EXPECT_EQ(game, referencelabel(text, {t[0].tx, t[0].ty}, 17 * sx, 2, {255, 255, 255, 255}, lbox, 360));
    }
}

TEST_F(menus, arrow_labels_stay_inside_their_boxes) {
    workdir dir(workdir::own, solidgif(8, 4, {{0, 0, 0, 255}}));
    start();
    gui.page = 2;
    menushot shot;
    pixels px(shot.rt.texture, true);
    // "<" box: X 105 W 16; ">" box: X 327 W 16; rows 70..89.
    for (auto [x0, x1] : {std::pair{105, 121}, std::pair{327, 343}}) {
        const std::string inside = mask(px, {(float)x0, 70, (float)(x1 - x0), 20}, {255, 255, 255, 255});
        EXPECT_NE(inside.find('#'), std::string::npos);
        EXPECT_EQ(mask(px, {(float)x0 - 4, 70, 4, 20}, {255, 255, 255, 255}).find('#'), std::string::npos);
        EXPECT_EQ(mask(px, {(float)x1, 70, 4, 20}, {255, 255, 255, 255}).find('#'), std::string::npos);
    }
}

// --------------------------------------------------------------- main menu sky

const std::vector<Color> four = {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {200, 200, 0, 255}};

int picture(const std::vector<Color> &pics) {
    pixels px(app.rndr.texture, true);
    Color c = px.at(10, 10);  // no item covers this corner
    for (size_t i = 0; i < pics.size(); i++)
        if (near(c, pics[i])) return (int)i;
    return -1;
}

int framelines(const std::string &out, int n) {
    const std::string needle = "frame " + std::to_string(n) + "\x1b[0m\n";
    int count = 0;
    for (size_t at = out.find(needle); at != std::string::npos; at = out.find(needle, at + 1)) count++;
    return count;
}

TEST_F(menus, four_pictures_run_one_two_three_zero) {
    workdir dir(workdir::own, solidgif(8, 4, four));
    start();
    ASSERT_EQ(menum.frames, 4);
    ASSERT_EQ(menum.skybg.width, 8);
    ASSERT_EQ(menum.skybg.height, 4);
    tomainmenu();  // drawn once, not yet updated
    EXPECT_EQ(picture(four), 0);

    testing::internal::CaptureStdout();
    std::vector<int> shown, drawn;
    for (int u = 1; u <= 25; u++) {
        runframe();
        shown.push_back(menum.frame);
        drawn.push_back(picture(four));
    }
    const std::string out = testing::internal::GetCapturedStdout();
    std::vector<int> expected;
    for (int u = 1; u <= 25; u++) expected.push_back(u < 6 ? 0 : (u / 6) % 4);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(menum.nextFrameDataOffset, 0u);
    for (int n = 0; n < 4; n++) EXPECT_EQ(framelines(out, n), 1) << "frame " << n;
}

TEST_F(menus, one_picture_still_logged_every_six_updates) {
    workdir dir(workdir::own, solidgif(8, 4, {four[1]}));
    start();
    ASSERT_EQ(menum.frames, 1);
    tomainmenu();
    testing::internal::CaptureStdout();
    for (int u = 1; u <= 12; u++) {
        runframe();
        ASSERT_EQ(menum.frame, 0);
        ASSERT_EQ(picture({four[1]}), 0);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(framelines(out, 0), 2);
}

TEST_F(menus, missing_background_is_not_read) {
    workdir dir(workdir::none);
    testing::internal::CaptureStdout();
    start();
    const std::string startlog = testing::internal::GetCapturedStdout();
    EXPECT_NE(startlog.find("res/images/sky.gif holds no pictures"), std::string::npos);
    EXPECT_EQ(menum.frames, 0);
    EXPECT_EQ(menum.skybg.data, nullptr);
    tomainmenu();
    testing::internal::CaptureStdout();
    runframes(12);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(menum.frame, 0);
    EXPECT_EQ(framelines(out, 0), 2);
    // Nothing behind the buttons: the clear colour shows.
    pixels px(app.rndr.texture, true);
    EXPECT_TRUE(near(px.at(10, 10), app.clra, 0)) << str(px.at(10, 10)) << " " << str(app.clra);
}

TEST_F(menus, leaving_and_coming_back_keeps_the_picture) {
    workdir dir(workdir::own, solidgif(8, 4, four));
    start();
    tomainmenu();
    runframes(13);
    ASSERT_EQ(menum.frame, 2);
    ASSERT_EQ(menum.counter, 1);
    click(midx, 120);  // "classic": three more updates, the last one leaves
    ASSERT_EQ(app.current, (scene *)&world);
    EXPECT_EQ(gui.page, -1);
    EXPECT_EQ(menum.counter, 4);
    runframes(10);
    EXPECT_EQ(menum.frame, 2);
    escape();
    click(midx, 190);  // in-game "exit"
    ASSERT_EQ(app.current, (scene *)&menum);
    EXPECT_EQ(gui.pagem, 0);
    EXPECT_EQ(menum.frame, 2);
    EXPECT_EQ(picture(four), 2);
    runframe();
    EXPECT_EQ(menum.frame, 2);
    runframe();
    EXPECT_EQ(menum.frame, 3);
    EXPECT_EQ(picture(four), 3);
}

TEST_F(menus, title_exit_shuts_down) {
    workdir dir;
    start();
    tomainmenu();
    click(300, 200);
    EXPECT_TRUE(app.closed);
    EXPECT_TRUE(fs::exists(dir.path / "save.cfg"));
    EXPECT_TRUE(fs::exists(dir.path / "tilemap.bmp"));
}

}  // namespace
