// Reading and writing "save.cfg": key=value lines, "#" comments, nothing trimmed.
#include "config.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "folders.h"
#include "osfile.h"
#include "term.h"

const char *const savefile = "save.cfg";

// Nobody connects to it yet; it is only carried through the file.
static const char *const defaultitemserver = "127.0.0.1:25570";

config::config() : itemserver(defaultitemserver) { load(); }

// A boolean is true only for exactly "true" (so "True", "1" or "true " are false).
static bool parsebool(const std::string &value) { return value == "true"; }

// atoi's rules (blanks, sign, digits up to the first non-digit, 0 without
// digits), keeping the low 16 bits. Digits are summed modulo 2^32, so a very
// long number wraps instead of overflowing, and the low 16 bits are still those
// of the true value.
static short parseshort(const std::string &value) {
    size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || (value[i] >= '\t' && value[i] <= '\r'))) i++;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    unsigned int n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; i++) n = n * 10u + unsigned(value[i] - '0');
    if (negative) n = 0u - n;
    return static_cast<short>(static_cast<unsigned short>(n & 0xffffu));
}

// The vertical field of view, in degrees, the world cameras draw sanely: at 0
// or less the picture turns upside down or vanishes, towards 180 it collapses
// into a point. A value outside falls back to the default.
constexpr short minfov = 10, maxfov = 150, defaultfov = 80;

void config::checkfov() {
    if (fov >= minfov && fov <= maxfov) return;
    if (fov != reportedfov)
        warning("%s: gr.fov reads as %d, outside %d to %d degrees; the field of view is %d", savefile, fov, minfov,
                maxfov, defaultfov);
    reportedfov = fov;
    fov = defaultfov;
}

// Calls online with each line of file (a last line without a line end too),
// keeping only the current line in memory, whatever the file holds. LF and
// CR LF both end a line on every system, so a file saved by a Windows editor
// reads the same; a CR anywhere else stays in the line.
template <typename F>
static void eachline(FILE *file, F online) {
    std::string line;
    char chunk[8192];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) {
        const char *p = chunk, *end = chunk + n;
        while (const char *eol = (const char *)memchr(p, '\n', size_t(end - p))) {
            line.append(p, eol);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            online(line);
            line.clear();
            p = eol + 1;
        }
        line.append(p, end);
    }
    if (!line.empty()) online(line);
}

bool config::replaying = false;

// A missing or unreadable file (or one that is not a plain file, such as a
// FIFO, which is never opened) leaves the defaults, without a word.
void config::load() {
    if (replaying) return;
    FILE *file = osfile::openread(settingspath(savefile).c_str(), true, nullptr);
    if (file == nullptr) return;
    firstlaunch = false;
    eachline(file, [this](const std::string &line) { setting(line); });
    fclose(file);
    checkfov();
}

void config::loadtext(const std::string &text) {
    replaying = true;
    *this = config();
    firstlaunch = false;
    for (size_t start = 0; start < text.size();) {
        size_t eol = text.find('\n', start);
        if (eol == std::string::npos) eol = text.size();
        setting(text.substr(start, eol - start));
        start = eol + 1;
    }
    checkfov();
}

void config::setting(const std::string &line) {
    if (line.empty() || line[0] == '#') return;
    size_t eq = line.find('=');
    if (eq == std::string::npos) return;
    std::string key = line.substr(0, eq);
    std::string value = line.substr(eq + 1);

    if (key == "health.sleep") healthsleep = parsebool(value);
    else if (key == "health.break") healthbreak = parsebool(value);
    else if (key == "gr.internalres") internalres = parsebool(value);
    else if (key == "gr.scale") scale = parseshort(value) != 0;
    else if (key == "gr.crtmode") crtmode = parsebool(value);
    else if (key == "gr.distance") viewdistance = parseshort(value);
    else if (key == "gr.fov") fov = parseshort(value);
    else if (key == "gr.resolution") resolution = parseshort(value);
    else if (key == "svr.item") itemserver = value;
    // Any setting line turns the scale back on, whatever "gr.scale" said.
    scale = true;
}

static const char *word(bool b) { return b ? "true" : "false"; }

// The eleven lines of the file.
static std::string filetext(const config &c) {
    std::string text =
        "# health options\n"
        "# sleep warning, auto-close and not allowing to open game\n";
    text += std::string("health.sleep=") + word(c.healthsleep) + "\n";
    text += "# break warning, freezes game for 30 minutes every 2 hours\n";
    text += std::string("health.break=") + word(c.healthbreak) + "\n";
    text += "gr.distance=" + std::to_string(c.viewdistance) + "\n";
    text += "gr.fov=" + std::to_string(c.fov) + "\n";
    text += "gr.resolution=" + std::to_string(c.resolution) + "\n";
    text += std::string("gr.internalres=") + word(c.internalres) + "\n";
    text += std::string("gr.scale=") + (c.scale ? "1" : "0") + "\n";
    text += "svr.item=" + c.itemserver + "\n";  // byte for byte, NULs included
    return text;
}

// A failed write (full disk, crash) never leaves a half-written "save.cfg"
// and two games saving at once never share a temporary file. A link stays a
// link, the file keeps its permissions, a read-only file is left alone.
void config::save() {
    if (replaying) return;
    const std::string text = filetext(*this);
    const std::string path = writepath(savefile);
    osfile::result r = osfile::writewhole(path.c_str(), text.data(), text.size(), osfile::target::followlinks, true);
    if (!r) warning("%s: %s; the settings are not saved", path.c_str(), r.reason.c_str());
}
