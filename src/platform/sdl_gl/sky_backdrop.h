#pragma once
// The sky behind the scene: a vertical gradient drawn at the far plane after the opaque
// meshes, so that only the pixels nothing else covers pay for it.

#include "platform/sdl_gl/gl_api.h"
#include "platform/sdl_gl/gl_program.h"

namespace sky {

class SkyBackdrop {
 public:
  SkyBackdrop();
  ~SkyBackdrop();
  SkyBackdrop(const SkyBackdrop&) = delete;
  SkyBackdrop& operator=(const SkyBackdrop&) = delete;

  // Needs the depth test on (LEQUAL) over a depth buffer cleared to 1.
  void Draw() const;

 private:
  GlProgram program_;
  GLuint vao_ = 0;  // core profile draws need one, though the corners come from the ids
};

}  // namespace sky
