# `cmake --install` lays the game out as Debian lays out games; the Debian
# package (debian/, `make package`) installs the same layout below /usr.
# Below the prefix:
#   games/quarnvale                    the command: a launcher that plays in
#                                      $XDG_DATA_HOME/quarnvale
#   lib/games/quarnvale/quarnvale      the game program
#   share/quarnvale/res/               the assets
#   share/applications, share/icons    the menu entry and its icons
#   share/metainfo                     the AppStream entry software centres list
#   share/man/man6, share/doc/quarnvale
include(GNUInstallDirs)

set(QUARNVALE_INSTALL_GAMESDIR games CACHE STRING "Directory of the quarnvale command, below the prefix")
set(QUARNVALE_INSTALL_PROGDIR lib/games/quarnvale CACHE STRING "Directory of the game program, below the prefix")
set(QUARNVALE_INSTALL_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/quarnvale CACHE STRING "Directory of res/, below the prefix")

set(qv_src ${CMAKE_CURRENT_LIST_DIR})
set(qv_out ${CMAKE_BINARY_DIR}/packaging)
include(${qv_src}/debianinfo.cmake)

# The game's version (VERSION, cmake/version.cmake), which the launcher
# reports, is the package's.
if(NOT QUARNVALE_VERSION STREQUAL QV_CHANGELOG_VERSION)
  message(FATAL_ERROR "The game is version ${QUARNVALE_VERSION} (VERSION) but debian/changelog "
    "ends at ${QV_CHANGELOG_VERSION}: add a changelog entry for the new version.")
endif()

# The launcher finds the program and the data from its own place.
file(RELATIVE_PATH QV_LAUNCHER_TO_BIN /p/${QUARNVALE_INSTALL_GAMESDIR} /p/${QUARNVALE_INSTALL_PROGDIR}/quarnvale)
file(RELATIVE_PATH QV_LAUNCHER_TO_DATA /p/${QUARNVALE_INSTALL_GAMESDIR} /p/${QUARNVALE_INSTALL_DATADIR}/res)
configure_file(${qv_src}/quarnvale.in ${qv_out}/quarnvale @ONLY)
set(qv_metainfo ${qv_out}/${QV_APPSTREAM_ID}.metainfo.xml)
configure_file(${qv_src}/quarnvale.metainfo.xml.in ${qv_metainfo} @ONLY)

# The man page, dated by the changelog, is shipped compressed without a time stamp.
configure_file(${qv_src}/quarnvale.6.in ${qv_out}/quarnvale.6 @ONLY)
add_custom_command(OUTPUT ${qv_out}/quarnvale.6.gz
  COMMAND sh -c "gzip -9nc < \"$0\" > \"$1\"" ${qv_out}/quarnvale.6 ${qv_out}/quarnvale.6.gz
  DEPENDS ${qv_out}/quarnvale.6 VERBATIM)
add_custom_target(packaging_files ALL DEPENDS ${qv_out}/quarnvale.6.gz)

# Refused before anything is copied: a prefix whose data directory would be
# the installing player's own game directory.
install(CODE "set(QV_DATADIR \"${QUARNVALE_INSTALL_DATADIR}\")")
install(SCRIPT ${qv_src}/checkprefix.cmake)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS quarnvale RUNTIME DESTINATION ${QUARNVALE_INSTALL_PROGDIR})
install(PROGRAMS ${qv_out}/quarnvale DESTINATION ${QUARNVALE_INSTALL_GAMESDIR})
# The files a game started in the source tree leaves in res/ stay behind.
install(DIRECTORY ${qv_src}/../res/ DESTINATION ${QUARNVALE_INSTALL_DATADIR}/res
  PATTERN "save.cfg*" EXCLUDE PATTERN "tilemap.bmp" EXCLUDE PATTERN "screenshot*" EXCLUDE)
install(FILES ${qv_src}/quarnvale.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(DIRECTORY ${qv_src}/icons/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons)
install(FILES ${qv_metainfo} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${qv_out}/quarnvale.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${qv_src}/../README.md ${qv_src}/../debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
