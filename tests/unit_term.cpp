// The terminal log: exact bytes of every line, which levels print what, and the banner.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>

#include "stdcapture.h"
#include "term.h"

namespace {

using linefn = void (*)(const char *, ...);

struct linekind {
    const char *name;
    linefn fn;
    const char *prefix;
    const char *suffix;
};

const linekind kinds[] = {
    {"echo", echo, "", "\n"},
    {"warning", warning, "\x1b[33m", "\x1b[0m\n"},
    {"error", error, "\x1b[1m\x1b[31m", "\x1b[0m\n"},
    {"success", success, "\x1b[32m", "\x1b[0m\n"},
    {"message", message, "\x1b[1m\x1b[37m", "\x1b[0m\n"},
    {"fatal", fatal, "\x1b[1m\x1b[37m\x1b[41m", "\x1b[0m\n"},
};

// The level the program started with, before any case changed it.
const int startlevel = level.value;

std::string printed(linefn fn, const char *text) {
    stdcapture cap;
    fn("%s", text);
    return cap.text();
}

// Every case may change the level; it gets back the one it found.
class term : public ::testing::Test {
protected:
    void SetUp() override {
        saved = level.value;
        stdcapture cap;  // where every case's lines land
        colours = termcolours();
    }
    void TearDown() override { level.value = saved; }

    // The lines as written into the captured file: with their colour codes,
    // or plain where the system leaves them out (Windows, outside a console).
    std::string shown(const std::string &coloured) const {
        return colours ? coloured : std::regex_replace(coloured, std::regex("\x1b\\[[0-9;]*m"), "");
    }
    int saved = 0;
    bool colours = true;
};

}  // namespace

#if !defined(_WIN32)
// Linux keeps the codes wherever the log goes, a file included (Windows
// decides by its console: tests/windows/term_windows.cpp).
TEST_F(term, linux_writes_the_codes_everywhere) { EXPECT_TRUE(colours); }
#endif

// At level 4 every function prints; each line is prefix + text + suffix, byte for byte.
TEST_F(term, exact_bytes_of_each_line) {
    level.value = 4;
    for (const linekind &k : kinds) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(printed(k.fn, "hello world"), shown(std::string(k.prefix) + "hello world" + k.suffix));
    }
}

// Which functions print at the levels the game can be built with; the game
// runs at level 1 (the first row).
TEST_F(term, level_table) {
    EXPECT_EQ(startlevel, 1);
    struct row {
        int level;
        bool shown[6];  // echo, warning, error, success, message, fatal
    };
    const row rows[] = {
        {1, {false, true, true, false, false, true}},  {5, {false, true, true, true, true, true}},
        {0, {false, false, true, false, false, true}}, {-1, {false, false, false, false, false, true}},
        {4, {true, true, true, true, true, true}},     {3, {false, true, true, true, true, true}},
        {2, {false, true, true, true, false, true}},
    };
    for (const row &r : rows) {
        level.value = r.level;
        for (int i = 0; i < 6; i++) {
            SCOPED_TRACE(std::string(kinds[i].name) + " at level " + std::to_string(r.level));
            std::string out = printed(kinds[i].fn, "x");
            if (r.shown[i]) EXPECT_EQ(out, shown(std::string(kinds[i].prefix) + "x" + kinds[i].suffix));
            else EXPECT_EQ(out, "");
        }
    }
}

// The caller's text is a real format: conversions take the following arguments.
TEST_F(term, conversions_in_the_format) {
    level.value = 1;
    stdcapture cap;
    warning("frame %i", 7);
    error("textPos %f %f", 1.5, -2.0);
    fatal("cycles: %s", "1'234");
    fatal("100%% sure");
    EXPECT_EQ(cap.text(),
              shown("\x1b[33m"
              "frame 7"
              "\x1b[0m\n"
              "\x1b[1m\x1b[31m"
              "textPos 1.500000 -2.000000"
              "\x1b[0m\n"
              "\x1b[1m\x1b[37m\x1b[41m"
              "cycles: 1'234"
              "\x1b[0m\n"
              "\x1b[1m\x1b[37m\x1b[41m"
              "100% sure"
              "\x1b[0m\n"));
}

// A filtered line never formats: a bogus pointer for %s would crash if it did.
TEST_F(term, filtered_lines_do_not_format) {
    level.value = 1;
    const char *bogus = reinterpret_cast<const char *>(uintptr_t(16));
    stdcapture cap;
    echo("%s", bogus);
    success("%s", bogus);
    message("%s", bogus);
    EXPECT_EQ(cap.text(), "");
}

// fatal only prints: the program carries on and later lines still appear.
TEST_F(term, fatal_returns) {
    level.value = 1;
    stdcapture cap;
    fatal("f1 %i", 1);
    warning("after");
    fatal("f3 %i", 0);
    EXPECT_EQ(cap.text(),
              shown("\x1b[1m\x1b[37m\x1b[41m"
              "f1 1"
              "\x1b[0m\n"
              "\x1b[33m"
              "after"
              "\x1b[0m\n"
              "\x1b[1m\x1b[37m\x1b[41m"
              "f3 0"
              "\x1b[0m\n"));
}

TEST_F(term, banner_at_runtime_level) {
    level.value = 1;
    stdcapture cap;
    startup("quarnvale", "0.03g");
    EXPECT_EQ(cap.text(),
              shown("\x1b[33m"
              "be warned that"
              "\x1b[0m\n"
              "\x1b[1m\x1b[31m"
              "ERRORS MIGHT OCCUR!!!"
              "\x1b[0m\n"));
}

TEST_F(term, banner_in_full) {
    level.value = 4;
    stdcapture cap;
    startup("quarn%vale", "0.03g");  // the name is an argument, not a format
    EXPECT_EQ(cap.text(),
              shown("quarn%vale 0.03g\n"
              "\x1b[33m"
              "be warned that"
              "\x1b[0m\n"
              "\x1b[1m\x1b[31m"
              "ERRORS MIGHT OCCUR!!!"
              "\x1b[0m\n"
              "\x1b[32m"
              "but dont worry"
              "\x1b[0m\n"
              "\x1b[1m\x1b[37m"
              "this is not an error"
              "\x1b[0m\n"));
}
