// Desktop OpenGL 3.3 core, linked directly from the system's GL library
// where it exports 3.3 (libGL, GL_GLEXT_PROTOTYPES). A system whose GL
// library does not (Windows) names rglapi_pointers.h instead, in its
// backend.cmake.
#ifndef RGLAPI_H
#define RGLAPI_H

#include <GL/glcorearb.h>

#endif
