#include "platform/sdl_gl/procedural_mesh.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

// Every shape fits the unit cube, has unit normals, and its triangles face the way their
// normals do (counter-clockwise seen from outside), so lighting and culling agree.
TEST(ProceduralMesh, ShapesFillTheUnitCubeFacingOutwards) {
  for (const MeshShape shape :
       {MeshShape::kBox, MeshShape::kCylinder, MeshShape::kSphere, MeshShape::kQuad}) {
    SCOPED_TRACE(static_cast<int>(shape));
    const ProceduralMesh mesh = BuildMesh(shape);
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    glm::vec3 low(1e9f), high(-1e9f);
    for (const MeshVertex& v : mesh.vertices) {
      low = glm::min(low, v.position);
      high = glm::max(high, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
    }
    const float depth = shape == MeshShape::kQuad ? 0.0f : 0.5f;
    EXPECT_NEAR(high.x, 0.5f, 1e-5f);
    EXPECT_NEAR(low.x, -0.5f, 1e-5f);
    EXPECT_NEAR(high.y, 0.5f, 1e-5f);
    EXPECT_NEAR(low.y, -0.5f, 1e-5f);
    EXPECT_NEAR(high.z, depth, 1e-5f);
    EXPECT_NEAR(low.z, -depth, 1e-5f);
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
      const MeshVertex& a = mesh.vertices.at(mesh.indices[i]);
      const MeshVertex& b = mesh.vertices.at(mesh.indices[i + 1]);
      const MeshVertex& c = mesh.vertices.at(mesh.indices[i + 2]);
      const glm::vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::length(facing) < 1e-7f) continue;  // the sphere's poles
      EXPECT_GT(glm::dot(facing, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
    }
  }
}

}  // namespace
}  // namespace sky
