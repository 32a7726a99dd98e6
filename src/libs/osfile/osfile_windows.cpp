// The Windows side of osfile: UTF-8 names turned into the wide names Windows
// takes, a handle's own type checked before a read, and for a write an
// exclusive temporary moved over the target with MoveFileExW. Files are read
// and written byte for byte, as on Linux: the same save.cfg on both systems.
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include <cstring>

#include "osfile.h"

namespace osfile {
namespace {

result failure(int error, const char *reason = nullptr) { return result{error, reason ? reason : strerror(error)}; }

// errno for a Windows error code, for the reasons shown to the player
int errnofor(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_DIRECTORY: return EISDIR;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE: return EINVAL;
    default: return EIO;
    }
}

result lasterror() { return failure(errnofor(GetLastError())); }

// path as UTF-16; empty when it is not valid UTF-8
std::wstring wide(const std::string &path) {
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), (int)path.size(), nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring out((size_t)n, L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), (int)path.size(), out.data(), n);
    return out;
}

std::string utf8(const std::wstring &path) {
    int n = WideCharToMultiByte(CP_UTF8, 0, path.data(), (int)path.size(), nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? (size_t)n : 0, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, path.data(), (int)path.size(), out.data(), n, nullptr, nullptr);
    return out;
}

// Why an open handle is not a regular file we read or replace: a directory,
// a pipe, or a device such as CON or NUL.
result notregular(HANDLE h) {
    switch (GetFileType(h)) {
    case FILE_TYPE_DISK: {
        BY_HANDLE_FILE_INFORMATION info;
        if (GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return failure(EISDIR, "Is a directory");
        return result{};
    }
    case FILE_TYPE_PIPE: return failure(EINVAL, "Is a FIFO");
    case FILE_TYPE_CHAR: return failure(EINVAL, "Is a device");
    default: return failure(EINVAL, "Not a regular file");
    }
}

// Opens what is at name itself (a link is not followed) to look at it.
HANDLE openforlook(const std::wstring &name, bool followlinks) {
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followlinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, flags, nullptr);
}

// The file at the end of name's links: the name itself unless it is a link
// to an existing file.
std::wstring endoflinks(const std::wstring &name) {
    DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return name;
    HANDLE h = openforlook(name, true);
    if (h == INVALID_HANDLE_VALUE) return name;
    std::wstring resolved(32768, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h, resolved.data(), (DWORD)resolved.size(), FILE_NAME_NORMALIZED);
    CloseHandle(h);
    return n > 0 && n < resolved.size() ? resolved.substr(0, n) : name;
}

// Writes every byte and closes h: 0 once all of it is on the disk, else errno.
int writeandclose(HANDLE h, const void *bytes, size_t size) {
    const char *p = (const char *)bytes;
    int error = 0;
    while (error == 0 && size > 0) {
        DWORD chunk = size > 0x40000000 ? 0x40000000 : (DWORD)size, written = 0;
        if (!WriteFile(h, p, chunk, &written, nullptr)) error = errnofor(GetLastError());
        else if (written == 0) error = ENOSPC;
        p += written;
        size -= written;
    }
    if (error == 0 && !FlushFileBuffers(h)) error = errnofor(GetLastError());
    if (!CloseHandle(h) && error == 0) error = EIO;
    return error;
}

// A new file beside dest under a name nobody else uses: this process's id and
// a counter, created only if no file of that name exists.
HANDLE createtemp(const std::wstring &dest, std::wstring &tmp) {
    static unsigned counter = 0;
    for (int tries = 0; tries < 1000; tries++) {
        tmp = dest + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++) + L".tmp";
        HANDLE h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// A writable file in a directory that takes no new file.
result rewriteinplace(const std::wstring &dest, const void *bytes, size_t size) {
    HANDLE h = CreateFileW(dest.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return lasterror();
    int error = writeandclose(h, bytes, size);
    return error ? failure(error) : result{};
}

}  // namespace

FILE *openread(const char *path, bool, result *why) {
    result r;
    FILE *file = nullptr;
    const std::wstring name = path ? wide(path) : std::wstring();
    if (path == nullptr || *path == '\0') r = failure(EINVAL, "No file name");
    else if (name.empty()) r = failure(EINVAL, "Not a UTF-8 name");
    else {
        HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        int fd = -1;
        if (h == INVALID_HANDLE_VALUE) r = lasterror();
        else r = notregular(h);
        if (r && ((fd = _open_osfhandle((intptr_t)h, _O_RDONLY | _O_BINARY)) < 0 || !(file = _fdopen(fd, "rb"))))
            r = failure(EIO);
        if (file == nullptr) {
            if (fd >= 0) _close(fd);  // and the handle with it
            else if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        }
    }
    if (why != nullptr) *why = r;
    return file;
}

result writewhole(const char *path, const void *bytes, size_t size, target how, bool) {
    if (path == nullptr || *path == '\0') return failure(EINVAL, "No file name");
    const std::wstring name = wide(path);
    if (name.empty()) return failure(EINVAL, "Not a UTF-8 name");
    const std::wstring dest = how == target::followlinks ? endoflinks(name) : name;

    const DWORD attributes = GetFileAttributesW(dest.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    const bool link = exists && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    bool regular = false;
    if (exists && how == target::newonly) return failure(EEXIST, "File exists");
    if (exists && !(link && how == target::replacelink)) {
        HANDLE h = openforlook(dest, false);
        if (h == INVALID_HANDLE_VALUE) return lasterror();
        result kind = notregular(h);
        CloseHandle(h);
        if (!kind) return kind;  // never replace a directory or device
        regular = true;
        if (attributes & FILE_ATTRIBUTE_READONLY) return failure(EACCES, "Read-only file");
    }

    std::wstring tmp;
    HANDLE h = createtemp(dest, tmp);
    if (h == INVALID_HANDLE_VALUE) {
        int error = errnofor(GetLastError());
        if (how == target::followlinks && regular && error == EACCES) return rewriteinplace(dest, bytes, size);
        return failure(error);
    }
    int error = writeandclose(h, bytes, size);
    // The replaced file's attributes (hidden, archive) carry over
    if (error == 0 && regular) SetFileAttributesW(tmp.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_REPARSE_POINT));
    // Without MOVEFILE_REPLACE_EXISTING the move fails if the name was taken
    // meanwhile, which is what a new file must not overwrite.
    DWORD flags = MOVEFILE_WRITE_THROUGH | (how == target::newonly ? 0 : MOVEFILE_REPLACE_EXISTING);
    if (error == 0 && !MoveFileExW(tmp.c_str(), dest.c_str(), flags)) error = errnofor(GetLastError());
    if (error == 0) return result{};
    DeleteFileW(tmp.c_str());
    return error == EEXIST ? failure(EEXIST, "File exists") : failure(error);
}

const char separator = '\\';

bool rooted(const std::string &path) {
    return !path.empty() && (path[0] == '/' || path[0] == '\\' || (path.size() >= 2 && path[1] == ':'));
}

std::string workingdirectory() {
    DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::wstring cwd(n, L'\0');
    if (n == 0 || GetCurrentDirectoryW(n, cwd.data()) != n - 1) return std::string();
    cwd.resize(n - 1);
    return utf8(cwd);
}

bool exists(const char *path) {
    const std::wstring name = path ? wide(path) : std::wstring();
    return !name.empty() && GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool isdirectory(const char *path) {
    const std::wstring name = path ? wide(path) : std::wstring();
    const DWORD attributes = name.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string programdirectory() {
    std::wstring self(32768, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, self.data(), (DWORD)self.size());
    if (n == 0 || n >= self.size()) return std::string();
    self.resize(n);
    const size_t slash = self.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return std::string();
    // A drive's root keeps its backslash ("C:\")
    return utf8(self.substr(0, slash == 2 && self[1] == L':' ? 3 : slash));
}

result changedirectory(const std::string &dir) {
    const std::wstring name = wide(dir);
    if (name.empty()) return failure(EINVAL, "Not a UTF-8 name");
    return SetCurrentDirectoryW(name.c_str()) ? result{} : lasterror();
}

std::string userdatadirectory(const char *app) {
    DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
    if (n == 0) return std::string();
    std::wstring base(n, L'\0');
    if (GetEnvironmentVariableW(L"LOCALAPPDATA", base.data(), n) != n - 1) return std::string();
    base.resize(n - 1);
    return base.empty() ? std::string() : joinpath(utf8(base), app);
}

result makedirectories(const std::string &dir) {
    if (dir.empty()) return failure(ENOENT);
    if (isdirectory(dir.c_str())) return result{};
    const size_t slash = dir.find_last_of("\\/", dir.size() - 2);
    if (slash != std::string::npos && slash > 0 && dir[slash - 1] != ':') {
        if (result r = makedirectories(dir.substr(0, slash)); !r) return r;
    }
    const std::wstring name = wide(dir);
    if (name.empty()) return failure(EINVAL, "Not a UTF-8 name");
    if (!CreateDirectoryW(name.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return lasterror();
    return isdirectory(dir.c_str()) ? result{} : failure(ENOTDIR);
}

result canwritein(const std::string &dir) {
    const std::wstring name = wide(joinpath(dir, "write-test"));
    if (name.empty()) return failure(EINVAL, "Not a UTF-8 name");
    std::wstring tmp;
    HANDLE h = createtemp(name, tmp);
    if (h == INVALID_HANDLE_VALUE) return lasterror();
    CloseHandle(h);
    DeleteFileW(tmp.c_str());
    return result{};
}

bool processgone(unsigned long pid) {
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, (DWORD)pid);
    if (h == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
    DWORD code = 0;
    const bool ended = GetExitCodeProcess(h, &code) && code != STILL_ACTIVE;
    CloseHandle(h);
    return ended;
}

std::vector<std::string> listdirectory(const std::string &dir) {
    std::vector<std::string> names;
    const std::wstring pattern = wide(joinpath(dir, "*"));
    WIN32_FIND_DATAW found;
    HANDLE h = pattern.empty() ? INVALID_HANDLE_VALUE : FindFirstFileW(pattern.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(utf8(name));
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
}

bool removefile(const std::string &path) {
    const std::wstring name = wide(path);
    return !name.empty() && DeleteFileW(name.c_str());
}

// argv holds the arguments in the ANSI code page, which cannot spell every
// name (a file dropped onto the exe): the wide command line can.
std::vector<std::string> arguments(int argc, char **argv) {
    std::vector<std::string> out;
    int count = 0;
    LPWSTR *words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) {
        for (int i = 1; i < argc; i++) out.emplace_back(argv[i]);
        return out;
    }
    for (int i = 1; i < count; i++) out.push_back(utf8(words[i]));
    LocalFree(words);
    return out;
}

}  // namespace osfile
