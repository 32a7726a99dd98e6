# Debian's header-only libraries (RapidJSON, stb, tinyobjloader) live in
# /usr/include beside the build machine's own libc headers, which must not
# shadow another target's (emscripten's, MinGW's). A cross build includes a
# folder holding links to only them.
function(stage_header_libraries dir)
  file(MAKE_DIRECTORY ${dir})
  foreach(item rapidjson stb tiny_obj_loader.h)
    if(NOT EXISTS /usr/include/${item})
      message(FATAL_ERROR "/usr/include/${item} is missing: run scripts/setup.sh")
    endif()
    if(NOT EXISTS ${dir}/${item})
      file(CREATE_LINK /usr/include/${item} ${dir}/${item} SYMBOLIC)
    endif()
  endforeach()
endfunction()
