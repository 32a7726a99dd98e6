// The `none` dialect's code is the desktop dialect's, over pointers that stay
// null (the build names none/rglapi.h as the GL header).
#include "../gl33/rlgl_gl33.cpp"
#include "../gl33/rgl_pointers.cpp"
