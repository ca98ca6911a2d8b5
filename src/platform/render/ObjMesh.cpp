#include "platform/render/ObjMesh.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace hd {
namespace {

// An OBJ index: 1-based, or negative counting back from the end.
int Resolve(long index, size_t count) {
  if (index > 0) return static_cast<int>(index - 1);
  if (index < 0) return static_cast<int>(static_cast<long>(count) + index);
  return -1;
}

}  // namespace

bool LoadObjMesh(const std::string& path, MeshData& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open the mesh file";
    return false;
  }
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  MeshData m;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream s(line);
    std::string tag;
    s >> tag;
    if (tag == "v") {
      Vec3 p;
      s >> p.x >> p.y >> p.z;
      positions.push_back(p);
    } else if (tag == "vn") {
      Vec3 n;
      s >> n.x >> n.y >> n.z;
      normals.push_back(n.Normalized());
    } else if (tag == "vt") {
      Vec2 t;
      s >> t.x >> t.y;
      uvs.push_back(t);
    } else if (tag == "f") {
      std::vector<uint32_t> poly;
      std::string corner;
      bool needsFlat = false;
      while (s >> corner) {
        long idx[3] = {0, 0, 0};
        const char* c = corner.c_str();
        for (int k = 0; k < 3 && *c; ++k) {
          char* end = nullptr;
          idx[k] = std::strtol(c, &end, 10);
          c = (*end == '/') ? end + 1 : end;
          if (*end != '/') break;
        }
        const int p = Resolve(idx[0], positions.size());
        if (p < 0 || static_cast<size_t>(p) >= positions.size()) {
          error = path + ":" + std::to_string(lineNo) + ": face names a vertex that does not exist";
          return false;
        }
        const int t = Resolve(idx[1], uvs.size());
        const int n = Resolve(idx[2], normals.size());
        MeshVertex v;
        v.position = positions[static_cast<size_t>(p)];
        if (t >= 0 && static_cast<size_t>(t) < uvs.size()) v.uv = uvs[static_cast<size_t>(t)];
        if (n >= 0 && static_cast<size_t>(n) < normals.size())
          v.normal = normals[static_cast<size_t>(n)];
        else
          needsFlat = true;
        m.vertices.push_back(v);
        poly.push_back(static_cast<uint32_t>(m.vertices.size() - 1));
      }
      if (poly.size() < 3) continue;
      if (needsFlat) {
        const Vec3 a = m.vertices[poly[0]].position;
        const Vec3 face = Vec3::Cross(m.vertices[poly[1]].position - a, m.vertices[poly[2]].position - a).Normalized();
        for (uint32_t i : poly) m.vertices[i].normal = face;
      }
      for (size_t i = 1; i + 1 < poly.size(); ++i) m.indices.insert(m.indices.end(), {poly[0], poly[i], poly[i + 1]});
    }
  }
  if (m.indices.empty()) {
    error = path + ": the mesh file has no faces";
    return false;
  }
  FinishMesh(m);  // files wind either way
  out = std::move(m);
  return true;
}

}  // namespace hd
