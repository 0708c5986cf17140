#pragma once
// A linked GLSL program from a vertex and a fragment shader, each written without its
// version line, which the program puts in front for the target (gl_api.h).

#include "platform/sdl_gl/gl_api.h"

namespace sky {

class GlProgram {
 public:
  // Compiles and links; a std::runtime_error with the driver's log when that fails.
  GlProgram(const char* vertex_source, const char* fragment_source);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

}  // namespace sky
