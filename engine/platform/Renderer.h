#pragma once
// Draws textured quads and coloured triangles into a window or an offscreen picture, through
// SDL's renderer (hardware where available, software otherwise). SDL stays behind this header.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/Image.h"

namespace engine {

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

struct Vertex2D {
  Vec2 position;  // pixels, origin top left
  Color color;
  Vec2 uv;  // 0..1 over the texture; ignored without one
};

using TextureId = int;  // 0: no texture
class Window;

class Renderer {
 public:
  // Draws into an offscreen picture of the given size with the software renderer; no window.
  static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);
  // Draws into the window (accelerated when the machine has it).
  static std::unique_ptr<Renderer> CreateForWindow(Window& window);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  int width() const;  // pixels of the picture drawn into
  int height() const;
  bool offscreen() const;

  // 0 for an empty image. Ids are handles: a destroyed texture's id never matches again, and
  // every call ignores an unknown id.
  TextureId CreateTexture(const Image& image);
  // A width x height texture whose every pixel `fill` writes (rows of `width`, top first); 0
  // when `fill` says false. Offscreen it writes straight into the texture, with no copy between.
  TextureId CreateTexture(int width, int height, const std::function<bool(Pixel* pixels)>& fill);
  // One texture of each width x height, `fill(index, pixels)` writing each as above, all of them
  // at once on threads of their own where there are threads (so `fill` must be safe to call so).
  // All or nothing: when any fill says false, or a texture can't be made, none is kept.
  std::vector<TextureId> CreateTextures(std::span<const std::pair<int, int>> sizes,
                                        const std::function<bool(size_t index, Pixel* pixels)>& fill);
  void UpdateTexture(TextureId texture, const Image& image);
  void DestroyTexture(TextureId texture);
  Vec2 TextureSize(TextureId texture) const;  // (0, 0) for an unknown id

  void Clear(Color color);
  // src in texture pixels (empty: whole texture), dst in screen pixels; rotation about dst's centre.
  void DrawImage(TextureId texture, RectF src, RectF dst, Color tint, float rotationDegrees = 0.0f);
  void DrawTriangles(TextureId texture, std::span<const Vertex2D> vertices, std::span<const int> indices);
  // Flat-coloured triangles, each in the colour of its first corner, painted in the order of
  // `indices` (every three one triangle): the 3D world. Filled by our own scanline fill into the
  // picture, which costs far less than geometry and takes corners far off the picture.
  void FillFlatTriangles(std::span<const Vertex2D> vertices, std::span<const int> indices);
  void FillRect(RectF dst, Color color);
  void SetClip(std::optional<RectF> clip);

  // Text: a texture holding the UTF-8 line in the game's font at `pixelSize`, with an
  // optional outline, which makes it 2 × outlinePixels larger each way. Cached by content, so
  // asking again costs a hash look-up; the least recently used texts are dropped when the
  // cache is full, so ask every frame instead of keeping the id. 0 for empty text or no font.
  TextureId TextTexture(std::string_view utf8, int pixelSize, Color color, int outlinePixels = 0,
                        Color outline = {0, 0, 0, 1});

  // What has been drawn so far. In a window the picture is only defined between Clear and
  // Present; offscreen it holds the last frame until the next Clear.
  Image ReadPixels() const;
  bool SavePng(const std::string& path) const;
  void Present();

  // Bytes held by the stretched copies of blended pictures kept between frames (software only).
  size_t stretchedCopyBytes() const;

  // The largest picture this renderer holds, width and height; 0 where it tells no limit.
  std::pair<int, int> MaxPictureSize() const;

  // The SDL_Renderer* and SDL_Window* (nullptr offscreen) behind this renderer, for engine
  // backends that speak SDL themselves (the debug overlay).
  void* nativeRenderer() const;
  void* nativeWindow() const;

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
