// The safe file primitives on Windows: UTF-8 names anywhere in a path, writes
// through an exclusive temporary moved over the old file, and files that are
// not ours to replace (read-only, directories, devices) left alone.
#include <gtest/gtest.h>

#include <errno.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "osfile.h"
#include "scratchdir.h"

namespace fs = std::filesystem;

namespace {

// The names in the working directory
std::vector<std::string> entries() {
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(".")) {
        // A filename's u8string holds char8_t, so its bytes are reinterpreted as char to compare
        // them with plain std::string literals.
        const std::u8string name = e.path().filename().u8string();
        names.emplace_back(reinterpret_cast<const char *>(name.data()), name.size());
    }
    // Sorted so that tests can compare against a sorted vector whatever order the directory
    // iterator yields.
    std::sort(names.begin(), names.end());
    return names;
}

// Passes the string's data and length to writewhole, following links unless a test chooses another
// target.
osfile::result write(const char *path, const std::string &bytes, osfile::target how = osfile::target::followlinks) {
    return osfile::writewhole(path, bytes.data(), bytes.size(), how, true);
}

// A failed read marks the test failed with the path and reason, but the test goes on and the bytes
// read so far (possibly none) are still returned.
std::string readback(const char *path) {
    std::string bytes;
    osfile::result r = osfile::readwhole(path, true, bytes);
    EXPECT_TRUE(r) << path << ": " << r.reason;
    return bytes;
}

TEST(osfile_windows, utf8_names_are_written_and_read_back) {
    scratchdir dir;
    // One ASCII name and three with escaped multi-byte UTF-8 sequences, including a four-byte one.
    const char *names[] = {"plain.cfg", "gr\xc3\xbc\xc3\x9f.cfg", "\xe5\x9c\xb0\xe5\x9b\xbe.bmp",
                           "emoji \xf0\x9f\x8c\x8a.png"};
    // The folder's own name is non-ASCII too, so the directory part of each path needs the same
    // conversion as the file name.
    fs::create_directory(fs::u8path("Spiele f\xc3\xbcr mich"));
    for (const char *name : names) {
        SCOPED_TRACE(name);
        const std::string path = std::string("Spiele f\xc3\xbcr mich/") + name;
        ASSERT_TRUE(write(path.c_str(), "line one\nline two\n"));
        EXPECT_EQ(readback(path.c_str()), "line one\nline two\n") << "byte for byte, no CR added";
        EXPECT_TRUE(fs::exists(fs::u8path(path))) << "the name as Windows sees it";
        // A second, shorter write that reads back exactly shows the old file was replaced, not
        // overwritten in place with a longer tail left over.
        ASSERT_TRUE(write(path.c_str(), "shorter\n"));
        EXPECT_EQ(readback(path.c_str()), "shorter\n");
    }
    fs::current_path(fs::u8path("Spiele f\xc3\xbcr mich"));
    // Exactly one entry per name: a temporary left by either write of any name would make the
    // count larger.
    EXPECT_EQ(entries().size(), std::size(names)) << "no temporary left behind";
    const std::string cwd = osfile::workingdirectory();
    // The expected separator is a backslash, and only the suffix is compared because the scratch
    // directory's location varies.
    const std::string folder = "\\Spiele f\xc3\xbcr mich";
    ASSERT_GE(cwd.size(), folder.size());
    EXPECT_EQ(cwd.substr(cwd.size() - folder.size()), folder) << "the working directory in UTF-8";
    for (const char *name : names) EXPECT_TRUE(osfile::exists((cwd + "\\" + name).c_str())) << name;
    EXPECT_FALSE(osfile::exists("missing"));
    std::string bytes;
    // Bytes that are not a UTF-8 sequence get their own reason rather than a file-system error.
    EXPECT_EQ(osfile::readwhole("\xff\xfe", false, bytes).reason, "Not a UTF-8 name");
}

// A read-only file keeps its bytes and its attribute; the write says why.
TEST(osfile_windows, a_read_only_file_is_left_alone) {
    scratchdir dir;
    scratchdir::write("save.cfg", "old");
    ASSERT_TRUE(SetFileAttributesW(L"save.cfg", FILE_ATTRIBUTE_READONLY));
    // Both targets must refuse the same way, with EACCES and the same reason.
    for (osfile::target how : {osfile::target::followlinks, osfile::target::replacelink}) {
        osfile::result r = write("save.cfg", "new", how);
        EXPECT_EQ(r.error, EACCES);
        EXPECT_EQ(r.reason, "Read-only file");
    }
    EXPECT_EQ(readback("save.cfg"), "old");
    EXPECT_TRUE(GetFileAttributesW(L"save.cfg") & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(entries(), std::vector<std::string>{"save.cfg"});
    // The attribute is cleared at the end so the file can be deleted again.
    SetFileAttributesW(L"save.cfg", FILE_ATTRIBUTE_NORMAL);
}

// A write that cannot complete leaves the old file whole and no temporary:
// here the move is refused because another program holds the file open
// without sharing it.
TEST(osfile_windows, a_failed_replace_keeps_the_old_file) {
    scratchdir dir;
    scratchdir::write("tilemap.bmp", "old picture");
    // A share mode of 0 lets no other open of the file succeed, including one for deleting or
    // renaming it, until the handle is closed.
    HANDLE held = CreateFileW(L"tilemap.bmp", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    osfile::result r = write("tilemap.bmp", std::string(100000, 'n'), osfile::target::replacelink);
    // Closed before the checks so that readback below can open the file.
    CloseHandle(held);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, EACCES) << r.reason;
    EXPECT_EQ(readback("tilemap.bmp"), "old picture");
    EXPECT_EQ(entries(), std::vector<std::string>{"tilemap.bmp"});
}

TEST(osfile_windows, what_is_not_a_regular_file_is_refused) {
    scratchdir dir;
    fs::create_directory("adir");
    scratchdir::write("taken", "x");
    struct readcase {
        const char *path;
        int error;
        const char *reason;
    };
    // NUL is the Windows null device, and an empty path is refused before any lookup. The missing
    // case expects the C library's own message for ENOENT.
    const readcase reads[] = {
        {"adir", EISDIR, "Is a directory"},
        {"NUL", EINVAL, "Is a device"},
        {"missing", ENOENT, strerror(ENOENT)},
        {"", EINVAL, "No file name"},
    };
    for (const readcase &c : reads) {
        SCOPED_TRACE(c.path);
        osfile::result why;
        EXPECT_EQ(osfile::openread(c.path, true, &why), nullptr);
        EXPECT_EQ(why.error, c.error);
        EXPECT_EQ(why.reason, c.reason);
    }
    struct writecase {
        const char *path;
        osfile::target how;
        int error;
        const char *reason;
    };
    // A directory is refused under both targets, newonly refuses any existing file, and a missing
    // parent directory gives ENOENT.
    const writecase writes[] = {
        {"adir", osfile::target::replacelink, EISDIR, "Is a directory"},
        {"adir", osfile::target::followlinks, EISDIR, "Is a directory"},
        {"taken", osfile::target::newonly, EEXIST, "File exists"},
        {"missing/out", osfile::target::replacelink, ENOENT, strerror(ENOENT)},
    };
    for (const writecase &c : writes) {
        SCOPED_TRACE(c.path);
        osfile::result r = write(c.path, "new", c.how);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.reason, c.reason);
    }
    EXPECT_TRUE(fs::is_directory("adir"));
    EXPECT_EQ(readback("taken"), "x");
    // Only the two entries made here remain: no refused write left a temporary.
    EXPECT_EQ(entries(), (std::vector<std::string>{"adir", "taken"}));
}

TEST(osfile_windows, numbered_files_take_the_next_free_number) {
    scratchdir dir;
    scratchdir::write("screenshot000.png", "old");
    std::string name;
    osfile::result why;
    // With screenshot000.png taken, the call returns 1 and sets name to screenshot001.png, leaving
    // the existing file untouched.
    EXPECT_EQ(osfile::writenumbered("screenshot", ".png", 0, "new", 3, name, &why), 1) << why.reason;
    EXPECT_EQ(name, "screenshot001.png");
    EXPECT_EQ(readback("screenshot000.png"), "old");
    EXPECT_EQ(readback("screenshot001.png"), "new");
}

}  // namespace

// The folders the game looks in: the exe's own, the player's, and the
// temporary files a crashed run leaves there.
TEST(osfile_windows, folders_of_the_program_and_the_player) {
    wchar_t self[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    // Compared as paths, so the UTF-8 string from programdirectory must convert to exactly the
    // exe's parent folder.
    EXPECT_EQ(fs::path(self).parent_path(), fs::u8path(osfile::programdirectory()));
    EXPECT_TRUE(osfile::isdirectory(osfile::programdirectory().c_str()));

    wchar_t local[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH), 0u);
    EXPECT_EQ(fs::u8path(osfile::userdatadirectory("quarnvale")), fs::path(local) / "quarnvale");

    scratchdir dir;
    // None of a, b or quarnvale exists yet, so makedirectories must create every level of the
    // backslash-separated path.
    const std::string made = osfile::joinpath(osfile::workingdirectory(), "a\\b\\quarnvale");
    ASSERT_TRUE(osfile::makedirectories(made));
    EXPECT_TRUE(fs::is_directory(fs::u8path(made)));
    EXPECT_TRUE(osfile::canwritein(made));
    // canwritein may probe by writing, but the folder must be empty afterwards.
    EXPECT_TRUE(fs::is_empty(fs::u8path(made))) << "the check leaves nothing behind";
    EXPECT_TRUE(osfile::changedirectory(made));
    EXPECT_EQ(fs::current_path(), fs::u8path(made));
}

TEST(osfile_windows, leftovers_of_ended_processes_are_removed) {
    scratchdir dir;
    // A process that has ended: its id is free once its handle is closed.
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // A non-const array, because CreateProcessW may modify its command-line buffer.
    wchar_t command[] = L"cmd.exe /c exit 0";
    ASSERT_TRUE(CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi));
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    const unsigned long deadpid = pi.dwProcessId;
    ASSERT_TRUE(osfile::processgone(deadpid));
    // The running test process is the live case, so processgone must tell the two apart.
    ASSERT_FALSE(osfile::processgone(GetCurrentProcessId()));

    const std::string dead = std::to_string(deadpid), live = std::to_string(GetCurrentProcessId());
    // Only the first name combines a dead process id, a -number part and a final .tmp. The others
    // differ in one way each: a live id, a trailing .bak, or no -number part.
    for (const std::string &name : {"save.cfg." + dead + "-0.tmp", "save.cfg." + live + "-0.tmp",
                                    "save.cfg." + dead + "-0.tmp.bak", "notes." + dead + ".tmp"})
        ASSERT_TRUE(write(name.c_str(), "half"));
    // removeleftovers returns the names it deleted, so exactly the dead process's temporary is
    // expected.
    EXPECT_EQ(osfile::removeleftovers(osfile::workingdirectory()), std::vector<std::string>{"save.cfg." + dead + "-0.tmp"});
    std::vector<std::string> kept = {"notes." + dead + ".tmp", "save.cfg." + dead + "-0.tmp.bak",
                                     "save.cfg." + live + "-0.tmp"};
    // Sorted to match the order entries() returns.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(entries(), kept);
}
