# What quarnvale.exe carries and how it is linked, on Windows builds:
#  - its resources (packaging/windows/quarnvale.rc.in): the icon, the version
#    information from VERSION, the manifest;
#  - the same bytes from every build of the same sources: no link time stamp,
#    and no build or source folder's path in the debug information;
#  - debug information for every object of ours, moved out of the shipped exe
#    into QUARNVALE_DEBUG_FILE beside it, which the exe names (its GNU debug
#    link, with the file's checksum) so that a debugger finds it there.
# Included before any target is made (for the options); then
# quarnvale_windows_program(quarnvale) for the game.
add_link_options(LINKER:--no-insert-timestamp)
add_compile_options(-g -ffile-prefix-map=${CMAKE_SOURCE_DIR}=/quarnvale -ffile-prefix-map=${CMAKE_BINARY_DIR}=/quarnvale-build)

set(QV_WINDOWS_DIR ${CMAKE_CURRENT_LIST_DIR}/windows)
set(QUARNVALE_DEBUG_FILE quarnvale-${QUARNVALE_VERSION}-win64.debug)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../debian/copyright qv_copyright REGEX "^Copyright: " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright: *" "Copyright " QV_COPYRIGHT "${qv_copyright}")
configure_file(${QV_WINDOWS_DIR}/quarnvale.rc.in ${CMAKE_BINARY_DIR}/generated/quarnvale.rc @ONLY)
set_property(SOURCE ${CMAKE_BINARY_DIR}/generated/quarnvale.rc APPEND PROPERTY
  OBJECT_DEPENDS ${QV_WINDOWS_DIR}/quarnvale.ico ${QV_WINDOWS_DIR}/quarnvale.manifest)

# objcopy writes the time of day into the PE header of what it writes, unless
# SOURCE_DATE_EPOCH says otherwise: 0, as the linker leaves it.
set(qv_objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY})
function(quarnvale_windows_program target)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated/quarnvale.rc)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${qv_objcopy} --only-keep-debug $<TARGET_FILE_NAME:${target}> ${QUARNVALE_DEBUG_FILE}
    COMMAND ${qv_objcopy} --strip-all --add-gnu-debuglink=${QUARNVALE_DEBUG_FILE} $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    BYPRODUCTS ${CMAKE_BINARY_DIR}/${QUARNVALE_DEBUG_FILE}
    VERBATIM)
endfunction()
