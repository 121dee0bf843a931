#include "engine/RendererFill.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// An edge from p to q (p.y < q.y) as x at a row centre: built from the same ends in the same
// order by both triangles of a shared edge, so they agree to the bit.
struct Edge {
  double x0, y0, slope;
  Edge(Vec2 p, Vec2 q)
      : x0(p.x), y0(p.y), slope(q.y > p.y ? (double(q.x) - p.x) / (double(q.y) - p.y) : 0.0) {}
  double At(double yc) const { return x0 + (yc - y0) * slope; }
};

// The first pixel whose centre is at or right of x, clamped to [lo, hi].
int FirstCentreFrom(double x, int lo, int hi) {
  const double first = std::ceil(x - 0.5);
  if (!(first > lo)) return lo;  // also NaN
  if (first > hi) return hi;
  return static_cast<int>(first);
}

void BlendSpan(Pixel* p, int count, Pixel c) {
  const unsigned a = c.a, keep = 255 - c.a;
  const unsigned r = c.r * a, g = c.g * a, b = c.b * a;
  for (int i = 0; i < count; ++i) {
    Pixel& d = p[i];
    d.r = static_cast<uint8_t>((r + d.r * keep + 127) / 255);
    d.g = static_cast<uint8_t>((g + d.g * keep + 127) / 255);
    d.b = static_cast<uint8_t>((b + d.b * keep + 127) / 255);
    d.a = static_cast<uint8_t>(a + (d.a * keep + 127) / 255);
  }
}

}  // namespace

void FillFlatTriangle(const FillTarget& t, Vec2 a, Vec2 b, Vec2 c, Pixel color) {
  if (color.a == 0 || t.x1 <= t.x0 || t.y1 <= t.y0) return;
  if (b.y < a.y) std::swap(a, b);
  if (c.y < a.y) std::swap(a, c);
  if (c.y < b.y) std::swap(b, c);
  // Wholly left or right of the clip (or not a number): nothing to visit.
  const float left = std::min({a.x, b.x, c.x}), right = std::max({a.x, b.x, c.x});
  if (!(right >= static_cast<float>(t.x0) - 0.5f && left < static_cast<float>(t.x1) + 0.5f)) return;
  // Rows whose centres lie in [a.y, c.y).
  const int row0 = FirstCentreFrom(a.y, t.y0, t.y1);
  const int row1 = FirstCentreFrom(c.y, t.y0, t.y1);
  if (row1 <= row0) return;
  // A row centre yc in [a.y, c.y) meets a→c, and a→b below b, b→c from b on; an edge is only
  // made where it spans some height.
  const Edge longEdge(a, c), upper(a, b), lower(b, c);
  const int split = FirstCentreFrom(b.y, row0, row1);
  for (int y = row0; y < row1; ++y) {
    const double yc = y + 0.5;
    const double along = longEdge.At(yc);
    const double other = y < split ? upper.At(yc) : lower.At(yc);
    const int x0 = FirstCentreFrom(std::min(along, other), t.x0, t.x1);
    const int x1 = FirstCentreFrom(std::max(along, other), t.x0, t.x1);
    if (x1 <= x0) continue;
    Pixel* row = t.pixels + static_cast<ptrdiff_t>(y) * t.pitch + x0;
    if (color.a == 255) {
      std::fill_n(row, x1 - x0, color);
    } else {
      BlendSpan(row, x1 - x0, color);
    }
  }
}

void FillTargetWith(const FillTarget& t, Pixel color) {
  for (int y = t.y0; y < t.y1; ++y)
    std::fill_n(t.pixels + static_cast<ptrdiff_t>(y) * t.pitch + t.x0, t.x1 - t.x0, color);
}

}  // namespace engine
