#pragma once
#include <string>

#include "platform/render/MeshData.h"

namespace hd {

// Reads a Wavefront OBJ file's triangles (v, vn, vt and f lines; polygons
// are fanned, missing normals are made flat). False with `error` set when
// the file cannot be read or has no faces.
bool LoadObjMesh(const std::string& path, MeshData& out, std::string& error);

}  // namespace hd
