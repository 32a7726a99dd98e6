# Windows: a Win32 window with WGL; opengl32.dll exports only OpenGL 1.1, so
# the OpenGL 3.3 functions are pointers loaded once a context is current
# (the desktop dialect's gl33/rglapi_pointers.h and rgl_pointers.cpp).
set(BACKEND_SOURCES rcore_win32.cpp rwin32_icon.cpp rwin32_keys.cpp rwin32_wgl.cpp)
set(BACKEND_LIBRARIES opengl32 gdi32 user32 winmm)
set(BACKEND_DIALECT gl33)
set(BACKEND_GLAPI gl33/rglapi_pointers.h)
set(BACKEND_SYSTEM windows)
