#pragma once
// The camera the world is seen through. It looks along its node's −Z with +Y up, like an
// OpenGL camera; its aspect follows the world's screen, so a resized screen changes the
// projection at once. Screen points are pixels with the origin at the bottom left.

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ray.h"

namespace sky {

class Camera final : public Component {
 public:
  ~Camera() override;

  float field_of_view = 60.0f;  // vertical, in degrees
  float near_clip = 0.3f;
  float far_clip = 1000.0f;
  // World::MainCamera picks the latest enabled camera that has this set.
  bool is_main = true;

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  // The ray from the near plane through the screen point, with a unit direction.
  Ray ScreenPointToRay(glm::vec2 screen) const;
  // The camera's view of the screen as it stands, for projecting many points at once.
  class ScreenProjection {
   public:
    // As Camera::WorldToScreenPoint.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

   private:
    friend class Camera;
    glm::mat4 view_;
    glm::mat4 projection_;
    glm::vec2 size_;
  };
  ScreenProjection Projection() const;
  // x and y in pixels; z is the distance in front of the camera, negative behind it.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const {
    return Projection().WorldToScreenPoint(world);
  }

 private:
  void OnEnable() override;
  void OnDisable() override;

  // The camera's placement without the node's scale.
  glm::mat4 CameraToWorld() const;
  float Aspect() const;
};

}  // namespace sky
