/*
 * Draws the scene's canvases, the pause screen and a full-screen tint as textured triangles.
 * Images and text are turned into clip-space vertices on the CPU and appended to the current
 * layer, which splits them into runs by texture; Flush then uploads a layer and draws its runs in
 * order. The helpers that add vertices read toClip_, layer_, pixelsPerUnit_ and snap_, so whoever
 * starts a layer sets what its helpers use first. Later additions cover earlier ones, so the order
 * of calls is the stacking order.
 */
#include "platform/render/UiRenderer.h"

#include <cmath>
#include <string>

#include "core/Log.h"
#include "core/NineSlice.h"
#include "core/World.h"
#include "platform/render/ContentPath.h"
#include "platform/render/SceneMatrices.h"
#include "platform/render/Shaders.h"
#include "platform/render/TextureCache.h"
#include "platform/render/ViewInfo.h"

#ifdef HD_RENDER_UI
#include "core/TextLabel.h"
#include "core/UiCanvas.h"
#include "core/UiImage.h"
#include "platform/ui/UiWalk.h"
#endif

namespace hd {
namespace {

// Carried in each vertex rather than in a uniform, so that images and text can share one draw
// call.
constexpr float kImageMode = 0, kTextMode = 1;
constexpr ColorRGBA kPausedShade{0.05f, 0.07f, 0.12f, 0.55f};

}  // namespace

// The cache is kept by pointer and has to outlive the renderer.
bool UiRenderer::Init(TextureCache& textures, std::string& error) {
  textures_ = &textures;
  program_ = LinkProgram(shaders::kUiVertex, shaders::kUiFragment, error);
  if (!program_) return false;
  image_ = glGetUniformLocation(program_.id(), "uImage");
  glyphs_ = glGetUniformLocation(program_.id(), "uGlyphs");
  vao_ = MakeGlVertexArray();
  vbo_ = MakeGlBuffer();
  // The vertex array records these pointers together with the buffer they refer to, so Flush only
  // has to bind it. The layout must match Vertex and the shader's locations: four floats of clip
  // position, two of texture coordinate, four of colour and one of mode.
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mode)));
  glBindVertexArray(0);

  // Without the font the game still plays; labels are left out.
  std::string fontError;
  font_ = Font::Load(DefaultFontPath(), fontError);
  if (font_)
    atlas_.Init(*font_);
  else
    Log::Error(fontError);
  return true;
}

// Needs an open run, so UseTexture comes before the first vertex of a layer. The point is taken at
// z = 0 and w is kept for the GPU to divide by, which gives panels in the scene their perspective.
// Since the matrix is applied here, canvases with different matrices can share a buffer.
void UiRenderer::AddVertex(float x, float y, float u, float v, const ColorRGBA& c, float mode) {
  const Mat4& m = toClip_;
  layer_->vertices.push_back({m.m[0] * x + m.m[4] * y + m.m[12], m.m[1] * x + m.m[5] * y + m.m[13],
                              m.m[2] * x + m.m[6] * y + m.m[14], m.m[3] * x + m.m[7] * y + m.m[15], u, v, c.r, c.g,
                              c.b, c.a, mode});
  ++layer_->runs.back().count;
}

// Two triangles along the diagonal from (x0, y0) to (x1, y1), six vertices in all; Draw relies on
// that six when it counts quads.
void UiRenderer::AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                         const ColorRGBA& c, float mode) {
  AddVertex(x0, y0, u0, v0, c, mode);
  AddVertex(x1, y0, u1, v0, c, mode);
  AddVertex(x1, y1, u1, v1, c, mode);
  AddVertex(x0, y0, u0, v0, c, mode);
  AddVertex(x1, y1, u1, v1, c, mode);
  AddVertex(x0, y1, u0, v1, c, mode);
}

// Opens a run only when the texture changes and never goes back to an older one, which would alter
// the stacking. Two quads with texture 5, one with 7 and one with 5 again give three runs,
// starting at vertices 0, 12 and 18.
void UiRenderer::UseTexture(GLuint texture) {
  std::vector<Run>& runs = layer_->runs;
  if (runs.empty() || runs.back().texture != texture) runs.push_back({texture, layer_->vertices.size(), 0});
}

#ifdef HD_RENDER_UI

// Takes one of three ways: nine slices where the sprite has a border, one quad for a straight or
// complete fill, or a fan of triangles for a partial radial fill. Images that are fully
// transparent or have nothing filled add no vertices.
void UiRenderer::AddImage(const UiImage& image, const UiFrame& frame, float alpha) {
  ColorRGBA color = image.color;
  color.a *= alpha;
  if (color.a <= 0) return;
  const float fill = image.FillFraction();
  if (fill <= 0) return;
  const TextureInfo& texture = textures_->Lookup(SpriteContentPath(image.sprite));
  UseTexture(texture.id);
  const Rect full = frame.rect;
  // Guards the divisions by width and height in uv below.
  if (full.width == 0 || full.height == 0) return;
  NineSlice slice;
  if (image.fillDirection != UiFillDirection::Radial &&
      image.Slice(image.FilledPart(full), {static_cast<float>(texture.width), static_cast<float>(texture.height)},
                  slice, textures_->SliceBorder(image.sprite))) {
    // A part filled keeps its rounded ends: the slices are laid in the filled part.
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        // Slices squeezed to no width or height would only add triangles without area.
        if (slice.x[i + 1] == slice.x[i] || slice.y[j + 1] == slice.y[j]) continue;
        const Vec2 a = frame.ToScreen({slice.x[i], slice.y[j]}), b = frame.ToScreen({slice.x[i + 1], slice.y[j + 1]});
        AddQuad(a.x, a.y, b.x, b.y, slice.u[i], slice.v[j], slice.u[i + 1], slice.v[j + 1], color, kImageMode);
      }
    return;
  }
  // Sprite rows run top first; UI y runs up.
  auto uv = [&](Vec2 local, float& u, float& v) {
    u = (local.x - full.x) / full.width;
    v = 1 - (local.y - full.y) / full.height;
  };
  if (image.fillDirection != UiFillDirection::Radial || fill >= 1) {
    // The texture coordinates come from the place in the full rectangle, so a partial fill
    // uncovers the picture rather than squeezing it.
    const Rect part = image.FilledPart(full);
    const Vec2 a = frame.ToScreen(part.min()), b = frame.ToScreen(part.max());
    float u0, v0, u1, v1;
    uv(part.min(), u0, v0);
    uv(part.max(), u1, v1);
    AddQuad(a.x, a.y, b.x, b.y, u0, v0, u1, v1, color, kImageMode);
    return;
  }
  // Radial: a fan from the centre, clockwise from the top, through every
  // corner the wedge passes so its edge stays on the rectangle.
  const Vec2 c = full.center();
  const float hw = full.width * 0.5f, hh = full.height * 0.5f;
  // Angle from straight up to the top right corner. A rectangle of 200 x 100 gives atan2(100, 50),
  // about 63.4 degrees, and the other corners follow by symmetry at 116.6, 243.4 and 296.6.
  const float corner = std::atan2(hw, hh) * Mathf::Rad2Deg;
  const float end = 360.0f * fill;
  // Room for the start, four corners and the end. In the 200 x 100 case a fill of 0.5 ends at 180
  // and keeps 0, 63.4, 116.6 and 180, which makes three triangles.
  float angles[6];
  int n = 0;
  angles[n++] = 0;
  for (float a : {corner, 180 - corner, 180 + corner, 360 - corner})
    if (a < end) angles[n++] = a;
  angles[n++] = end;
  auto edge = [&](float deg) {
    // Sine goes to x and cosine to y, so 0 points up and angles grow clockwise. The ray stops at
    // whichever side it meets first; a direction nearly parallel to a pair of sides gets infinity
    // for them, which avoids dividing by almost zero.
    const float r = deg * Mathf::Deg2Rad;
    const Vec2 d{std::sin(r), std::cos(r)};
    const float tx = Mathf::Abs(d.x) > 1e-6f ? hw / Mathf::Abs(d.x) : Mathf::Infinity;
    const float ty = Mathf::Abs(d.y) > 1e-6f ? hh / Mathf::Abs(d.y) : Mathf::Infinity;
    const float t = Mathf::Min(tx, ty);
    return Vec2{c.x + d.x * t, c.y + d.y * t};
  };
  const Vec2 sc = frame.ToScreen(c);
  float cu, cv;
  uv(c, cu, cv);
  for (int i = 0; i + 1 < n; ++i) {
    const Vec2 p = edge(angles[i]), q = edge(angles[i + 1]);
    const Vec2 sp = frame.ToScreen(p), sq = frame.ToScreen(q);
    float pu, pv, qu, qv;
    uv(p, pu, pv);
    uv(q, qu, qv);
    AddVertex(sc.x, sc.y, cu, cv, color, kImageMode);
    AddVertex(sp.x, sp.y, pu, pv, color, kImageMode);
    AddVertex(sq.x, sq.y, qu, qv, color, kImageMode);
  }
}

void UiRenderer::AddLabel(const TextLabel& label, const UiFrame& frame, float alpha) {
  if (!font_) return;
  const std::vector<TextRun>& runs = label.Runs();
  if (runs.empty()) return;
  const ScreenRect box = frame.ScreenRectangle();
  // A mirrored canvas has a negative scale, but a font size has to be positive.
  const float scale = Mathf::Abs(frame.scale.y);
  if (scale <= 0) return;
  AddText(runs, label.alignment, box, scale, alpha, label.shadowColor, label.shadowDistance);
}

// Collects the whole UI into two layers before drawing, so that panels in the scene are drawn
// first and screen canvases end up over them. A null view leaves out the world-space canvases.
void UiRenderer::Draw(World& world, const ViewInfo* view, int width, int height, RenderStats& stats) {
  world_.Clear();
  screen_.Clear();
  const Mat4 pixelsToClip = Mat4::Orthographic(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
  // Pixels covered by one unit at a distance of 1, from the vertical field of view: 1080 pixels at
  // 90 degrees give 540.
  const float pixelsPerUnitAhead =
      view ? height * 0.5f / std::tan(view->fieldOfView * 0.5f * Mathf::Deg2Rad) : 1.0f;
  const UiCanvas* canvas = nullptr;
  bool skip = false;
  ForEachUiGraphic(world, [&](const UiVisit& visit) {
    // The matrix, layer and scale belong to a canvas, so they are worked out again only when the
    // walk reaches a different one; skip holds for all its graphics until then.
    if (&visit.canvas != canvas) {
      canvas = &visit.canvas;
      skip = false;
      if (canvas->renderMode == UiRenderMode::WorldSpace) {
        // A flat panel in the scene: its object's units, placed by its object.
        skip = view == nullptr;
        if (!skip) {
          const Mat4 model = WorldMatrix(*canvas->object());
          toClip_ = view->viewProjection * model;
          const Vec3 centre = model.TransformPoint({});
          const float depth = Vec3::Dot(centre - view->position, view->rotation * Vec3::Forward());
          const float unit = Vec3{model.At(0, 1), model.At(1, 1), model.At(2, 1)}.Length();
          // Chooses the size glyphs are rasterised at, not where they go. With 540 from above, a
          // canvas unit 0.01 long and a depth of 10, one unit covers 0.54 pixels. A canvas whose
          // origin is level with or behind the camera gets 0 and is skipped.
          pixelsPerUnit_ = depth > 0 ? unit * pixelsPerUnitAhead / depth : 0;
          skip = pixelsPerUnit_ <= 0;
        }
        layer_ = &world_;
        // Positions here are in canvas units, so rounding them would shift glyphs by visible
        // amounts instead of aligning them to pixels.
        snap_ = false;
      } else {
        toClip_ = pixelsToClip;
        pixelsPerUnit_ = 1;
        layer_ = &screen_;
        snap_ = true;
      }
    }
    if (skip) return;
    if (canvas->renderMode != UiRenderMode::WorldSpace && !visit.frame.onScreen) return;
    if (auto* image = dynamic_cast<const UiImage*>(&visit.graphic))
      AddImage(*image, visit.frame, visit.alpha);
    else if (auto* label = dynamic_cast<const TextLabel*>(&visit.graphic))
      AddLabel(*label, visit.frame, visit.alpha);
  });
  stats.uiQuads += static_cast<int>((world_.vertices.size() + screen_.vertices.size()) / 6);
  Flush(world_, true, stats);
  Flush(screen_, false, stats);
}

#else

// Without HD_RENDER_UI the scene's canvases are not drawn, but AddText, the pause screen and the
// overlay still work.
void UiRenderer::AddImage(const UiImage&, const UiFrame&, float) {}
void UiRenderer::AddLabel(const TextLabel&, const UiFrame&, float) {}
void UiRenderer::Draw(World&, const ViewInfo*, int, int, RenderStats&) {}

#endif

// Lays the runs out in the box and adds a quad per visible glyph, in the units of the current
// layer. Draws nothing when the font failed to load.
void UiRenderer::AddText(const std::vector<TextRun>& runs, TextAlignment alignment, const ScreenRect& box, float scale,
                         float alpha, ColorRGBA shadowColor, float shadowDistance) {
  if (!font_) return;
  LayoutText(runs, alignment, box.x, box.y, box.width, box.height, scale, *font_, layout_);
  // Glyphs draw from the atlas, which every run shares with plain images.
  if (layer_->runs.empty()) UseTexture(textures_->white());
  const bool shadow = shadowColor.a > 0;
  const float drop = shadowDistance * scale;
  // All the shadows go in before any glyph, so that a shadow cannot darken the letter next to it.
  for (const bool shade : {true, false}) {
    if (shade && !shadow) continue;
    for (const PlacedGlyph& g : layout_.glyphs) {
      if (g.color.a * alpha <= 0) continue;
      // The atlas is asked for the size in real pixels, while the layout is in layer units, and k
      // converts back. A glyph of size 40 at 0.54 pixels a unit asks for 21.6; if the raster is
      // 24, k is 40 / 24.
      const AtlasGlyph* a = atlas_.Get(g.codepoint, g.size * pixelsPerUnit_);
      if (!a) continue;
      const float k = g.size / a->rasterSize;
      // Whole pixels keep small text sharp on the screen.
      float x0 = snap_ ? std::round(g.x + a->offsetX * k) : g.x + a->offsetX * k;
      float top = snap_ ? std::round(g.y - a->offsetY * k) : g.y - a->offsetY * k;
      ColorRGBA c = g.color.WithAlpha(g.color.a * alpha);
      if (shade) {
        // The drop is rounded apart from the position, which keeps a snapped shadow on whole
        // pixels and at the same offset from every glyph.
        x0 += snap_ ? std::round(drop) : drop;
        top -= snap_ ? std::round(drop) : drop;
        // c.a already holds the glyph's own alpha and the label's, so the shadow fades with its
        // text.
        c = shadowColor.WithAlpha(shadowColor.a * c.a);
      }
      const float x1 = x0 + a->width * k, y0 = top - a->height * k;
      // The bottom edge takes v1 and the top edge v0, as atlas rows run downwards while y runs up.
      AddQuad(x0, y0, x1, top, a->u0, a->v1, a->u1, a->v0, c, kTextMode);
    }
  }
}

// border is in picture pixels and must not be 0, since it divides; borderPixels is its size on
// screen. A border of 32 shown at 16 scales the corners by 0.5. If the rectangle cannot be sliced,
// the whole picture is stretched over it.
void UiRenderer::AddSliced(const std::string& sprite, const ScreenRect& r, float border, float borderPixels,
                           const ColorRGBA& color) {
  const TextureInfo& t = textures_->Lookup(SpriteContentPath(sprite));
  UseTexture(t.id);
  NineSlice s;
  if (!SliceRect({r.x, r.y, r.width, r.height}, {static_cast<float>(t.width), static_cast<float>(t.height)}, border,
                 borderPixels / border, s)) {
    AddQuad(r.x, r.y, r.x + r.width, r.y + r.height, 0, 1, 1, 0, color, kImageMode);
    return;
  }
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      AddQuad(s.x[i], s.y[j], s.x[i + 1], s.y[j + 1], s.u[i], s.v[j], s.u[i + 1], s.v[j + 1], color, kImageMode);
}

// Fills and flushes the screen layer by itself, so it has to come after Draw to lie over the
// game's UI. The pieces are added from back to front: shade, panel, texts, then each button with
// its icon and label.
void UiRenderer::DrawPauseScreen(const PauseLayout& layout, int width, int height, RenderStats& stats) {
  screen_.Clear();
  layer_ = &screen_;
  toClip_ = Mat4::Orthographic(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
  pixelsPerUnit_ = 1;
  snap_ = true;
  const ColorRGBA white = ColorRGBA::White(), shade{0.12f, 0.16f, 0.27f, 0.9f};
  UseTexture(textures_->white());
  AddQuad(0, 0, static_cast<float>(width), static_cast<float>(height), 0, 0, 1, 1, kPausedShade, kImageMode);
  const float k = layout.scale;
  AddSliced("ui/panel", layout.panel, 32, 32 * k, white);
  AddText({{"Paused", white, 72, 0}}, TextAlignment::Center, layout.title, k, 1, shade, 4);
  AddText({{"Esc resumes too", ColorRGBA{0.8f, 0.85f, 0.95f, 1}, 32, 0}}, TextAlignment::Center, layout.hint, k, 1,
          shade, 2);
  const struct {
    const ScreenRect& rect;
    const char* sprite;
    const char* icon;
    const char* label;
  } buttons[] = {{layout.resume, "ui/button_blue", "ui/resume", "Resume"}, {layout.quit, "ui/button_red", "ui/quit", "Quit"}};
  for (const auto& b : buttons) {
    AddSliced(b.sprite, b.rect, 32, 32 * k, white);
    const float icon = b.rect.height * 0.55f;
    // A button 100 high and 400 wide gets an icon 55 wide starting 30 from its left edge; the
    // label is centred in the remaining 315, from 85 to the right edge.
    const float ix = b.rect.x + b.rect.height * 0.3f, iy = b.rect.y + (b.rect.height - icon) * 0.5f + 4 * k;
    UseTexture(textures_->Get(SpriteContentPath(b.icon)));
    AddQuad(ix, iy, ix + icon, iy + icon, 0, 1, 1, 0, white, kImageMode);
    const ScreenRect text{ix + icon, b.rect.y + 4 * k, b.rect.x + b.rect.width - ix - icon, b.rect.height};
    AddText({{b.label, white, 52, 0}}, TextAlignment::Center, text, k, 1, shade, 3);
  }
  Flush(screen_, false, stats);
}

// Leaves snap_ and pixelsPerUnit_ alone, since only text reads them.
void UiRenderer::DrawOverlay(ColorRGBA color, int width, int height, RenderStats& stats) {
  screen_.Clear();
  layer_ = &screen_;
  toClip_ = Mat4::Orthographic(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
  UseTexture(textures_->white());
  AddQuad(0, 0, static_cast<float>(width), static_cast<float>(height), 0, 0, 1, 1, color, kImageMode);
  Flush(screen_, false, stats);
}

// Uploads a layer and draws its runs. It leaves blending off and depth writes and GL_LESS
// restored, but depth testing and culling stay disabled, so a later pass that needs them must
// enable them.
void UiRenderer::Flush(Layer& layer, bool depthTested, RenderStats& stats) {
  if (layer.vertices.empty()) return;
  // World-space panels hide behind the scene but never hide it (no depth writes).
  if (depthTested) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has factors of its own so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
  // = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  glUniform1i(image_, 0);
  glUniform1i(glyphs_, 1);
  // The atlas stays on unit 1 for the whole layer. Unit 0 must be active again afterwards, because
  // the loop below binds the image of each run there.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, atlas_.texture());
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_.id());
  // The vertex array does not hold the GL_ARRAY_BUFFER binding, so glBufferData needs it set here.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(layer.vertices.size() * sizeof(Vertex)),
               layer.vertices.data(), GL_STREAM_DRAW);
  for (const Run& run : layer.runs) {
    // A run stays empty when its texture was chosen but nothing followed, as with an image of zero
    // width.
    if (run.count == 0) continue;
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    ++stats.drawCalls;
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace hd
