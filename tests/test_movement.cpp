// Player movement, cameras and the rest of the world update, driven update by
// update with scripted keys on a started game.
#include <cmath>
#include <cstring>

#include "worldtest.h"

namespace {

const float standing = 1.01f;
const float floating = -0.8f;

// Centre cell (512, 512) covers x in [0, 4) and z in (-4, 0].
const float cx = 2.0f, cz = -2.0f;

// A started game whose map is all `tile`, the player standing (or floating)
// still at the centre cell looking along +x.
void startover(unsigned char tile) {
    // Clearing mustupdate before the fill keeps the filled map; the startup test shows that an
    // update with it set loads the drawn world instead.
    startgame();
    world.mustupdate = false;
    filltiles(tile);
    // Ids 251 and up are treated as liquid, matching the swimming tests (251, 254, 255). Bridges
    // 246 to 250 start standing.
    bool liquid = tile >= 251;
    placeplayer(cx, liquid ? floating : standing, cz);
    // Three updates let the height and the cell under the player settle before a test reads them.
    steps(3);
}

// Presses every key in the list; the next step sees them all held together.
void hold(std::initializer_list<int> keys) {
    for (int k : keys) TestKeyDown(k);
}
// Releases the keys in list order, undoing hold.
void release(std::initializer_list<int> keys) {
    for (int k : keys) TestKeyUp(k);
}

// ---------------------------------------------------------------- standing

TEST(standing, startup_lift_to_standing_height_and_stillness) {
    scratchdir dir(true);
    startgame();
    // Before the first update the player sits at height 0.
    EXPECT_EQ(world.player.y, 0.0f);
    step();  // loads the drawn world; the centre is ground
    EXPECT_LE(world.tiles[512 * 1024 + 512], 245);
    // The lift to standing height takes two updates: 0 to 0.71, then 0.71 to 1.01.
    EXPECT_NEAR(world.player.y, 0.71, 1e-5);
    step();
    EXPECT_NEAR(world.player.y, 1.01, 1e-5);
    float x = world.player.x, z = world.player.z;
    // Standing still must never drift: 200 updates with no vertical speed, no shown speed and an
    // unchanged height.
    for (int i = 0; i < 200; i++) {
        step();
        ASSERT_EQ(world.yaccel, 0.0f) << "update " << i;
        ASSERT_NEAR(world.player.y, 1.01, 1e-5);
        ASSERT_EQ(world.sped, 0.0f);
    }
    EXPECT_EQ(world.player.x, x);
    EXPECT_EQ(world.player.z, z);
    // ptx and ptz name the cell under the player. The centre point (2, -2) lies in cell (512,
    // 512).
    EXPECT_EQ(world.ptx, 512);
    EXPECT_EQ(world.ptz, 512);
    EXPECT_EQ(world.currenttile, world.tiles[512 * 1024 + 512]);
}

// ---------------------------------------------------------------- walking

TEST(walking, step_lengths_and_shown_speed) {
    scratchdir dir(true);
    // Each case holds its keys for 20 updates and checks the step taken on every update. A
    // diagonal is not normalised: it moves 0.01 on both axes, so the shown speed is sqrt(2) × 0.01
    // = 0.014142136. Sprinting moves 0.11 per update, but the shown speed is 0.055, half of that.
    struct {
        const char *what;
        std::vector<int> keys;
        float dx, dz;  // per update, looking along +x (right is +z)
        float shown;
    } cases[] = {
        {"forward", {KEY_W}, 0.01f, 0, 0.01f},
        {"backward", {KEY_S}, -0.01f, 0, 0.01f},
        {"right", {KEY_D}, 0, 0.01f, 0.01f},
        {"left", {KEY_A}, 0, -0.01f, 0.01f},
        {"forward and right", {KEY_W, KEY_D}, 0.01f, 0.01f, 0.014142136f},
        {"sprint", {KEY_W, KEY_LEFT_SHIFT}, 0.11f, 0, 0.055f},
        {"sprint right shift", {KEY_W, KEY_RIGHT_SHIFT}, 0.11f, 0, 0.055f},
        {"opposite keys cancel", {KEY_W, KEY_S}, 0, 0, 0},
    };
    startover(1);
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the centre, so earlier cases' moves don't carry over.
        placeplayer(cx, standing, cz);
        steps(2);
        for (int k : c.keys) TestKeyDown(k);
        for (int i = 0; i < 20; i++) {
            float x = world.player.x, z = world.player.z;
            step();
            // A 2e-6 tolerance covers float rounding of positions near 2.
            ASSERT_NEAR(world.player.x - x, c.dx, 2e-6) << "update " << i;
            ASSERT_NEAR(world.player.z - z, c.dz, 2e-6) << "update " << i;
            ASSERT_NEAR(world.sped, c.shown, 1e-7);
            ASSERT_EQ(world.yaccel, 0.0f);
        }
        // Releasing the keys and taking one update means the next case starts with nothing held.
        for (int k : c.keys) TestKeyUp(k);
        step();
    }
}

// Only the takeoff update uses the ground step. After that, every airborne update moves three
// times as far: 0.03 walking and 0.33 sprinting. The shown speed for the sprint is halved, to
// 0.165.
TEST(walking, airborne_steps_are_three_times_longer) {
    scratchdir dir(true);
    startover(1);
    for (bool sprint : {false, true}) {
        SCOPED_TRACE(sprint);
        placeplayer(cx, standing, cz);
        steps(2);
        if (sprint) TestKeyDown(KEY_LEFT_SHIFT);
        hold({KEY_W, KEY_SPACE});
        float base = sprint ? 0.11f : 0.01f;
        float x = world.player.x;
        step();  // takes off: the step is still a ground step
        EXPECT_NEAR(world.player.x - x, base, 2e-6);
        // Letting go of space right after takeoff stops a second jump when the player lands.
        TestKeyUp(KEY_SPACE);
        for (int i = 0; i < 10; i++) {
            x = world.player.x;
            step();
            ASSERT_NE(world.yaccel, 0.0f);
            ASSERT_NEAR(world.player.x - x, 3 * base, 5e-6) << "update " << i;
            ASSERT_NEAR(world.sped, 3 * base * (sprint ? 0.5f : 1.0f), 1e-6);
        }
        release({KEY_W, KEY_LEFT_SHIFT});
        // Sixty updates cover the 39 a jump needs to land.
        steps(60);
        EXPECT_NEAR(world.player.y, standing, 1e-5);
    }
}

// ---------------------------------------------------------------- jumping and falling

// Starts over on plain ground and presses space; returns the standing height.
float takeoff() {
    startover(1);
    float ground = world.player.y;
    // Space stays held; each caller decides when to let go.
    TestKeyDown(KEY_SPACE);
    return ground;
}

TEST(jumping, peaks_on_the_18th_update_and_lands_on_the_39th) {
    scratchdir dir(true);
    float ground = takeoff();
    std::vector<float> heights;
    // heights[i] is the height after update i + 1, because the first entry is recorded right after
    // the takeoff update.
    step();
    TestKeyUp(KEY_SPACE);
    heights.push_back(world.player.y);
    for (int i = 0; i < 50; i++) {
        step();
        heights.push_back(world.player.y);
    }
    // max_element returns the first highest entry, so a plateau at the top would count from its
    // start.
    int peak = int(std::max_element(heights.begin(), heights.end()) - heights.begin()) + 1;
    EXPECT_EQ(peak, 18);
    EXPECT_NEAR(heights[peak - 1] - ground, 0.91, 0.01);
    int landing = 0;
    // The search starts at index 1; index 0 is just after takeoff, already above ground.
    for (int i = 1; i < (int)heights.size() && !landing; i++)
        if (std::fabs(heights[i] - ground) < 1e-5) landing = i + 1;
    EXPECT_EQ(landing, 39);
    // Update 38 is still more than 0.01 above ground, so the landing really happens on update 39
    // and is not a slow approach.
    EXPECT_GT(heights[37], ground + 0.01f);
    for (int i = landing; i < (int)heights.size(); i++) EXPECT_NEAR(heights[i], ground, 1e-5);
    EXPECT_EQ(world.yaccel, 0.0f);
}

TEST(jumping, repeats_while_space_is_held) {
    scratchdir dir(true);
    float ground = takeoff();
    std::vector<int> takeoffs;
    float previous = ground;
    for (int i = 1; i <= 130; i++) {
        step();
        // A takeoff is counted on an update that starts at ground height and ends more than 0.05
        // above it.
        if (std::fabs(previous - ground) < 1e-5 && world.player.y > ground + 0.05f) takeoffs.push_back(i);
        previous = world.player.y;
    }
    ASSERT_GE(takeoffs.size(), 3u);
    EXPECT_EQ(takeoffs[0], 1);
    // Each jump takes 38 updates in the air, the next starts right after landing.
    EXPECT_EQ(takeoffs[1] - takeoffs[0], 39);
    EXPECT_EQ(takeoffs[2] - takeoffs[1], 39);
}

TEST(falling, speed_approaches_but_never_exceeds_0_9) {
    scratchdir dir(true);
    startover(1);
    placeplayer(cx, 2000, cz);
    float last = 0;
    for (int i = 0; i < 2000; i++) {
        step();
        // yaccel is the vertical speed. Falling from 2000, it may only grow more negative and must
        // stay above -0.9.
        ASSERT_LE(world.yaccel, last) << "update " << i;
        ASSERT_GT(world.yaccel, -0.9f);
        last = world.yaccel;
    }
    // After 2000 updates the fall has passed -0.8 on its way to the limit.
    EXPECT_LT(world.yaccel, -0.8f);
    // Right at the limit it creeps on without passing it.
    world.yaccel = -0.8999f;
    for (int i = 0; i < 100; i++) {
        step();
        ASSERT_GT(world.yaccel, -0.9f);
    }
    // A fall onto ground ends exactly at standing height.
    placeplayer(cx, 30, cz);
    world.yaccel = -0.85f;
    steps(60);
    EXPECT_NEAR(world.player.y, standing, 1e-5);
    EXPECT_EQ(world.yaccel, 0.0f);
}

// ---------------------------------------------------------------- liquid and bridges

TEST(liquid, sinks_to_floating_height_with_a_residual_speed) {
    scratchdir dir(true);
    // On deep liquid the player starts at the floating height.
    startover(255);
    placeplayer(cx, standing, cz);
    for (int i = 0; i < 200; i++) step();
    EXPECT_NEAR(world.player.y, -0.8, 1e-5);
    // The float height never lands exactly: the vertical speed stays a hair
    // above zero, which counts as airborne.
    EXPECT_NE(world.yaccel, 0.0f);
    // The leftover vertical speed is about 1.2e-8.
    EXPECT_NEAR(world.yaccel, 1.2e-8, 0.2e-8);
    EXPECT_EQ(world.currenttile, 255);
}

TEST(liquid, swimming_moves_at_three_sevenths) {
    scratchdir dir(true);
    for (unsigned char tile : {251, 254, 255}) {
        SCOPED_TRACE((int)tile);
        startover(tile);
        // A hundred updates let the float settle before the strokes are measured.
        steps(100);
        TestKeyDown(KEY_W);
        for (int i = 0; i < 20; i++) {
            float x = world.player.x;
            step();
            // A swim stroke moves 0.03 / 7 ≈ 0.00429 per update, 3/7 of the 0.01 walking step.
            ASSERT_NEAR(world.player.x - x, 0.03f / 7, 1e-6) << "update " << i;
            ASSERT_NEAR(world.player.y, -0.8, 1e-5);
        }
        TestKeyUp(KEY_W);
        step();
    }
}

TEST(bridge, solid_from_one_up_liquid_below) {
    scratchdir dir(true);
    // At standing height, bridge ids 246 to 250 behave like ground: the player rests at 1.01 with
    // no vertical speed and walks 0.01 per update.
    for (unsigned char tile : {246, 248, 250}) {
        SCOPED_TRACE((int)tile);
        startover(tile);
        // Standing on it as on ground.
        placeplayer(cx, standing, cz);
        steps(50);
        EXPECT_NEAR(world.player.y, 1.01, 1e-5);
        EXPECT_EQ(world.yaccel, 0.0f);
        TestKeyDown(KEY_W);
        float x = world.player.x;
        step();
        EXPECT_NEAR(world.player.x - x, 0.01f, 2e-6);
        TestKeyUp(KEY_W);
        step();
    }
}

TEST(bridge, below_one_bridge_250_is_liquid) {
    scratchdir dir(true);
    startover(250);
    // Starting at 0.9, under the bridge's height of 1, tile 250 lets the player sink to -0.8 and
    // swim.
    placeplayer(cx, 0.9f, cz);
    steps(100);
    EXPECT_NEAR(world.player.y, -0.8, 1e-5);
    TestKeyDown(KEY_W);
    float x = world.player.x;
    step();
    EXPECT_NEAR(world.player.x - x, 0.03f / 7, 1e-6);
}

TEST(bridge, below_one_bridges_246_to_249_hold_the_player) {
    // Their ids count as a bank to climb onto, and the tile ahead of a player
    // standing still is the one underneath: held, neither sinking nor rising.
    scratchdir dir(true);
    for (unsigned char tile : {246, 249}) {
        SCOPED_TRACE((int)tile);
        startover(tile);
        // At 0.9 the player is below the bridge's height of 1. For these two ids, the player stays
        // there without moving.
        placeplayer(cx, 0.9f, cz);
        steps(20);
        EXPECT_NEAR(world.player.y, 0.9, 1e-5);
        EXPECT_EQ(world.yaccel, 0.0f);
        TestKeyDown(KEY_W);
        steps(10);
        TestKeyUp(KEY_W);
        // Holding W for ten updates leaves x exactly where it was.
        EXPECT_EQ(world.player.x, cx);
        EXPECT_NEAR(world.player.y, 0.9, 1e-5);
    }
}

// Two cells side by side: `here` under the player at x = 3.5 (column 512),
// `ahead` in column 513 (x from 4 to 8), everything else ground.
void twocells(unsigned char here, unsigned char ahead) {
    // x = 3.5 is in column 512, which covers [0, 4). Column 513 covers [4, 8). Row 512 holds z =
    // -2.
    filltiles(1);
    settile(512, 512, here);
    settile(513, 512, ahead);
}

TEST(bridge, ground_ahead_from_under_a_bridge_stops_without_rising) {
    scratchdir dir(true);
    startover(1);
    twocells(250, 1);
    placeplayer(3.5f, floating, cz);
    steps(20);
    TestKeyDown(KEY_W);
    // Floating under bridge 250 with ground ahead, W neither moves the player forward nor lifts
    // them up.
    for (int i = 0; i < 30; i++) {
        step();
        ASSERT_EQ(world.player.x, 3.5f) << "update " << i;
        ASSERT_NEAR(world.player.y, -0.8, 1e-5);
    }
    EXPECT_EQ(world.currenttile, 250);
}

TEST(liquid, climbing_out_on_the_ground) {
    scratchdir dir(true);
    startover(1);
    twocells(255, 1);
    placeplayer(3.5f, floating, cz);
    steps(20);
    ASSERT_NEAR(world.player.y, -0.8, 1e-5);
    TestKeyDown(KEY_W);
    int rising = 0;
    // The climb rises 0.05 per update with x held. Going from -0.8 to 1.0 is 1.8 / 0.05 = 36
    // updates, or 37 with float rounding. The bound of 100 stops the loop if the climb never ends.
    while (world.player.y < 1.0f && rising < 100) {
        float y0 = world.player.y;
        step();
        rising++;
        ASSERT_EQ(world.player.x, 3.5f);  // held back while climbing
        ASSERT_NEAR(world.player.y - y0, 0.05, 1e-5);
        ASSERT_EQ(world.yaccel, 0.05f);
    }
    EXPECT_GE(rising, 36);
    EXPECT_LE(rising, 37);
    // Then the player steps out and stands on the bank.
    for (int i = 0; i < 60; i++) step();
    TestKeyUp(KEY_W);
    for (int i = 0; i < 60; i++) step();
    EXPECT_GT(world.player.x, 4.0f);
    EXPECT_EQ(world.currenttile, 1);
    // Stepping up onto the bank ends within the standing band, held there.
    EXPECT_GE(world.player.y, 1.0f);
    EXPECT_LE(world.player.y, 1.02f);
    EXPECT_EQ(world.yaccel, 0.0f);
}

// ---------------------------------------------------------------- the map's edge

TEST(map_edge, walking_off_each_edge_and_back) {
    scratchdir dir(true);
    // The map spans x and z from -2048 to 2048, so 2046 is 2 units inside each edge.
    struct {
        const char *what;
        float x, z;    // a point 2 units inside the edge
        float dx, dz;  // outward
    } edges[] = {
        {"east", 2046, cz, 1, 0},
        {"west", -2046, cz, -1, 0},
        {"north", cx, 2046, 0, 1},
        {"south", cx, -2046, 0, -1},
    };
    startover(1);
    for (auto &e : edges) {
        SCOPED_TRACE(e.what);
        placeplayer(e.x, standing, e.z, e.dx, e.dz);
        steps(2);
        EXPECT_EQ(world.currenttile, 1);
        // Sprinting at 0.11 per update for 40 updates covers about 4.4 units, ending some 2.4
        // units past the edge.
        hold({KEY_W, KEY_LEFT_SHIFT});
        steps(40);
        release({KEY_W, KEY_LEFT_SHIFT});
        // A hundred and fifty idle updates let the player sink to the floating height.
        steps(150);
        // Beyond the edge lies deep water.
        EXPECT_EQ(world.currenttile, 255);
        EXPECT_TRUE(world.ptx < 0 || world.ptx > 1023 || world.ptz < 0 || world.ptz > 1023)
            << world.ptx << "," << world.ptz;
        EXPECT_NEAR(world.player.y, -0.8, 1e-5);
        // Half a unit beyond the edge, facing the map, the swimmer climbs out.
        placeplayer(e.x + 2.5f * e.dx, floating, e.z + 2.5f * e.dz, -e.dx, -e.dz);
        steps(5);
        EXPECT_EQ(world.currenttile, 255);
        TestKeyDown(KEY_W);
        // A hundred updates with W held cover the climb of about 37 updates plus the step back
        // onto the map.
        steps(100);
        TestKeyUp(KEY_W);
        steps(60);
        EXPECT_EQ(world.currenttile, 1);
        EXPECT_TRUE(world.ptx >= 0 && world.ptx <= 1023 && world.ptz >= 0 && world.ptz <= 1023)
            << world.ptx << "," << world.ptz;
        EXPECT_GE(world.player.y, 1.0f);
        EXPECT_LE(world.player.y, 1.02f);
        EXPECT_EQ(world.yaccel, 0.0f);
    }
}

TEST(map_edge, far_away_positions_are_water) {
    scratchdir dir(true);
    startover(1);
    // The entries include huge values near the float limit and the exact edge (2048, -2048). All
    // of them must read as liquid 255 rather than an out-of-range cell.
    const float far[][2] = {{1e7f, 0}, {-1e7f, 0}, {0, 1e7f}, {0, -1e7f}, {3e38f, -3e38f}, {2048, -2048}};
    for (auto &p : far) {
        SCOPED_TRACE(testing::Message() << p[0] << "," << p[1]);
        placeplayer(p[0], standing, p[1]);
        TestKeyDown(KEY_W);
        steps(3);
        TestKeyUp(KEY_W);
        EXPECT_EQ(world.currenttile, 255);
    }
    // The last cell of each row and column is still on the map.
    placeplayer(2047.9f, standing, -2047.9f);
    steps(2);
    EXPECT_EQ(world.ptx, 1023);
    EXPECT_EQ(world.ptz, 1023);
    EXPECT_EQ(world.currenttile, 1);
    placeplayer(-2047.9f, standing, 2047.9f);
    steps(2);
    EXPECT_EQ(world.ptx, 0);
    EXPECT_EQ(world.ptz, 0);
    EXPECT_EQ(world.currenttile, 1);
}

TEST(map_edge, cell_mapping) {
    struct {
        float v;
        int column, row;
    } cases[] = {
        {0.0f, 512, 512},  {3.99f, 512, 511},   {4.0f, 513, 510},     {-0.01f, 511, 512},  {-3.99f, 511, 512},
        {-4.0f, 510, 513}, {2047.99f, 1023, 0}, {-2047.99f, 0, 1023}, {2048.0f, 1024, -1},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(cellcolumn(c.v), c.column);
        EXPECT_EQ(cellrow(c.v), c.row);
    }
    std::vector<unsigned char> tiles(1024 * 1024, 3);
    EXPECT_EQ(tileofcell(tiles.data(), 1024, 0, 0), 3);
    EXPECT_EQ(tileofcell(tiles.data(), 1024, 1023, 1023), 3);
    // Any cell outside 0 to 1023 on either axis reads as tile 255, even one far out such as
    // -100000.
    for (auto cell : {std::pair{-1, 0}, {0, -1}, {1024, 0}, {0, 1024}, {-100000, 5}})
        EXPECT_EQ(tileofcell(tiles.data(), 1024, cell.first, cell.second), 255);
}

// ---------------------------------------------------------------- log lines and keys

TEST(tile_log, twice_per_update_while_the_tile_ahead_differs) {
    scratchdir dir(true);
    startover(1);
    twocells(1, 5);
    // Standing in column 512 facing +x, the tile ahead is tile 5 in column 513.
    placeplayer(3.5f, standing, cz);
    steps(2);
    level.value = 4;
    {
        stdcapture out(1);
        // While standing still, the tile ahead is the one underneath, so no targettile line
        // appears.
        steps(5);
        EXPECT_EQ(countof(out.text(), "targettile"), 0);
    }
    TestKeyDown(KEY_W);
    stdcapture out(1);
    steps(5);
    std::string log = out.text();
    // With W held, each of the 5 updates writes the line twice, 10 in all. The tile stays 1, since
    // the player moves only 0.05 and stays in column 512.
    EXPECT_EQ(countof(log, "currenttile 1 targettile 5\n"), 10) << log;
    EXPECT_EQ(countof(log, "targettile"), 10);
}

TEST(keys, f1_and_f3_log_and_toggle) {
    scratchdir dir(true);
    startover(1);
    // Each toggle writes one line wrapped in these ANSI attribute codes and a reset.
    const std::string red = "\x1b[1m\x1b[37m\x1b[41m", reset = "\x1b[0m\n";
    ASSERT_TRUE(world.f1);
    ASSERT_FALSE(world.f3);
    stdcapture out(1);
    // F1 starts on and F3 starts off. Each toggles when the key is released.
    TestKeyDown(KEY_F1);
    step();
    EXPECT_TRUE(world.f1);  // on release, not on press
    TestKeyUp(KEY_F1);
    step();
    EXPECT_FALSE(world.f1);
    TestKeyDown(KEY_F3);
    step();
    TestKeyUp(KEY_F3);
    step();
    EXPECT_TRUE(world.f3);
    TestKeyDown(KEY_F1);
    step();
    TestKeyUp(KEY_F1);
    step();
    // An extra update after the release, then f1 must be back on.
    step();
    EXPECT_TRUE(world.f1);
    // The log shows each flag's value before the toggle: f1 goes from on to off and prints "f1 1";
    // f3 goes from off to on and prints "f3 0".
    EXPECT_EQ(out.text(), red + "f1 1" + reset + red + "f3 0" + reset + red + "f1 0" + reset);
}

TEST(keys, escape_opens_and_closes_the_menu) {
    scratchdir dir(true);
    startover(1);
    ASSERT_EQ(gui.page, -1);
    // Escape toggles the menu on the press update, and only once per press.
    TestKeyDown(KEY_ESCAPE);
    step();
    EXPECT_EQ(gui.page, 0);
    step();  // held: no second toggle
    EXPECT_EQ(gui.page, 0);
    TestKeyUp(KEY_ESCAPE);
    step();
    TestKeyDown(KEY_ESCAPE);
    step();
    EXPECT_EQ(gui.page, -1);
    TestKeyUp(KEY_ESCAPE);
    step();
    // From an option page too.
    gui.page = 2;
    TestKeyDown(KEY_ESCAPE);
    step();
    EXPECT_EQ(gui.page, -1);
    TestKeyUp(KEY_ESCAPE);
    step();
    // Escape only toggles the menu; it never asks the window to close.
    EXPECT_FALSE(WindowShouldClose());
}

// Starts over on plain ground and opens the menu with one tap of escape.
void startwithmenu() {
    startover(1);
    TestKeyDown(KEY_ESCAPE);
    step();
    // Escape is released here, but no update follows; the caller's next step sees the release.
    TestKeyUp(KEY_ESCAPE);
}

TEST(keys, the_world_runs_on_while_the_menu_is_open) {
    scratchdir dir(true);
    startwithmenu();
    ASSERT_EQ(gui.page, 0);
    TestKeyDown(KEY_W);
    float x = world.player.x;
    steps(10);
    // The menu doesn't pause the world: 10 walking updates × 0.01 = 0.1.
    EXPECT_NEAR(world.player.x - x, 0.1, 1e-5);
    EXPECT_EQ(gui.page, 0);
}

TEST(keys, clicking_return_closes_the_menu) {
    scratchdir dir(true);
    startwithmenu();
    ASSERT_EQ(gui.page, 0);
    // "return" spans the page's width at design rows 20 to 40.
    TestMouseMove(100, 30);
    step();
    TestMouseButton(MOUSE_BUTTON_LEFT, true);
    step();
    TestMouseButton(MOUSE_BUTTON_LEFT, false);
    step();
    EXPECT_EQ(gui.page, -1);
}

TEST(turning, arrows_turn_and_pitch_within_limits) {
    scratchdir dir(true);
    startover(1);
    // playerroty starts at 150.
    ASSERT_EQ(world.playerroty, 150.0f);
    TestKeyDown(KEY_RIGHT);
    steps(10);
    TestKeyUp(KEY_RIGHT);
    // A right turn adds 1.9 per update: 10 updates give 19.
    EXPECT_NEAR(world.playerrotx, 19.0, 1e-4);
    // yaw follows playerrotx in radians and is read one update after the keys are released.
    step();
    // Right turns the view from +x towards +z.
    EXPECT_NEAR(world.player.yaw, 19.0 * M_PI / 180, 1e-4);
    TestKeyDown(KEY_LEFT);
    steps(20);
    TestKeyUp(KEY_LEFT);
    // Twenty updates of left turn: 19 - 20 × 1.9 = -19.
    EXPECT_NEAR(world.playerrotx, -19.0, 1e-4);

    TestKeyDown(KEY_DOWN);
    float previous = world.playerroty;
    for (int i = 0; i < 31; i++) {
        step();
        // Down raises playerroty by 0.95 per update. After 31 updates it reaches 150 + 31 × 0.95 =
        // 179.45.
        ASSERT_NEAR(world.playerroty - previous, 0.95, 1e-4) << i;
        previous = world.playerroty;
    }
    steps(30);
    TestKeyUp(KEY_DOWN);
    // Holding down for 30 more updates doesn't pass 179.45, the upper limit.
    EXPECT_NEAR(world.playerroty, 179.45, 1e-3);
    // Looking down: the view points below the horizon.
    EXPECT_LT(world.camera.target.y, world.camera.position.y);
    TestKeyDown(KEY_UP);
    steps(200);
    TestKeyUp(KEY_UP);
    // Two hundred updates up would go far below the start, but playerroty stops at 100.6, the
    // lower limit.
    EXPECT_NEAR(world.playerroty, 100.6, 1e-3);
    EXPECT_GT(world.camera.target.y, world.camera.position.y);
}

TEST(cameras, third_person_behind_and_above) {
    scratchdir dir(true);
    startover(1);
    // A turn of 0 checks the camera with no turn at all. Each later turn adds to the one before.
    for (int turn : {0, 7, 30}) {
        TestKeyDown(KEY_RIGHT);
        TestKeyDown(KEY_DOWN);
        steps(turn);
        TestKeyUp(KEY_RIGHT);
        TestKeyUp(KEY_DOWN);
        step();
        Vector3 p = world.camera.position, t = world.camera.target;
        Vector3 f = {t.x - p.x, t.y - p.y, t.z - p.z};
        float len = std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z);
        // The third-person camera sits 6 units back along the view direction and 1 unit higher. It
        // shares the first-person target.
        EXPECT_NEAR(world.third.position.x, p.x - 6 * f.x / len, 1e-4);
        EXPECT_NEAR(world.third.position.y, p.y - 6 * f.y / len + 1, 1e-4);
        EXPECT_NEAR(world.third.position.z, p.z - 6 * f.z / len, 1e-4);
        EXPECT_EQ(world.third.target.x, t.x);
        EXPECT_EQ(world.third.target.y, t.y);
        EXPECT_EQ(world.third.target.z, t.z);
        EXPECT_EQ(world.third.fovy, 53.333332f);
    }
    EXPECT_FALSE(world.thirdperson);
    // F5 toggles third person on the press update. Holding it doesn't toggle again; a fresh press
    // toggles back.
    TestKeyDown(KEY_F5);
    step();
    EXPECT_TRUE(world.thirdperson);
    step();
    EXPECT_TRUE(world.thirdperson);
    TestKeyUp(KEY_F5);
    step();
    TestKeyDown(KEY_F5);
    step();
    EXPECT_FALSE(world.thirdperson);
}

// ---------------------------------------------------------------- clocks

TEST(clocks, texture_tick_then_in_every_61_updates) {
    scratchdir dir(true);
    startgame();
    // The counter starts at 120, past the threshold, so the first update already ticks.
    ASSERT_EQ(world.texturesupdt, 120);
    ASSERT_EQ(world.y, -0.1f);
    std::vector<int> ticks;
    float lasty = world.y;
    for (int i = 1; i <= 200; i++) {
        step();
        // On each tick world.y rises 0.1 and texturesupdt goes back to 0. Between ticks the
        // counter counts the updates since the last tick.
        if (world.y != lasty) {
            ticks.push_back(i);
            EXPECT_NEAR(world.y - lasty, 0.1, 1e-6);
            EXPECT_EQ(world.texturesupdt, 0);
        } else {
            EXPECT_EQ(world.texturesupdt, i - ticks.back());
        }
        lasty = world.y;
    }
    // After a tick the counter climbs to 60 over 60 updates, then ticks on the next one, so ticks
    // come every 61 updates.
    EXPECT_EQ(ticks, (std::vector<int>{1, 62, 123, 184}));
    // Four ticks leave hourcycle at 0.004, which is 0.001 per tick.
    EXPECT_NEAR(world.hourcycle, 0.004, 1e-6);
}

TEST(clocks, a_day_phase_lasts_1001_ticks) {
    scratchdir dir(true);
    startgame();
    step();
    world.mustupdate = false;
    ASSERT_EQ(world.daytime, 2);
    world.hourcycle = 0;
    for (int tick = 1; tick <= 1001; tick++) {
        // Setting the counter to 60 before each update forces a tick on every call.
        world.texturesupdt = 60;
        world.update();
        // The phase holds for 1000 ticks of 0.001 and advances on the 1001st. Then hourcycle
        // restarts at 0.
        if (tick < 1001) {
            ASSERT_EQ(world.daytime, 2) << tick;
        }
    }
    EXPECT_EQ(world.daytime, 3);
    EXPECT_EQ(world.hourcycle, 0.0f);
    // After phase 5 comes phase 0.
    world.daytime = 5;
    // One tick from 0.9999 ends phase 5, and the phase wraps to 0.
    world.hourcycle = 0.9999f;
    world.texturesupdt = 60;
    world.update();
    EXPECT_EQ(world.daytime, 0);
}

// ---------------------------------------------------------------- atlas by altitude

// Five RGBA atlases told apart by their width.
void writeatlases() {
    const char *files[] = {"tilesheet", "tilesheetl1", "tilesheetl2", "tilesheetl3", "tilesheetl4"};
    for (int level = 0; level < 5; level++) {
        // Widths halve at each level: 256, 128, 64, 32, 16. Each atlas is filled with a single
        // byte value.
        int w = 256 >> level;
        std::vector<unsigned char> px((size_t)w * w * 4, (unsigned char)(40 * level + 20));
        writefile(std::string("res/images/") + files[level] + ".png",
                  pngof(px, w, w, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8));
    }
}

TEST(atlas, swapped_by_altitude_first_match_only) {
    scratchdir dir;
    mirrorres();
    writeatlases();
    startover(1);
    // Read from the cases: going up past 150, 200, 280 or 360 picks l1, l2, l3 or l4. Going down
    // past them picks the level below. When one move crosses several boundaries, only the first
    // match is used: 100 to 400 gives l1.
    const int base = 256, l1 = 128, l2 = 64, l3 = 32, l4 = 16;
    ASSERT_EQ(world.tilesheet.width, base);
    struct {
        float from, to;
        int width;  // 0: unchanged
    } cases[] = {
        {100, 150.5f, l1},    {150.5f, 149.5f, base}, {199.5f, 200.5f, l2}, {200.5f, 199.5f, l1}, {279.5f, 280.5f, l3},
        {280.5f, 279.5f, l2}, {359.5f, 360.5f, l4},   {360.5f, 359.5f, l3}, {149.9f, 150.2f, l1}, {150.2f, 150.4f, 0},
        {10, 20, 0},          {100, 210, l1},         {210, 100, base},     {100, 400, l1},       {400, 1.5f, base},
        {290, 205, l2},       {205, 290, l3},         {500, 600, 0},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        placeplayer(cx, c.from, cz);
        // The player ends at c.to, so the update takes its height from the camera, 1.6 higher.
        world.camera.position.y = c.to + 1.6f + 0.005f;  // this update's gravity takes 0.005
        world.camera.target.y = world.camera.position.y;
        Texture2D before = world.tilesheet;
        step();
        ASSERT_NEAR(world.player.y, c.to, 1e-3);
        EXPECT_EQ(world.tilesheet.width, c.width ? c.width : before.width);
        if (c.width) {
            // A swap gives up the old texture.
            EXPECT_TRUE(released(before.id, world.tilesheet.id));
        }
        // The CPU copy is read back from the new texture.
        EXPECT_EQ(world.sheet.width, world.tilesheet.width);
        EXPECT_EQ(world.sheet.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    }
}

// ---------------------------------------------------------------- shader reload

TEST(reload, f11_reloads_the_shader_and_regenerates_the_map) {
    scratchdir dir(true);
    startgame();
    step();
    // The first update loads the drawn world; this copy is the map F11 must bring back.
    std::vector<unsigned char> drawn(world.tiles, world.tiles + 1024 * 1024);
    filltiles(9);
    // Without F11, an update keeps the filled tiles.
    step();
    EXPECT_EQ(world.tiles[0], 9);
    Shader shader = world.tilemat.shader;
    TestKeyDown(KEY_F11);
    step();
    EXPECT_FALSE(world.mustupdate);
    // F11 brings back the drawn map and clears mustupdate.
    EXPECT_EQ(0, memcmp(world.tiles, drawn.data(), drawn.size()));
    EXPECT_GT(world.tilemat.shader.id, 0u);
    // The shader may keep its id; if the id changes, the old program must be gone.
    EXPECT_TRUE(shader.id == world.tilemat.shader.id || glIsProgram(shader.id) == GL_FALSE);
    EXPECT_GE(world.tilemaploc, 0);
    EXPECT_GE(world.sheetloc, 0);
    // Held down it does not fire again.
    filltiles(9);
    // While F11 is held, updates don't reload again, and releasing it doesn't either.
    step();
    EXPECT_EQ(world.tiles[0], 9);
    TestKeyUp(KEY_F11);
    step();
    EXPECT_EQ(world.tiles[0], 9);
}

// With the working directory deleted while the game runs, F11 cannot reload
// the tile shader: the ground falls back to the default one, and the log says
// which files and why, though the library's log shows errors only by then.
TEST(reload, f11_without_the_shader_files_names_them) {
    scratchdir dir;
    mirrorres();
    startgame();
    step();
    // The working directory is removed, so the shader files can't be found.
    std::filesystem::remove_all(dir.path);
    TestKeyDown(KEY_F11);
    // poll registers the key without updating, so the capture covers only the update where F11
    // fires.
    poll();
    stdcapture out;
    world.update();
    std::string log = out.text();
    TestKeyUp(KEY_F11);
    step();
    for (const char *file : {"res/shaders/tile.vs", "res/shaders/tile.fs"})
        EXPECT_EQ(countof(log, std::string(file) + ": No such file or directory"), 1) << log;
    // The ground still has a usable shader after the failed reload.
    EXPECT_GT(world.tilemat.shader.id, 0u);
}

}  // namespace
