// The Windows backend on the Win32 API: the window, its WGL context, monitors,
// and window messages handed to the core as events.
#include "rplatform.h"
#include "rwin32.h"

#include <string>
#include <vector>

namespace {

constexpr wchar_t WINDOW_CLASS[] = L"quarnvale";
constexpr int MAX_KEYS = 512;

struct Window {
    HWND handle = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    HICON icon = nullptr;
    bool eventsOn = false;  // the core is ready for events
    bool fullscreen = false;
    DWORD windowedStyle = 0;
    RECT windowedRect = {};  // where the window was before fullscreen
    bool resizePending = false;
    int pendingWidth = 0, pendingHeight = 0;
    bool keyDown[MAX_KEYS] = {};
};
Window W;

std::wstring wide(const char *utf8)
{
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring out(n > 0 ? (size_t)n : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), n);
    return out;
}

DWORD windowStyle(unsigned int flags)
{
    if (flags & FLAG_WINDOW_UNDECORATED) return WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (!(flags & FLAG_WINDOW_RESIZABLE)) style &= ~(DWORD)(WS_THICKFRAME | WS_MAXIMIZEBOX);
    return style;
}

// --- Input -----------------------------------------------------------------

void keyMessage(LPARAM lParam, bool down)
{
    int key = Win32KeyFromLParam(lParam);
    if (key == 0 || key >= MAX_KEYS) return;
    // A press of a key already down is the system's key repeat
    bool repeat = down && W.keyDown[key];
    W.keyDown[key] = down;
    bool locked = (key == KEY_CAPS_LOCK && (GetKeyState(VK_CAPITAL) & 1)) ||
                  (key == KEY_NUM_LOCK && (GetKeyState(VK_NUMLOCK) & 1));
    CoreKeyEvent(key, repeat ? PLATFORM_KEY_REPEAT : down ? PLATFORM_KEY_PRESS : PLATFORM_KEY_RELEASE, locked);
}

// Keys held when the window loses the focus are let go, as GLFW does
void releaseAllKeys()
{
    for (int key = 0; key < MAX_KEYS; key++) {
        if (!W.keyDown[key]) continue;
        W.keyDown[key] = false;
        CoreKeyEvent(key, PLATFORM_KEY_RELEASE, false);
    }
}

int mouseButton(UINT msg, WPARAM wParam)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return MOUSE_BUTTON_LEFT;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return MOUSE_BUTTON_RIGHT;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return MOUSE_BUTTON_MIDDLE;
    default: return GET_XBUTTON_WPARAM(wParam) == XBUTTON1 ? MOUSE_BUTTON_SIDE : MOUSE_BUTTON_EXTRA;
    }
}

void buttonMessage(HWND hwnd, UINT msg, WPARAM wParam, bool down)
{
    // The pointer stays ours while a button is held, so the release arrives
    if (down) SetCapture(hwnd);
    else if (!(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2))) ReleaseCapture();
    CoreMouseButtonEvent(mouseButton(msg, wParam), down);
}

RECT monitorRect(HMONITOR monitor);

// Moved to a monitor of another DPI (or its scaling changed), the window takes
// the size Windows suggests for it there, as Windows programs do; fullscreen,
// it keeps covering its monitor.
void dpiChanged(HWND hwnd, const RECT *suggested)
{
    RECT r = W.fullscreen ? monitorRect(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST)) : *suggested;
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!W.eventsOn) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CLOSE: CoreCloseEvent(); return 0;
    case WM_SIZE:
        // Minimised: no size to draw at; the restore reports one again
        if (wParam != SIZE_MINIMIZED && LOWORD(lParam) > 0 && HIWORD(lParam) > 0) {
            W.resizePending = true;
            W.pendingWidth = LOWORD(lParam);
            W.pendingHeight = HIWORD(lParam);
        }
        return 0;
    case WM_DPICHANGED: dpiChanged(hwnd, (const RECT *)lParam); return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        keyMessage(lParam, msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN);
        // Alt combinations go on to the system: Alt+F4 becomes a close request
        if (msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP) break;
        return 0;
    case WM_SYSCOMMAND:
        // Alt alone or F10 would enter the (absent) menu and hold the loop
        if ((wParam & 0xfff0) == SC_KEYMENU) return 0;
        break;
    case WM_KILLFOCUS: releaseAllKeys(); break;
    case WM_MOUSEMOVE: CoreMouseMoveEvent((float)(short)LOWORD(lParam), (float)(short)HIWORD(lParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN: buttonMessage(hwnd, msg, wParam, true); return msg == WM_XBUTTONDOWN ? TRUE : 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP: buttonMessage(hwnd, msg, wParam, false); return msg == WM_XBUTTONUP ? TRUE : 0;
    case WM_ERASEBKGND: return 1;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// --- Window ----------------------------------------------------------------

// So that Windows does not scale (and blur) the window on a high-DPI monitor
void becomeDpiAware()
{
    typedef BOOL(WINAPI * SetContextProc)(HANDLE);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    auto setContext = (SetContextProc)(void *)GetProcAddress(user32, "SetProcessDpiAwarenessContext");
    if (setContext && setContext((HANDLE)-4 /* per monitor, version 2 */)) return;
    SetProcessDPIAware();
}

bool registerClass()
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, (LPCWSTR)IDC_ARROW);
    wc.lpszClassName = WINDOW_CLASS;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The monitor's DPI (96 at 100 % scaling): its own where Windows tells it
// (8.1 and later), else the system's
UINT monitorDpi(HMONITOR monitor)
{
    typedef HRESULT(WINAPI * GetDpiForMonitorProc)(HMONITOR, int, UINT *, UINT *);
    static auto getDpi = (GetDpiForMonitorProc)(void *)GetProcAddress(LoadLibraryW(L"shcore.dll"), "GetDpiForMonitor");
    UINT x = 0, y = 0;
    if (getDpi && getDpi(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y) == S_OK && x > 0) return x;
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? (UINT)dpi : USER_DEFAULT_SCREEN_DPI;
}

// The outer rectangle of a client rectangle, the frame drawn at `dpi`
void addFrame(RECT *r, DWORD style, UINT dpi)
{
    typedef BOOL(WINAPI * AdjustForDpiProc)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static auto adjustForDpi =
        (AdjustForDpiProc)(void *)GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi");
    if (!adjustForDpi || !adjustForDpi(r, style, FALSE, 0, dpi)) AdjustWindowRectEx(r, style, FALSE, 0);
}

// The outer rectangle for a client area of width x height, centred in the
// primary monitor's work area
RECT centredRect(DWORD style, int width, int height, UINT dpi)
{
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT r = { 0, 0, width, height };
    addFrame(&r, style, dpi);
    int w = r.right - r.left, h = r.bottom - r.top;
    int x = work.left + ((work.right - work.left) - w) / 2, y = work.top + ((work.bottom - work.top) - h) / 2;
    // The client area's corner, not the frame's, stays inside the work area
    if (x + (0 - r.left) < work.left) x = work.left - (0 - r.left);
    if (y + (0 - r.top) < work.top) y = work.top - (0 - r.top);
    return RECT{ x, y, x + w, y + h };
}

// --- Monitors --------------------------------------------------------------

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list)
{
    auto *monitors = (std::vector<HMONITOR> *)list;
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(monitor, &info);
    // The primary monitor first, as GLFW lists them
    if (info.dwFlags & MONITORINFOF_PRIMARY) monitors->insert(monitors->begin(), monitor);
    else monitors->push_back(monitor);
    return TRUE;
}

std::vector<HMONITOR> monitors()
{
    std::vector<HMONITOR> list;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, (LPARAM)&list);
    return list;
}

RECT monitorRect(HMONITOR monitor)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(monitor, &info);
    return info.rcMonitor;
}

HMONITOR currentMonitor()
{
    if (W.fullscreen) return MonitorFromWindow(W.handle, MONITOR_DEFAULTTONEAREST);
    // The monitor holding the window's centre, else the nearest one
    RECT r = {};
    GetWindowRect(W.handle, &r);
    POINT centre = { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    return MonitorFromPoint(centre, MONITOR_DEFAULTTONEAREST);
}

}  // namespace

const char *PlatformName(void) { return "DESKTOP (WIN32)"; }

bool PlatformOpenWindow(const PlatformWindowSpec &spec, PlatformWindowInfo *info)
{
    W = Window{};
    becomeDpiAware();
    if (!registerClass()) {
        TraceLog(LOG_WARNING, "WIN32: Failed to register the window class");
        return false;
    }
    DEVMODEW mode = {};
    mode.dmSize = sizeof(mode);
    if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) {
        info->displayWidth = (int)mode.dmPelsWidth;
        info->displayHeight = (int)mode.dmPelsHeight;
    }

    // The size asked for is at 100 % scaling: on a monitor scaled to 200 %
    // the window is twice as wide and high, and the game sees that size
    DWORD style = windowStyle(spec.flags);
    UINT dpi = monitorDpi(MonitorFromPoint(POINT{ 0, 0 }, MONITOR_DEFAULTTOPRIMARY));
    info->screenWidth = MulDiv(spec.width, (int)dpi, USER_DEFAULT_SCREEN_DPI);
    info->screenHeight = MulDiv(spec.height, (int)dpi, USER_DEFAULT_SCREEN_DPI);
    RECT r = centredRect(style, info->screenWidth, info->screenHeight, dpi);
    W.handle = CreateWindowExW(WS_EX_APPWINDOW, WINDOW_CLASS, wide(spec.title).c_str(), style, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (W.handle == nullptr) {
        TraceLog(LOG_WARNING, "WIN32: Failed to initialize Window");
        return false;
    }
    W.dc = GetDC(W.handle);
    W.context = Win32CreateContext(W.dc);
    if (W.context == nullptr) {
        DestroyWindow(W.handle);
        W = Window{};
        return false;
    }
    if (!(spec.flags & FLAG_WINDOW_HIDDEN)) ShowWindow(W.handle, SW_SHOWNORMAL);
    if (spec.flags & FLAG_FULLSCREEN_MODE) PlatformToggleFullscreen(spec.width, spec.height);
    RECT client = {};
    GetClientRect(W.handle, &client);
    info->renderWidth = client.right - client.left;
    info->renderHeight = client.bottom - client.top;
    W.resizePending = false;
    return true;
}

void *PlatformGetProcAddress(const char *name) { return Win32GetProcAddress(name); }

void PlatformFinishInit(void)
{
    W.eventsOn = true;
    TraceLog(LOG_INFO, "PLATFORM: DESKTOP (WIN32): Initialized successfully");
}

void PlatformCloseWindow(void)
{
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(W.context);
    ReleaseDC(W.handle, W.dc);
    DestroyWindow(W.handle);
    if (W.icon) DestroyIcon(W.icon);
    W = Window{};
}

void PlatformPollEvents(void)
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Sizes change at the poll only, as with GLFW, even when the message came
    // at once (from a fullscreen switch); the screen follows the window in
    // fullscreen too, the windowed rectangle being kept here to come back to
    if (W.resizePending) {
        W.resizePending = false;
        CoreResizeEvent(W.pendingWidth, W.pendingHeight);
    }
}

void PlatformSwapBuffers(void) { SwapBuffers(W.dc); }
void PlatformSetSwapInterval(int interval) { Win32SetSwapInterval(interval); }
bool PlatformWaitFrame(void) { return false; }
bool PlatformFrameKeptAfterPresent(void) { return true; }

// Fullscreen covers the monitor the window is on, without a frame; back in a
// window, the previous frame, size and place return.
void PlatformToggleFullscreen(int, int)
{
    if (!W.fullscreen) {
        W.windowedStyle = (DWORD)GetWindowLongPtrW(W.handle, GWL_STYLE);
        GetWindowRect(W.handle, &W.windowedRect);
        RECT m = monitorRect(currentMonitor());
        W.fullscreen = true;
        SetWindowLongPtrW(W.handle, GWL_STYLE, (W.windowedStyle & ~(DWORD)WS_OVERLAPPEDWINDOW) | WS_POPUP);
        SetWindowPos(W.handle, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top,
                     SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    } else {
        W.fullscreen = false;
        const RECT &r = W.windowedRect;
        SetWindowLongPtrW(W.handle, GWL_STYLE, W.windowedStyle);
        SetWindowPos(W.handle, HWND_NOTOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    }
}

bool PlatformIsFullscreen(void) { return W.fullscreen; }
void PlatformMinimizeWindow(void) { ShowWindow(W.handle, SW_MINIMIZE); }
void PlatformRestoreWindow(void) { ShowWindow(W.handle, SW_RESTORE); }
bool PlatformIsMinimized(void) { return IsIconic(W.handle) != 0; }

void PlatformSetWindowSize(int width, int height)
{
    RECT r = { 0, 0, width, height };
    AdjustWindowRectEx(&r, (DWORD)GetWindowLongPtrW(W.handle, GWL_STYLE), FALSE, 0);
    SetWindowPos(W.handle, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
}

void PlatformSetWindowTitle(const char *title) { SetWindowTextW(W.handle, wide(title).c_str()); }

void PlatformSetWindowIcon(const unsigned char *rgba, int width, int height)
{
    HICON icon = rgba ? Win32CreateIcon(rgba, width, height) : nullptr;
    // The big icon for Alt+Tab and the taskbar, the small one for the title bar
    SendMessageW(W.handle, WM_SETICON, ICON_BIG, (LPARAM)icon);
    SendMessageW(W.handle, WM_SETICON, ICON_SMALL, (LPARAM)icon);
    if (W.icon) DestroyIcon(W.icon);
    W.icon = icon;
}

int PlatformMonitorCount(void) { return (int)monitors().size(); }

int PlatformCurrentMonitor(void)
{
    std::vector<HMONITOR> list = monitors();
    HMONITOR current = currentMonitor();
    for (size_t i = 0; i < list.size(); i++)
        if (list[i] == current) return (int)i;
    return 0;
}

bool PlatformMonitorMode(int monitor, int *width, int *height, int *refreshRate)
{
    std::vector<HMONITOR> list = monitors();
    if (monitor < 0 || monitor >= (int)list.size()) {
        TraceLog(LOG_WARNING, "WIN32: Failed to find selected monitor");
        return false;
    }
    MONITORINFOEXW info = {};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(list[(size_t)monitor], &info);
    DEVMODEW mode = {};
    mode.dmSize = sizeof(mode);
    if (!EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &mode)) return false;
    *width = (int)mode.dmPelsWidth;
    *height = (int)mode.dmPelsHeight;
    // 0 and 1 stand for the hardware's default rate: unknown
    *refreshRate = mode.dmDisplayFrequency > 1 ? (int)mode.dmDisplayFrequency : 0;
    return true;
}

void PlatformScreenshotSaved(const char *) {}
