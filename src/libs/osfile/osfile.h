// Files read and written safely whatever lies at a path: a read never blocks
// on a FIFO or device, a write never leaves half a file behind and never
// writes through a link planted at an output's name. Paths are UTF-8.
//
// The two primitives, openread and writewhole, with workingdirectory and
// exists, are the operating system's part (osfile_posix.cpp,
// osfile_windows.cpp); the rest is built on them (osfile.cpp).
#pragma once
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

namespace osfile {

// Why a call failed: an errno value (0 on success) and a short reason to show
// the player in the style of strerror, such as "Is a FIFO" or "No space left
// on device".
struct result {
    int error = 0;
    std::string reason;
    explicit operator bool() const { return error == 0; }
};

// Opens a regular file for reading (text: the platform's line ends become
// "\n"). A directory, FIFO, socket or device is refused (EISDIR or EINVAL)
// without being opened, so nothing can block; a missing file gives ENOENT.
FILE *openread(const char *path, bool text, result *why);

// What a write does with the name it is given.
enum class target {
    // The name itself is replaced: a symbolic link there becomes a plain file
    // and the file it pointed to is left alone (outputs in shared directories).
    replacelink,
    // The file at the end of the name's links is replaced and the links stay.
    // When no new file can be made beside it but it is writable itself, it is
    // rewritten in place (a file mounted into a read-only directory).
    followlinks,
    // The name must be free: whatever is there, even a dangling link, is left
    // alone and the write fails with EEXIST.
    newonly,
};

// Makes bytes the whole content of path. They go into a new file created
// exclusively under a unique name beside the target and renamed over it once
// complete, so two writers never share a file and a failure (full disk, kill)
// leaves the old file whole. A replaced file keeps its permissions; a
// read-only one (EACCES), a directory (EISDIR) or anything else that is not a
// regular file (EINVAL) is left alone.
result writewhole(const char *path, const void *bytes, size_t size, target how, bool text);

// The whole content of a regular file, read as openread opens it; a file of
// more than `limit` bytes is refused (EFBIG) without being read further.
result readwhole(const char *path, bool text, std::string &bytes, size_t limit = SIZE_MAX);

// Writes bytes as a new file named prefix + number (at least three digits) +
// suffix, taking the first number from `first` on whose name is free; an
// existing file is never touched. Returns the number used (and its name), or
// -1 with the reason.
int writenumbered(const std::string &prefix, const std::string &suffix, int first, const void *bytes, size_t size,
                  std::string &name, result *why);

// The working directory as a UTF-8 path ("" when it cannot be had).
std::string workingdirectory();

// Whether anything is at path (a link to nothing counts as nothing).
bool exists(const char *path);

// What separates folders in the paths this system shows its users.
extern const char separator;

// Whether the system reads path from a root of its own rather than from the
// working directory: /folder; on Windows also \\server\share, \folder, C:\folder
// (and C:folder, which is left as given).
bool rooted(const std::string &path);

// dir and name joined with one separator ("" + name is name).
std::string joinpath(const std::string &dir, const std::string &name);

// Whether path is a directory (or a link to one).
bool isdirectory(const char *path);

// The folder holding the running program as a UTF-8 path, "" when the
// system cannot say (GetModuleFileNameW; /proc/self/exe on Linux).
std::string programdirectory();

// Makes dir the working directory.
result changedirectory(const std::string &dir);

// The folder of the current user's own data for an application named app:
// %LOCALAPPDATA%\app on Windows; elsewhere $XDG_DATA_HOME/app, with
// ~/.local/share as XDG_DATA_HOME when that is unset or not an absolute path.
// "" when neither is known. Not made here.
std::string userdatadirectory(const char *app);

// Makes dir and any missing parents, readable by the user alone (an existing
// directory is fine).
result makedirectories(const std::string &dir);

// Whether a new file can be made in dir: one is made under a temporary name
// (see istemporaryname) and removed at once.
result canwritein(const std::string &dir);

// Whether name is one of the temporary files writewhole makes beside its
// target: "<target>.<process id>-<counter>.tmp" with a non-empty target and
// decimal numbers; gives the process id.
bool istemporaryname(const std::string &name, unsigned long &pid);

// Whether the process with this id has ended (an id in use by any process,
// or one this system cannot check, counts as running).
bool processgone(unsigned long pid);

// Removes the temporary files in dir (istemporaryname) whose process has
// ended: what a write cut short by a crash or a kill left. Nothing else is
// touched. Returns the names removed.
std::vector<std::string> removeleftovers(const std::string &dir);

// The names in dir ("." and ".." left out; none when it cannot be read).
std::vector<std::string> listdirectory(const std::string &dir);

// Removes the file (or link) at path.
bool removefile(const std::string &path);
// The program's arguments after its name, as UTF-8 (on Windows read from the
// wide command line, so any name the player's files have comes through).
std::vector<std::string> arguments(int argc, char **argv);

// path made absolute against the folder base, the working directory when
// base is "" (unchanged when it is absolute already, or when no folder can be had).
std::string absolute(const std::string &path, const std::string &base = "");

}  // namespace osfile
