#pragma once
// Draws the frame's lit meshes with instancing: opaque ones first, ordered by shape and then
// by material so that each shape takes one draw call; then, separately, the see-through ones
// (colour alpha below 1) from back to front. The storage grows to the busiest frame and is then
// reused, so steady frames allocate nothing.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/sdl_gl/gl_api.h"
#include "platform/sdl_gl/gl_program.h"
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
  struct Item {
    uint64_t key;  // the drawing order
    uint32_t index;
    MeshShape shape;
  };
  struct ShapeMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei index_count = 0;
  };

  void Upload();
  void DrawRuns(size_t first, size_t end);
  void DrawRun(MeshShape shape, size_t first, size_t count);
  void PointInstances(size_t first) const;

  GlProgram program_;
  GLint view_proj_ = -1;
  GLint light_ = -1;
  std::array<ShapeMesh, 4> shapes_{};
  GLuint instance_buffer_ = 0;
  size_t instance_capacity_ = 0;
  std::vector<Instance> instances_;
  std::vector<Item> items_;  // opaque ones first once sorted
  std::vector<Instance> upload_;
  size_t opaque_count_ = 0;
  int draw_calls_ = 0;
};

}  // namespace sky
