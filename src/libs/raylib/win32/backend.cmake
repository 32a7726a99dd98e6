# Windows: a Win32 window with WGL; opengl32.dll exports only OpenGL 1.1, so
# the OpenGL 3.3 functions are pointers loaded once a context is current
# (rglapi.h here, rgl_loaded.cpp).
set(BACKEND_SOURCES rcore_win32.cpp rgl_loaded.cpp rwin32_icon.cpp rwin32_keys.cpp rwin32_wgl.cpp)
set(BACKEND_LIBRARIES opengl32 gdi32 user32 winmm)
set(BACKEND_DIALECT gl33)
set(BACKEND_GLAPI win32/rglapi.h)
set(BACKEND_SYSTEM windows)
