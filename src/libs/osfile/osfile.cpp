// What every platform shares, built on openread and writewhole.
#include "osfile.h"

#include <errno.h>
#include <limits.h>

#include <cstring>

namespace osfile {

result readwhole(const char *path, bool text, std::string &bytes, size_t limit) {
    result r;
    bytes.clear();
    FILE *file = openread(path, text, &r);
    if (file == nullptr) return r;
    char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) {
        // The check is made against the room left under limit: with limit 100000, a 150000-byte
        // file reads 65536 bytes, then fails on the second chunk because 65536 > 34464, and bytes
        // comes back empty.
        if (n > limit - bytes.size()) {
            r = result{EFBIG, strerror(EFBIG)};
            bytes.clear();
            break;
        }
        bytes.append(chunk, n);
    }
    // A read error becomes EIO only when nothing failed before it, so an EFBIG stays.
    if (r && ferror(file)) r = result{EIO, strerror(EIO)};
    fclose(file);
    return r;
}

int writenumbered(const std::string &prefix, const std::string &suffix, int first, const void *bytes, size_t size,
                  std::string &name, result *why) {
    result r;
    // A negative first starts at 0; at most 100000 names are tried.
    for (int n = first < 0 ? 0 : first, tries = 0; tries < 100000 && n < INT_MAX; tries++, n++) {
        char digits[16];
        // %03d pads to three digits: 7 gives 007, while 1234 stays 1234.
        snprintf(digits, sizeof digits, "%03d", n);
        name = prefix + digits + suffix;
        r = writewhole(name.c_str(), bytes, size, target::newonly, false);
        // Only a taken name moves on to the next number; any other failure ends the search at
        // once.
        if (r.error == EEXIST) continue;
        if (why != nullptr) *why = r;
        return r ? n : -1;
    }
    if (why != nullptr) *why = result{EEXIST, "Every numbered name is taken"};
    return -1;
}

std::string joinpath(const std::string &dir, const std::string &name) {
    if (dir.empty()) return name;
    const char last = dir.back();
    // A dir that already ends in a separator gets no second one: "saves/" joined with "a" is
    // "saves/a".
    if (last == '/' || last == separator) return dir + name;
    return dir + separator + name;
}

namespace {

// Reads the decimal number that ends at end (exclusive) and starts after the
// last non-digit before it; false when there is no digit or it overflows.
bool numberbefore(const std::string &s, size_t end, size_t &start, unsigned long &value) {
    start = end;
    while (start > 0 && s[start - 1] >= '0' && s[start - 1] <= '9') start--;
    // At most nine digits keeps the value within unsigned long; a leading zero, except in a lone
    // "0", is refused.
    if (start == end || end - start > 9 || (end - start > 1 && s[start] == '0')) return false;
    value = std::stoul(s.substr(start, end - start));
    return true;
}

}  // namespace

bool istemporaryname(const std::string &name, unsigned long &pid) {
    const std::string suffix = ".tmp";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    size_t start, end = name.size() - suffix.size();
    unsigned long counter;
    if (!numberbefore(name, end, start, counter) || start == 0 || name[start - 1] != '-') return false;
    end = start - 1;
    // For "save.cfg.4242-7.tmp", counter 7 follows '-', then pid 4242 follows '.'; start < 2
    // requires at least one character of target before that dot.
    if (!numberbefore(name, end, start, pid) || start < 2 || name[start - 1] != '.') return false;
    return pid > 0;
}

std::vector<std::string> removeleftovers(const std::string &dir) {
    std::vector<std::string> removed;
    for (const std::string &name : listdirectory(dir)) {
        unsigned long pid;
        // A file is removed only when its name matches and its process has ended; only names whose
        // removal succeeded are returned.
        if (istemporaryname(name, pid) && processgone(pid) && removefile(joinpath(dir, name))) removed.push_back(name);
    }
    return removed;
}

std::string absolute(const std::string &path, const std::string &base) {
    if (path.empty() || rooted(path)) return path;
    const std::string here = base.empty() ? workingdirectory() : base;
    if (here.empty()) return path;
    const char last = here.back();
    return last == '/' || last == '\\' ? here + path : here + "/" + path;
}

}  // namespace osfile
