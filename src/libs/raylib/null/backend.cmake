# The null backend: no window, no GL, for tests of the platform layer's core
# without a display (docs/development.md, "Adding a backend").
set(BACKEND_SOURCES ${CMAKE_CURRENT_LIST_DIR}/rcore_null.cpp)
set(BACKEND_LIBRARIES)
set(BACKEND_DIALECT none)
set(BACKEND_SYSTEM posix)
