#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/ColorRGBA.h"
#include "platform/render/Font.h"
#include "platform/render/Gl.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Mat4.h"
#include "platform/render/PauseLayout.h"
#include "platform/render/RenderStats.h"
#include "platform/render/TextLayout.h"

namespace hd {

class World;
class TextureCache;
class UiImage;
class TextLabel;
struct UiFrame;
struct ViewInfo;

// The UI: every live image and label in the UI's draw order (canvases by
// sorting order, parents before children). World-space canvases are drawn
// first, in the scene and behind what stands in front of them; screen
// canvases then go over everything. Images and text share one vertex stream
// and one draw per run of the same sprite.
class UiRenderer {
 public:
  bool Init(TextureCache& textures, std::string& error);
  // `view` is null when the scene has no camera (world-space canvases are then not drawn).
  void Draw(World& world, const ViewInfo* view, int width, int height, RenderStats& stats);
  // A plain colour over the whole frame.
  void DrawOverlay(ColorRGBA color, int width, int height, RenderStats& stats);
  // The paused look: the frame shaded, a panel saying "Paused", a resume and a quit button.
  void DrawPauseScreen(const PauseLayout& layout, int width, int height, RenderStats& stats);

 private:
  struct Vertex {
    float x, y, z, w, u, v, r, g, b, a, mode;
  };
  struct Run {
    GLuint texture;
    size_t first, count;
  };
  // The vertices of one kind of canvas, placed on the CPU as they are added.
  struct Layer {
    std::vector<Vertex> vertices;
    std::vector<Run> runs;
    void Clear() {
      vertices.clear();
      runs.clear();
    }
  };

  void AddImage(const UiImage& image, const UiFrame& frame, float alpha);
  void AddLabel(const TextLabel& label, const UiFrame& frame, float alpha);
  void AddText(const std::vector<TextRun>& runs, TextAlignment alignment, const ScreenRect& box, float scale, float alpha,
               ColorRGBA shadowColor, float shadowDistance);
  // A sprite nine-sliced into a pixel rectangle, its corners `borderPixels` large.
  void AddSliced(const std::string& sprite, const ScreenRect& rect, float border, float borderPixels,
                 const ColorRGBA& color);
  void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const ColorRGBA& c,
               float mode);
  void AddVertex(float x, float y, float u, float v, const ColorRGBA& c, float mode);
  void UseTexture(GLuint texture);
  void Flush(Layer& layer, bool depthTested, RenderStats& stats);

  TextureCache* textures_ = nullptr;
  std::unique_ptr<Font> font_;
  GlyphAtlas atlas_;
  GlProgram program_;
  GLint image_ = -1, glyphs_ = -1;
  GlVertexArray vao_;
  GlBuffer vbo_;
  Layer world_, screen_;
  // Where AddVertex puts things: the layer, its local-to-clip matrix, and
  // for text the pixels one local unit covers (glyphs are rasterised at
  // their size on screen) and whether to snap to whole pixels.
  Layer* layer_ = nullptr;
  Mat4 toClip_;
  float pixelsPerUnit_ = 1;
  bool snap_ = true;
  TextLayout layout_;
};

}  // namespace hd
