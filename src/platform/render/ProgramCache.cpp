/*
 * Saves a linked program's binary behind a small header and restores it when the key matches.
 * ProgramCacheKey mixes the driver's strings with the source parts, so it needs a current GL
 * context. On a miss the caller gets an empty program and has to compile: PrepareToCacheProgram
 * goes before that link, StoreCachedProgram after it. Failures here are silent and only cost the
 * compile.
 */
#include "platform/render/ProgramCache.h"

#include <cstring>
#include <string>

#include "platform/render/RenderCache.h"

namespace hd {
namespace {

std::string_view GlText(GLenum name) {
  const GLubyte* s = glGetString(name);
  // glGetString may return null, from which a string_view can't be built.
  return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

}  // namespace

uint64_t ProgramCacheKey(std::initializer_list<std::string_view> parts) {
  disk_cache::Hasher h;
  // Each part's length too: the parts "ab" + "c" are another program than "a" + "bc".
  auto add = [&h](std::string_view part) {
    const uint64_t n = part.size();
    h.Add(&n, sizeof(n));
    h.Add(part);
  };
  for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) add(GlText(name));
  for (std::string_view part : parts) add(part);
  return h.Finish();
}

#ifdef __EMSCRIPTEN__

// WebGL has no program binaries: every program is compiled.
GlProgram LoadCachedProgram(uint64_t) { return {}; }
void PrepareToCacheProgram(GLuint) {}
void StoreCachedProgram(uint64_t, GLuint) {}

#else

namespace {

constexpr char kMagic[8] = {'H', 'D', 'P', 'R', 'O', 'G', '0', '1'};
constexpr size_t kMostBytes = 16u << 20;

// Written to disk as raw bytes, so changing its layout calls for a new kMagic, or old files would
// be misread.
struct Header {
  char magic[8];
  uint64_t key;
  uint32_t format;
  uint32_t length;
};

bool Offered() {
  if (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary")) return false;
  // Stays 0 if the query fails, which counts as no support; a driver may also have the call yet
  // offer no formats.
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
}

}  // namespace

GlProgram LoadCachedProgram(uint64_t key) {
  if (!Offered()) return {};
  std::string body;
  if (!disk_cache::Read(RenderCacheFile("program", key), kMostBytes, body) || body.size() < sizeof(Header))
    return {};
  Header h;
  std::memcpy(&h, body.data(), sizeof(h));
  // Length must match the rest of the file exactly, which rejects one cut short before the driver
  // sees it.
  if (std::memcmp(h.magic, kMagic, sizeof(kMagic)) != 0 || h.key != key || h.length != body.size() - sizeof(h))
    return {};
  GlProgram p(glCreateProgram());
  glProgramBinary(p.id(), h.format, body.data() + sizeof(h), static_cast<GLsizei>(h.length));
  GLint ok = 0;
  // The driver reports a refused binary through the link status, just like a failed link.
  glGetProgramiv(p.id(), GL_LINK_STATUS, &ok);
  if (!ok) return {};
  return p;
}

void PrepareToCacheProgram(GLuint program) {
  if (Offered()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void StoreCachedProgram(uint64_t key, GLuint program) {
  if (!Offered()) return;
  const std::filesystem::path file = RenderCacheFile("program", key);
  if (file.empty()) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  // The header's room is taken off the limit so that the whole file still passes the size limit in
  // LoadCachedProgram.
  if (length <= 0 || static_cast<size_t>(length) > kMostBytes - sizeof(Header)) return;
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof(kMagic));
  h.key = key;
  std::string body(sizeof(h) + static_cast<size_t>(length), '\0');
  GLsizei written = 0;
  GLenum format = 0;
  glGetProgramBinary(program, length, &written, &format, body.data() + sizeof(h));
  if (written <= 0) return;
  // The driver may write fewer bytes than it announced; the spare tail has to go, or the length
  // check on loading would fail.
  body.resize(sizeof(h) + static_cast<size_t>(written));
  h.format = format;
  h.length = static_cast<uint32_t>(written);
  std::memcpy(body.data(), &h, sizeof(h));
  disk_cache::Write(file, std::move(body));
}

#endif

}  // namespace hd
