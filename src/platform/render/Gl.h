#pragma once
// The one place GL comes in; everything below src/platform/render includes this.
// The browser build gets WebGL 2 through Emscripten's OpenGL ES 3.0 headers.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

#include "platform/render/GlslTarget.h"

namespace hd {

// Owns one GL name and deletes it with the matching call.
template <void (*Delete)(GLuint)>
class GlName {
 public:
  GlName() = default;
  explicit GlName(GLuint id) : id_(id) {}
  ~GlName() { Reset(); }
  GlName(GlName&& o) noexcept : id_(o.id_) { o.id_ = 0; }
  GlName& operator=(GlName&& o) noexcept {
    if (this != &o) {
      Reset();
      id_ = o.id_;
      o.id_ = 0;
    }
    return *this;
  }
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;

  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void Reset() {
    if (id_) Delete(id_);
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
};

void DeleteGlBuffer(GLuint id);
void DeleteGlVertexArray(GLuint id);
void DeleteGlTexture(GLuint id);
void DeleteGlFramebuffer(GLuint id);
void DeleteGlRenderbuffer(GLuint id);
void DeleteGlProgram(GLuint id);

using GlBuffer = GlName<DeleteGlBuffer>;
using GlVertexArray = GlName<DeleteGlVertexArray>;
using GlTexture = GlName<DeleteGlTexture>;
using GlFramebuffer = GlName<DeleteGlFramebuffer>;
using GlRenderbuffer = GlName<DeleteGlRenderbuffer>;
using GlProgram = GlName<DeleteGlProgram>;

GlBuffer MakeGlBuffer();
GlVertexArray MakeGlVertexArray();
GlTexture MakeGlTexture();

// Links a program from GLSL sources, each given the target's preamble
// (GlslPreamble: the "#version" line first) and then `defines` ("#define
// TEXTURED\n"); the vertex shader also gets `vertexPrelude` before its
// source. An empty program and `error` set on failure.
GlProgram LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error,
                      const char* defines = "", const char* vertexPrelude = "", GlslTarget target = kGlslTarget);

}  // namespace hd
