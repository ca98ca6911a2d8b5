/*
 * Creates and deletes GL objects and builds shader programs. The Make functions hand a fresh name
 * to an owner that deletes it through the matching Delete function. LinkProgram asks the program
 * cache first, and only on a miss compiles both stages, links them and stores the result. All of
 * it needs a current GL context.
 */
#include "platform/render/Gl.h"

#include <vector>

#include "platform/render/ProgramCache.h"

namespace hd {

// These give the GL calls the one-argument form GlName's template parameter takes; most GL deletes
// want a count and an array.
void DeleteGlBuffer(GLuint id) { glDeleteBuffers(1, &id); }
void DeleteGlVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
void DeleteGlTexture(GLuint id) { glDeleteTextures(1, &id); }
void DeleteGlFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
void DeleteGlRenderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }
void DeleteGlProgram(GLuint id) { glDeleteProgram(id); }

GlBuffer MakeGlBuffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return GlBuffer(id);
}

GlVertexArray MakeGlVertexArray() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return GlVertexArray(id);
}

GlTexture MakeGlTexture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return GlTexture(id);
}

namespace {

GLuint Compile(GLenum kind, const char* source, const char* defines, const char* prelude, GlslTarget target,
               std::string& error) {
  GLuint s = glCreateShader(kind);
  // The preamble leads because GLSL wants "#version" before anything else; defines and prelude
  // come before the source that uses them.
  const char* parts[4] = {GlslPreamble(target), defines, prelude, source};
  glShaderSource(s, 4, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length includes the terminator. At least one zeroed char is kept, so an empty
    // log still reads as an empty string.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error,
                      const char* defines, const char* vertexPrelude, GlslTarget target) {
  // The key covers each text that goes into either stage, so the same sources with different
  // defines get separate cache entries.
  const uint64_t key =
      ProgramCacheKey({GlslPreamble(target), defines, vertexPrelude, vertexSource, fragmentSource});
  if (GlProgram cached = LoadCachedProgram(key)) return cached;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, defines, vertexPrelude, target, error);
  if (!vs) return {};
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, defines, "", target, error);
  if (!fs) {
    // Shader names are bare GLuints with no owner, so this path must delete the vertex shader
    // itself.
    glDeleteShader(vs);
    return {};
  }
  GlProgram p(glCreateProgram());
  glAttachShader(p.id(), vs);
  glAttachShader(p.id(), fs);
  PrepareToCacheProgram(p.id());
  glLinkProgram(p.id());
  // Attached shaders are only marked here; GL frees them when the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.id(), GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p.id(), GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(p.id(), len, nullptr, log.data());
    error = std::string("link: ") + log.data();
    // Leaving drops `p`, which deletes the failed program.
    return {};
  }
  StoreCachedProgram(key, p.id());
  return p;
}

}  // namespace hd
