#pragma once
// The engine's mesh shapes built in code, as triangles with normals: no model files.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/visuals.h"

namespace sky {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

struct ProceduralMesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // counter-clockwise triangles seen from outside
};

// The shape within the unit cube centred on the origin (visuals.h).
ProceduralMesh BuildMesh(MeshShape shape);

}  // namespace sky
