#include "engine/RendererFill.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// x where the edge from p to q (p.y < q.y) crosses the row centre yc; computed from the same
// ends in the same order by both triangles of a shared edge, so they agree to the bit.
double CrossingAt(Vec2 p, Vec2 q, double yc) {
  return double(p.x) + (double(q.x) - p.x) * ((yc - p.y) / (double(q.y) - p.y));
}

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
  // Rows whose centres lie in [a.y, c.y).
  const int row0 = FirstCentreFrom(a.y, t.y0, t.y1);
  const int row1 = FirstCentreFrom(c.y, t.y0, t.y1);
  for (int y = row0; y < row1; ++y) {
    const double yc = y + 0.5;
    const double along = CrossingAt(a, c, yc);
    const double other = yc < b.y ? CrossingAt(a, b, yc) : CrossingAt(b, c, yc);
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
  for (int y = t.y0; y < t.y1; ++y) std::fill_n(t.pixels + static_cast<ptrdiff_t>(y) * t.pitch + t.x0, t.x1 - t.x0, color);
}

}  // namespace engine
