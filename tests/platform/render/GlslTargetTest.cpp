// Every shader the renderer links compiles under each target's preamble in
// a context of that kind (an OpenGL 3.3 core one, and the OpenGL ES 3.0 that
// WebGL 2 is), and texel stores read back exactly under both layouts.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Gl.h"
#include "platform/render/GlslTarget.h"
#include "platform/render/Shaders.h"
#include "platform/render/TexelStore.h"

namespace hd::test {
namespace {

// An offscreen context of the kind a target is written for; skipped where
// the driver offers none.
class TargetContext {
 public:
  // A step that fails leaves the later handles null, so callers must check ok() before any GL
  // call. The requested version is 3.3 core for the desktop and ES 3.0 for WebGL 2.
  explicit TargetContext(GlslTarget target) {
    // SDL picks its video driver while the subsystem starts, so the variable has to be set first;
    // the 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    const bool es = target == GlslTarget::WebGl2;
    // Context attributes are read at creation, so all three are set before the window and context
    // are made.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    window_ = SDL_CreateWindow("glsl", 0, 0, 64, 64, SDL_WINDOW_OPENGL);
    if (window_) context_ = SDL_GL_CreateContext(window_);
  }
  // Releases in reverse order: the context, then its window, then the video subsystem. GL objects
  // in a test are declared after this one, so they are destroyed while the context still exists.
  ~TargetContext() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool ok() const { return context_ != nullptr; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

constexpr GlslTarget kTargets[] = {GlslTarget::Desktop, GlslTarget::WebGl2};

const char* Name(GlslTarget t) { return t == GlslTarget::Desktop ? "desktop" : "WebGL 2"; }

TEST(GlslTarget, EachPreambleStartsWithItsVersionAndDeclaresWhatGlslEsLacks) {
  // rfind with position 0 can match only at the very start, which makes it a "starts with" test.
  // GLSL accepts nothing but blanks and comments ahead of #version.
  EXPECT_EQ(std::string(GlslPreamble(GlslTarget::Desktop)).rfind("#version 330 core\n", 0), 0u);
  const std::string web = GlslPreamble(GlslTarget::WebGl2);
  EXPECT_EQ(web.rfind("#version 300 es\n", 0), 0u);
  // A fragment stage has no default float precision, and shadow samplers none anywhere.
  for (const char* line : {"precision highp float;", "precision highp sampler2DShadow;"})
    EXPECT_NE(web.find(line), std::string::npos) << line;
}

TEST(GlslTarget, EveryProgramLinksUnderEachTarget) {
  namespace s = shaders;
  // The lit pair is listed twice because TEXTURED selects other code in the same sources, and each
  // variant has to compile by itself.
  const struct {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* defines;
    const char* prelude;
  } programs[] = {
      {"lit", s::kMeshVertex, s::kMeshFragment, "", s::kMeshFetch},
      {"lit textured", s::kMeshVertex, s::kMeshFragment, "#define TEXTURED\n", s::kMeshFetch},
      {"shadow", s::kShadowVertex, s::kShadowFragment, "", s::kMeshFetch},
      {"outline mask", s::kMaskVertex, s::kMaskFragment, "", s::kMeshFetch},
      {"outline ring", s::kFullScreenVertex, s::kOutlineFragment, "", ""},
      {"edge smoothing", s::kFullScreenVertex, s::kSmoothFragment, "", ""},
      {"particles", s::kParticleVertex, s::kParticleFragment, "", ""},
      {"ui", s::kUiVertex, s::kUiFragment, "", ""},
  };
  for (GlslTarget target : kTargets) {
    SCOPED_TRACE(Name(target));
    // Made anew on each pass and destroyed at its end, so the two kinds of context never exist
    // side by side.
    TargetContext context(target);
    // GTEST_SKIP returns from the whole test, not just from this pass of the loop.
    if (!context.ok()) GTEST_SKIP() << "no " << Name(target) << " context here: " << SDL_GetError();
    for (const auto& p : programs) {
      std::string error;
      // EXPECT rather than ASSERT, so one program that fails to link does not hide the results of
      // the others.
      EXPECT_TRUE(LinkProgram(p.vertex, p.fragment, error, p.defines, p.prelude, target)) << p.name << ": " << error;
    }
  }
}

// Texel i holds (i % 256, i / 256 % 256, 7, 255) / 255; one pixel a texel
// shows it back through FetchTexel.
TEST(TexelStore, EveryTexelReadsBackUnderEachLayout) {
  constexpr int kWidth = 64, kHeight = 40;  // 2560 texels: rows of the ES layout and a part row
  // One triangle covers the whole target without a vertex buffer: IDs 0, 1 and 2 give p = (0,0),
  // (2,0), (0,2), hence corners (-1,-1), (3,-1), (-1,3).
  const char* vertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";
  // gl_FragCoord sits at pixel centres, so ivec2 cuts 0.5 down to 0. The 64 must equal kWidth:
  // pixel (60, 10) then reads texel 10 * 64 + 60 = 700.
  const char* fragment = R"(
uniform TexelStore uStore;
out vec4 fragColor;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  fragColor = FetchTexel(uStore, p.y * 64 + p.x);
})";
  std::vector<float> texels;
  // Red and green together identify the texel: 700 gives 700 % 256 = 188 and 700 / 256 = 2.
  // Multiples of 1/255 come back from an 8-bit target as the same whole numbers, which allows an
  // exact comparison.
  for (int i = 0; i < kWidth * kHeight; ++i)
    texels.insert(texels.end(), {(i % 256) / 255.0f, (i / 256 % 256) / 255.0f, 7 / 255.0f, 1.0f});

  for (GlslTarget target : kTargets) {
    SCOPED_TRACE(Name(target));
    TargetContext context(target);
    if (!context.ok()) GTEST_SKIP() << "no " << Name(target) << " context here: " << SDL_GetError();
    std::string error;
    GlProgram program = LinkProgram(vertex, fragment, error, "", "", target);
    ASSERT_TRUE(program) << error;
    TexelStore store(TexelStore::Use::Static, target);
    // The count is in texels, not floats: 10240 / 4 = 2560.
    store.Upload(texels.data(), texels.size() / 4);
    store.Upload(texels.data(), texels.size() / 4);  // again: a second upload keeps the layout

    GlTexture color = MakeGlTexture();
    glBindTexture(GL_TEXTURE_2D, color.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    GlFramebuffer framebuffer(fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.id(), 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    // A new context's viewport has the window's 64 x 64 size, so it is set to the 64 x 40 target
    // to keep one pixel per texel.
    glViewport(0, 0, kWidth, kHeight);
    glUseProgram(program.id());
    // glUniform1i writes to the program in use, so it comes after glUseProgram. The 2 is a texture
    // unit and must match the one passed to Bind.
    glUniform1i(glGetUniformLocation(program.id(), "uStore"), 2);
    store.Bind(2);
    // The shader takes no attributes, but a core profile still refuses to draw without a bound
    // vertex array.
    GlVertexArray vao = MakeGlVertexArray();
    glBindVertexArray(vao.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);

    std::vector<uint8_t> pixels(kWidth * kHeight * 4);
    // Rows arrive bottom first, the same way gl_FragCoord.y counts, so pixel i is texel i without
    // a flip.
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Mismatches are counted and reported once per target, since a broken layout could otherwise
    // print thousands of failures.
    int wrong = 0, first = -1;
    for (int i = 0; i < kWidth * kHeight; ++i) {
      const uint8_t* p = &pixels[static_cast<size_t>(i) * 4];
      if (p[0] != i % 256 || p[1] != i / 256 % 256 || p[2] != 7 || p[3] != 255) {
        if (first < 0) first = i;
        ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "first wrong texel: " << first;
  }
}

}  // namespace
}  // namespace hd::test
