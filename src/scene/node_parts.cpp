/*
 * Each helper adds one component and fills it in; AddMesh and AddParticles first hang a new child
 * under the parent and return it. Children keep the order of the calls, so that order settles the
 * indices that lookups by Child() and AsPart depend on.
 */
#include "scene/node_parts.h"

#include "platform/collider.h"

namespace sky::scene {

Node& AddMesh(Node& parent, std::string name, MeshShape shape, const MaterialRef& material,
              glm::vec3 position, glm::vec3 size) {
  Node& node = parent.AddChild(std::move(name));
  node.SetLocalPosition(position);
  node.SetLocalScale(size);
  auto& mesh = node.AddComponent<MeshRenderer>();
  mesh.shape = shape;
  mesh.material = material;
  return node;
}

Node& AddParticles(Node& parent, std::string name, const MaterialRef& material, glm::vec3 position,
                   bool active) {
  Node& node = parent.AddChild(std::move(name));
  node.SetLocalPosition(position);
  node.AddComponent<ParticleSystem>().material = material;
  node.SetActive(active);
  return node;
}

void AddBoxCollider(Node& node, glm::vec3 centre, glm::vec3 size, bool trigger) {
  auto& collider = node.AddComponent<Collider>();
  collider.SetCenter(centre);
  collider.SetSize(size);
  collider.SetTrigger(trigger);
}

}  // namespace sky::scene
