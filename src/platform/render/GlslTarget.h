#pragma once

namespace hd {

// The GLSL a shader is compiled as. The renderer's shaders are one source
// for both: each stage starts with its target's preamble, which gives the
// version line, the precision a GLSL ES stage must declare, and the few
// helpers whose body differs (FetchTexel, over a TexelStore).
enum class GlslTarget {
  Desktop,  // GLSL 3.30 core, OpenGL 3.3
  WebGl2,   // GLSL ES 3.00, WebGL 2 (and OpenGL ES 3.0)
};

#ifdef __EMSCRIPTEN__
inline constexpr GlslTarget kGlslTarget = GlslTarget::WebGl2;
#else
inline constexpr GlslTarget kGlslTarget = GlslTarget::Desktop;
#endif

// What goes in front of every shader stage for the target, "#version" first.
const char* GlslPreamble(GlslTarget target);

}  // namespace hd
