#pragma once
#include <string>
#include <string_view>

#include "platform/render/MeshData.h"

namespace hd {

// Reads a Wavefront OBJ file's triangles (v, vn, vt and f lines; polygons
// are fanned, missing normals are made flat). False with `error` set when
// the file cannot be read, has no faces, names a vertex it lacks or has a
// word that is no number where a number belongs (file:line).
bool LoadObjMesh(const std::string& path, MeshData& out, std::string& error);
// The same from the file's text; `name` heads the error messages.
bool ParseObjMesh(const std::string& name, std::string_view text, MeshData& out, std::string& error);
// The file's bytes, read at once: the parser walks them in place.
bool ReadObjText(const std::string& path, std::string& text, std::string& error);

}  // namespace hd
