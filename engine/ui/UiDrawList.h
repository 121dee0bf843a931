#pragma once
// Collects the widgets drawn in one frame and hands them to the renderer: upright pieces as
// plain copies, turned or cut ones as triangles in as few calls as possible (consecutive pieces
// with the same texture and clip share a call).
// Its buffers are kept between frames, so steady drawing allocates nothing.
#include "engine/base/Color.h"
#include "engine/platform/Renderer.h"
#include "engine/ui/UiAffine.h"
#include "engine/ui/UiFill.h"

#include <array>
#include <optional>
#include <vector>

namespace engine {

class SpriteAtlas;

// Widths of a picture's edges that keep their size when it is stretched, in widget units.
struct UiBorders {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

class UiDrawList {
 public:
  UiDrawList();

  void Begin(Renderer& renderer, const SpriteAtlas* atlas, float pixelsPerUnit);
  // Draws what is still pending and lifts the clip.
  void End();

  Renderer& renderer() const { return *renderer_; }
  const SpriteAtlas* atlas() const { return atlas_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }

  // Pixels outside `clip` are left alone from now on (nullopt: no clip).
  void SetClip(const std::optional<RectF>& clip);

  // `rect` is in widget units (x right, y up, rect.y its bottom edge); `uv` is the part of
  // the texture (0..1, v down) it shows; `toScreen` maps widget units to pixels.
  void AddRect(TextureId texture, const UiAffine& toScreen, RectF rect, RectF uv, Color tint);
  // The picture with its borders kept and its middle stretched, then cut by `fill`
  // (radial fills ignore the borders).
  void AddPicture(TextureId texture, const UiAffine& toScreen, RectF rect, RectF uv, const UiBorders& borders,
                  const UiBorders& uvBorders, const UiFill& fill, Color tint);

 private:
  // A convex piece in pixels; a quad cut by the four edges of the picture has at most 8 corners.
  struct ScreenPolygon {
    struct Point {
      Vec2 screen;
      Vec2 uv;
    };
    std::array<Point, 8> points{};
    int count = 0;
  };

  void AddPiece(RectF rect, RectF uv, const RectF* keep, const UiAffine& toScreen, Color tint);
  // Draws the piece as a plain copy of whole texels (or a filled rectangle) when it is upright on
  // the screen, which costs the software renderer a fraction of two triangles; false otherwise.
  bool AddCopy(const UiAffine& toScreen, RectF rect, RectF uv, RectF piece, const Color& tint);
  void AddRadial(const UiAffine& toScreen, RectF rect, RectF uv, const UiFill& fill, Color tint);
  void UseTexture(TextureId texture);
  void Flush();
  int PushVertex(const UiAffine& toScreen, Vec2 local, Vec2 uv, const Color& tint);
  void ClipToScreen(ScreenPolygon& polygon) const;

  Renderer* renderer_ = nullptr;
  const SpriteAtlas* atlas_ = nullptr;
  float pixelsPerUnit_ = 1.0f;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  TextureId texture_ = 0;
  std::optional<RectF> clip_;
  std::vector<Vertex2D> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
