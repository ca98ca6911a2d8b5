#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "core/MeshRenderer.h"
#include "platform/render/Gl.h"
#include "platform/render/MeshData.h"
#include "platform/render/TexelStore.h"

namespace hd {

// Where one mesh sits in the shared vertex store.
struct GpuMesh {
  GLint firstVertex = 0;
  GLsizei vertexCount = 0;
  GLuint firstIndex = 0;  // into the library's index list (CPU side)
  GLsizei indexCount = 0;
  float boundingRadius = 0;
};

// The uniforms every program that draws library meshes declares (the
// shaders' kMeshFetch prelude).
struct MeshDrawUniforms {
  GLint meshFirst = -1, meshVertices = -1, instanceFirst = -1;
  // Looks them up and points the program's two buffer samplers at their units.
  void Find(GLuint program);
};

// Every mesh the renderer draws. Copies of a mesh are drawn in one plain
// indexed draw whose vertex shader reads the mesh's vertices and each
// copy's instance from texel stores: the software rasteriser pays a
// fixed cost per instance of an instanced draw, and this pays it per draw.
// Each mesh keeps an index list repeated for as many copies as it has ever
// been drawn with at once. Mesh files are read on first use and kept.
class MeshLibrary {
 public:
  static constexpr size_t kInstanceFloats = 20;  // three model rows, colour, emission
  static constexpr GLint kVertexUnit = 2, kInstanceUnit = 3;

  void Init(const std::string& contentDir);

  // The mesh id for a renderer; -1 when its file cannot be read (warned once).
  int Find(MeshKind kind, const std::string& meshFile);
  int Find(MeshShape shape) const { return static_cast<int>(shape); }
  // The coarse copy of a round built-in shape; other meshes are their own.
  int Coarse(int mesh) const;
  const GpuMesh& mesh(int id) const { return meshes_[static_cast<size_t>(id)]; }

  // Makes the meshes and this frame's instances readable by the shaders.
  void Bind(const TexelStore& instances);
  // Draws `count` copies of a mesh whose instances start `instanceByteOffset`
  // into the instance store given to Bind.
  void Draw(const MeshDrawUniforms& u, int mesh, size_t instanceByteOffset, int count);

 private:
  // Indices a mesh's first repeated list holds at least (64 copies at most).
  static constexpr int kFirstRepeatIndices = 4096;
  struct Repeated {
    GlBuffer indices;
    int copies = 0;
  };
  int Add(MeshData data);
  void Upload();

  std::string contentDir_;
  std::vector<float> vertexData_;  // two RGBA texels a vertex: position and u, normal and v
  std::vector<uint32_t> indices_;
  std::vector<GpuMesh> meshes_;
  std::vector<Repeated> repeated_;
  std::vector<uint32_t> scratch_;
  std::unordered_map<std::string, int> files_;  // -1 for files that failed
  GlVertexArray vao_;
  TexelStore vertices_{TexelStore::Use::Static};
  bool dirty_ = true;
};

}  // namespace hd
