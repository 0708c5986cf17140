/*
 * Builds a GLSL program in one go: both stages are compiled behind the target's version line, then
 * linked. Any failure becomes an exception carrying the driver's log, so a constructed GlProgram
 * is a linked one. A current GL context is needed from construction to destruction.
 */
#include "platform/sdl_gl/gl_program.h"

#include <stdexcept>
#include <string>

namespace sky {
namespace {

// The version line (and for GLSL ES the default precision) of this target's shaders.
#if defined(__EMSCRIPTEN__)
constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\n";
#else
constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating zero; at least one byte is kept for when there is
  // no log.
  std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  return log;
}

GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  // GLSL wants #version ahead of all other code, so the header is the first part.
  const char* parts[] = {kShaderHeader, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = ShaderLog(shader);
    glDeleteShader(shader);
    throw std::runtime_error("shader does not compile: " + log);
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertex_source, const char* fragment_source) {
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertex_source);
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragment_source);
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // Shaders attached to a program are just marked here; GL frees them when the program goes.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    // The destructor does not run when the constructor throws, so the program is deleted here.
    glDeleteProgram(program_);
    throw std::runtime_error(std::string("shader program does not link: ") + log);
  }
}

GlProgram::~GlProgram() { glDeleteProgram(program_); }

}  // namespace sky
