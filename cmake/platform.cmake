# The platform the game runs on: which backend of the platform layer
# (src/libs/raylib/) a build uses, and the function that makes the layer for
# one. Sets, for the including project:
#   QUARNVALE_PLATFORM  the cache option: glfw, win32, web or null (by default
#                       from the toolchain: emscripten web, Windows win32,
#                       anything else glfw)
#   QUARNVALE_SYSTEM    the chosen backend's system: posix, windows or web
# (With QUARNVALE_SYSTEM_RAYLIB no backend is read: the system is the
# toolchain's.)
#
# A backend is a folder src/libs/raylib/<folder>/ whose backend.cmake sets
#   BACKEND_SOURCES    its .cpp files, each named (relative to the folder)
#   BACKEND_LIBRARIES  what the layer links for it (targets, libraries, flags)
#   BACKEND_DIALECT    the GL it speaks: gl33, webgl2 or none
#   BACKEND_SYSTEM     posix, windows or web: which system files are built
# and may set
#   BACKEND_GLAPI      the header that declares the GL functions, relative to
#                      src/libs/raylib/, when the backend reaches them its own
#                      way (the dialect's <dialect>/rglapi.h otherwise)
# Adding a backend is its folder and one entry in this list (name=folder):
set(QUARNVALE_BACKENDS glfw=desktop_glfw win32=win32 web=web null=null)

set(QUARNVALE_LAYER_DIR ${CMAKE_CURRENT_LIST_DIR}/../src/libs/raylib)
cmake_path(NORMAL_PATH QUARNVALE_LAYER_DIR)

# A GL dialect is the folder src/libs/raylib/<dialect>/: its sources (what
# rlgl.cpp leaves to the dialect, and the loading of the GL functions) and
# rglapi.h (its GL header). `none` is for a backend without GL.
set(QUARNVALE_DIALECTS gl33 webgl2 none)
set(QUARNVALE_DIALECT_SOURCES_gl33 rlgl_gl33.cpp rgl_linked.cpp rgl_pointers.cpp)
set(QUARNVALE_DIALECT_SOURCES_webgl2 rlgl_webgl2.cpp)
set(QUARNVALE_DIALECT_SOURCES_none rlgl_none.cpp)

# Each system's file of the modules that differ by system
# (<module>_<file>.cpp): the browser's C library is POSIX's, and only the
# crash report has a file of its own there.
set(QUARNVALE_SYSTEM_FILES_posix osfile=posix ossystem=posix crash=posix rpace=posix term=posix benchclock=posix)
set(QUARNVALE_SYSTEM_FILES_windows osfile=windows ossystem=windows crash=windows rpace=windows term=windows benchclock=windows)
set(QUARNVALE_SYSTEM_FILES_web osfile=posix ossystem=web crash=web rpace=posix term=posix benchclock=posix)

# The cycle stamps of the timing lines: x86's time-stamp counter, a steady
# clock on other processors and in the browser
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$" AND NOT EMSCRIPTEN)
  set(QUARNVALE_CYCLESTAMP_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../src/libs/cyclestamp_x86.cpp)
else()
  set(QUARNVALE_CYCLESTAMP_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../src/libs/cyclestamp_clock.cpp)
endif()

# quarnvale_system_source(<var> <system> <module> <folder>): sets <var> to
# <folder>/<module>_<file>.cpp, the module's file for the system.
function(quarnvale_system_source var system module folder)
  foreach(entry ${QUARNVALE_SYSTEM_FILES_${system}})
    if(entry MATCHES "^${module}=(.+)$")
      set(${var} ${folder}/${module}_${CMAKE_MATCH_1}.cpp PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "No ${module} file for the system \"${system}\" (posix, windows, web)")
endfunction()

# The backends whose folder is there: names and folders
set(QUARNVALE_AVAILABLE_PLATFORMS)
foreach(entry ${QUARNVALE_BACKENDS})
  string(REPLACE "=" ";" pair ${entry})
  list(GET pair 0 name)
  list(GET pair 1 folder)
  set(QUARNVALE_BACKEND_FOLDER_${name} ${QUARNVALE_LAYER_DIR}/${folder})
  if(EXISTS ${QUARNVALE_LAYER_DIR}/${folder}/backend.cmake)
    list(APPEND QUARNVALE_AVAILABLE_PLATFORMS ${name})
  endif()
endforeach()

# The toolchain's own platform and system
if(EMSCRIPTEN)
  set(qv_toolchain web web)
elseif(WIN32)
  set(qv_toolchain win32 windows)
else()
  set(qv_toolchain glfw posix)
endif()
list(GET qv_toolchain 0 qv_default_platform)
set(QUARNVALE_PLATFORM ${qv_default_platform} CACHE STRING
  "The platform layer's backend: ${QUARNVALE_AVAILABLE_PLATFORMS} (by default from the toolchain)")
set_property(CACHE QUARNVALE_PLATFORM PROPERTY STRINGS ${QUARNVALE_AVAILABLE_PLATFORMS})

# quarnvale_read_backend(<platform>): reads the platform's backend.cmake into
# the caller's BACKEND_* variables (sources as full paths).
macro(quarnvale_read_backend platform)
  if(NOT DEFINED QUARNVALE_BACKEND_FOLDER_${platform})
    message(FATAL_ERROR "QUARNVALE_PLATFORM \"${platform}\" is none of the backends in "
      "cmake/platform.cmake: ${QUARNVALE_BACKENDS}")
  endif()
  set(BACKEND_DIR ${QUARNVALE_BACKEND_FOLDER_${platform}})
  if(NOT EXISTS ${BACKEND_DIR}/backend.cmake)
    message(FATAL_ERROR "The platform \"${platform}\" has no ${BACKEND_DIR}/backend.cmake "
      "(platforms here: ${QUARNVALE_AVAILABLE_PLATFORMS})")
  endif()
  foreach(field SOURCES LIBRARIES DIALECT SYSTEM GLAPI)
    unset(BACKEND_${field})
  endforeach()
  include(${BACKEND_DIR}/backend.cmake)
  if(NOT BACKEND_SYSTEM MATCHES "^(posix|windows|web)$")
    message(FATAL_ERROR "${BACKEND_DIR}/backend.cmake: BACKEND_SYSTEM is \"${BACKEND_SYSTEM}\", not posix, windows or web")
  endif()
  if(NOT BACKEND_DIALECT IN_LIST QUARNVALE_DIALECTS)
    message(FATAL_ERROR "${BACKEND_DIR}/backend.cmake: BACKEND_DIALECT is \"${BACKEND_DIALECT}\", not one of ${QUARNVALE_DIALECTS}")
  endif()
  list(TRANSFORM BACKEND_SOURCES PREPEND ${BACKEND_DIR}/ REGEX "^[^/]")
endmacro()

if(QUARNVALE_SYSTEM_RAYLIB)
  # The game alone on an installed raylib: only the system counts.
  list(GET qv_toolchain 1 QUARNVALE_SYSTEM)
else()
  quarnvale_read_backend(${QUARNVALE_PLATFORM})
  set(QUARNVALE_SYSTEM ${BACKEND_SYSTEM})
endif()

# The layer's shared core: the same files under every backend
set(QUARNVALE_LAYER_CORE rcamera.cpp rcore.cpp rlgl.cpp rmodels.cpp rpace.cpp rshapes.cpp rtext.cpp rtextures.cpp)
list(TRANSFORM QUARNVALE_LAYER_CORE PREPEND ${QUARNVALE_LAYER_DIR}/)

# quarnvale_platform_library(<target> <platform>): the platform layer (our
# raylib 5.5 subset) on the platform's backend, as a static library. Its
# system must be the build's (osfile and crash are built once, for it).
function(quarnvale_platform_library target platform)
  quarnvale_read_backend(${platform})
  if(NOT BACKEND_SYSTEM STREQUAL QUARNVALE_SYSTEM)
    message(FATAL_ERROR "The platform \"${platform}\" is for the system ${BACKEND_SYSTEM}, "
      "this build for ${QUARNVALE_SYSTEM}")
  endif()
  quarnvale_system_source(pace ${BACKEND_SYSTEM} rpace ${QUARNVALE_LAYER_DIR})
  set(dialect_sources ${QUARNVALE_DIALECT_SOURCES_${BACKEND_DIALECT}})
  list(TRANSFORM dialect_sources PREPEND ${QUARNVALE_LAYER_DIR}/${BACKEND_DIALECT}/)
  if(NOT BACKEND_GLAPI)
    set(BACKEND_GLAPI ${BACKEND_DIALECT}/rglapi.h)
  endif()
  add_library(${target} STATIC ${QUARNVALE_LAYER_CORE} ${pace} ${dialect_sources} ${BACKEND_SOURCES})
  target_include_directories(${target} PUBLIC ${QUARNVALE_LAYER_DIR})
  target_include_directories(${target} SYSTEM PRIVATE ${STB_INCLUDE_DIR} ${QUARNVALE_HEADER_DIRS})
  # The dialect is named, not found on the include path: rlgl_dialect.h
  # includes RGLAPI_HEADER.
  target_compile_definitions(${target} PRIVATE RGLAPI_HEADER="${BACKEND_GLAPI}")
  if(BACKEND_DIALECT STREQUAL "gl33")
    target_compile_definitions(${target} PRIVATE GL_GLEXT_PROTOTYPES)
  endif()
  # The game asks raylib's question for the browser
  if(BACKEND_SYSTEM STREQUAL "web")
    target_compile_definitions(${target} PUBLIC PLATFORM_WEB)
  endif()
  target_link_libraries(${target} PUBLIC ${BACKEND_LIBRARIES} ${TINYOBJ_LIB} ${STB_LIB} osfile crash)
endfunction()
