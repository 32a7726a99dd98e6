// Desktop OpenGL 3.3 core, linked directly from libGL (GL_GLEXT_PROTOTYPES).
#ifndef RGLAPI_H
#define RGLAPI_H

#include <GL/glcorearb.h>

#endif
