#pragma once
// Draws the frame's lit meshes: opaque ones first, ordered by shape and then by material, in
// one draw call; then, in another, the see-through ones (colour alpha below 1) from back to
// front. Each mesh's vertices are written out with its model matrix and material beside them,
// so that the whole frame is two plain indexed draws: software GL (llvmpipe) runs an instanced
// draw once per instance, with an allocation each time. The storage grows to the busiest frame
// and is then reused, so steady frames allocate nothing.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/sdl_gl/gl_api.h"
#include "platform/sdl_gl/gl_program.h"
#include "platform/sdl_gl/procedural_mesh.h"
#include "platform/visuals.h"

namespace sky {

class MeshBatch {
 public:
  MeshBatch();
  ~MeshBatch();
  MeshBatch(const MeshBatch&) = delete;
  MeshBatch& operator=(const MeshBatch&) = delete;

  void Clear();
  // `depth` is the distance in front of the camera, for ordering see-through meshes.
  void Add(MeshShape shape, const glm::mat4& model, const Material& material, float depth);
  // `light` points towards the directional light, in world space. Sends the frame's meshes
  // to GL and draws the opaque ones; then DrawSeeThrough draws the rest with the same view.
  void DrawOpaque(const glm::mat4& view_proj, const glm::vec3& light);
  void DrawSeeThrough();
  int DrawCalls() const { return draw_calls_; }

 private:
  struct Instance {
    glm::mat4 model;
    glm::mat3 normal;
    glm::vec4 color;
    glm::vec3 emission;
  };
  struct Vertex {
    MeshVertex shape;
    Instance instance;
  };
  struct Item {
    uint64_t key;  // the drawing order
    uint32_t index;
    MeshShape shape;
  };
  void Upload();
  void Append(const Item& item);
  void DrawIndices(size_t first, size_t end);

  GlProgram program_;
  GLint view_proj_ = -1;
  GLint light_ = -1;
  std::array<ProceduralMesh, 4> shapes_;
  GLuint vao_ = 0;
  GLuint vertex_buffer_ = 0;
  GLuint index_buffer_ = 0;
  size_t vertex_capacity_ = 0;  // bytes
  size_t index_capacity_ = 0;   // bytes
  std::vector<Instance> instances_;
  std::vector<Item> items_;  // opaque ones first once sorted
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  size_t closed_indices_ = 0;  // the opaque closed shapes' come first
  size_t opaque_indices_ = 0;
  int draw_calls_ = 0;
};

}  // namespace sky
