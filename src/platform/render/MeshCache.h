// Mesh files as the parser leaves them, kept on disk between runs (see
// RenderCache.h): a start copies the vertices instead of reading every number
// of the text again. One file per mesh path, holding the hash and size of
// the text it was made from and used only for that very text; a file that
// is short, damaged or made by another version of the reader is ignored and
// made again.
#pragma once
#include <string>
#include <string_view>

#include "platform/render/MeshData.h"

namespace hd {

// True with `out` filled when the cache holds the mesh parsed from exactly `source`.
bool ReadMeshCache(const std::string& path, std::string_view source, MeshData& out);
void WriteMeshCache(const std::string& path, std::string_view source, const MeshData& mesh);

// Where the cache keeps a mesh path's file ("" when it keeps none), and the
// checksum of a file's bytes that its last eight bytes hold: for tests and
// the fuzz target, which write files of their own.
std::string MeshCacheFile(const std::string& path);
uint64_t MeshCacheChecksum(std::string_view body);

// LoadObjMesh through the cache: the same mesh, the same errors.
bool LoadObjMeshCached(const std::string& path, MeshData& out, std::string& error);

}  // namespace hd
