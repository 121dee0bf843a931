#pragma once
// Flat-coloured triangles filled a scanline at a time straight into 8-bit RGBA pixels: how the
// renderer draws the 3D world. A pixel is covered when its centre lies inside the triangle
// (left edges in, right edges out, rows likewise), so two triangles sharing an edge cover each
// pixel along it exactly once. Vertices far off the picture are fine: only the rows and columns
// inside the clip are visited.
#include <optional>

#include "engine/base/Math.h"
#include "engine/render/Image.h"

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

struct FillTarget {
  Pixel* pixels = nullptr;
  int pitch = 0;  // pixels from one row to the next
  // The pixels that may change: x0 <= x < x1, y0 <= y < y1, inside the picture.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// `color` over what is there: alpha 255 replaces it, less blends (source over destination).
void FillFlatTriangle(const FillTarget& target, Vec2 a, Vec2 b, Vec2 c, Pixel color);

// Texels to read from: 8-bit RGBA rows.
struct FillSource {
  const Pixel* pixels = nullptr;
  int pitch = 0;  // pixels from one row to the next
  int width = 0, height = 0;
};

// The colour every texel of columns u0 <= u < u1 and rows v0 <= v < v1 (cut to the texture)
// shares, when they are at most 64 and all alike; nullopt otherwise.
std::optional<Pixel> OneColour(const FillSource& source, int u0, int v0, int u1, int v1);

// The texture mapped affinely over the triangle (each corner shows the texel position given
// with it, in texels), covering the same pixels as the flat fill: at each pixel centre the
// nearest texel, times `tint`, over what is there. Turned pictures: SDL's own textured fill
// goes through a scratch picture per triangle and costs several times more.
void FillTexturedTriangle(const FillTarget& target, const FillSource& source, Vec2 a, Vec2 ta, Vec2 b,
                          Vec2 tb, Vec2 c, Vec2 tc, Pixel tint);

// An upright rectangle from (x0, y0) to (x1, y1), covering the pixels whose centres lie inside
// as the triangles do, `color` over what is there.
void FillRectangle(const FillTarget& target, Vec2 from, Vec2 to, Pixel color);

// A picture of one colour, `width` x `height` pixels at (x, y), put over what is there as SDL's
// software blit puts a picture to the bit (the offscreen picture must look as if SDL drew it):
// its plain blend when `alphaMod` is 255, else its blend with alpha modulation, which rounds
// otherwise. Kept to the target's clip.
void BlitOneColour(const FillTarget& target, int x, int y, int width, int height, Pixel colour,
                   uint8_t alphaMod);

// The world's flat triangles over a clear, keeping the picture as it stood after the leading
// triangles the last picture began with too: a still scene behind a moving one (the garage's
// room behind its turning car) is copied back, not filled again, frame after frame. The same
// pixels as clearing and filling every triangle in order.
class FlatFillCache {
 public:
  struct Triangle {
    Vec2 a, b, c;
    Pixel color;
  };
  // The target's whole picture (its clip must be all of it) set to `clear`, then `triangles`
  // filled over it in order.
  void Fill(const FillTarget& target, Pixel clear, std::span<const Triangle> triangles);

 private:
  std::vector<Triangle> last_;  // the last picture's triangles
  std::vector<Pixel> kept_;     // the picture after its clear and its first keptCount_ triangles
  size_t keptCount_ = 0;
  bool haveKept_ = false;
  Pixel keptClear_;
  int keptWidth_ = 0, keptHeight_ = 0;
};

// Every pixel of the target's clip set to `color`.
void FillTargetWith(const FillTarget& target, Pixel color);

}  // namespace engine
