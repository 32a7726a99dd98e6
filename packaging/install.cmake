# `cmake --install` lays the game out as Debian lays out games, and CPack
# turns the same layout into a .deb (`make package`). Below the prefix:
#   games/quarnvale                    the command: a launcher that plays in
#                                      $XDG_DATA_HOME/quarnvale
#   lib/games/quarnvale/quarnvale      the game program
#   share/quarnvale/res/               the assets
#   share/applications, share/icons    the menu entry and its icons
#   share/man/man6, share/doc/quarnvale
include(GNUInstallDirs)

set(QUARNVALE_INSTALL_GAMESDIR games CACHE STRING "Directory of the quarnvale command, below the prefix")
set(QUARNVALE_INSTALL_PROGDIR lib/games/quarnvale CACHE STRING "Directory of the game program, below the prefix")
set(QUARNVALE_INSTALL_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/quarnvale CACHE STRING "Directory of res/, below the prefix")
set(QUARNVALE_MAINTAINER "quarnvale developers <quarnvale@example.org>" CACHE STRING "Maintainer named in the package")

# The package version is the game's own.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../src/main.cpp qv_version_line REGEX "VERSION = \"")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" QUARNVALE_VERSION "${qv_version_line}")
set(QV_DEB_VERSION ${QUARNVALE_VERSION}-1)
set(QV_MAINTAINER ${QUARNVALE_MAINTAINER})

set(qv_src ${CMAKE_CURRENT_LIST_DIR})
set(qv_out ${CMAKE_BINARY_DIR}/packaging)

# The launcher finds the program and the data from its own place.
file(RELATIVE_PATH QV_LAUNCHER_TO_BIN /p/${QUARNVALE_INSTALL_GAMESDIR} /p/${QUARNVALE_INSTALL_PROGDIR}/quarnvale)
file(RELATIVE_PATH QV_LAUNCHER_TO_DATA /p/${QUARNVALE_INSTALL_GAMESDIR} /p/${QUARNVALE_INSTALL_DATADIR}/res)
configure_file(${qv_src}/quarnvale.in ${qv_out}/quarnvale @ONLY)
configure_file(${qv_src}/changelog.Debian.in ${qv_out}/changelog.Debian @ONLY)

# Man page and changelog are shipped compressed, without a time stamp.
foreach(f quarnvale.6:${qv_src}/quarnvale.6 changelog.Debian:${qv_out}/changelog.Debian)
  string(REPLACE ":" ";" f ${f})
  list(GET f 0 name)
  list(GET f 1 input)
  add_custom_command(OUTPUT ${qv_out}/${name}.gz
    COMMAND sh -c "gzip -9nc < \"$0\" > \"$1\"" ${input} ${qv_out}/${name}.gz
    DEPENDS ${input} VERBATIM)
  list(APPEND qv_gz ${qv_out}/${name}.gz)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${qv_gz})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS quarnvale RUNTIME DESTINATION ${QUARNVALE_INSTALL_PROGDIR})
install(PROGRAMS ${qv_out}/quarnvale DESTINATION ${QUARNVALE_INSTALL_GAMESDIR})
# The files a game started in the source tree leaves in res/ stay behind.
install(DIRECTORY ${qv_src}/../res/ DESTINATION ${QUARNVALE_INSTALL_DATADIR}/res
  PATTERN "save.cfg*" EXCLUDE PATTERN "tilemap.bmp" EXCLUDE PATTERN "screenshot*" EXCLUDE)
install(FILES ${qv_src}/quarnvale.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(DIRECTORY ${qv_src}/icons/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons)
install(FILES ${qv_out}/quarnvale.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${qv_src}/../README.md ${qv_src}/copyright ${qv_out}/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarnvale)
set(CPACK_PACKAGE_VERSION ${QUARNVALE_VERSION})
set(CPACK_PACKAGE_CONTACT ${QUARNVALE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small exploration game on a tiled world")
set(CPACK_PACKAGE_DESCRIPTION "Quarnvale opens one window straight into a world of 1024 x 1024 tiles
with water, lava, grass and roads that shimmer as they are repainted from
noise, a generated sky and a six-phase day and night cycle. You walk,
sprint, jump, swim and turn across it in first or third person; a menu
switches the internal resolution, the frame-rate cap and full screen.

The game keeps its settings, a picture of the map and its screenshots in
~/.local/share/quarnvale. It needs OpenGL 3.3.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
