// The log on Windows: colour codes only into a console, which is switched to
// its virtual-terminal mode for them; plain lines into a file or pipe.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "stdcapture.h"
#include "term.h"

namespace {

TEST(term_windows, a_file_gets_plain_lines) {
    const int before = level.value;
    level.value = 1;
    stdcapture cap;
    EXPECT_FALSE(termcolours());
    warning("frame %i", 7);
    fatal("done");
    EXPECT_EQ(cap.text(), "frame 7\ndone\n");
    level.value = before;
}

// Run by the case below in a console of its own (its standard output), whose
// mode it may change: the test process's own output stays as it is.
TEST(term_windows, DISABLED_in_a_console) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    ASSERT_TRUE(GetConsoleMode(out, &mode));
    ASSERT_TRUE(SetConsoleMode(out, mode & ~DWORD(ENABLE_VIRTUAL_TERMINAL_PROCESSING)));
    EXPECT_TRUE(termcolours());
    ASSERT_TRUE(GetConsoleMode(out, &mode));
    EXPECT_TRUE(mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    EXPECT_TRUE(termcolours()) << "a console already in that mode";
}

TEST(term_windows, a_console_is_switched_to_colour_codes) {
    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::wstring command = std::wstring(L"\"") + self +
                           L"\" --gtest_also_run_disabled_tests --gtest_filter=term_windows.DISABLED_in_a_console";
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    PROCESS_INFORMATION child = {};
    ASSERT_TRUE(CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                               &start, &child));
    EXPECT_EQ(WaitForSingleObject(child.hProcess, 60000), WAIT_OBJECT_0);
    DWORD status = 1;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    EXPECT_EQ(status, 0u) << "the case in a console of its own failed";
}

}  // namespace
