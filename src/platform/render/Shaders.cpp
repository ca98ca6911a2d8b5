/*
 * Holds the GLSL as raw strings, in vertex and fragment halves whose in and out names must match
 * for a program to link. The lit, mask and shadow vertex shaders call FetchVertex from kMeshFetch,
 * which reads mesh and instance data from texel stores by gl_VertexID. The sky and full-screen
 * shaders build their triangle from gl_VertexID too, while particles and UI take ordinary
 * attributes at fixed locations. The uniform names, attribute locations and texel layouts are a
 * contract with the C++ side: change one and the code that sets or fills it must change as well.
 */
#include "platform/render/Shaders.h"

namespace hd::shaders {

// One draw covers several copies of a mesh without instanced attributes: dividing gl_VertexID by
// the mesh's vertex count gives the copy, and the remainder gives the vertex. With uMeshVertices
// 36, uMeshFirst 100 and uInstanceFirst 10, gl_VertexID 40 is vertex 4 of copy 1: it reads vertex
// texels 208 and 209 and instance texels 55 to 59. uMeshVertices must not be zero, and the factors
// 2 and 5 must match the layout of the uploaded data.
const char* const kMeshFetch = R"(
uniform TexelStore uVertices;   // two texels a vertex: position and u, normal and v
uniform TexelStore uInstances;  // five texels a copy: three model rows, colour, emission
uniform int uMeshFirst;            // the mesh's first vertex
uniform int uMeshVertices;         // vertices in one copy
uniform int uInstanceFirst;        // the first copy's instance
vec3 aPosition;
vec3 aNormal;
vec2 aUv;
vec4 iRow0, iRow1, iRow2, iColor, iEmission;
void FetchVertex() {
  int copy = gl_VertexID / uMeshVertices;
  int v = (uMeshFirst + gl_VertexID - copy * uMeshVertices) * 2;
  vec4 a = FetchTexel(uVertices, v);
  vec4 b = FetchTexel(uVertices, v + 1);
  aPosition = a.xyz;
  aNormal = b.xyz;
  aUv = vec2(a.w, b.w);
  int i = (uInstanceFirst + copy) * 5;
  iRow0 = FetchTexel(uInstances, i);
  iRow1 = FetchTexel(uInstances, i + 1);
  iRow2 = FetchTexel(uInstances, i + 2);
  iColor = FetchTexel(uInstances, i + 3);
  iEmission = FetchTexel(uInstances, i + 4);
}
)";

// Lighting is worked out per vertex (exact for the flat faces of tiles
// under a sun) and only the shadow is looked up per pixel: the software
// rasteriser pays for every value passed from vertex to pixel, on one
// thread, for every triangle.
const char* const kMeshVertex = R"(
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uToFill;     // a cool light from the other side, never shadowed
uniform vec3 uFillColor;
uniform vec3 uCameraPosition;
uniform vec3 uRimColor;   // a faint light along the edges seen from the camera
uniform vec2 uFogRange;   // distances from the camera where the fog begins and is whole
uniform float uFogMost;   // how much of the colour the fog takes at most
uniform int uPointCount;
uniform vec4 uPointPosition[4];  // xyz, range
uniform vec3 uPointColor[4];
out vec4 vAmbient;  // the colour in ambient light (plus emission when untextured), alpha
out vec4 vDirect;   // what the sun adds where it is not shadowed; w: how much fog
#ifdef TEXTURED
out vec2 vUv;
out vec3 vEmission;
#endif
void main() {
  FetchVertex();
  vec4 p = vec4(aPosition, 1.0);
  vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
  // For a turn times a scale the normal matrix is the model over the squared
  // scale per axis: far cheaper per vertex than an inverse.
  vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x), c1 = vec3(iRow0.y, iRow1.y, iRow2.y), c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
  vec3 m = aNormal / vec3(dot(c0, c0), dot(c1, c1), dot(c2, c2));
  vec3 n = normalize(vec3(dot(iRow0.xyz, m), dot(iRow1.xyz, m), dot(iRow2.xyz, m)));
  // Sky above, ground bounce below: faces read apart even in shade.
  vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  ambient += uFillColor * max(dot(n, uToFill), 0.0);
  vec3 toCamera = uCameraPosition - world;
  float distance = length(toCamera);
  float facing = max(dot(n, toCamera / max(distance, 1e-4)), 0.0);
  float rim = 1.0 - facing;
  ambient += uRimColor * (rim * rim * rim);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPosition[i].xyz - world;
    float dist = length(d);
    float fall = clamp(1.0 - dist / uPointPosition[i].w, 0.0, 1.0);
    ambient += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall;
  }
  float fog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  vDirect = vec4(iColor.rgb * uLightColor * max(dot(n, uToLight), 0.0), fog * fog * uFogMost);
#ifdef TEXTURED
  vAmbient = vec4(iColor.rgb * ambient, iColor.a);
  vEmission = iEmission.rgb;
  vUv = aUv;
#else
  vAmbient = vec4(iColor.rgb * ambient + iEmission.rgb, iColor.a);
#endif
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Only the sun's part is multiplied by the shadow, so ambient light, fill and point lights stay in
// shaded places. Pixels whose direct light is zero, such as faces turned from the sun, skip the
// shadow lookup altogether. Each tap yields a filtered comparison from 0 to 1, so two lit and two
// dark taps give 0.5; depths at or past the map's far end count as lit. Textured emission is added
// after the texture multiplies the light, so the texture does not tint it, and fog is mixed in
// last so that it covers everything.
const char* const kMeshFragment = R"(
in vec4 vAmbient;
in vec4 vDirect;
uniform vec3 uFogColor;
#ifdef TEXTURED
in vec2 vUv;
in vec3 vEmission;
uniform sampler2D uTexture;
#endif
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
uniform vec2 uShadowTexel;
// From window coordinates (pixel, depth) straight to shadow-map space: the
// pixel's place in the light's map costs no value passed per vertex.
uniform mat4 uWindowToShadow;
out vec4 fragColor;

float Shadow() {
  if (uShadows == 0) return 1.0;
  vec4 p = uWindowToShadow * vec4(gl_FragCoord.xyz, 1.0);
  vec3 s = p.xyz / p.w;
  if (s.z >= 1.0) return 1.0;
  // Four filtered taps: a soft edge without a wide kernel.
  float lit = 0.0;
  lit += texture(uShadowMap, vec3(s.xy + vec2(-0.75, -0.75) * uShadowTexel, s.z));
  lit += texture(uShadowMap, vec3(s.xy + vec2(0.75, -0.75) * uShadowTexel, s.z));
  lit += texture(uShadowMap, vec3(s.xy + vec2(-0.75, 0.75) * uShadowTexel, s.z));
  lit += texture(uShadowMap, vec3(s.xy + vec2(0.75, 0.75) * uShadowTexel, s.z));
  return lit * 0.25;
}

void main() {
  vec3 direct = vDirect.rgb;
  if (direct.r + direct.g + direct.b > 0.0) direct *= Shadow();
#ifdef TEXTURED
  vec4 t = texture(uTexture, vUv);
  fragColor = vec4(mix(t.rgb * (vAmbient.rgb + direct) + vEmission, uFogColor, vDirect.w), t.a * vAmbient.a);
#else
  fragColor = vec4(mix(vAmbient.rgb + direct, uFogColor, vDirect.w), vAmbient.a);
#endif
}
)";

// The sky behind everything: a gradient by the height of the view ray, from
// the horizon's colour (where the fog ends) up to the zenith's. Drawn after
// the opaque scene at the far plane, so only uncovered pixels pay for it.
const char* const kSkyFragment = R"(
in vec2 vUv;
uniform mat4 uClipToWorld;
uniform vec3 uCameraPosition;
uniform vec3 uHorizonColor;
uniform vec3 uZenithColor;
uniform vec3 uBelowColor;
out vec4 fragColor;
void main() {
  vec4 p = uClipToWorld * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
  vec3 ray = normalize(p.xyz / p.w - uCameraPosition);
  float up = ray.y;
  vec3 c = up >= 0.0 ? mix(uHorizonColor, uZenithColor, sqrt(min(up * 1.6, 1.0)))
                     : mix(uHorizonColor, uBelowColor, min(-up * 2.0, 1.0));
  fragColor = vec4(c, 1.0);
}
)";

// Vertices 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3) in clip space: one triangle that covers
// the whole screen, without a vertex buffer or a diagonal seam. Inside the screen vUv runs from 0
// to 1, which kSkyFragment turns back into clip coordinates for its view ray. With z equal to w
// the depth is exactly 1, the usual clear value, so the depth test has to accept equal depths or
// no sky appears.
const char* const kSkyVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);  // at the far plane: behind all that was drawn
}
)";

// The outline mask needs only the outline's colour and width.
const char* const kMaskVertex = R"(
uniform mat4 uViewProjection;
out vec4 vMask;
void main() {
  FetchVertex();
  vec4 p = vec4(aPosition, 1.0);
  vMask = vec4(iColor.rgb, iEmission.r);
  gl_Position = uViewProjection * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
)";

// Places vertices by the same three row products as kMeshVertex, so the depth in the map belongs
// to the same surface the lit pass shades. A change to how the lit pass positions vertices has to
// be made here and in kMaskVertex too, or shadows and outlines come away from their meshes.
const char* const kShadowVertex = R"(
uniform mat4 uViewProjection;
void main() {
  FetchVertex();
  vec4 p = vec4(aPosition, 1.0);
  gl_Position = uViewProjection * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
)";

// Empty because the rasteriser writes the depth by itself and there is no colour to output.
// Without a discard or a written depth, the GPU is free to test depth before running it.
const char* const kShadowFragment = R"(
void main() {}
)";

// Alpha carries a width rather than an opacity: 0.25 stands for 4 pixels. Blending during this
// pass would therefore spoil the widths, and an alpha of 0 has to remain the mark of an empty
// pixel.
const char* const kMaskFragment = R"(
in vec4 vMask;
out vec4 fragColor;
void main() { fragColor = vMask; }
)";

// The same single triangle as in kSkyVertex, but at clip depth 0 instead of the far plane, so a
// depth test left on could reject parts of it. The outline and smoothing shaders find their pixel
// through gl_FragCoord, which ties them to a viewport that starts at the target's origin.
const char* const kFullScreenVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For each pixel outside the mask, searches a square of uRadius around it for the nearest mask
// pixel whose own width reaches this far. A mask alpha of 0.25 means 4 pixels, so the limit is
// 4.5: an offset of (3,3), distance 4.24, is painted and (4,3), distance 5, is not. uRadius must
// be at least the widest outline in pixels, or wide rings are cut short. The cost grows with its
// square: radius 4 reads up to 81 texels per pixel. On equal distances the first one scanned wins,
// from the lowest row up.
const char* const kOutlineFragment = R"(
uniform sampler2D uMask;
uniform int uRadius;
out vec4 fragColor;
void main() {
  ivec2 c = ivec2(gl_FragCoord.xy);
  ivec2 size = textureSize(uMask, 0);
  if (texelFetch(uMask, c, 0).a > 0.0) discard;  // inside: the object shows itself
  float best = 1e9;
  vec3 color = vec3(0.0);
  for (int y = -uRadius; y <= uRadius; ++y)
    for (int x = -uRadius; x <= uRadius; ++x) {
      ivec2 q = c + ivec2(x, y);
      if (q.x < 0 || q.y < 0 || q.x >= size.x || q.y >= size.y) continue;
      vec4 m = texelFetch(uMask, q, 0);
      float d = length(vec2(x, y));
      // Each outline keeps its own width (alpha holds it over 16).
      if (m.a > 0.0 && d <= m.a * 16.0 + 0.5 && d < best) {
        best = d;
        color = m.rgb;
      }
    }
  if (best > 1e8) discard;
  fragColor = vec4(color, 1.0);
}
)";

// Edge smoothing on the finished scene: where the brightness jumps, blend
// along the edge rather than across it. Flat areas leave after five reads.
// With FLAT_PASS only the flat pixels are written and edges are left out
// (EdgeSmoothing runs the two as passes).
const char* const kSmoothFragment = R"(
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  // Five plain reads decide; only the few pixels on an edge read filtered.
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 top = textureSize(uScene, 0) - 1;
  vec3 m = texelFetch(uScene, p, 0).rgb;
  float lm = Luma(m);
  float nw = Luma(texelFetch(uScene, clamp(p + ivec2(-1, 1), ivec2(0), top), 0).rgb);
  float ne = Luma(texelFetch(uScene, clamp(p + ivec2(1, 1), ivec2(0), top), 0).rgb);
  float sw = Luma(texelFetch(uScene, clamp(p + ivec2(-1, -1), ivec2(0), top), 0).rgb);
  float se = Luma(texelFetch(uScene, clamp(p + ivec2(1, -1), ivec2(0), top), 0).rgb);
  float lo = min(lm, min(min(nw, ne), min(sw, se)));
  float hi = max(lm, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(0.05, hi * 0.125)) {
    fragColor = vec4(m, 1.0);
    return;
  }
#ifdef FLAT_PASS
  discard;  // an edge: the second pass smooths it
#else
  vec2 uv = gl_FragCoord.xy * uTexel;
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
  vec3 a = 0.5 * (texture(uScene, uv - dir * (1.0 / 6.0)).rgb + texture(uScene, uv + dir * (1.0 / 6.0)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(uScene, uv - dir * 0.5).rgb + texture(uScene, uv + dir * 0.5).rgb);
  float lb = Luma(b);
  fragColor = vec4((lb < lo || lb > hi) ? a : b, 1.0);
#endif
}
)";

// Spreads the quad along the camera's right and up axes so that it faces the viewer. Both axes
// must be of unit length for the size to hold. With corners from -1 to 1, which the fragment
// shader's radius expects, a size of 2 reaches 1 unit to each side of the centre.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = iColor;
  vec3 p = iPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (iPositionSize.w * 0.5);
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Opacity is full out to radius 0.55 and fades smoothly to nothing at 1, passing one half at
// 0.775; the quad's corners, at about 1.41, are discarded. The cut at 0.003 lies below one step of
// an 8-bit channel, so dropping those pixels costs nothing visible. The colour is not multiplied
// by alpha here, so the blend function has to do that.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  // A soft round puff: no texture needed.
  float r = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
  if (a <= 0.003) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec4 aClip;  // placed on the CPU: screen pixels or a world-space canvas
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vMode = int(aMode + 0.5);
  gl_Position = aClip;
}
)";

// Text takes its colour from the vertex and lets the atlas's red channel scale alpha alone:
// coverage 0.5 with alpha 0.8 gives 0.4. Images are multiplied by the vertex colour in all four
// channels, so white leaves them unchanged. Both samplers need a texture bound whenever a batch
// mixes the two kinds.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
uniform sampler2D uImage;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
  // Mode 1 is text: coverage from the glyph atlas. Both kinds share a batch.
  if (vMode == 1)
    fragColor = vec4(vColor.rgb, vColor.a * texture(uGlyphs, vUv).r);
  else
    fragColor = vColor * texture(uImage, vUv);
}
)";

}  // namespace hd::shaders
