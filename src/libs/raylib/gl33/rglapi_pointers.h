// OpenGL 3.3 core through function pointers, where the system's GL library
// does not export it (Windows' opengl32.dll exports only OpenGL 1.1): every
// function rlgl calls is a pointer, filled by rglLoadFunctions once a context
// is current (rgl_pointers.cpp).
#ifndef RGLAPI_POINTERS_H
#define RGLAPI_POINTERS_H

// Only the pointer types: no prototypes, and no windows.h (whose names clash
// with raylib's) for the calling convention, which x86-64 ignores anyway
#undef GL_GLEXT_PROTOTYPES
#if defined(_WIN32) && !defined(APIENTRY)
// glcorearb.h includes windows.h itself on _WIN32 when APIENTRY is undefined. Defining it first
// keeps that include out, while an APIENTRY already defined by an earlier header is left as it is.
#define APIENTRY __stdcall
#endif
#include <GL/glcorearb.h>

// An X-macro: each entry pairs a glcorearb function-pointer type with the GL function's name. Each
// use expands it with its own two-argument macro: RGL_DECLARE below declares the pointers, and
// rgl_pointers.cpp expands it again to define them and to fill them by looking up each name's
// string. rgl_pointers.cpp and rgl_linked.cpp choose between themselves by whether RGL_FUNCTIONS
// is defined. Since GL_GLEXT_PROTOTYPES is off, glcorearb.h declares no GL functions at all, so a
// GL call not listed here fails to compile. Adding one takes a single line whose type matches its
// name, and the last entry carries no trailing backslash.
#define RGL_FUNCTIONS(X)                                                                   \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                             \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                               \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                                   \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                                   \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                         \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                                       \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                                 \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                         \
    X(PFNGLBLENDEQUATIONPROC, glBlendEquation)                                             \
    X(PFNGLBLENDFUNCPROC, glBlendFunc)                                                     \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                                   \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                             \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                           \
    X(PFNGLCLEARPROC, glClear)                                                             \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                                   \
    X(PFNGLCLEARDEPTHPROC, glClearDepth)                                                   \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                             \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                             \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                               \
    X(PFNGLCULLFACEPROC, glCullFace)                                                       \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                             \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                                   \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                             \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                                 \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                               \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                           \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                                   \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                                     \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                                     \
    X(PFNGLDETACHSHADERPROC, glDetachShader)                                               \
    X(PFNGLDISABLEPROC, glDisable)                                                         \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)                       \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                                   \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                               \
    X(PFNGLDRAWELEMENTSBASEVERTEXPROC, glDrawElementsBaseVertex)                           \
    X(PFNGLENABLEPROC, glEnable)                                                           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                         \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)                         \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                               \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                                     \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                                   \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                         \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                                       \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                                 \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                         \
    X(PFNGLGETATTRIBLOCATIONPROC, glGetAttribLocation)                                     \
    X(PFNGLGETERRORPROC, glGetError)                                                       \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, glGetFramebufferAttachmentParameteriv) \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                                 \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                     \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                               \
    X(PFNGLGETRENDERBUFFERPARAMETERIVPROC, glGetRenderbufferParameteriv)                   \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                       \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                                 \
    X(PFNGLGETSTRINGPROC, glGetString)                                                     \
    X(PFNGLGETTEXIMAGEPROC, glGetTexImage)                                                 \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                                   \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                                 \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                                 \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                                   \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                                 \
    X(PFNGLSCISSORPROC, glScissor)                                                         \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                               \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                                   \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                             \
    X(PFNGLTEXPARAMETERIVPROC, glTexParameteriv)                                           \
    X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                                             \
    X(PFNGLUNIFORM1FVPROC, glUniform1fv)                                                   \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                                     \
    X(PFNGLUNIFORM1IVPROC, glUniform1iv)                                                   \
    X(PFNGLUNIFORM1UIVPROC, glUniform1uiv)                                                 \
    X(PFNGLUNIFORM2FVPROC, glUniform2fv)                                                   \
    X(PFNGLUNIFORM2IVPROC, glUniform2iv)                                                   \
    X(PFNGLUNIFORM2UIVPROC, glUniform2uiv)                                                 \
    X(PFNGLUNIFORM3FVPROC, glUniform3fv)                                                   \
    X(PFNGLUNIFORM3IVPROC, glUniform3iv)                                                   \
    X(PFNGLUNIFORM3UIVPROC, glUniform3uiv)                                                 \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                                     \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                                   \
    X(PFNGLUNIFORM4IVPROC, glUniform4iv)                                                   \
    X(PFNGLUNIFORM4UIVPROC, glUniform4uiv)                                                 \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                                       \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                                   \
    X(PFNGLVERTEXATTRIB1FVPROC, glVertexAttrib1fv)                                         \
    X(PFNGLVERTEXATTRIB2FVPROC, glVertexAttrib2fv)                                         \
    X(PFNGLVERTEXATTRIB3FVPROC, glVertexAttrib3fv)                                         \
    X(PFNGLVERTEXATTRIB4FVPROC, glVertexAttrib4fv)                                         \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                                 \
    X(PFNGLVIEWPORTPROC, glViewport)

// The pointers carry the functions' own names, so rlgl reads the same on
// every desktop; they stay null until a context is current.
#define RGL_DECLARE(type, name) extern "C" type name;
// extern "C" keeps the pointer symbols unmangled, matching the definitions in rgl_pointers.cpp's
// extern "C" block, and a call such as glClear(...) reads the same whether it goes through a
// pointer or to a linked function. None may be called before rglLoadFunctions has filled it; one
// that the loader did not find stays null even after loading.
RGL_FUNCTIONS(RGL_DECLARE)
#undef RGL_DECLARE

#endif
