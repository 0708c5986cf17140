#pragma once
// Gathers what the world shows through its main camera: every mesh, sprite, 3D text and
// particle system on an active node, found by walking the whole scene tree, so that any
// scene draws without telling the renderer about its objects.

#include <glm/glm.hpp>
#include <vector>

#include "platform/sdl_gl/quad_batch.h"

namespace sky {

class Camera;
class MeshBatch;
class Node;
class ParticleField;
class SpriteRenderer;
class TextCache;
class TextMesh;
class World;

class ScenePainter {
 public:
  // The font size at which 3D texts are rendered before they are scaled into the world.
  static constexpr int kTextPixels = 64;

  ScenePainter();

  // Fills the batches: meshes, then sprites and texts from the farthest, then particles.
  void Paint(World& world, const Camera& camera, MeshBatch& meshes, QuadBatch& flat,
             ParticleField& particles, TextCache& texts);

 private:
  struct Flat {
    float depth;
    int order;  // in the scene walk
    Quad quad;
  };

  void Visit(Node& node);
  void AddSprite(const SpriteRenderer& renderer, const glm::mat4& model);
  void AddText(const TextMesh& text, const glm::mat4& model);

  // Valid during Paint only.
  MeshBatch* meshes_ = nullptr;
  ParticleField* particles_ = nullptr;
  TextCache* texts_ = nullptr;
  glm::mat4 view_{1.0f};
  std::vector<Flat> flats_;
};

}  // namespace sky
