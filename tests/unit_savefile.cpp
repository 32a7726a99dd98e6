// "save.cfg" is never left half-written: a process killed while saving, a
// write that fails part way, and a directory that refuses new files.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "config.h"
#include "scratchdir.h"
#include "stdcapture.h"

namespace fs = std::filesystem;

namespace {

// The whole file the game writes for a record with this field of view.
std::string fileforfov(short fov) {
    scratchdir dir;
    config c;
    c.fov = fov;
    c.itemserver = std::string(3000, 'x');  // long enough that a write takes a few calls
    c.save();
    return scratchdir::read(savefile);
}

// A child saves over and over, alternating two records, and is killed at
// varying moments; every time the file left is one of the two, complete.
TEST(save_file, a_kill_while_saving_leaves_a_complete_file) {
    const std::string a = fileforfov(11), b = fileforfov(22);
    ASSERT_NE(a, b);
    scratchdir dir;
    scratchdir::write(savefile, a);
    int partial = 0;
    for (int round = 0; round < 60; round++) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            config c;
            c.itemserver = std::string(3000, 'x');
            for (unsigned i = 0;; i++) {
                c.fov = i % 2 ? 11 : 22;
                c.save();
            }
        }
        timespec wait = {0, 200000L + 97000L * (round % 23)};
        nanosleep(&wait, nullptr);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        std::string now = scratchdir::read(savefile);
        if (now != a && now != b) partial++;
    }
    EXPECT_EQ(partial, 0);
}

// A write that fails part way (here: the file size limit, as on a full disk)
// keeps the previous file byte for byte.
TEST(save_file, a_failed_write_keeps_the_previous_file) {
    scratchdir dir;
    const std::string old = "# mine\ngr.fov=42\n";
    scratchdir::write(savefile, old);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit = {100, 100};  // less than the eleven lines
        setrlimit(RLIMIT_FSIZE, &limit);
        config c;
        c.fov = 7;
        stdcapture out;
        c.save();
        // One warning naming the file and the reason
        _exit(countof(out.text(), "save.cfg: File too large; the settings are not saved") == 1 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "no warning naming save.cfg and the reason";
    EXPECT_EQ(scratchdir::read(savefile), old);
    for (const auto &e : fs::directory_iterator(dir.path)) EXPECT_EQ(e.path().filename(), savefile) << "left behind";
}

// A directory that refuses new files (a read-only mount) with a writable
// "save.cfg" in it (a file mounted from elsewhere): the file is rewritten in place.
TEST(save_file, unwritable_directory_with_a_writable_file_writes_in_place) {
    scratchdir outside;
    scratchdir::write("writable.cfg", "gr.fov=12\n");
    fs::path writable = outside.path / "writable.cfg";
    scratchdir dir;
    scratchdir::write(savefile, "");
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "no private mount namespace here";
    ASSERT_EQ(mount(dir.path.c_str(), dir.path.c_str(), nullptr, MS_BIND, nullptr), 0);
    ASSERT_EQ(mount(nullptr, dir.path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
    fs::path target = dir.path / savefile;
    ASSERT_EQ(mount(writable.c_str(), target.c_str(), nullptr, MS_BIND, nullptr), 0);
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    ASSERT_EQ(fopen("probe", "w"), nullptr);  // the directory takes no new file

    config c;
    EXPECT_EQ(c.fov, 12);
    c.fov = 13;
    c.save();
    std::string now = scratchdir::read(savefile);
    EXPECT_NE(now.find("gr.fov=13\n"), std::string::npos);
    EXPECT_EQ(now.rfind("# health options\n", 0), 0u);
    for (const auto &e : fs::directory_iterator(dir.path)) EXPECT_EQ(e.path().filename(), savefile) << "left behind";
    umount(target.c_str());
    umount(dir.path.c_str());
    EXPECT_NE(scratchdir::read(writable.string()).find("gr.fov=13\n"), std::string::npos);
}

}  // namespace
