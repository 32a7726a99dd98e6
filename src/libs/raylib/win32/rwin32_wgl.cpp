// An OpenGL 3.3 core context through WGL. wglCreateContextAttribsARB is an
// extension: it is fetched from a temporary legacy context made first.
#include "rwin32.h"

namespace {

// From WGL_ARB_create_context and WGL_ARB_create_context_profile
constexpr int WGL_CONTEXT_MAJOR_VERSION_ARB = 0x2091;
constexpr int WGL_CONTEXT_MINOR_VERSION_ARB = 0x2092;
constexpr int WGL_CONTEXT_PROFILE_MASK_ARB = 0x9126;
constexpr int WGL_CONTEXT_CORE_PROFILE_BIT_ARB = 0x00000001;

typedef HGLRC(WINAPI *CreateContextAttribsProc)(HDC, HGLRC, const int *);
typedef BOOL(WINAPI *SwapIntervalProc)(int);

// Set by Win32CreateContext while the 3.3 context is current; stays null when the driver lacks
// wglSwapIntervalEXT, and then Win32SetSwapInterval does nothing.
SwapIntervalProc swapInterval = nullptr;

// ChoosePixelFormat gives the closest format the driver has, so the bit counts asked for here are
// a request, not a guarantee.
bool setPixelFormat(HDC dc)
{
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cAlphaBits = 8;
    pfd.cDepthBits = 24;
    pfd.cStencilBits = 8;
    pfd.iLayerType = PFD_MAIN_PLANE;
    int format = ChoosePixelFormat(dc, &pfd);
    // A zero format means nothing matched, and SetPixelFormat is then not called.
    return format != 0 && SetPixelFormat(dc, format, &pfd);
}

}  // namespace

void *Win32GetProcAddress(const char *name)
{
    // Some drivers answer 1, 2, 3 or -1 instead of null for what they do not
    // export themselves (the OpenGL 1.1 functions)
    PROC proc = wglGetProcAddress(name);
    // As an integer so that the small sentinel values can be compared.
    intptr_t value = (intptr_t)proc;
    if (value == 0 || value == 1 || value == 2 || value == 3 || value == -1) {
        // A function-local static: opengl32.dll is loaded on the first fallback only and kept; if
        // that load fails, every later fallback gives null.
        static HMODULE opengl32 = LoadLibraryA("opengl32.dll");
        proc = opengl32 ? GetProcAddress(opengl32, name) : nullptr;
    }
    return (void *)proc;
}

HGLRC Win32CreateContext(HDC dc)
{
    if (!setPixelFormat(dc)) {
        TraceLog(LOG_WARNING, "WGL: No pixel format with OpenGL for the window");
        return nullptr;
    }
    // wglGetProcAddress needs a current context, so this legacy one exists only to look up
    // wglCreateContextAttribsARB.
    HGLRC legacy = wglCreateContext(dc);
    if (legacy == nullptr || !wglMakeCurrent(dc, legacy)) {
        TraceLog(LOG_WARNING, "WGL: Failed to create an OpenGL context");
        if (legacy) wglDeleteContext(legacy);
        return nullptr;
    }
    // A null result falls through: context stays null, and the failure is reported once the legacy
    // context is gone.
    auto createContextAttribs = (CreateContextAttribsProc)Win32GetProcAddress("wglCreateContextAttribsARB");
    // Name-value pairs closed by 0.
    const int attribs[] = { WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 3,
                            WGL_CONTEXT_PROFILE_MASK_ARB, WGL_CONTEXT_CORE_PROFILE_BIT_ARB, 0 };
    HGLRC context = createContextAttribs ? createContextAttribs(dc, nullptr, attribs) : nullptr;
    // The legacy context is unbound and deleted on both paths, before the new context is made
    // current.
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(legacy);
    if (context == nullptr || !wglMakeCurrent(dc, context)) {
        TraceLog(LOG_WARNING, "WGL: Failed to create an OpenGL 3.3 core context");
        if (context) wglDeleteContext(context);
        return nullptr;
    }
    // Looked up with the new context current, because wglGetProcAddress answers for the current
    // context.
    swapInterval = (SwapIntervalProc)Win32GetProcAddress("wglSwapIntervalEXT");
    return context;
}

void Win32SetSwapInterval(int interval)
{
    if (swapInterval) swapInterval(interval);
}
