// Reading and writing "save.cfg": key=value lines, "#" comments, nothing trimmed.
#include "config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "term.h"

const char *const savefile = "save.cfg";

// Nobody connects to it yet; it is only carried through the file.
static const char *const defaultitemserver = "127.0.0.1:25570";

config::config() : itemserver(defaultitemserver) { load(); }

// A boolean is true only for exactly "true" (so "True", "1" or "true\r" are false).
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
    checkfov();
}

static const char *word(bool b) { return b ? "true" : "false"; }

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

// The file a save replaces: "save.cfg" itself or, when that is a symbolic
// link, the file at the end of its links (which may not exist yet).
static std::string savetarget() {
    std::string path = savefile;
    for (int hops = 0; hops < 40; hops++) {  // a loop of links ends like the kernel's
        char link[4096];
        ssize_t n = readlink(path.c_str(), link, sizeof link);
        if (n <= 0 || n == (ssize_t)sizeof link) return path;
        std::string to(link, (size_t)n);
        size_t slash = path.rfind('/');
        path = to[0] == '/' || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
    }
    return path;
}

// The new file is written beside the file it replaces and renamed over it, so
// a failed write (full disk, crash) never leaves a half-written "save.cfg";
// a link stays a link and the file keeps its permissions. A file we may not
// write is left alone. When no file can be created next to it but the file
// itself is writable, it is rewritten in place; when nothing is writable
// nothing is written.
void config::save() {
    const std::string target = savetarget();
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists && access(target.c_str(), W_OK) != 0) {
        warning("%s is read-only: the settings are not saved", target.c_str());
        return;
    }
    const std::string tmp = target + ".tmp";
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 && exists && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 07777);
    if (FILE *f = fd >= 0 ? fdopen(fd, "w") : nullptr) {
        if (!writelines(f, *this) || std::rename(tmp.c_str(), target.c_str()) != 0) std::remove(tmp.c_str());
        return;
    }
    if (fd >= 0) {
        close(fd);
        std::remove(tmp.c_str());
    }
    if (FILE *f = fopen(target.c_str(), "w")) writelines(f, *this);
}
