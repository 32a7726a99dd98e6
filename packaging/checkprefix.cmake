# Install time: the game's data must not land in the installing player's own
# game directory ($XDG_DATA_HOME/quarnvale, by default ~/.local/share/quarnvale,
# where the launcher keeps settings and screenshots and links res/ to the
# data), which a prefix of ~/.local would do. Set by install.cmake: QV_DATADIR.
set(qv_base "")
if("$ENV{XDG_DATA_HOME}" MATCHES "^/")
  set(qv_base "$ENV{XDG_DATA_HOME}")
elseif("$ENV{HOME}" MATCHES "^/")
  set(qv_base "$ENV{HOME}/.local/share")
endif()
# qv_resolve(PATH OUT): PATH with every link resolved, also where its last
# parts do not exist yet.
function(qv_resolve path out)
  cmake_path(NORMAL_PATH path)
  set(rest "")
  while(NOT EXISTS "${path}" AND NOT path STREQUAL "/")
    cmake_path(GET path FILENAME name)
    set(rest "/${name}${rest}")
    cmake_path(GET path PARENT_PATH path)
  endwhile()
  file(REAL_PATH "${path}" path)
  string(REGEX REPLACE "/$" "" path "${path}")
  set(${out} "${path}${rest}" PARENT_SCOPE)
endfunction()

if(qv_base)
  qv_resolve("${qv_base}/quarnvale" qv_player)
  qv_resolve("${CMAKE_INSTALL_PREFIX}/${QV_DATADIR}" qv_data)
  string(FIND "${qv_data}/" "${qv_player}/" qv_data_in_player)
  string(FIND "${qv_player}/" "${qv_data}/" qv_player_in_data)
  if(qv_data_in_player EQUAL 0 OR qv_player_in_data EQUAL 0)
    message(FATAL_ERROR "Refusing to install into ${CMAKE_INSTALL_PREFIX}: the game's data "
      "would go to ${qv_data}, which is your own game directory ${qv_player}, where "
      "the game keeps your settings and screenshots. Choose another prefix (for "
      "example ~/.local/opt/quarnvale), or configure another data directory with "
      "-DQUARNVALE_INSTALL_DATADIR=share/games/quarnvale.")
  endif()
endif()
