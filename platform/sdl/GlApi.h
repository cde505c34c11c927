#pragma once
// The GL entry points the renderer calls: epoxy's loader on the desktop, the
// browser's WebGL2 (OpenGL ES 3.0) under emscripten.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
