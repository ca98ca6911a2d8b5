#include "platform/render/GlslTarget.h"

#include <string>

#include "platform/render/TexelStore.h"

namespace hd {

const char* GlslPreamble(GlslTarget target) {
  static const std::string desktop =
      "#version 330 core\n"
      "#define TexelStore samplerBuffer\n"
      "vec4 FetchTexel(TexelStore s, int i) { return texelFetch(s, i); }\n";
  // GLSL ES has no buffer textures: a store is a float texture laid out in
  // rows of TexelStore::kRowTexels. Precision is declared for every type
  // the shaders use; the fragment stage has no default for floats.
  static const std::string web =
      "#version 300 es\n"
      "precision highp float;\n"
      "precision highp int;\n"
      "precision highp sampler2D;\n"
      "precision highp sampler2DShadow;\n"
      "#define TexelStore sampler2D\n"
      "vec4 FetchTexel(TexelStore s, int i) { return texelFetch(s, ivec2(i & " +
      std::to_string(TexelStore::kRowTexels - 1) + ", i >> " + std::to_string(TexelStore::kRowBits) + "), 0); }\n";
  return target == GlslTarget::WebGl2 ? web.c_str() : desktop.c_str();
}

}  // namespace hd
