/*
 * Packs the meshes into one shared vertex array and one shared index array, and draws several
 * copies of a mesh in one call. Init runs before any lookup, so that the shapes take the lowest
 * ids; mesh files join the end of the same lists when first asked for. Adding a mesh only marks
 * the vertices dirty and the next Bind uploads them, so lookups belong before Bind and Draw after
 * it.
 */
#include "platform/render/MeshLibrary.h"

#include <algorithm>

#include "core/Excerpt.h"
#include "core/Log.h"
#include "platform/render/ContentPath.h"
#include "platform/render/MeshCache.h"

namespace hd {

void MeshLibrary::Init(const std::string& contentDir) {
  contentDir_ = contentDir;
  // Ids of the built-in shapes are their MeshShape values.
  for (int s = 0; s < static_cast<int>(MeshShape::Count); ++s) Add(BuildMesh(static_cast<MeshShape>(s)));
}

int MeshLibrary::Add(MeshData data) {
  GpuMesh m;
  // Eight floats make a vertex, so 240 floats already stored put this mesh at vertex 30. Its
  // indices are appended unshifted, still counted from its own first vertex.
  m.firstVertex = static_cast<GLint>(vertexData_.size() / 8);
  m.vertexCount = static_cast<GLsizei>(data.vertices.size());
  m.firstIndex = static_cast<GLuint>(indices_.size());
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  m.boundingRadius = data.boundingRadius;
  for (const MeshVertex& v : data.vertices)
    vertexData_.insert(vertexData_.end(), {v.position.x, v.position.y, v.position.z, v.uv.x, v.normal.x, v.normal.y,
                                           v.normal.z, v.uv.y});
  indices_.insert(indices_.end(), data.indices.begin(), data.indices.end());
  meshes_.push_back(m);
  repeated_.emplace_back();
  dirty_ = true;
  return static_cast<int>(meshes_.size() - 1);
}

int MeshLibrary::Find(MeshKind kind, const std::string& meshFile) {
  switch (kind) {
    case MeshKind::Box: return Find(MeshShape::Box);
    case MeshKind::Sphere: return Find(MeshShape::Sphere);
    case MeshKind::Cylinder: return Find(MeshShape::Cylinder);
    case MeshKind::Capsule: return Find(MeshShape::Capsule);
    case MeshKind::Plane: return Find(MeshShape::Plane);
    case MeshKind::Cone: return Find(MeshShape::Cone);
    case MeshKind::File: break;
  }
  auto it = files_.find(meshFile);
  if (it != files_.end()) return it->second;
  int id = -1;
  std::string path, error;
  MeshData data;
  if (!ResolveContentPath(contentDir_, meshFile, path)) {
    Log::Error("mesh file " + QuotedExcerpt(meshFile) + " is not a path inside the content folder");
  } else if (!LoadObjMeshCached(path, data, error)) {
    Log::Error(error);
  } else {
    id = Add(std::move(data));
  }
  // A failure is stored as -1 too, so a broken file is tried and logged once, not at every lookup.
  files_.emplace(meshFile, id);
  return id;
}

// File meshes have ids from MeshShape::Count up and match no case here, so they come back
// unchanged, as does -1.
int MeshLibrary::Coarse(int mesh) const {
  switch (static_cast<MeshShape>(mesh)) {
    case MeshShape::Sphere: return Find(MeshShape::SphereLow);
    case MeshShape::Cylinder: return Find(MeshShape::CylinderLow);
    case MeshShape::Capsule: return Find(MeshShape::CapsuleLow);
    case MeshShape::Cone: return Find(MeshShape::ConeLow);
    default: return mesh;
  }
}

void MeshDrawUniforms::Find(GLuint program) {
  // glUniform1i writes to the program in use, so this must come before the sampler units are set.
  glUseProgram(program);
  meshFirst = glGetUniformLocation(program, "uMeshFirst");
  meshVertices = glGetUniformLocation(program, "uMeshVertices");
  instanceFirst = glGetUniformLocation(program, "uInstanceFirst");
  glUniform1i(glGetUniformLocation(program, "uVertices"), MeshLibrary::kVertexUnit);
  glUniform1i(glGetUniformLocation(program, "uInstances"), MeshLibrary::kInstanceUnit);
}

void MeshLibrary::Upload() {
  if (!vao_) vao_ = MakeGlVertexArray();
  vertices_.Upload(vertexData_.data(), vertexData_.size() / 4);
  dirty_ = false;
}

void MeshLibrary::Bind(const TexelStore& instances) {
  if (dirty_) Upload();
  glBindVertexArray(vao_.id());
  vertices_.Bind(kVertexUnit);
  instances.Bind(kInstanceUnit);
}

void MeshLibrary::Draw(const MeshDrawUniforms& u, int id, size_t instanceByteOffset, int count) {
  if (count <= 0) return;
  const GpuMesh& m = meshes_[static_cast<size_t>(id)];
  Repeated& r = repeated_[static_cast<size_t>(id)];
  if (r.copies < count) {
    // Grown by doubling: a steady scene stops growing after its first frames.
    // Small meshes start at 64 copies; a large one drawn once starts with
    // room for a few: 64 copies of a 10,000-index cliff are 2.5 MB written
    // for nothing on the first frame.
    const int first = std::clamp(kFirstRepeatIndices / std::max<GLsizei>(m.indexCount, 1), 1, 64);
    // With 64 copies held and 70 asked for, this makes 128; a 1,000-index mesh starts at 4096 /
    // 1000 = 4 unless more are asked for.
    const int copies = std::max(count, std::max(first, r.copies * 2));
    scratch_.resize(static_cast<size_t>(copies) * static_cast<size_t>(m.indexCount));
    // Each copy's indices are shifted by a whole mesh: with 24 vertices, index 5 of copy 2 becomes
    // 53, which still tells the copy (53 / 24) and the vertex (the remainder).
    uint32_t* out = scratch_.data();
    for (int c = 0; c < copies; ++c)
      for (GLsizei i = 0; i < m.indexCount; ++i)
        *out++ = indices_[m.firstIndex + static_cast<GLuint>(i)] + static_cast<uint32_t>(c * m.vertexCount);
    if (!r.indices) r.indices = MakeGlBuffer();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(uint32_t)),
                 scratch_.data(), GL_STATIC_DRAW);
    r.copies = copies;
  }
  // This binding is part of the vertex array that Bind made current, and each mesh drawn replaces
  // it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.indices.id());
  glUniform1i(u.meshFirst, m.firstVertex);
  glUniform1i(u.meshVertices, m.vertexCount);
  // Counted in instances, not bytes: at 80 bytes each, offset 240 is instance 3.
  glUniform1i(u.instanceFirst, static_cast<GLint>(instanceByteOffset / (kInstanceFloats * sizeof(float))));
  glDrawElements(GL_TRIANGLES, count * m.indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace hd
