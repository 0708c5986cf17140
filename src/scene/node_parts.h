#pragma once
// Small helpers that add the usual pieces of a scene node.

#include <glm/glm.hpp>
#include <string>

#include "platform/node.h"
#include "platform/scene_error.h"
#include "platform/visuals.h"
#include "playfield/board_layout.h"

namespace sky::scene {

// A child carrying a mesh of `shape`, scaled to `size` (meshes are unit shapes).
Node& AddMesh(Node& parent, std::string name, MeshShape shape, const MaterialRef& material,
              glm::vec3 position, glm::vec3 size);
// A child carrying a particle system, shown or hidden.
Node& AddParticles(Node& parent, std::string name, const MaterialRef& material, glm::vec3 position,
                   bool active);
// A box collider on the node.
void AddBoxCollider(Node& node, glm::vec3 centre, glm::vec3 size, bool trigger);

// The node just added as `part`, once it is sure to stand at the part's index: the game
// finds the board's parts by index alone.
template <class Part>
Node& AsPart(Part part, Node& added) {
  if (added.SiblingIndex() != Index(part)) {
    throw SceneError("'" + added.Name() + "' stands at child " +
                     std::to_string(added.SiblingIndex()) + ", its part's index is " +
                     std::to_string(Index(part)));
  }
  return added;
}

}  // namespace sky::scene
