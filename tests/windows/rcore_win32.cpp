// The Win32 backend's window on a display: moved to a monitor of another DPI
// (WM_DPICHANGED, sent here as Windows sends it, since Wine has one DPI for
// every monitor and never does), it takes the rectangle Windows suggests and
// the game sees the new size; fullscreen, it keeps covering its monitor.
// (The start-up size at each DPI is played by tests/wine/dpi.sh.)
#include <gtest/gtest.h>

#include "raylib.h"

#define WIN32_LEAN_AND_MEAN
#define Rectangle Win32Rectangle
#define CloseWindow Win32CloseWindow
#include <windows.h>
#undef Rectangle
#undef CloseWindow

namespace {

constexpr char TITLE[] = "rcore_win32 test";

class win32window : public ::testing::Test {
protected:
    void SetUp() override {
        SetTraceLogLevel(LOG_WARNING);
        SetConfigFlags(FLAG_WINDOW_RESIZABLE);
        InitWindow(380, 240, TITLE);
        ASSERT_TRUE(IsWindowReady());
        handle = FindWindowW(L"quarnvale", L"rcore_win32 test");
        ASSERT_NE(handle, nullptr);
        frame();
    }
    void TearDown() override {
        if (IsWindowReady()) CloseWindow();
        SetConfigFlags(0);
    }
    static void frame() {
        BeginDrawing();
        EndDrawing();
    }
    // What Windows sends for a move to a monitor of `dpi`: the client area
    // scaled from `fromdpi`, framed, at the window's place
    void dpichanged(int fromdpi, int dpi) const {
        RECT client = {}, outer = {};
        GetClientRect(handle, &client);
        GetWindowRect(handle, &outer);
        RECT r = {0, 0, MulDiv(client.right, dpi, fromdpi), MulDiv(client.bottom, dpi, fromdpi)};
        AdjustWindowRectEx(&r, (DWORD)GetWindowLongPtrW(handle, GWL_STYLE), FALSE, 0);
        OffsetRect(&r, outer.left - r.left, outer.top - r.top);
        SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), (LPARAM)&r);
    }
    SIZE clientsize() const {
        RECT r = {};
        GetClientRect(handle, &r);
        return SIZE{r.right, r.bottom};
    }
    HWND handle = nullptr;
};

TEST_F(win32window, a_dpi_change_takes_the_suggested_size_and_the_game_sees_it) {
    const struct {
        int from, to, width, height;
    } moves[] = {{96, 192, 760, 480}, {192, 144, 570, 360}, {144, 96, 380, 240}};
    for (const auto &m : moves) {
        dpichanged(m.from, m.to);
        frame();
        EXPECT_TRUE(IsWindowResized()) << m.to;
        EXPECT_EQ(clientsize().cx, m.width) << m.to;
        EXPECT_EQ(clientsize().cy, m.height) << m.to;
        EXPECT_EQ(GetScreenWidth(), m.width) << m.to;
        EXPECT_EQ(GetScreenHeight(), m.height) << m.to;
    }
}

TEST_F(win32window, fullscreen_keeps_covering_its_monitor_through_a_dpi_change) {
    ToggleFullscreen();
    frame();
    const int w = GetMonitorWidth(GetCurrentMonitor()), h = GetMonitorHeight(GetCurrentMonitor());
    ASSERT_EQ(clientsize().cx, w);
    dpichanged(96, 192);
    frame();
    EXPECT_EQ(clientsize().cx, w);
    EXPECT_EQ(clientsize().cy, h);
    EXPECT_EQ(GetScreenWidth(), w);
    ToggleFullscreen();
    frame();
    EXPECT_EQ(clientsize().cx, 380);
    EXPECT_EQ(clientsize().cy, 240);
}

}  // namespace
