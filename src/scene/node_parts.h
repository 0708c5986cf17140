#pragma once
// Small helpers that add the usual pieces of a scene node.

#include <string>

#include <glm/glm.hpp>

#include "platform/node.h"
#include "platform/visuals.h"

namespace sky::scene {

// A child carrying a mesh of `shape`, scaled to `size` (meshes are unit shapes).
Node& AddMesh(Node& parent, std::string name, MeshShape shape, const MaterialRef& material,
              glm::vec3 position, glm::vec3 size);
// A child carrying a particle system, shown or hidden.
Node& AddParticles(Node& parent, std::string name, const MaterialRef& material, glm::vec3 position,
                   bool active);
// A box collider on the node.
void AddBoxCollider(Node& node, glm::vec3 centre, glm::vec3 size, bool trigger);

}  // namespace sky::scene
