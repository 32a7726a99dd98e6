// The altitude atlases are read only when the player climbs into their band,
// long after start-up: a damaged one must then be named in a warning, and the
// game must carry on and still write its tile map at shutdown.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config.h"
#include "game/game.h"
#include "raylib.h"
#include "rtest.h"
#include "game/scenes/scenes.h"
#include "scratchdir.h"
#include "stdcapture.h"
#include "game/scenes/world/world.h"
#include "worldtest.h"

namespace {

struct damagecase {
    const char *file;  // below res/images/
    float height;      // a height inside its band
    const char *damage;
};

void PrintTo(const damagecase &c, std::ostream *os) { *os << c.damage << " " << c.file; }

class damaged_atlas : public ::testing::TestWithParam<damagecase> {};

TEST_P(damaged_atlas, climbing_into_its_band_warns_by_name_and_carries_on) {
    const damagecase &c = GetParam();
    scratchdir dir;
    mirrorres();
    std::string file = std::string("res/images/") + c.file;
    std::string damage = c.damage;
    if (damage == "missing") std::filesystem::remove(file);
    else if (damage == "empty") writefile(file, "");
    else writefile(file, "not a picture at all\n");

    stdcapture out;
    startgame();
    step();
    // Climb in one update from just below the case's band into it.
    placeplayer(2048, c.height - 15, 2048);
    world.camera.position.y = c.height + 1.6f + 0.005f;
    world.camera.target.y = world.camera.position.y;
    step();
    for (int i = 0; i < 70; i++) render();  // textures tick on the new sheet
    close();
    std::string log = out.text();
    EXPECT_NE(log.find(file), std::string::npos) << "no line names " << file << "\n" << log.substr(0, 2000);
    EXPECT_TRUE(app.closed);
    EXPECT_EQ(std::filesystem::file_size("tilemap.bmp"), 54u + 1024u * 1024u * 3u);
}

INSTANTIATE_TEST_SUITE_P(levels, damaged_atlas,
                         ::testing::Values(damagecase{"tilesheetl1.png", 160, "empty"},
                                           damagecase{"tilesheetl2.png", 210, "missing"},
                                           damagecase{"tilesheetl3.png", 290, "text"},
                                           damagecase{"tilesheetl1.png", 160, "text"}));

}  // namespace
