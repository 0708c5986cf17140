#include "platform/sdl_gl/mesh_batch.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/sdl_gl/procedural_mesh.h"

namespace sky {
namespace {

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in mat4 i_model;
layout(location = 6) in mat3 i_normal;
layout(location = 9) in vec4 i_color;
layout(location = 10) in vec3 i_emission;
uniform mat4 u_view_proj;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_emission;
void main() {
  gl_Position = u_view_proj * (i_model * vec4(a_position, 1.0));
  v_normal = i_normal * a_normal;
  v_color = i_color;
  v_emission = i_emission;
}
)";

// A directional light over a sky-and-ground ambient, so that faces turned away from the
// light still show their colour.
constexpr const char* kFragmentShader = R"(
uniform vec3 u_light;
in vec3 v_normal;
in vec4 v_color;
in vec3 v_emission;
out vec4 o_color;
void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, u_light), 0.0);
  float ambient = 0.32 + 0.18 * n.y;
  o_color = vec4(v_color.rgb * (ambient + 0.62 * diffuse) + v_emission, v_color.a);
}
)";

constexpr GLuint kInstanceLocation = 2;  // the model matrix's first column

struct Attribute {
  GLint size;
  size_t offset;
};

constexpr std::array<Attribute, 9> kInstanceAttributes = {{
    {4, 0},
    {4, 16},
    {4, 32},
    {4, 48},
    {3, 64},
    {3, 76},
    {3, 88},
    {4, 100},
    {3, 116},
}};

// Distances as keys that sort in the same order, for positive floats.
uint64_t DepthKey(float depth) { return std::bit_cast<uint32_t>(std::max(depth, 0.0f)); }

}  // namespace

MeshBatch::MeshBatch()
    : program_(kVertexShader, kFragmentShader),
      view_proj_(program_.Uniform("u_view_proj")),
      light_(program_.Uniform("u_light")) {
  static_assert(sizeof(Instance) == 128 && offsetof(Instance, emission) == 116);
  glGenBuffers(1, &instance_buffer_);
  for (size_t s = 0; s < shapes_.size(); ++s) {
    const ProceduralMesh mesh = BuildMesh(static_cast<MeshShape>(s));
    ShapeMesh& shape = shapes_[s];
    glGenVertexArrays(1, &shape.vao);
    glBindVertexArray(shape.vao);
    glGenBuffers(1, &shape.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, shape.vertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &shape.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shape.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    shape.index_count = static_cast<GLsizei>(mesh.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    for (GLuint a = 0; a < kInstanceAttributes.size(); ++a) {
      glEnableVertexAttribArray(kInstanceLocation + a);
      glVertexAttribDivisor(kInstanceLocation + a, 1);
    }
    PointInstances(0);
  }
  glBindVertexArray(0);
}

MeshBatch::~MeshBatch() {
  for (const ShapeMesh& shape : shapes_) {
    glDeleteVertexArrays(1, &shape.vao);
    glDeleteBuffers(1, &shape.vertices);
    glDeleteBuffers(1, &shape.indices);
  }
  glDeleteBuffers(1, &instance_buffer_);
}

void MeshBatch::Clear() {
  instances_.clear();
  items_.clear();
  opaque_count_ = 0;
}

void MeshBatch::Add(MeshShape shape, const glm::mat4& model, const Material& material,
                    float depth) {
  const auto index = static_cast<uint32_t>(instances_.size());
  instances_.push_back(
      {model, glm::inverseTranspose(glm::mat3(model)), material.color, material.emission});
  // Opaque meshes sort before see-through ones (top bit), by shape, then by material; the
  // see-through ones from the farthest.
  const auto shape_bits = static_cast<uint64_t>(shape) << 60;
  const uint64_t key =
      material.color.a < 1.0f
          ? (uint64_t{1} << 63) | (~DepthKey(depth) & 0xffffffffu)
          : shape_bits | (std::bit_cast<uintptr_t>(&material) & 0x0fffffffffffffffu);
  items_.push_back({key, index, shape});
}

void MeshBatch::Upload() {
  std::sort(items_.begin(), items_.end(),
            [](const Item& a, const Item& b) { return a.key < b.key; });
  upload_.clear();
  opaque_count_ = 0;
  for (const Item& item : items_) {
    upload_.push_back(instances_[item.index]);
    if ((item.key >> 63) == 0) ++opaque_count_;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  const size_t bytes = upload_.size() * sizeof(Instance);
  if (bytes > instance_capacity_) {
    instance_capacity_ = std::max(bytes, 2 * instance_capacity_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity_), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload_.data());
}

void MeshBatch::DrawOpaque(const glm::mat4& view_proj, const glm::vec3& light) {
  draw_calls_ = 0;
  if (items_.empty()) return;
  Upload();
  program_.Use();
  glUniformMatrix4fv(view_proj_, 1, GL_FALSE, &view_proj[0][0]);
  glUniform3fv(light_, 1, &light[0]);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawRuns(0, opaque_count_);
  glBindVertexArray(0);
}

void MeshBatch::DrawSeeThrough() {
  if (opaque_count_ == items_.size()) return;
  program_.Use();
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawRuns(opaque_count_, items_.size());
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// One instanced draw for each stretch of items of the same shape.
void MeshBatch::DrawRuns(size_t first, size_t end) {
  while (first < end) {
    size_t last = first + 1;
    while (last < end && items_[last].shape == items_[first].shape) ++last;
    DrawRun(items_[first].shape, first, last - first);
    first = last;
  }
}

void MeshBatch::DrawRun(MeshShape shape, size_t first, size_t count) {
  const ShapeMesh& mesh = shapes_[static_cast<size_t>(shape)];
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  PointInstances(first);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(count));
  ++draw_calls_;
}

// GL 3.3 has no base instance, so a run starts where its attributes point.
void MeshBatch::PointInstances(size_t first) const {
  const size_t base = first * sizeof(Instance);
  for (GLuint a = 0; a < kInstanceAttributes.size(); ++a) {
    glVertexAttribPointer(kInstanceLocation + a, kInstanceAttributes[a].size, GL_FLOAT, GL_FALSE,
                          sizeof(Instance),
                          reinterpret_cast<const void*>(base + kInstanceAttributes[a].offset));
  }
}

}  // namespace sky
