#include "platform/render/ObjMesh.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Excerpt.h"
#include "core/FloatChars.h"

namespace hd {
namespace {

// An OBJ index: 1-based, or negative counting back from the end.
int Resolve(long index, size_t count) {
  if (index > 0) return static_cast<int>(index - 1);
  if (index < 0) return static_cast<int>(static_cast<long>(count) + index);
  return -1;
}

// The blanks between words; '\n' ends the line before any word is read.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The next word of [at, end), moving `at` past it; empty at the line's end.
std::string_view NextWord(const char*& at, const char* end) {
  while (at < end && IsBlank(*at)) ++at;
  const char* first = at;
  while (at < end && !IsBlank(*at)) ++at;
  return {first, static_cast<size_t>(at - first)};
}

// A whole word as a float: a sign, then digits or a point (no "inf" or
// "nan"). Too small for a float reads as strtof rounds it (zero or a
// denormal), as the stream reading this replaced did. Null when it is one,
// else what is wrong.
const char* ParseFloat(std::string_view word, float& value) {
  const char* first = word.data();
  const char* const last = first + word.size();
  const char* lead = first;
  if (lead < last && *lead == '+')
    first = ++lead;  // from_chars takes no '+'
  else if (lead < last && *lead == '-')
    ++lead;
  if (lead == last || !(IsDigit(*lead) || *lead == '.')) return "expected a number";
  float v = 0;
  auto [stop, ec] = FloatFromChars(first, last, v);
  if (ec == std::errc::result_out_of_range) {
    const std::string text(first, last);
    char* end = nullptr;
    v = std::strtof(text.c_str(), &end);
    if (std::isinf(v)) return "expected a number within a float's range";
    stop = first + (end - text.c_str());
  } else if (ec != std::errc()) {
    return "expected a number";
  }
  if (stop != last) return "expected a number";
  value = v;
  return nullptr;
}

// strtol's reading of base 10 within [at, end): an optional sign and digits,
// held at LONG_MAX or LONG_MIN when too long. No digits: 0, `stop` at `at`.
long ParseIndex(const char* at, const char* end, const char*& stop) {
  const char* p = at;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p == end || !IsDigit(*p)) {
    stop = at;
    return 0;
  }
  unsigned long magnitude = 0;
  const unsigned long limit = negative ? static_cast<unsigned long>(LONG_MAX) + 1 : LONG_MAX;
  bool over = false;
  for (; p < end && IsDigit(*p); ++p) {
    const unsigned digit = static_cast<unsigned>(*p - '0');
    if (over || magnitude > (limit - digit) / 10) {
      over = true;
      continue;
    }
    magnitude = magnitude * 10 + digit;
  }
  stop = p;
  if (over) return negative ? LONG_MIN : LONG_MAX;
  return negative ? static_cast<long>(0 - magnitude) : static_cast<long>(magnitude);
}

class Parser {
 public:
  Parser(const std::string& name, std::string& error) : name_(name), error_(error) {}

  bool Run(std::string_view text, MeshData& m) {
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
      const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
      if (!lineEnd) lineEnd = end;
      ++lineNo_;
      if (!Line(at, lineEnd, m)) return false;
      at = lineEnd + 1;
    }
    return true;
  }

 private:
  bool Fail(const std::string& what) {
    error_ = name_ + ":" + std::to_string(lineNo_) + ": " + what;
    return false;
  }

  // Up to `count` numbers; fewer on the line (or a comment after them)
  // leave the rest 0, as OBJ's optional parts are.
  bool Floats(const char* at, const char* end, float* out, int count) {
    for (int k = 0; k < count; ++k) {
      const std::string_view word = NextWord(at, end);
      if (word.empty() || word[0] == '#') return true;
      if (const char* wrong = ParseFloat(word, out[k])) return Fail(wrong + (", found " + QuotedExcerpt(word)));
    }
    return true;
  }

  bool Line(const char* at, const char* end, MeshData& m) {
    const std::string_view tag = NextWord(at, end);
    if (tag == "v") {
      Vec3 p;
      if (!Floats(at, end, &p.x, 3)) return false;
      positions_.push_back(p);
    } else if (tag == "vn") {
      Vec3 n;
      if (!Floats(at, end, &n.x, 3)) return false;
      normals_.push_back(n.Normalized());
    } else if (tag == "vt") {
      Vec2 t;
      if (!Floats(at, end, &t.x, 2)) return false;
      uvs_.push_back(t);
    } else if (tag == "f") {
      return Face(at, end, m);
    }
    return true;
  }

  bool Face(const char* at, const char* end, MeshData& m) {
    poly_.clear();
    bool needsFlat = false;
    for (std::string_view corner = NextWord(at, end); !corner.empty(); corner = NextWord(at, end)) {
      // v, v/t, v//n or v/t/n; what follows a number other than '/' ends the corner.
      long idx[3] = {0, 0, 0};
      const char* c = corner.data();
      const char* const cornerEnd = c + corner.size();
      for (int k = 0; k < 3 && c < cornerEnd && *c; ++k) {
        const char* stop = nullptr;
        idx[k] = ParseIndex(c, cornerEnd, stop);
        const bool slash = stop < cornerEnd && *stop == '/';
        c = slash ? stop + 1 : stop;
        if (!slash) break;
      }
      const int p = Resolve(idx[0], positions_.size());
      if (p < 0 || static_cast<size_t>(p) >= positions_.size()) return Fail("face names a vertex that does not exist");
      const int t = Resolve(idx[1], uvs_.size());
      const int n = Resolve(idx[2], normals_.size());
      MeshVertex v;
      v.position = positions_[static_cast<size_t>(p)];
      if (t >= 0 && static_cast<size_t>(t) < uvs_.size()) v.uv = uvs_[static_cast<size_t>(t)];
      if (n >= 0 && static_cast<size_t>(n) < normals_.size())
        v.normal = normals_[static_cast<size_t>(n)];
      else
        needsFlat = true;
      m.vertices.push_back(v);
      poly_.push_back(static_cast<uint32_t>(m.vertices.size() - 1));
    }
    if (poly_.size() < 3) return true;
    if (needsFlat) {
      const Vec3 a = m.vertices[poly_[0]].position;
      const Vec3 face =
          Vec3::Cross(m.vertices[poly_[1]].position - a, m.vertices[poly_[2]].position - a).Normalized();
      for (uint32_t i : poly_) m.vertices[i].normal = face;
    }
    for (size_t i = 1; i + 1 < poly_.size(); ++i) m.indices.insert(m.indices.end(), {poly_[0], poly_[i], poly_[i + 1]});
    return true;
  }

  const std::string& name_;
  std::string& error_;
  int lineNo_ = 0;
  std::vector<Vec3> positions_, normals_;
  std::vector<Vec2> uvs_;
  std::vector<uint32_t> poly_;
};

}  // namespace

bool ParseObjMesh(const std::string& name, std::string_view text, MeshData& out, std::string& error) {
  MeshData m;
  if (!Parser(name, error).Run(text, m)) return false;
  if (m.indices.empty()) {
    error = name + ": the mesh file has no faces";
    return false;
  }
  FinishMesh(m);  // files wind either way
  out = std::move(m);
  return true;
}

bool ReadObjText(const std::string& path, std::string& text, std::string& error) {
  text.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = path + ": cannot open the mesh file";
    return false;
  }
  // Sized ahead when the file says how long it is (a directory says nonsense).
  constexpr long kMostReserved = 1L << 28;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long size = std::ftell(f);
    if (size > 0 && size <= kMostReserved) text.reserve(static_cast<size_t>(size));
  }
  std::rewind(f);
  char chunk[1 << 16];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) error = path + ": cannot read the mesh file";
  return ok;
}

bool LoadObjMesh(const std::string& path, MeshData& out, std::string& error) {
  std::string text;
  return ReadObjText(path, text, error) && ParseObjMesh(path, text, out, error);
}

}  // namespace hd
