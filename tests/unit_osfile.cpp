// The safe file primitives on the real file system: reads refuse anything but
// a regular file without blocking; writes go through an exclusive temporary,
// treat links as asked, survive a full disk and never share a temporary.
#include <gtest/gtest.h>

#include <errno.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "hostilefs.h"
#include "osfile.h"
#include "scratchdir.h"

namespace fs = std::filesystem;

namespace {

// Files in the working directory other than the given ones: leftovers.
std::vector<std::string> othersthan(std::initializer_list<std::string> expected) {
    // Names are collected in directory iteration order, which is unspecified; every caller
    // compares the result with an empty vector, so the order never matters.
    std::vector<std::string> extra;
    for (const auto &e : fs::directory_iterator("."))
        if (std::find(expected.begin(), expected.end(), e.path().filename().string()) == expected.end())
            extra.push_back(e.path().filename().string());
    return extra;
}

// Every write in these tests passes false as the last argument of writewhole, so call sites only
// name the path, the bytes and the target mode.
osfile::result write(const char *path, const std::string &bytes, osfile::target how) {
    return osfile::writewhole(path, bytes.data(), bytes.size(), how, false);
}

// For each node kind in allnodekinds, in both binary and text mode, openread and readwhole must
// both fail with the same reason, openread must give no FILE and bytes must stay empty; the result
// is also compared with hung so that a read that blocks shows up as a failure.
TEST(osfile, reads_refuse_anything_but_a_regular_file_without_blocking) {
    scratchdir dir;
    scratchdir::write("plain", "bytes");
    // One name is reused for every kind, so the node is removed at the end of each pass before
    // plantnode makes the next one.
    for (nodekind kind : allnodekinds) {
        SCOPED_TRACE(nodename(kind));
        ASSERT_TRUE(plantnode(kind, "node"));
        for (bool text : {false, true}) {
            int code = inchild([&] {
                osfile::result why;
                FILE *f = osfile::openread("node", text, &why);
                std::string bytes;
                osfile::result whole = osfile::readwhole("node", text, bytes);
                return f == nullptr && why.reason == nodereason(kind) && whole.reason == why.reason && bytes.empty()
                           ? 0
                           : 1;
            });
            EXPECT_NE(code, hung) << "a read blocked";
            EXPECT_EQ(code, 0);
        }
        fs::remove("node");
    }
    // A regular file still reads normally, and a missing name reports ENOENT with the system's own
    // message as its reason.
    std::string bytes;
    EXPECT_TRUE(osfile::readwhole("plain", false, bytes));
    EXPECT_EQ(bytes, "bytes");
    osfile::result missing = osfile::readwhole("missing", false, bytes);
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_EQ(missing.reason, strerror(ENOENT));
}

// A link at the name: replaced, followed or left alone as asked; the file it
// points to changes only when the links are followed.
TEST(osfile, writes_treat_a_link_at_the_name_as_asked) {
    // Each row says what one target mode must do when "out" is a link to "victim", with the victim
    // either present or not yet created.
    struct linkcase {
        osfile::target how;
        bool dangling;          // the link points at nothing yet
        bool ok;                // the write happens
        bool linkstays;         // "out" is still the link afterwards
        bool pointedgetsbytes;  // "victim" holds the new bytes afterwards
    };
    // Reading the table: replacelink always leaves "out" as a regular file and never touches the
    // victim; followlinks writes through the link and creates the victim if the link dangles;
    // newonly refuses with EEXIST even when the link dangles.
    const linkcase cases[] = {
        {osfile::target::replacelink, false, true, false, false},
        {osfile::target::replacelink, true, true, false, false},
        {osfile::target::followlinks, false, true, true, true},
        {osfile::target::followlinks, true, true, true, true},
        {osfile::target::newonly, false, false, true, false},
        {osfile::target::newonly, true, false, true, false},
    };
    scratchdir dir;
    for (const linkcase &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.how) << (c.dangling ? ", dangling" : ""));
        // In the dangling rows "victim" is not created, so the link points at nothing when the
        // write happens.
        if (!c.dangling) scratchdir::write("victim", "precious");
        fs::create_symlink("victim", "out");
        osfile::result r = write("out", "new", c.how);
        EXPECT_EQ(bool(r), c.ok) << r.reason;
        EXPECT_EQ(r.error, c.ok ? 0 : EEXIST);
        EXPECT_EQ(fs::is_symlink("out"), c.linkstays);
        // "out" is only read when it is no longer a link; a link that stayed is compared as "",
        // which is what its row expects.
        EXPECT_EQ(fs::is_symlink("out") ? "" : scratchdir::read("out"), c.linkstays ? "" : "new");
        // Worked cases: followlinks with a dangling link expects "new", so the victim must now
        // exist; newonly with a dangling link expects "", so fs::exists must stay false.
        const char *victim = c.pointedgetsbytes ? "new" : c.dangling ? "" : "precious";
        EXPECT_EQ(fs::exists("victim"), *victim != 0) << "a file appeared behind the link";
        EXPECT_EQ(scratchdir::read("victim"), victim);
        // Any other name left in the directory would be a temporary that the write failed to clean
        // up.
        EXPECT_EQ(othersthan({"out", "victim"}), std::vector<std::string>{});
        // Both names are removed so the next row starts in an empty directory; removing a victim
        // that never existed just returns false.
        fs::remove("out");
        fs::remove("victim");
    }
}

// Every write that fails part way leaves the old file whole and no
// temporary behind, and says why.
TEST(osfile, a_full_disk_leaves_the_old_file_whole) {
    scratchdir dir;
    // The 100-byte old file fits under the 1000 passed to fillthediskat and the 5000-byte new
    // content does not, so each write must stop part way with EFBIG.
    const std::string old(100, 'o'), big(5000, 'n');
    for (osfile::target how : {osfile::target::replacelink, osfile::target::followlinks}) {
        SCOPED_TRACE(int(how));
        scratchdir::write("out", old);
        // fillthediskat is only called inside inchild, so the limit never applies to the checks
        // and cleanup that follow.
        int code = inchild([&] {
            fillthediskat(1000);
            osfile::result r = write("out", big, how);
            return !r && r.error == EFBIG && r.reason == strerror(EFBIG) ? 0 : 1;
        });
        EXPECT_EQ(code, 0);
        // After the failed write the old 100 bytes must still be there, and nothing else may be
        // left in the directory.
        EXPECT_EQ(scratchdir::read("out"), old);
        EXPECT_EQ(othersthan({"out"}), std::vector<std::string>{});
    }
    // A new name that cannot be filled is not left behind half-written.
    fs::remove("out");
    // With newonly there was no old file, so a failed write must leave the directory completely
    // empty, not even a partial "out".
    int code = inchild([&] {
        fillthediskat(1000);
        return write("out", big, osfile::target::newonly).error == EFBIG ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(othersthan({}), std::vector<std::string>{});
}

// Another writer's temporary (whatever its name) is never opened by a second
// writer; two processes writing the same file at once leave one whole version.
TEST(osfile, two_writers_never_share_a_temporary) {
    scratchdir dir;
    // "out.tmp" stands in for another writer's temporary; neither writer may open, overwrite or
    // remove it.
    scratchdir::write("out.tmp", "someone else's");
    // The two contents differ in both length and letter, so a read that mixes them or catches one
    // half written matches neither a nor b.
    const std::string a(200000, 'a'), b(150000, 'b');
    pid_t writers[2];
    for (int w = 0; w < 2; w++) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        // The children leave through _exit, so gtest's own exit handling never runs in them; a
        // failed write gives status 1.
        if (writers[w] == 0) {
            for (int i = 0; i < 100; i++)
                if (!write("out", w ? b : a, osfile::target::followlinks)) _exit(1);
            _exit(0);
        }
    }
    int torn = 0, reads = 0;
    // The parent keeps reading "out" while either writer is still running; WNOHANG keeps each poll
    // from blocking.
    for (int running = 2; running > 0;) {
        std::string now = scratchdir::read("out");
        reads++;
        // An empty read is not counted as torn, since before the first finished write "out" may
        // not exist yet.
        if (!now.empty() && now != a && now != b) torn++;
        running = 0;
        for (pid_t &p : writers) {
            int status;
            if (p > 0 && waitpid(p, &status, WNOHANG) == p) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                // A reaped writer is set to 0 so it is neither waited on again nor counted as
                // running.
                p = 0;
            }
            running += p > 0;
        }
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    std::string last = scratchdir::read("out");
    EXPECT_TRUE(last == a || last == b);
    EXPECT_EQ(scratchdir::read("out.tmp"), "someone else's");
    EXPECT_EQ(othersthan({"out", "out.tmp"}), std::vector<std::string>{});
}

TEST(osfile, numbered_files_take_the_next_free_number) {
    struct numbercase {
        const char *what;
        // A name starting with "@" is made as a link to "victim" rather than as a file.
        std::vector<std::string> taken;  // names already there ("@" prefix: a link to "victim")
        int first;
        int expected;
    };
    // Worked rows: with 000 and 002 taken and a start of 0 the gap 001 is used; with only 000
    // taken and a start of 5 the result is 5; with 999 taken the result is 1000, and %03d is only
    // a minimum width, so the name is shot1000.png.
    const numbercase cases[] = {
        {"empty directory", {}, 0, 0},
        {"two taken", {"shot000.png", "shot001.png"}, 0, 2},
        {"a gap is filled", {"shot000.png", "shot002.png"}, 0, 1},
        {"counting on from the last one", {"shot000.png"}, 5, 5},
        {"a link is a taken name", {"@shot000.png"}, 0, 1},
        {"four digits", {"shot999.png"}, 999, 1000},
    };
    scratchdir dir;
    for (const numbercase &c : cases) {
        SCOPED_TRACE(c.what);
        scratchdir::write("victim", "precious");
        for (const std::string &name : c.taken) {
            if (name[0] == '@') fs::create_symlink("victim", name.substr(1));
            else scratchdir::write(name, "old " + name);
        }
        std::string name;
        osfile::result why;
        // The content "new" is 3 bytes; name receives the file name that was chosen and why the
        // reason for a failure.
        int n = osfile::writenumbered("shot", ".png", c.first, "new", 3, name, &why);
        EXPECT_EQ(n, c.expected) << why.reason;
        char expected[32];
        snprintf(expected, sizeof expected, "shot%03d.png", c.expected);
        EXPECT_EQ(name, expected);
        EXPECT_EQ(scratchdir::read(name), "new");
        for (const std::string &taken : c.taken) {
            // Links are skipped here because reading through them would read "victim", which is
            // checked once below.
            if (taken[0] != '@') {
                EXPECT_EQ(scratchdir::read(taken), "old " + taken);
            }
        }
        // If "victim" is unchanged, the write did not go through a link that held a taken number.
        EXPECT_EQ(scratchdir::read("victim"), "precious");
        // Everything is cleared, including "victim", so each case starts from an empty directory.
        for (const auto &e : fs::directory_iterator(".")) fs::remove(e.path());
    }
}

// The temporary names a write makes, and near misses that belong to nobody here.
TEST(osfile, temporary_names_are_told_exactly) {
    struct row {
        const char *name;
        unsigned long pid;  // 0: not a temporary name
    };
    // Only stem.pid-counter.tmp is accepted, with decimal digits in both numbers; the table
    // rejects an empty stem or number, a pid of zero, leading zeros in either number, a ten-digit
    // pid, a missing dot, another separator, upper case and anything after ".tmp".
    const row rows[] = {
        {"save.cfg.1234-0.tmp", 1234},
        {"screenshot000.png.7-12.tmp", 7},
        {"a.1-1.tmp", 1},
        {"x.y.z.99-5.tmp", 99},
        {"save.cfg.1234-.tmp", 0},
        {"save.cfg.-0.tmp", 0},
        {".1234-0.tmp", 0},
        {"save.cfg1234-0.tmp", 0},
        {"save.cfg.1234_0.tmp", 0},
        {"save.cfg.12a4-0.tmp", 0},
        {"save.cfg.1234-0.tmp.bak", 0},
        {"save.cfg.1234-0.TMP", 0},
        {"save.cfg.1234-0tmp", 0},
        {"save.cfg.01234-0.tmp", 0},
        {"save.cfg.1234-00.tmp", 0},
        {"save.cfg.0-0.tmp", 0},
        {"save.cfg.1234567890-0.tmp", 0},
        {"1234-0.tmp", 0},
        {"save.cfg.tmp", 0},
        {"save.cfg. 12-0.tmp", 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        // The pid out-parameter is only checked for names that are accepted.
        unsigned long pid = 0;
        EXPECT_EQ(osfile::istemporaryname(r.name, pid), r.pid != 0);
        if (r.pid != 0) {
            EXPECT_EQ(pid, r.pid);
        }
    }
}

// At start the game removes what a crashed run's writes left: only files of
// exactly that name whose process has ended.
TEST(osfile, leftovers_of_ended_processes_are_removed) {
    scratchdir dir;
    // A process id that was in use a moment ago and is free now.
    pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    // Reaping matters: until waitpid runs, the exited child still holds its id as a zombie.
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(osfile::processgone((unsigned long)child));
    ASSERT_FALSE(osfile::processgone((unsigned long)getpid()));
    // Process 1 exists on every running system, so it can never count as gone.
    ASSERT_FALSE(osfile::processgone(1));

    const std::string dead = std::to_string(child), live = std::to_string(getpid());
    // Each name in gone has the exact temporary form and the dead child's pid, so all of them must
    // be removed.
    const std::vector<std::string> gone = {"save.cfg." + dead + "-0.tmp", "tilemap.bmp." + dead + "-3.tmp",
                                           "screenshot004.png." + dead + "-1.tmp"};
    // Each name in stay fails in one way: the pid is still alive, the pid is 1, text follows
    // ".tmp", the counter is not a number, the stem is empty, the dot is missing, or there is no
    // temporary form at all.
    const std::vector<std::string> stay = {"save.cfg." + live + "-0.tmp",
                                           "save.cfg.1-0.tmp",
                                           "save.cfg." + dead + "-0.tmp.bak",
                                           "save.cfg." + dead + "-x.tmp",
                                           "." + dead + "-0.tmp",
                                           "save.cfg" + dead + "-0.tmp",
                                           "save.cfg",
                                           "notes." + dead + ".tmp"};
    for (const std::string &name : gone) scratchdir::write(name, "half");
    for (const std::string &name : stay) scratchdir::write(name, "keep");
    // A directory of that name is no leftover file; a link of that name is
    // removed as a link, the file it points at stays.
    fs::create_directory("data.cfg." + dead + "-0.tmp");
    fs::create_symlink("save.cfg", "link.cfg." + dead + "-9.tmp");

    // The removed names are sorted before comparing, because the order in which the directory is
    // scanned is unspecified.
    std::vector<std::string> removed = osfile::removeleftovers(dir.path.string());
    std::sort(removed.begin(), removed.end());
    std::vector<std::string> expected = gone;
    expected.push_back("link.cfg." + dead + "-9.tmp");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    // symlink_status checks the name itself, so a link that is still there counts as existing
    // whatever it points to.
    for (const std::string &name : gone) EXPECT_FALSE(fs::exists(fs::symlink_status(name))) << name;
    for (const std::string &name : stay) EXPECT_EQ(scratchdir::read(name), "keep") << name;
    EXPECT_TRUE(fs::is_directory("data.cfg." + dead + "-0.tmp"));
    EXPECT_FALSE(fs::exists(fs::symlink_status("link.cfg." + dead + "-9.tmp")));
    // A directory that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(osfile::removeleftovers((dir.path / "nowhere").string()).empty());
}

// What a write says when it cannot be made at all.
TEST(osfile, failures_name_their_reason) {
    scratchdir dir;
    fs::create_directory("adir");
    fs::create_directory("adir/inside");
    scratchdir::write("taken", "x");
    ASSERT_TRUE(plantnode(nodekind::fifo, "fifo"));
    fs::create_symlink("fifo", "tofifo");
    struct failcase {
        const char *path;
        osfile::target how;
        int error;
        const char *reason;
    };
    // Some reasons are the writer's own texts rather than strerror, such as "Is a FIFO" with
    // EINVAL and "No file name" for an empty path; only a missing parent directory reports the
    // system message.
    const failcase cases[] = {
        {"adir", osfile::target::replacelink, EISDIR, "Is a directory"},
        {"adir", osfile::target::followlinks, EISDIR, "Is a directory"},
        {"taken", osfile::target::newonly, EEXIST, "File exists"},
        {"fifo", osfile::target::replacelink, EINVAL, "Is a FIFO"},
        {"tofifo", osfile::target::followlinks, EINVAL, "Is a FIFO"},
        {"missing/out", osfile::target::replacelink, ENOENT, strerror(ENOENT)},
        {"", osfile::target::replacelink, EINVAL, "No file name"},
    };
    for (const failcase &c : cases) {
        SCOPED_TRACE(c.path);
        osfile::result r = write(c.path, "new", c.how);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.reason, c.reason);
    }
    // None of the failed writes may change or remove what was already at the name, or leave a
    // temporary behind.
    EXPECT_TRUE(fs::is_directory("adir/inside"));
    EXPECT_EQ(scratchdir::read("taken"), "x");
    EXPECT_TRUE(fs::is_fifo("fifo"));
    EXPECT_EQ(othersthan({"adir", "taken", "fifo", "tofifo"}), std::vector<std::string>{});

    // The working directory deleted under the writer.
    fs::create_directory("gone");
    // After this step the process's working directory has been deleted, so a write to a relative
    // name has no directory it can go into.
    fs::current_path("gone");
    fs::remove(dir.path / "gone");
    osfile::result r = write("out", "new", osfile::target::replacelink);
    // The old directory is restored right after the write, so the checks and the scratchdir
    // cleanup run from a directory that exists.
    fs::current_path(dir.path);
    EXPECT_EQ(r.error, ENOENT);
    EXPECT_EQ(r.reason, "Its directory has been deleted");
}

}  // namespace

// The file is 10 bytes: a limit of 10 or SIZE_MAX reads it whole, while 9 or 0 fails with EFBIG;
// bytes starts as "left over" to show that success replaces it and failure clears it.
TEST(osfile, a_read_stops_at_its_limit) {
    scratchdir dir;
    scratchdir::write("ten", "0123456789");
    struct {
        size_t limit;
        int error;
        std::string bytes;
    } cases[] = {{10, 0, "0123456789"}, {9, EFBIG, ""}, {0, EFBIG, ""}, {SIZE_MAX, 0, "0123456789"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.limit);
        std::string bytes = "left over";
        const osfile::result r = osfile::readwhole("ten", false, bytes, c.limit);
        EXPECT_EQ(r.error, c.error) << r.reason;
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST(osfile, paths_made_absolute_against_the_working_directory) {
    scratchdir dir;
    // Relative paths are joined to this directory with a slash.
    const std::string here = osfile::workingdirectory();
    ASSERT_FALSE(here.empty());
    struct {
        const char *path;
        std::string absolute;
    } cases[] = {{"map.png", here + "/map.png"},
                 {"sub/map.png", here + "/sub/map.png"},
                 {"../map.png", here + "/../map.png"},
                 {"/elsewhere/map.png", "/elsewhere/map.png"},
                 {"", ""}};
    // Joining does not normalise, so "../map.png" keeps its "..", an absolute path is returned as
    // it is and an empty path stays empty.
    for (const auto &c : cases) EXPECT_EQ(osfile::absolute(c.path), c.absolute) << c.path;
}

TEST(osfile, arguments_are_the_words_after_the_program_name) {
    // argv[0] is the program name and is dropped; the last word has a space and non-ASCII bytes,
    // which must come through unchanged as one argument.
    char name[] = "quarnvale", map[] = "--map", file[] = "my map \xc3\xa4.png";
    char *argv[] = {name, map, file, nullptr};
    EXPECT_EQ(osfile::arguments(3, argv), (std::vector<std::string>{"--map", "my map \xc3\xa4.png"}));
    // With argc of 1 only the program name is there, so there are no arguments.
    EXPECT_TRUE(osfile::arguments(1, argv).empty());
}
