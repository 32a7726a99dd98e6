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
        if (n > limit - bytes.size()) {
            r = result{EFBIG, strerror(EFBIG)};
            bytes.clear();
            break;
        }
        bytes.append(chunk, n);
    }
    if (r && ferror(file)) r = result{EIO, strerror(EIO)};
    fclose(file);
    return r;
}

int writenumbered(const std::string &prefix, const std::string &suffix, int first, const void *bytes, size_t size,
                  std::string &name, result *why) {
    result r;
    for (int n = first < 0 ? 0 : first, tries = 0; tries < 100000 && n < INT_MAX; tries++, n++) {
        char digits[16];
        snprintf(digits, sizeof digits, "%03d", n);
        name = prefix + digits + suffix;
        r = writewhole(name.c_str(), bytes, size, target::newonly, false);
        if (r.error == EEXIST) continue;
        if (why != nullptr) *why = r;
        return r ? n : -1;
    }
    if (why != nullptr) *why = result{EEXIST, "Every numbered name is taken"};
    return -1;
}

std::string absolute(const std::string &path) {
    if (path.empty() || path[0] == '/') return path;
#if defined(_WIN32)
    // \\server\share, \folder, C:\folder (and C:folder, left as given)
    if (path[0] == '\\' || (path.size() >= 2 && path[1] == ':')) return path;
#endif
    const std::string here = workingdirectory();
    if (here.empty()) return path;
    const char last = here.back();
    return last == '/' || last == '\\' ? here + path : here + "/" + path;
}

}  // namespace osfile
