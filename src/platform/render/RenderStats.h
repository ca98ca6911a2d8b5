#pragma once

namespace hd {

// What the last frame drew, for tests, benchmarks and --stats.
struct RenderStats {
  int drawCalls = 0;
  int shadowDraws = 0;    // of drawCalls, those into the shadow map
  int meshRenderers = 0;  // live renderers looked at
  int visible = 0;        // left after frustum culling
  int shadowCasters = 0;
  int particles = 0;
  int outlined = 0;       // renderers drawn into the outline mask
  int uiQuads = 0;
};

}  // namespace hd
