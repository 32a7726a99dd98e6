// The digest covers what frames change: the shell, the menus, the settings,
// the player and camera, and the world's clock and texture passes. Fields are
// hashed one by one (never a whole struct, whose padding is undefined).
#include "game/statedigest.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "config.h"
#include "game/game.h"
#include "game/scenes/scenes.h"
#include "game/scenes/world/world.h"

namespace {

// FNV-1a, 64 bits
struct fnv {
    // Each byte is XORed into the running hash and then multiplied by the prime, so the hash
    // depends on the order of the << calls as well as on the values.
    uint64_t h = 14695981039346656037ull;
    template <class T>
    fnv &operator<<(const T &v) {
        // The template hashes a value's bytes exactly as they sit in memory, so a float hashes by
        // its bit pattern and 0.0 and -0.0 give different digests.
        unsigned char b[sizeof(T)];
        memcpy(b, &v, sizeof(T));
        for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
        return *this;
    }
    // These overloads split raylib structs into their fields, so padding bytes never reach the
    // template.
    fnv &operator<<(const Vector3 &v) { return *this << v.x << v.y << v.z; }
    fnv &operator<<(const Color &c) { return *this << c.r << c.g << c.b << c.a; }
    fnv &operator<<(const Camera3D &c) { return *this << c.position << c.target << c.up << c.fovy << c.projection; }
};

}  // namespace

uint64_t statedigest() {
    fnv f;
    // Only whether the world scene is current goes in; the pointer itself would change from run to
    // run.
    f << app.winwidth << app.winheight << app.scale << app.renderw << app.renderh << app.changescene << app.nextscene
      << app.clra << app.col << app.closed << (app.current == &world) << gui.page << gui.pagem;
    f << cfg.healthsleep << cfg.healthbreak << cfg.internalres << cfg.scale << cfg.crtmode << cfg.viewdistance
      << cfg.fov << cfg.resolution;
    const entity &pl = world.player;
    f << pl.qx << pl.qz << pl.x << pl.y << pl.z << pl.yaw << pl.pitch << pl.roll << pl.frame;
    f << world.camera << world.third << world.world << world.paused;
    for (float c : world.daycol) f << c;
    f << world.daytime << world.hourcycle << world.texturesupdt << world.y << world.yaccel << world.ptx << world.ptz
      << world.currenttile << world.flip << world.playerrotx << world.playerroty << world.f1 << world.f3 << world.sped
      << world.thirdperson << world.dragx << world.dragz << world.row << world.first;
    return f.h;
}

std::string statesummary() {
    const entity &pl = world.player;
    // Converts yaw from radians to degrees, then adds 360 and takes fmod to bring it into [0, 360)
    // for yaw above -2π; a yaw of -π/2 gives -90 + 360 = 270.
    double heading = std::fmod(pl.yaw * 180.0 / 3.14159265358979323846 + 360.0, 360.0);
    char text[256];
    // snprintf cuts the summary off at 255 characters.
    snprintf(text, sizeof(text), "position %.2f %.2f %.2f, heading %.1f, tile (%d, %d) %d, time of day %d + %.3f", pl.x,
             pl.y, pl.z, heading, world.ptx, world.ptz, world.currenttile, world.daytime, world.hourcycle);
    return text;
}
