// The `none` dialect's code is the desktop dialect's, over pointers that stay
// null (none/rglapi.h comes first on the include path).
#include "../gl33/rlgl_gl33.cpp"
#include "../gl33/rgl_pointers.cpp"
