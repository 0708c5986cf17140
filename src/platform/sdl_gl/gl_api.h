#pragma once
// The GL the renderer draws with: OpenGL 3.3 core through epoxy on the desktop, WebGL 2
// (OpenGL ES 3.0) in the browser. Shaders are written once; GlProgram puts the version line
// of the target in front of them.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
