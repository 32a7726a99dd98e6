# The game's version, read from the VERSION file at the top of the tree, the
# one place it is written. Sets, for the including project:
#   QUARNVALE_VERSION         the version as players see it ("0.03g")
#   QUARNVALE_VERSION_NUMBERS four numbers for Windows' version information:
#                             major, minor, the letter's place in the
#                             alphabet (none: 0), 0 ("0,3,7,0")
# and writes QUARNVALE_VERSION_HEADER (<build>/generated/quarnvale_version.h),
# which defines QUARNVALE_VERSION for the code. A changed VERSION configures
# the build again.
set(qv_version_file ${CMAKE_CURRENT_LIST_DIR}/../VERSION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qv_version_file})
file(STRINGS ${qv_version_file} QUARNVALE_VERSION LIMIT_COUNT 1)
if(NOT QUARNVALE_VERSION MATCHES "^([0-9]+)\\.([0-9]+)([a-z]?)$")
  message(FATAL_ERROR "VERSION holds \"${QUARNVALE_VERSION}\": a version is <major>.<minor>[letter], such as 0.03g")
endif()
math(EXPR qv_major "${CMAKE_MATCH_1}")
math(EXPR qv_minor "${CMAKE_MATCH_2}")
set(qv_letter 0)
if(CMAKE_MATCH_3)
  string(FIND "abcdefghijklmnopqrstuvwxyz" "${CMAKE_MATCH_3}" qv_letter)
  math(EXPR qv_letter "${qv_letter} + 1")
endif()
set(QUARNVALE_VERSION_NUMBERS "${qv_major},${qv_minor},${qv_letter},0")

set(QUARNVALE_VERSION_HEADER ${CMAKE_BINARY_DIR}/generated/quarnvale_version.h)
file(CONFIGURE OUTPUT ${QUARNVALE_VERSION_HEADER}
  CONTENT "// Made by cmake/version.cmake from VERSION\n#define QUARNVALE_VERSION \"${QUARNVALE_VERSION}\"\n")
