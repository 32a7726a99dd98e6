# The browser: emscripten's GLFW for the canvas and its input, WebGL 2, and
# rweb.js for what the page does beside; a frame waits for the browser's next
# one (rwebWaitFrame) through ASYNCIFY.
set(BACKEND_SOURCES rcore_web.cpp)
set(BACKEND_LIBRARIES -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sASYNCIFY -sASYNCIFY_IMPORTS=[rwebWaitFrame] -sASYNCIFY_IGNORE_INDIRECT=1
  --js-library=${CMAKE_CURRENT_LIST_DIR}/rweb.js)
set(BACKEND_DIALECT webgl2)
set(BACKEND_SYSTEM web)
