// The POSIX side of osfile: non-blocking checks before a read, exclusive
// temporary files and rename for a write.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "osfile.h"

namespace osfile {
namespace {

result failure(int error, const char *reason = nullptr) { return result{error, reason ? reason : strerror(error)}; }

// Why a file that exists is not one we read.
result notregular(mode_t mode) {
    if (S_ISDIR(mode)) return failure(EISDIR, "Is a directory");
    if (S_ISFIFO(mode)) return failure(EINVAL, "Is a FIFO");
    if (S_ISSOCK(mode)) return failure(EINVAL, "Is a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return failure(EINVAL, "Is a device");
    return failure(EINVAL, "Not a regular file");
}

// The directory part of path with its final "/", or "" for a bare name.
std::string parentof(const std::string &path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// errno after a failed create at path; a deleted working directory (or any
// deleted parent) says so instead of the bare "No such file or directory".
result createfailure(int error, const std::string &path) {
    const std::string parent = parentof(path);
    struct stat dir;
    if (error == ENOENT && stat(parent.empty() ? "." : parent.c_str(), &dir) == 0 && dir.st_nlink == 0)
        return failure(error, "Its directory has been deleted");
    return failure(error);
}

// The file at the end of path's symbolic links (which may not exist yet).
std::string endoflinks(const char *start) {
    std::string path = start;
    for (int hops = 0; hops < 40; hops++) {  // a loop of links ends like the kernel's
        char link[4096];
        ssize_t n = readlink(path.c_str(), link, sizeof link);
        if (n <= 0 || n == (ssize_t)sizeof link) return path;
        std::string to(link, (size_t)n);
        path = to[0] == '/' ? to : parentof(path) + to;
    }
    return path;
}

// A new file beside dest under a name nobody else uses: this process's id and
// a counter, taken only if no file of that name exists (a crashed run's
// leftover is skipped, a second game has another id).
int createtemp(const std::string &dest, std::string &tmp) {
    static unsigned counter = 0;
    for (int tries = 0; tries < 1000; tries++) {
        tmp = dest + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
        int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes every byte and closes fd: 0 once all of it is on the disk, else errno.
int writeandclose(int fd, const void *bytes, size_t size) {
    const char *p = (const char *)bytes;
    int error = 0;
    while (error == 0 && size > 0) {
        ssize_t n = write(fd, p, size);
        if (n > 0) p += n, size -= (size_t)n;
        else if (n == 0) error = ENOSPC;
        else if (errno != EINTR) error = errno;
    }
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    return error;
}

// Removes the file we created at path unless someone has put another there.
void removeown(const std::string &path, const struct stat &own) {
    struct stat now;
    if (lstat(path.c_str(), &now) == 0 && now.st_dev == own.st_dev && now.st_ino == own.st_ino) unlink(path.c_str());
}

// A file mounted writable into a directory that takes no new file.
result rewriteinplace(const std::string &dest, const void *bytes, size_t size) {
    int fd = open(dest.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return failure(errno);
    int error = writeandclose(fd, bytes, size);
    return error ? failure(error) : result{};
}

// Takes a free name with an empty file, so nobody else can take it meanwhile.
result reserve(const std::string &dest, struct stat &own) {
    int fd = open(dest.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? failure(EEXIST, "File exists") : createfailure(errno, dest);
    fstat(fd, &own);
    close(fd);
    return result{};
}

}  // namespace

FILE *openread(const char *path, bool, result *why) {
    result r;
    FILE *file = nullptr;
    struct stat st;
    if (path == nullptr || *path == '\0') r = failure(EINVAL, "No file name");
    else if (stat(path, &st) != 0) r = failure(errno);
    else if (!S_ISREG(st.st_mode)) r = notregular(st.st_mode);
    else {
        // Non-blocking, in case a FIFO took the file's place since the check.
        int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) r = failure(errno);
        else if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) r = notregular(st.st_mode);
        else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || !(file = fdopen(fd, "r")))
            r = failure(errno);
        if (fd >= 0 && file == nullptr) close(fd);
    }
    if (why != nullptr) *why = r;
    return file;
}

result writewhole(const char *path, const void *bytes, size_t size, target how, bool) {
    if (path == nullptr || *path == '\0') return failure(EINVAL, "No file name");
    const std::string dest = how == target::followlinks ? endoflinks(path) : std::string(path);
    struct stat old, own;
    const bool exists = lstat(dest.c_str(), &old) == 0;
    const bool regular = exists && S_ISREG(old.st_mode);
    if (how == target::newonly) {
        if (result r = reserve(dest, own); !r) return r;
    } else if (exists && !regular && !(how == target::replacelink && S_ISLNK(old.st_mode))) {
        return notregular(old.st_mode);  // never replace a device or FIFO, even at the end of links
    } else if (regular && access(dest.c_str(), W_OK) != 0) {
        return failure(EACCES, "Read-only file");
    }

    std::string tmp;
    int fd = createtemp(dest, tmp);
    if (fd < 0) {
        int error = errno;
        if (how == target::newonly) removeown(dest, own);
        if (how == target::followlinks && regular && (error == EACCES || error == EROFS || error == EPERM))
            return rewriteinplace(dest, bytes, size);
        return createfailure(error, dest);
    }
    if (regular && how != target::newonly) fchmod(fd, old.st_mode & 07777);
    int error = writeandclose(fd, bytes, size);
    if (error == 0 && rename(tmp.c_str(), dest.c_str()) != 0) error = errno;
    if (error == 0) return result{};
    unlink(tmp.c_str());
    if (how == target::newonly) removeown(dest, own);
    return createfailure(error, dest);
}

const char separator = '/';

bool rooted(const std::string &path) { return !path.empty() && path[0] == '/'; }

std::string workingdirectory() {
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
}

bool exists(const char *path) { return path != nullptr && access(path, F_OK) == 0; }

bool isdirectory(const char *path) {
    struct stat st;
    return path != nullptr && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

std::string programdirectory() {
#if defined(__linux__)
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self);
    if (n <= 0 || n == (ssize_t)sizeof self) return std::string();
    const std::string dir = parentof(std::string(self, (size_t)n));
    return dir.size() > 1 ? dir.substr(0, dir.size() - 1) : dir;
#else
    return std::string();
#endif
}

result changedirectory(const std::string &dir) { return chdir(dir.c_str()) == 0 ? result{} : failure(errno); }

std::string userdatadirectory(const char *app) {
    // As the launcher does: XDG_DATA_HOME counts only as an absolute path.
    const char *data = getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') return joinpath(data, app);
    const char *home = getenv("HOME");
    if (home == nullptr || home[0] != '/') return std::string();
    return joinpath(joinpath(home, ".local/share"), app);
}

result makedirectories(const std::string &dir) {
    if (dir.empty()) return failure(ENOENT);
    if (isdirectory(dir.c_str())) return result{};
    const size_t slash = dir.find_last_of('/', dir.size() - 2);
    if (slash != std::string::npos && slash > 0) {
        if (result r = makedirectories(dir.substr(0, slash)); !r) return r;
    }
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return createfailure(errno, dir);
    return isdirectory(dir.c_str()) ? result{} : failure(ENOTDIR);
}

result canwritein(const std::string &dir) {
    std::string tmp;
    int fd = createtemp(joinpath(dir, "write-test"), tmp);
    if (fd < 0) return failure(errno);
    close(fd);
    unlink(tmp.c_str());
    return result{};
}

bool processgone(unsigned long pid) { return kill((pid_t)pid, 0) != 0 && errno == ESRCH; }

std::vector<std::string> listdirectory(const std::string &dir) {
    std::vector<std::string> names;
    DIR *d = opendir(dir.c_str());
    if (d == nullptr) return names;
    while (const struct dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
    return names;
}

bool removefile(const std::string &path) { return unlink(path.c_str()) == 0; }

std::vector<std::string> arguments(int argc, char **argv) {
    std::vector<std::string> out;
    for (int i = 1; i < argc; i++) out.emplace_back(argv[i]);
    return out;
}

}  // namespace osfile
