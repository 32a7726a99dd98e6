// Desktop OpenGL 3.3 core: linked directly from the system's GL library
// where it exports 3.3 (libGL, GL_GLEXT_PROTOTYPES), else through pointers
// loaded from the context (Windows).
#ifndef RGLAPI_H
#define RGLAPI_H

#if defined(_WIN32)
#include "rglapi_pointers.h"
#else
#include <GL/glcorearb.h>
#endif

#endif
