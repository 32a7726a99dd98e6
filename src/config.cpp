// Reading and writing "save.cfg": key=value lines, "#" comments, nothing trimmed.
#include "config.h"

#include <cstdio>
#include <fstream>
#include <string>

const char *const savefile = "save.cfg";

// Nobody connects to it yet; it is only carried through the file.
static const char *const defaultitemserver = "127.0.0.1:25570";

config::config() : itemserver(defaultitemserver) {
    load();
}

// A boolean is true only for exactly "true" (so "True", "1" or "true\r" are false).
static bool parsebool(const std::string &value) {
    return value == "true";
}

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

void config::load() {
    // std::getline keeps only the current line in memory, whatever the file holds.
    std::ifstream file(savefile);
    if (!file.is_open()) return;
    firstlaunch = false;

    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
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
}

static const char *word(bool b) {
    return b ? "true" : "false";
}

// Writes the eleven lines and closes f; false if anything failed.
static bool writelines(FILE *f, const config &c) {
    fputs("# health options\n", f);
    fputs("# sleep warning, auto-close and not allowing to open game\n", f);
    fprintf(f, "health.sleep=%s\n", word(c.healthsleep));
    fputs("# break warning, freezes game for 30 minutes every 2 hours\n", f);
    fprintf(f, "health.break=%s\n", word(c.healthbreak));
    fprintf(f, "gr.distance=%d\n", c.viewdistance);
    fprintf(f, "gr.fov=%d\n", c.fov);
    fprintf(f, "gr.resolution=%d\n", c.resolution);
    fprintf(f, "gr.internalres=%s\n", word(c.internalres));
    fprintf(f, "gr.scale=%d\n", c.scale ? 1 : 0);
    fputs("svr.item=", f);
    fwrite(c.itemserver.data(), 1, c.itemserver.size(), f);  // byte for byte, NULs included
    fputs("\n", f);
    bool ok = !ferror(f);
    return fclose(f) == 0 && ok;
}

// The new file is written beside the old one and renamed over it, so a failed
// write (full disk, crash) never leaves a half-written "save.cfg". When no
// file can be created next to it but "save.cfg" itself is writable, it is
// rewritten in place; when nothing is writable nothing is written.
void config::save() {
    std::string tmp = std::string(savefile) + ".tmp";
    if (FILE *f = fopen(tmp.c_str(), "w")) {
        if (!writelines(f, *this) || std::rename(tmp.c_str(), savefile) != 0) std::remove(tmp.c_str());
        return;
    }
    if (FILE *f = fopen(savefile, "w")) writelines(f, *this);
}
