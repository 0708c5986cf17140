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
layout(location = 2) in mat4 a_model;
layout(location = 6) in mat3 a_model_normal;
layout(location = 9) in vec4 a_color;
layout(location = 10) in vec3 a_emission;
uniform mat4 u_view_proj;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_emission;
void main() {
  gl_Position = u_view_proj * (a_model * vec4(a_position, 1.0));
  v_normal = a_model_normal * a_normal;
  v_color = a_color;
  v_emission = a_emission;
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

constexpr GLuint kInstanceLocation = 2;  // the model matrix's first column, after the shape's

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

// A busy frame's meshes, their vertices and indices, kept from the start so that play does
// not grow them.
constexpr size_t kMeshes = 1024;
constexpr size_t kVertices = 16384;
constexpr size_t kIndices = 65536;

// Distances as keys that sort in the same order, for positive floats.
uint64_t DepthKey(float depth) { return std::bit_cast<uint32_t>(std::max(depth, 0.0f)); }

// A buffer bound to `target` holds `bytes`: it grows (to twice its size at least) and is then
// only written into.
void Fill(GLenum target, size_t& capacity, size_t bytes, const void* data) {
  if (bytes > capacity) {
    capacity = std::max(bytes, 2 * capacity);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

MeshBatch::MeshBatch()
    : program_(kVertexShader, kFragmentShader),
      view_proj_(program_.Uniform("u_view_proj")),
      light_(program_.Uniform("u_light")) {
  static_assert(sizeof(Instance) == 128 && offsetof(Instance, emission) == 116);
  static_assert(sizeof(Vertex) == sizeof(MeshVertex) + sizeof(Instance));
  for (size_t s = 0; s < shapes_.size(); ++s) shapes_[s] = BuildMesh(static_cast<MeshShape>(s));
  instances_.reserve(kMeshes);
  items_.reserve(kMeshes);
  vertices_.reserve(kVertices);
  indices_.reserve(kIndices);
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vertex_buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  for (GLuint a = 0; a < kInstanceAttributes.size(); ++a) {
    glEnableVertexAttribArray(kInstanceLocation + a);
    glVertexAttribPointer(
        kInstanceLocation + a, kInstanceAttributes[a].size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
        reinterpret_cast<const void*>(offsetof(Vertex, instance) + kInstanceAttributes[a].offset));
  }
  glGenBuffers(1, &index_buffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
  glBindVertexArray(0);
}

MeshBatch::~MeshBatch() {
  glDeleteBuffers(1, &index_buffer_);
  glDeleteBuffers(1, &vertex_buffer_);
  glDeleteVertexArrays(1, &vao_);
}

void MeshBatch::Clear() {
  instances_.clear();
  items_.clear();
  vertices_.clear();
  indices_.clear();
  closed_indices_ = 0;
  opaque_indices_ = 0;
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
  vertices_.clear();
  indices_.clear();
  opaque_indices_ = 0;
  closed_indices_ = 0;
  for (const Item& item : items_) {
    Append(item);
    if ((item.key >> 63) != 0) continue;
    opaque_indices_ = indices_.size();
    if (item.shape != MeshShape::kQuad) closed_indices_ = indices_.size();
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  Fill(GL_ARRAY_BUFFER, vertex_capacity_, vertices_.size() * sizeof(Vertex), vertices_.data());
  Fill(GL_ELEMENT_ARRAY_BUFFER, index_capacity_, indices_.size() * sizeof(uint32_t),
       indices_.data());
}

// The item's shape, its vertices carrying the item's instance values.
void MeshBatch::Append(const Item& item) {
  const ProceduralMesh& mesh = shapes_[static_cast<size_t>(item.shape)];
  const auto base = static_cast<uint32_t>(vertices_.size());
  const Instance& instance = instances_[item.index];
  for (const MeshVertex& vertex : mesh.vertices) vertices_.push_back({vertex, instance});
  // A mirroring model turns its triangles over: wound back, they face out again for culling.
  const bool mirrored = glm::determinant(glm::mat3(instance.model)) < 0.0f;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    indices_.push_back(base + mesh.indices[i]);
    indices_.push_back(base + mesh.indices[mirrored ? i + 2 : i + 1]);
    indices_.push_back(base + mesh.indices[mirrored ? i + 1 : i + 2]);
  }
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
  // The back of a closed opaque shape never shows: culled, it costs llvmpipe no binning.
  glEnable(GL_CULL_FACE);
  DrawIndices(0, closed_indices_);
  glDisable(GL_CULL_FACE);
  DrawIndices(closed_indices_, opaque_indices_);
  glBindVertexArray(0);
}

void MeshBatch::DrawSeeThrough() {
  if (opaque_indices_ == indices_.size()) return;
  program_.Use();
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glBindVertexArray(vao_);
  DrawIndices(opaque_indices_, indices_.size());
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void MeshBatch::DrawIndices(size_t first, size_t end) {
  if (first == end) return;
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(first * sizeof(uint32_t)));
  ++draw_calls_;
}

}  // namespace sky
