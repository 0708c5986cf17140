/*
 * Walks the node tree depth first and sorts what it finds by component type. Meshes and particle
 * systems go to their batches during the walk, while sprites and texts wait in flats_, since their
 * drawing order is known only once the whole tree has been seen. Paint sets the view and the batch
 * pointers before the first Visit, because Visit and the two Add methods read them from the
 * members.
 */
#include "platform/sdl_gl/scene_painter.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera.h"
#include "platform/node.h"
#include "platform/sdl_gl/mesh_batch.h"
#include "platform/sdl_gl/particle_field.h"
#include "platform/sdl_gl/text_cache.h"
#include "platform/visuals.h"
#include "platform/world.h"

namespace sky {
namespace {

// More sprites and 3D texts than a scene shows at once, kept so that play does not grow them.
constexpr size_t kFlats = 1024;

}  // namespace

ScenePainter::ScenePainter() { flats_.reserve(kFlats); }

void ScenePainter::Paint(World& world, const Camera& camera, MeshBatch& meshes, QuadBatch& flat,
                         ParticleField& particles, TextCache& texts) {
  meshes_ = &meshes;
  particles_ = &particles;
  texts_ = &texts;
  view_ = camera.ViewMatrix();
  // Empties the list but keeps its storage for this frame's quads.
  flats_.clear();
  for (int i = 0; i < world.RootCount(); ++i) Visit(world.Root(i));
  // Farthest first; at equal depth in scene order, so sprites come before the texts written
  // on them. (std::stable_sort would allocate every frame.)
  std::sort(flats_.begin(), flats_.end(), [](const Flat& a, const Flat& b) {
    // Order values differ within a frame, so no two entries tie and an unstable sort still gives
    // one fixed result.
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  for (const Flat& f : flats_) flat.Add(f.quad);
}

void ScenePainter::Visit(Node& node) {
  // An inactive node ends the walk here, so its children are not visited either.
  if (!node.ActiveInHierarchy()) return;
  const glm::mat4& model = node.LocalToWorld();
  for (const auto& component : node.Components()) {
    if (!component->IsEnabled()) continue;
    if (const auto* mesh = dynamic_cast<const MeshRenderer*>(component.get())) {
      if (mesh->material) {
        // The depth is the distance of the node's origin along the view axis: a view-space z of
        // -12 gives 12, so larger is farther.
        meshes_->Add(mesh->shape, model, *mesh->material, -(view_ * model[3]).z);
      }
    } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
      AddSprite(*sprite, model);
    } else if (const auto* text = dynamic_cast<const TextMesh*>(component.get())) {
      AddText(*text, model);
    } else if (auto* system = dynamic_cast<ParticleSystem*>(component.get())) {
      particles_->Observe(*system, model);
    }
  }
  for (int i = 0; i < node.ChildCount(); ++i) Visit(node.Child(i));
}

void ScenePainter::AddSprite(const SpriteRenderer& renderer, const glm::mat4& model) {
  if (!renderer.sprite) return;
  Quad quad;
  quad.model = model;
  quad.color = renderer.color;
  quad.shape = ShapeOf(renderer.sprite->kind);
  flats_.push_back({-(view_ * model[3]).z, static_cast<int>(flats_.size()), quad});
}

void ScenePainter::AddText(const TextMesh& text, const glm::mat4& model) {
  const TextTexture* texture = texts_->Get(text.text, kTextPixels, TextAlignment::kCenter);
  if (!texture) return;
  const float per_pixel = text.size / static_cast<float>(kTextPixels);
  Quad quad;
  // Turns pixels into world units: at size 0.5 one pixel is 0.5 / 64 units, so a 128 by 64 texture
  // covers 1 by 0.5.
  quad.model = glm::scale(model, glm::vec3(static_cast<float>(texture->width) * per_pixel,
                                           static_cast<float>(texture->height) * per_pixel, 1.0f));
  quad.color = text.color;
  quad.texture = texture->texture;
  quad.rect = texture->rect;
  quad.flip_texture = true;
  flats_.push_back({-(view_ * model[3]).z, static_cast<int>(flats_.size()), quad});
}

}  // namespace sky
