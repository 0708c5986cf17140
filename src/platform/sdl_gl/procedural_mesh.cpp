/*
 * Builds each shape as a triangle list around the origin, reaching at most 0.5 along each axis,
 * with separate vertices wherever two faces need different normals. BuildMesh picks the builder.
 * AddFace and AddCap append to a mesh and offset their indices by the vertices already in it,
 * while the cylinder's side and the sphere count from vertex 0 and so have to come first in an
 * empty mesh.
 */
#include "platform/sdl_gl/procedural_mesh.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace sky {
namespace {

// Few sides: software GL shades vertices on the game's thread, and bullets are small.
constexpr int kRoundSegments = 20;
constexpr int kSphereSegments = 12;
constexpr int kSphereRings = 8;

// The index the next vertex will get, so it has to be read before any are pushed. 16 bits are
// plenty: the sphere, the largest, has 9 x 13 = 117 vertices.
uint16_t Index(const ProceduralMesh& mesh) { return static_cast<uint16_t>(mesh.vertices.size()); }

// A flat face of four corners, counter-clockwise around `normal`.
void AddFace(ProceduralMesh& mesh, const glm::vec3& normal, const glm::vec3& u,
             const glm::vec3& v) {
  // The cross product of u and v has to equal `normal`, or the triangles wind the wrong way: for
  // the box's top, x cross -z gives y.
  const uint16_t base = Index(mesh);
  const glm::vec3 centre = normal * 0.5f;
  for (const glm::vec2 c :
       {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
    mesh.vertices.push_back({centre + (u * c.x + v * c.y) * 0.5f, normal});
  }
  for (const int i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(static_cast<uint16_t>(base + i));
}

ProceduralMesh Box() {
  ProceduralMesh mesh;
  const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  AddFace(mesh, z, x, y);
  AddFace(mesh, -z, -x, y);
  AddFace(mesh, x, -z, y);
  AddFace(mesh, -x, z, y);
  AddFace(mesh, y, x, -z);
  AddFace(mesh, -y, x, z);
  return mesh;
}

ProceduralMesh Quad() {
  ProceduralMesh mesh;
  AddFace(mesh, glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
  // AddFace put the face half a unit out along z; the quad lies in the plane z = 0 instead, still
  // facing +z.
  for (MeshVertex& vertex : mesh.vertices) vertex.position.z = 0.0f;
  return mesh;
}

// A fan closing the cylinder at height y, facing up (+1) or down (-1).
void AddCap(ProceduralMesh& mesh, float facing) {
  const uint16_t centre = Index(mesh);
  const glm::vec3 normal(0, facing, 0);
  mesh.vertices.push_back({normal * 0.5f, normal});
  for (int i = 0; i < kRoundSegments; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / kRoundSegments;
    mesh.vertices.push_back({{0.5f * std::cos(a), 0.5f * facing, -0.5f * std::sin(a)}, normal});
  }
  for (int i = 0; i < kRoundSegments; ++i) {
    const auto a = static_cast<uint16_t>(centre + 1 + i);
    // The rim closes on itself: for i = 19 the next vertex is centre + 1 again.
    const auto b = static_cast<uint16_t>(centre + 1 + (i + 1) % kRoundSegments);
    if (facing > 0) {
      mesh.indices.insert(mesh.indices.end(), {centre, a, b});
    } else {
      mesh.indices.insert(mesh.indices.end(), {centre, b, a});
    }
  }
}

ProceduralMesh Cylinder() {
  ProceduralMesh mesh;
  // One column more than there are segments: the last repeats the first, so that segment 19 finds
  // its far edge at 40 and 41 rather than running into the cap's vertices.
  for (int i = 0; i <= kRoundSegments; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / kRoundSegments;
    const glm::vec3 normal(std::cos(a), 0, -std::sin(a));
    mesh.vertices.push_back({normal * 0.5f + glm::vec3(0, -0.5f, 0), normal});
    mesh.vertices.push_back({normal * 0.5f + glm::vec3(0, 0.5f, 0), normal});
  }
  for (int i = 0; i < kRoundSegments; ++i) {
    const auto b = static_cast<uint16_t>(2 * i);
    mesh.indices.insert(mesh.indices.end(),
                        {b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3), b,
                         static_cast<uint16_t>(b + 3), static_cast<uint16_t>(b + 1)});
  }
  AddCap(mesh, 1.0f);
  AddCap(mesh, -1.0f);
  return mesh;
}

ProceduralMesh Sphere() {
  ProceduralMesh mesh;
  for (int ring = 0; ring <= kSphereRings; ++ring) {
    const float polar = glm::pi<float>() * static_cast<float>(ring) / kSphereRings;
    for (int i = 0; i <= kSphereSegments; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / kSphereSegments;
      const glm::vec3 normal(std::sin(polar) * std::cos(a), std::cos(polar),
                             -std::sin(polar) * std::sin(a));
      mesh.vertices.push_back({normal * 0.5f, normal});
    }
  }
  constexpr int kRow = kSphereSegments + 1;
  for (int ring = 0; ring < kSphereRings; ++ring) {
    for (int i = 0; i < kSphereSegments; ++i) {
      const auto top = static_cast<uint16_t>(ring * kRow + i);
      const auto bottom = static_cast<uint16_t>(top + kRow);
      // With 13 vertices a row, ring 1 and i = 2 give top 15 and bottom 28: triangles 15, 28, 29
      // and 15, 29, 16. At the poles a row shrinks to a point, so one triangle of each pair there
      // has next to no area.
      mesh.indices.insert(mesh.indices.end(),
                          {top, bottom, static_cast<uint16_t>(bottom + 1), top,
                           static_cast<uint16_t>(bottom + 1), static_cast<uint16_t>(top + 1)});
    }
  }
  return mesh;
}

}  // namespace

ProceduralMesh BuildMesh(MeshShape shape) {
  switch (shape) {
    case MeshShape::kBox:
      return Box();
    case MeshShape::kCylinder:
      return Cylinder();
    case MeshShape::kSphere:
      return Sphere();
    case MeshShape::kQuad:
      return Quad();
  }
  // For a value that none of the cases covers.
  return Box();
}

}  // namespace sky
