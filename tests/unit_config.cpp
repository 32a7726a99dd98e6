// The settings file: value rules, the file written, hostile files and unwritable places.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "config.h"
#include "hostilefs.h"
#include "raylib.h"
#include "scratchdir.h"
#include "stdcapture.h"

namespace fs = std::filesystem;

namespace {

// Every test runs in a fresh empty directory of its own.
class config_file : public scratchtest {
protected:
    static void write(const std::string &name, const std::string &bytes) { scratchdir::write(name, bytes); }
    static std::string read(const std::string &name) { return scratchdir::read(name); }
};

// The record as plain values, so whole records compare in one line.
struct values {
    bool healthsleep = false, healthbreak = false, internalres = true, scale = true, crtmode = false;
    short viewdistance = 1, fov = 80, resolution = 1;
    std::string itemserver = "127.0.0.1:25570";
    bool firstlaunch = false;
    bool operator==(const values &) const = default;
};

values of(const config &c) {
    return {c.healthsleep,  c.healthbreak, c.internalres, c.scale,      c.crtmode,
            c.viewdistance, c.fov,         c.resolution,  c.itemserver, c.firstlaunch};
}

std::ostream &operator<<(std::ostream &o, const values &v) {
    return o << "{sleep " << v.healthsleep << " break " << v.healthbreak << " internalres " << v.internalres
             << " scale " << v.scale << " crt " << v.crtmode << " distance " << v.viewdistance << " fov " << v.fov
             << " resolution " << v.resolution << " item '" << v.itemserver << "' first " << v.firstlaunch << "}";
}

const std::string defaultfile =
    "# health options\n"
    "# sleep warning, auto-close and not allowing to open game\n"
    "health.sleep=false\n"
    "# break warning, freezes game for 30 minutes every 2 hours\n"
    "health.break=false\n"
    "gr.distance=1\n"
    "gr.fov=80\n"
    "gr.resolution=1\n"
    "gr.internalres=true\n"
    "gr.scale=1\n"
    "svr.item=127.0.0.1:25570\n";

}  // namespace

TEST_F(config_file, edge_cases) {
    struct row {
        const char *name;
        std::optional<std::string> file;  // nullopt: no "save.cfg" at all
        values expect;
    };
    auto with = [](auto change) {
        values v;
        change(v);
        return v;
    };
    const row rows[] = {
        {"no file", std::nullopt, with([](values &v) { v.firstlaunch = true; })},
        {"empty file", "", values{}},
        {"gr.scale 0 is overridden", "gr.scale=0\n", values{}},
        {"gr.scale 0 as the last line", "gr.fov=90\ngr.scale=0\n", with([](values &v) { v.fov = 90; })},
        {"every key",
         "health.sleep=true\nhealth.break=true\ngr.internalres=false\ngr.crtmode=true\n"
         "gr.distance=-7\ngr.fov=100\ngr.resolution=3\nsvr.item=example.org:1\n",
         with([](values &v) {
             v.healthsleep = v.healthbreak = v.crtmode = true;
             v.internalres = false;
             v.viewdistance = -7;
             v.fov = 100;
             v.resolution = 3;
             v.itemserver = "example.org:1";
         })},
        {"True with a capital", "gr.internalres=True\n", with([](values &v) { v.internalres = false; })},
        {"1 is not true", "health.sleep=1\n", values{}},
        {"true followed by a blank", "health.sleep=true \n", values{}},
        // A field of view outside 10 to 150 degrees falls back to 80 (fov_range).
        {"fov 70000 keeps the low 16 bits, out of range", "gr.fov=70000\n", values{}},
        {"fov without digits reads 0", "gr.fov=abc\n", values{}},
        {"fov empty value reads 0", "gr.fov=\n", values{}},
        {"atoi: blanks, sign, trailing text", "gr.fov= \t42xyz\ngr.distance=-9 9\n", with([](values &v) {
             v.fov = 42;
             v.viewdistance = -9;
         })},
        {"huge number wraps to its low 16 bits", "gr.distance=123456789012345678901234567890\n",
         // 123456789012345678901234567890 mod 65536 = 0x0AD2 = 2770
         with([](values &v) { v.viewdistance = 2770; })},
        {"key with a leading blank", " gr.fov=33\n", values{}},
        {"keys are case-sensitive", "GR.FOV=33\n", values{}},
        {"= inside svr.item", "svr.item=a=b==c\n", with([](values &v) { v.itemserver = "a=b==c"; })},
        {"empty svr.item", "svr.item=\n", with([](values &v) { v.itemserver = ""; })},
        {"comment and junk lines", "#gr.fov=10\nno equals here\n\n=\nunknown=5\n", values{}},
        {"gr.crtmode read", "gr.crtmode=true\n", with([](values &v) { v.crtmode = true; })},
        {"last line without a line end", "gr.fov=91", with([](values &v) { v.fov = 91; })},
        {"later lines win", "gr.fov=10\ngr.fov=20\n", with([](values &v) { v.fov = 20; })},
        // CR LF ends a line on every system; a CR anywhere else is the value's.
        {"CRLF line ends", "health.sleep=true\r\ngr.fov=75\r\nsvr.item=host:1\r\ngr.internalres=false\r\n",
         with([](values &v) {
             v.healthsleep = true;
             v.fov = 75;
             v.itemserver = "host:1";
             v.internalres = false;
         })},
        {"CR CR LF keeps one CR", "health.sleep=true\r\r\nsvr.item=a\r\r\n",
         with([](values &v) { v.itemserver = "a\r"; })},
        {"lone CR inside a line", "svr.item=a\rb\ngr.internalres=true\rgr.fov=90\n", with([](values &v) {
             v.itemserver = "a\rb";
             v.internalres = false;
         })},
        {"CR ending the last line without LF", "gr.internalres=true\r", with([](values &v) { v.internalres = false; })},
        {"mixed LF and CRLF", "gr.fov=70\ngr.internalres=false\r\nhealth.break=true\n", with([](values &v) {
             v.fov = 70;
             v.internalres = false;
             v.healthbreak = true;
         })},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove("save.cfg");
        if (r.file) write("save.cfg", *r.file);
        config c;
        EXPECT_EQ(of(c), r.expect);
        // A second read (as start-up does) gives the same record.
        c.load();
        EXPECT_EQ(of(c), r.expect);
    }
}

// gr.fov outside 10 to 150 degrees (upside down, empty or collapsed views)
// falls back to the default 80 with one warning naming the key, however often
// the file is read; the fallback is what the next save writes.
TEST_F(config_file, fov_range) {
    struct row {
        const char *text;
        short fov;  // after loading
        bool warned;
    };
    const row rows[] = {
        {"-1", 80, true},  {"0", 80, true},    {"9", 80, true},     {"151", 80, true},  {"179", 80, true},
        {"1000", 80, true}, {"70000", 80, true}, {"10", 10, false}, {"80", 80, false}, {"150", 150, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.text);
        write("save.cfg", std::string("gr.fov=") + r.text + "\n");
        stdcapture out;
        config c;
        c.load();  // start-up reads the file again
        std::string log = out.text();
        EXPECT_EQ(c.fov, r.fov);
        size_t first = log.find("gr.fov");
        EXPECT_EQ(first != std::string::npos, r.warned) << log;
        EXPECT_EQ(log.find("gr.fov", first + 1), std::string::npos) << "warned twice: " << log;
        c.save();
        EXPECT_NE(read("save.cfg").find("gr.fov=" + std::to_string(r.fov) + "\n"), std::string::npos);
    }
}

TEST_F(config_file, defaults_write_the_eleven_lines) {
    config c;
    EXPECT_TRUE(c.firstlaunch);
    c.save();
    EXPECT_EQ(read("save.cfg"), defaultfile);
    EXPECT_FALSE(fs::exists("save.cfg.tmp"));
}

// What is read comes back out; gr.scale=0 returns as 1 and gr.crtmode is dropped.
TEST_F(config_file, crafted_file_round_trips) {
    write("save.cfg",
          "gr.crtmode=true\n"
          "# mine\n"
          "gr.scale=0\n"
          "health.break=true\n"
          "gr.fov=-3\n"
          "gr.distance=70000\n"
          "gr.internalres=false\n"
          "svr.item=my=server:9\n");
    config c;
    c.save();
    EXPECT_EQ(read("save.cfg"),
              "# health options\n"
              "# sleep warning, auto-close and not allowing to open game\n"
              "health.sleep=false\n"
              "# break warning, freezes game for 30 minutes every 2 hours\n"
              "health.break=true\n"
              "gr.distance=4464\n"
              "gr.fov=80\n"
              "gr.resolution=1\n"
              "gr.internalres=false\n"
              "gr.scale=1\n"
              "svr.item=my=server:9\n");
    // And the written file reads back to the same record (crtmode aside).
    values before = of(c);
    before.crtmode = false;
    config again;
    EXPECT_EQ(of(again), before);
}

// A file saved by a Windows editor (tests/fixtures/save_crlf.cfg: every line
// ends in CR LF) reads like its LF twin, and is written back with LF alone.
TEST_F(config_file, crlf_file_from_a_windows_editor) {
    std::ifstream fixture(std::string(QUARNVALE_SOURCE_DIR) + "/tests/fixtures/save_crlf.cfg", std::ios::binary);
    const std::string crlf((std::istreambuf_iterator<char>(fixture)), std::istreambuf_iterator<char>());
    ASSERT_NE(crlf.find("gr.internalres=false\r\n"), std::string::npos) << "the fixture lost its CR LF line ends";
    std::string lf = crlf;
    for (size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);

    write("save.cfg", lf);
    const values expect = of(config());
    EXPECT_FALSE(expect.internalres);
    EXPECT_EQ(expect.itemserver, "example.org:25570");
    write("save.cfg", crlf);
    config c;
    EXPECT_EQ(of(c), expect);
    c.save();
    const std::string out = read("save.cfg");
    EXPECT_EQ(out.find('\r'), std::string::npos) << out;
    EXPECT_NE(out.find("\ngr.internalres=false\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nsvr.item=example.org:25570\n"), std::string::npos) << out;
}

TEST_F(config_file, save_replaces_longer_old_content) {
    write("save.cfg", std::string(10000, '#') + "\n");
    config c;
    c.save();
    EXPECT_EQ(read("save.cfg"), defaultfile);
}

// Binary noise with NUL bytes: no crash, and the real lines in it still count.
TEST_F(config_file, binary_file_with_nul_bytes) {
    std::mt19937 rng(7);
    std::string bytes;
    for (int i = 0; i < 1 << 20; i++) bytes += char(rng() & 0xff);
    bytes += "\ngr.fov=66\n";
    bytes += std::string("gr.distance=5\0 9\n", 17);      // the NUL ends the digits
    bytes += std::string("gr.internalres=true\0\n", 21);  // not exactly "true"
    bytes += std::string("svr.item=a\0b\n", 13);          // kept byte for byte
    bytes += std::string("gr.res\0olution=4\n", 17);      // not a known key
    write("save.cfg", bytes);
    config c;
    EXPECT_EQ(c.fov, 66);
    EXPECT_EQ(c.viewdistance, 5);
    EXPECT_FALSE(c.internalres);
    EXPECT_EQ(c.itemserver, std::string("a\0b", 3));
    EXPECT_EQ(c.resolution, 1);
    EXPECT_TRUE(c.scale);
    c.save();
    std::string out = read("save.cfg");
    EXPECT_NE(out.find(std::string("\nsvr.item=a\0b\n", 14)), std::string::npos);
}

TEST_F(config_file, line_of_megabytes) {
    std::string big(8 << 20, 'x');
    write("save.cfg", "gr.fov=" + big + "\n" + big + "\nsvr.item=" + big + "\ngr.resolution=2");
    config c;
    EXPECT_EQ(c.fov, 80);  // no digits: 0, out of range
    EXPECT_EQ(c.itemserver, big);
    EXPECT_EQ(c.resolution, 2);
}

// 100 MB of short lines: memory holds one line at a time, not the file.
TEST_F(config_file, hundred_megabyte_file_in_bounded_memory) {
    {
        std::ofstream f("save.cfg", std::ios::binary);
        std::string line = "# " + std::string(1021, 'c') + "\n";
        for (int i = 0; i < 100 * 1024; i++) f << line;
        f << "gr.fov=55\n";
    }
    ASSERT_GE(fs::file_size("save.cfg"), 100u << 20);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    config c;
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(c.fov, 55);
    long grownkb = after.ru_maxrss - before.ru_maxrss;
    std::printf("peak memory grew by %ld KiB while reading a %ju byte file\n", grownkb,
                uintmax_t(fs::file_size("save.cfg")));
    EXPECT_LT(grownkb, 16 * 1024);
}

// A directory that is gone cannot be written, even by root: nothing written, no crash.
TEST_F(config_file, unwritable_directory_writes_nothing) {
    fs::path gone = dir / "gone";
    fs::create_directory(gone);
    fs::current_path(gone);
    fs::remove(gone);
    config c;
    EXPECT_TRUE(c.firstlaunch);
    c.save();
    fs::current_path(dir);
    EXPECT_TRUE(fs::is_empty(dir));
}

// A read-only directory (meaningful when not running as root).
TEST_F(config_file, read_only_directory_writes_nothing) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    config c;
    c.save();
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(dir));
}

// Another game's temporary file beside "save.cfg" (a leftover of an older
// version has the same name) is never opened: the save goes through a new
// file of its own and leaves the other alone.
TEST_F(config_file, another_games_temporary_is_left_alone) {
    for (bool directory : {false, true}) {
        SCOPED_TRACE(directory ? "a directory" : "a file");
        if (directory) fs::create_directory("save.cfg.tmp");
        else write("save.cfg.tmp", "gr.fov=99\n");
        config c;
        c.fov = 13;
        c.save();
        EXPECT_NE(read("save.cfg").find("gr.fov=13\n"), std::string::npos);
        EXPECT_EQ(fs::is_directory("save.cfg.tmp"), directory);
        EXPECT_TRUE(directory || read("save.cfg.tmp") == "gr.fov=99\n");
        fs::remove_all("save.cfg.tmp");
        fs::remove("save.cfg");
    }
}

// Whatever stops a save says so in one warning naming the file and the
// reason, also once the graphics library's log shows errors only; what was
// there stays and no temporary file is left.
TEST_F(config_file, a_failed_save_warns_once_with_the_reason) {
    struct failcase {
        const char *what;
        void (*prepare)();
        const char *warning;
    };
    const failcase cases[] = {
        {"save.cfg is a non-empty directory", [] { fs::create_directories("save.cfg/inside"); },
         "save.cfg: Is a directory; the settings are not saved"},
        {"save.cfg is a FIFO", [] { plantnode(nodekind::fifo, "save.cfg"); },
         "save.cfg: Is a FIFO; the settings are not saved"},
        {"the working directory was deleted",
         [] {
             fs::create_directory("gone");
             fs::current_path("gone");
             fs::remove("../gone");
         },
         "save.cfg: Its directory has been deleted; the settings are not saved"},
    };
    for (const failcase &c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        SetTraceLogLevel(LOG_ERROR);
        stdcapture out;
        config cf;
        cf.save();
        std::string log = out.text();
        SetTraceLogLevel(LOG_INFO);
        fs::current_path(dir);
        EXPECT_EQ(countof(log, c.warning), 1) << log;
        EXPECT_EQ(countof(log, "\n"), 1) << log;
        for (const auto &e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename(), "save.cfg");
        fs::remove_all("save.cfg");
    }
}

// Anything but a regular file as "save.cfg" is read like no file at all, and
// nothing waits on it (a FIFO without a writer would block an ordinary open).
TEST_F(config_file, a_save_file_that_is_no_regular_file_reads_as_none) {
    for (nodekind kind : allnodekinds) {
        SCOPED_TRACE(nodename(kind));
        ASSERT_TRUE(plantnode(kind, "save.cfg"));
        int code = inchild([] {
            stdcapture out;
            config c;
            return of(c) == values{.firstlaunch = true} && out.text().empty() ? 0 : 1;
        });
        EXPECT_NE(code, hung) << "reading save.cfg blocked";
        EXPECT_EQ(code, 0);
        fs::remove("save.cfg");
    }
}

// A "save.cfg" that is a symbolic link (to a file elsewhere, through a second
// link, or to a file not made yet) stays a link, and its target gets the save.
TEST_F(config_file, a_linked_file_is_saved_through_its_links) {
    fs::create_directories("elsewhere/deeper");
    struct linkcase {
        const char *what;
        std::vector<std::pair<std::string, std::string>> links;  // link name, what it points at
        std::string target;                                      // the file that gets the save
    };
    const linkcase cases[] = {
        {"relative", {{"save.cfg", "elsewhere/real.cfg"}}, "elsewhere/real.cfg"},
        {"absolute", {{"save.cfg", (dir / "elsewhere/real.cfg").string()}}, "elsewhere/real.cfg"},
        {"two links",
         {{"save.cfg", "elsewhere/hop.cfg"}, {"elsewhere/hop.cfg", "deeper/real.cfg"}},
         "elsewhere/deeper/real.cfg"},
        {"target not made yet", {{"save.cfg", "elsewhere/new.cfg"}}, "elsewhere/new.cfg"},
    };
    for (const linkcase &c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) != "target not made yet") write(c.target, "gr.fov=12\n");
        for (auto &[name, to] : c.links) fs::create_symlink(to, name);
        config cf;
        cf.fov = 13;
        cf.save();
        for (auto &[name, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(name)) << name;
            EXPECT_EQ(fs::read_symlink(name), to) << name;
        }
        std::string saved = read(c.target);
        EXPECT_NE(saved.find("gr.fov=13\n"), std::string::npos) << saved;
        EXPECT_EQ(saved.rfind("# health options\n", 0), 0u);
        EXPECT_FALSE(fs::exists(c.target + ".tmp"));
        EXPECT_FALSE(fs::exists("save.cfg.tmp"));
        for (auto &[name, to] : c.links) fs::remove(name);
        fs::remove(c.target);
    }
}

// The saved file keeps the permissions the old one had; a new one gets the usual ones.
TEST_F(config_file, the_saved_file_keeps_its_mode) {
    for (mode_t mode : {0600, 0640, 0604, 0664}) {
        SCOPED_TRACE(mode);
        write("save.cfg", "gr.fov=12\n");
        ASSERT_EQ(chmod("save.cfg", mode), 0);
        config c;
        c.save();
        struct stat st;
        ASSERT_EQ(stat("save.cfg", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(read("save.cfg"), defaultfile.substr(0, defaultfile.find("gr.fov=")) + "gr.fov=12\n" +
                                        defaultfile.substr(defaultfile.find("gr.resolution=")));
        fs::remove("save.cfg");
    }
    const mode_t mask = umask(022);
    config c;
    c.save();
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat("save.cfg", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// A read-only "save.cfg" is left alone, as opening it for writing would be
// refused: nothing written, a warning naming it. Root may write anything, so
// as root the save runs in a child that has become an ordinary user.
TEST_F(config_file, a_read_only_file_is_left_alone) {
    const std::string old = "gr.fov=12\n";
    write("save.cfg", old);
    ASSERT_EQ(chmod("save.cfg", 0444), 0);
    std::string log;
    if (geteuid() != 0) {
        stdcapture out;
        config c;
        c.fov = 13;
        c.save();
        log = out.text();
    } else {
        // The directory takes new files from anyone, as a user's own directory would.
        ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
            if (!freopen("child.log", "w", stdout)) _exit(3);
            config c;
            c.fov = 13;
            c.save();
            fflush(stdout);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        chmod(dir.c_str(), 0700);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        log = read("child.log");
        fs::remove("child.log");
    }
    EXPECT_EQ(read("save.cfg"), old);
    EXPECT_FALSE(fs::exists("save.cfg.tmp"));
    EXPECT_NE(log.find("save.cfg: Read-only file; the settings are not saved"), std::string::npos) << log;
    struct stat st;
    ASSERT_EQ(stat("save.cfg", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// A replay takes the recorded settings, whatever the player's file says, and
// never writes over it.
TEST_F(config_file, recorded_settings_replace_the_file_and_leave_it_alone) {
    const std::string players = "gr.fov=100\ngr.internalres=true\n";
    write("save.cfg", players);
    config c;
    ASSERT_EQ(c.fov, 100);
    c.loadtext("gr.internalres=false\r\ngr.distance=3\nhealth.sleep=true");  // no line end at the end
    values want;
    want.internalres = false;
    want.viewdistance = 3;
    want.healthsleep = true;
    EXPECT_EQ(of(c), want) << "defaults but for the recorded lines (\"false\\r\" is not \"true\")";
    c.load();
    EXPECT_EQ(of(c), want) << "the player's file is not read again";
    c.save();
    EXPECT_EQ(read("save.cfg"), players);
    config::replaying = false;
}
