#pragma once

namespace hd {

// GLSL sources of every program the renderer links; LinkProgram puts the
// target's preamble (GlslPreamble: version, precision, FetchTexel) and any
// defines in front, so each source serves the desktop and WebGL 2 alike.
namespace shaders {

// Goes before every vertex shader that draws library meshes: FetchVertex()
// reads the vertex and its copy's instance (see MeshLibrary).
extern const char* const kMeshFetch;
// Lit meshes: per-instance model rows, main colour and emission. Defining
// TEXTURED adds the material's texture.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, from the light.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Outlined meshes into the mask: instance colour is the outline colour,
// emission.r the width in pixels over 16.
extern const char* const kMaskVertex;
extern const char* const kMaskFragment;
// A full-screen triangle drawing the ring around the mask.
extern const char* const kFullScreenVertex;
extern const char* const kOutlineFragment;
// Smoothing the scene's edges into the output buffer (with kFullScreenVertex).
extern const char* const kSmoothFragment;
// The sky gradient at the far plane, behind the opaque scene.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Camera-facing particle quads.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Screen-space UI: images, text, overlays.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace shaders
}  // namespace hd
