// Recording hangs off the platform layer's frame observer (rtest.h), so what
// is recorded is exactly what each input poll applied; a replay queues the
// same frames back through the same seam, with live input ignored (closing
// the window still ends it).
#include "game/flightrec.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "config.h"
#include "crash.h"
#include "game/commandline.h"
#include "game/game.h"
#include "game/replayfile.h"
#include "game/scenes/scenes.h"
#include "game/scenes/world/world.h"
#include "game/statedigest.h"
#include "osfile.h"
#include "raylib.h"
#include "rlgl.h"
#include "rtest.h"
#include "term.h"

#ifndef QUARNVALE_COMMIT
#define QUARNVALE_COMMIT "unknown"
#endif

namespace flightrec {

namespace {

replayfile::writer rec;

void observe(const FrameEvent *events, int count, long long clock, void *) { rec.frame(events, count, clock); }

std::string hex(uint64_t v) {
    char text[17];
    snprintf(text, sizeof(text), "%016llx", (unsigned long long)v);
    return text;
}

uint64_t bytesdigest(const std::string &bytes) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// "path digest" for every file under res/, one a line, in path order.
std::string assetdigests() {
    namespace fs = std::filesystem;
    std::vector<std::string> lines;
    std::error_code ec;
    for (fs::recursive_directory_iterator it("res", ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        const std::string path = it->path().generic_string();
        std::string bytes;
        if (osfile::readwhole(path.c_str(), false, bytes)) lines.push_back(path + " " + hex(bytesdigest(bytes)));
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string &line : lines) text += line + "\n";
    return text;
}

// Where this run's tile map comes from, as a replay rebuilds it: "drawn",
// "generated SEED", or "file DIGEST PATH" (the player's map, by its bytes).
std::string mapsource() {
    if (!world.drawnworld) return "generated " + std::to_string(world.world);
    if (world.drawnworldfile == defaultdrawnworld) return "drawn";
    std::string bytes;
    if (!osfile::readwhole(world.drawnworldfile.c_str(), false, bytes)) bytes.clear();
    return "file " + hex(bytesdigest(bytes)) + " " + world.drawnworldfile;
}

// Chooses the recorded run's map; why not when it cannot be had here.
std::string choosemapfrom(const std::string &recorded) {
    launchoptions o;
    if (recorded.rfind("generated ", 0) == 0) {
        o.source = mapsource::generated;
        o.seed = (short)atoi(recorded.c_str() + 10);
    } else if (recorded.rfind("file ", 0) == 0 && recorded.size() > 22) {
        const std::string digest = recorded.substr(5, 16), path = recorded.substr(22);
        std::string bytes;
        if (!osfile::readwhole(path.c_str(), false, bytes) || hex(bytesdigest(bytes)) != digest)
            return "it was played on the map " + path + ", which is not here as it was (digest " + digest + ")";
        o.source = mapsource::file;
        o.mapfile = path;
    }
    choosemap(o);
    return "";
}

replayfile::header startheader() {
    replayfile::header h;
    h.set("version", VERSION);
    h.set("commit", QUARNVALE_COMMIT);
    h.set("platform", platformname());
    h.set("window", std::to_string(GetScreenWidth()) + "x" + std::to_string(GetScreenHeight()));
    h.set("refresh", std::to_string(GetMonitorRefreshRate(GetCurrentMonitor())));
    std::string settings;
    if (osfile::readwhole(savefile, true, settings)) h.set("save.cfg", settings);
    h.set("assets", assetdigests());
    h.set("map", mapsource());
    return h;
}

// The first difference between two digest lists, for a warning.
std::string firstdifference(const std::string &recorded, const std::string &here) {
    size_t a = 0, b = 0;
    while (a < recorded.size() || b < here.size()) {
        size_t ea = recorded.find('\n', a), eb = here.find('\n', b);
        std::string la = recorded.substr(a, ea == std::string::npos ? std::string::npos : ea - a);
        std::string lb = here.substr(b, eb == std::string::npos ? std::string::npos : eb - b);
        if (la != lb) return la.empty() ? lb : la;
        if (ea == std::string::npos || eb == std::string::npos) break;
        a = ea + 1, b = eb + 1;
    }
    return "";
}

// The file's bytes, refusing anything larger than a recording can be before
// reading it.
bool readrecording(const std::string &path, std::string &bytes, std::string &why) {
    osfile::result r;
    FILE *file = osfile::openread(path.c_str(), false, &r);
    if (file == nullptr) {
        why = r.reason;
        return false;
    }
    struct stat st = {};
    bool ok = fstat(fileno(file), &st) == 0;
    if (ok && (unsigned long long)st.st_size > replayfile::maxbytes) {
        why = "it is larger than any recording (" + std::to_string((long long)st.st_size) + " bytes)";
        ok = false;
    } else if (ok) {
        bytes.resize((size_t)st.st_size);
        ok = fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (!ok) why = "it could not be read whole";
    } else {
        why = "it could not be read";
    }
    fclose(file);
    return ok;
}

bool savepicture(const std::string &path) {
    const int w = GetRenderWidth(), h = GetRenderHeight();
    Image shot = {rlReadScreenPixels(w, h), w, h, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    const bool saved = shot.data != nullptr && ExportImage(shot, path.c_str());
    MemFree(shot.data);
    return saved;
}

// Puts the run back as it started: the recorded settings and monitor, and
// the recorded window size once the window is open.
std::string setupfromheader(const replayfile::header &h) {
    if (h.has("save.cfg")) cfg.loadtext(h.get("save.cfg"));
    else {
        cfg.loadtext("");
        cfg.firstlaunch = true;
    }
    TestSetMonitorRefreshRate(atoi(h.get("refresh").c_str()));
    const std::string difference = firstdifference(h.get("assets"), assetdigests());
    if (!difference.empty())
        warning("replay: the assets are not those of the recording (first difference: %s); it may not match",
                difference.c_str());
    return choosemapfrom(h.get("map"));
}

}  // namespace

std::string checkoptions(const options &o) {
    if (o.replay.empty() && (o.until >= 0 || !o.screenshot.empty())) return "--until and --screenshot go with --replay";
    if (!o.replay.empty() && !o.record.empty()) return "--record and --replay do not go together";
    return "";
}

void begin() {
    rec.start(startheader(), llround(GetTime() * 1e6));
    TestSetFrameObserver(observe, nullptr);
    crash::setrecording(&rec.bytes(), rec.framecounter(), [](unsigned char *out, unsigned long long frames) {
        return replayfile::endrecord(out, replayfile::endkind::crashed, frames, 0);
    });
}


bool save(const std::string &path) {
    std::vector<unsigned char> bytes = rec.bytes(), end;
    rec.ending(end, replayfile::endkind::finished, statedigest());
    bytes.insert(bytes.end(), end.begin(), end.end());
    osfile::result r = osfile::writewhole(path.c_str(), bytes.data(), bytes.size(), osfile::target::replacelink, false);
    if (!r) {
        error("%s: %s; the recording is not saved", path.c_str(), r.reason.c_str());
        return false;
    }
    printf("quarnvale: %llu frames recorded in %s (%zu bytes)\n", rec.frames(), path.c_str(), bytes.size());
    return true;
}

int replay(const options &o) {
    std::string bytes, why;
    replayfile::reader file;
    if (!readrecording(o.replay, bytes, why) ||
        !file.open((const unsigned char *)bytes.data(), bytes.size(), VERSION, why)) {
        fprintf(stderr, "quarnvale: cannot replay %s: %s\n", o.replay.c_str(), why.c_str());
        return 2;
    }
    why = setupfromheader(file.head());
    if (!why.empty()) {
        fprintf(stderr, "quarnvale: cannot replay %s: %s\n", o.replay.c_str(), why.c_str());
        return 2;
    }
    TestSetScripted(true);
    init();
    if (!IsWindowReady()) return nowindowexit;
    // The recording init began, started again at the recorded clock.
    TestStartClock(file.startclock());
    begin();

    unsigned long long frame = 0;
    bool pastend = false;
    std::vector<FrameEvent> events;
    long long clock = 0;
    while (!app.closed && !WindowShouldClose() && !pastend && (o.until < 0 || (long long)frame < o.until)) {
        if (file.next(events, clock)) {
            TestQueueFrame(events.data(), (int)events.size(), clock);
            // The window takes the recorded size, so the picture matches too.
            for (const FrameEvent &e : events)
                if (e.kind == FRAME_RESIZE && !IsWindowFullscreen()) SetWindowSize(e.code, e.value);
        } else {
            // The recorded run's last frame ended inside its update (the
            // menu's exit, Alt+F4, a crash): it is played with no new input.
            pastend = true;
            if (file.end() == replayfile::endkind::crashed)
                printf("replay: frame %llu, where the recorded run crashed, is next\n", frame + 1);
            fflush(stdout);
        }
        render();
        if (!pastend) frame++;
    }
    const bool reached = o.until >= 0 ? (long long)frame >= o.until : frame >= file.frames();
    if (!o.screenshot.empty() && !app.closed && !savepicture(o.screenshot))
        error("replay: %s: the frame could not be saved", o.screenshot.c_str());
    close();
    const uint64_t digest = statedigest();
    printf("replay: %llu frames; %s; digest %s\n", frame, statesummary().c_str(), hex(digest).c_str());
    if (!reached) {
        printf("replay: stopped at frame %llu of %llu\n", frame, o.until >= 0 ? (unsigned long long)o.until : file.frames());
        return 1;
    }
    if (file.end() == replayfile::endkind::crashed) {
        printf("replay: the crash did not happen again\n");
        return 1;
    }
    if (o.until >= 0) return 0;
    if (digest != file.digest()) {
        printf("replay: the state differs from the recording's (digest %s, recorded %s)\n", hex(digest).c_str(),
               hex(file.digest()).c_str());
        return 1;
    }
    printf("replay: the state matches the recording\n");
    return 0;
}

}  // namespace flightrec
