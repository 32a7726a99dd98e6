# The Linux desktop: a GLFW window with OpenGL 3.3 core, linked from libGL.
find_package(glfw3 3.3 REQUIRED)
find_package(OpenGL REQUIRED)
set(BACKEND_SOURCES rcore_desktop_glfw.cpp)
set(BACKEND_LIBRARIES glfw OpenGL::GL m)
set(BACKEND_DIALECT gl33)
set(BACKEND_SYSTEM posix)
