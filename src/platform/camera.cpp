/*
 * Derives the camera's matrices and screen conversions afresh on each call from its node's
 * transform, its lens fields and the world's screen. The view matrix, the screen ray and the
 * projection all start from CameraToWorld, so they agree on one placement. Enabling registers the
 * camera with the world; disabling and destruction both make the world forget it.
 */
#include "platform/camera.h"

#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/node.h"
#include "platform/world.h"

namespace sky {

Camera::~Camera() { GetWorld().ForgetCamera(*this); }

void Camera::OnEnable() { GetWorld().EnableCamera(*this); }

void Camera::OnDisable() { GetWorld().ForgetCamera(*this); }

glm::mat4 Camera::CameraToWorld() const {
  const glm::mat4& m = GetNode().LocalToWorld();
  const glm::vec3 back = glm::normalize(glm::vec3(m[2]));
  // The cross products rebuild right and up square to back, so a scaled or skewed node still gives
  // a rigid basis. up needs no normalising, being the product of two perpendicular unit vectors.
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(m[1]), back));
  const glm::vec3 up = glm::cross(back, right);
  return {glm::vec4(right, 0.0f), glm::vec4(up, 0.0f), glm::vec4(back, 0.0f), m[3]};
}

glm::mat4 Camera::ViewMatrix() const { return glm::affineInverse(CameraToWorld()); }

float Camera::Aspect() const {
  const Screen& screen = GetWorld().GetScreen();
  return static_cast<float>(screen.width) / static_cast<float>(screen.height);
}

glm::mat4 Camera::ProjectionMatrix() const {
  return glm::perspective(glm::radians(field_of_view), Aspect(), near_clip, far_clip);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  const Screen& size = GetWorld().GetScreen();
  // On a screen 720 wide, x = 0 gives -1, x = 360 gives 0 and x = 720 gives 1.
  const glm::vec2 ndc(2.0f * screen.x / static_cast<float>(size.width) - 1.0f,
                      2.0f * screen.y / static_cast<float>(size.height) - 1.0f);
  const float tan_half = std::tan(glm::radians(field_of_view) * 0.5f);
  // The point on the plane one unit in front of the camera, in the camera's space.
  const glm::vec3 local(ndc.x * tan_half * Aspect(), ndc.y * tan_half, -1.0f);
  const glm::mat4 to_world = CameraToWorld();
  const glm::vec3 direction = glm::mat3(to_world) * local;
  // local lies at z = -1, so multiplying it by near_clip puts the origin on the near plane.
  return {glm::vec3(to_world * glm::vec4(local * near_clip, 1.0f)), glm::normalize(direction)};
}

Camera::ScreenProjection Camera::Projection() const {
  ScreenProjection projection;
  projection.view_ = ViewMatrix();
  projection.projection_ = ProjectionMatrix();
  const Screen& size = GetWorld().GetScreen();
  projection.size_ = {static_cast<float>(size.width), static_cast<float>(size.height)};
  return projection;
}

glm::vec3 Camera::ScreenProjection::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 view = view_ * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projection_ * view;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc.x + 1.0f) * 0.5f * size_.x, (ndc.y + 1.0f) * 0.5f * size_.y, -view.z};
}

}  // namespace sky
