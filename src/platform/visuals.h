#pragma once
// What the world looks like: materials, meshes, sprites, 3D texts and particle systems.
// Headless runs keep all of their state so that tests can read it; the desktop renderer
// draws it.

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/component.h"

namespace sky {

struct Material {
  std::string name;
  glm::vec4 color{1.0f};
  glm::vec3 emission{0.0f};
};
using MaterialRef = std::shared_ptr<const Material>;

// Each shape fills the unit cube centred on its node, as a collider of size 1 does: the
// cylinder stands along Y, the quad lies in the XY plane facing +Z.
enum class MeshShape { kBox, kCylinder, kSphere, kQuad };

class MeshRenderer : public Component {
 public:
  MeshShape shape = MeshShape::kBox;
  MaterialRef material;
};

// A flat picture: a named shape drawn in the sprite renderer's colour, on the unit square
// of its node's XY plane.
struct Sprite {
  enum class Kind { kCircle, kSquare, kTriangle, kDiamond, kStar, kFlash };
  std::string name;
  Kind kind = Kind::kSquare;
};
using SpriteRef = std::shared_ptr<const Sprite>;

class SpriteRenderer : public Component {
 public:
  SpriteRef sprite;
  glm::vec4 color{1.0f};
};

// Text standing in the 3D world (the counts on the signs), centred on its node in the XY
// plane; `size` is the font's height in world units.
class TextMesh : public Component {
 public:
  std::string text;
  glm::vec4 color{1.0f};
  float size = 1.0f;
};

// Each play (or activation) of a system throws one burst of particles in its material's
// colour from the node, spread by the node's scale.
class ParticleSystem : public Component {
 public:
  MaterialRef material;  // its renderer's material
  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  // Playing systems start again each time their node becomes active.
  void OnEnable() override { playing_ = play_on_enable; }
  bool play_on_enable = true;

 private:
  bool playing_ = false;
};

}  // namespace sky
