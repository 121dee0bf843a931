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

// Source over destination, 8 bits a channel.
void BlendOver(Pixel& d, Pixel s) {
  const unsigned a = s.a, keep = 255 - s.a;
  d.r = static_cast<uint8_t>((s.r * a + d.r * keep + 127) / 255);
  d.g = static_cast<uint8_t>((s.g * a + d.g * keep + 127) / 255);
  d.b = static_cast<uint8_t>((s.b * a + d.b * keep + 127) / 255);
  d.a = static_cast<uint8_t>(a + (d.a * keep + 127) / 255);
}

// Calls span(y, x0, x1) for each row of the triangle's pixels inside the clip, left to right.
template <typename Span>
void ForEachSpan(const FillTarget& t, Vec2 a, Vec2 b, Vec2 c, Span span) {
  if (t.x1 <= t.x0 || t.y1 <= t.y0) return;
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
    if (x1 > x0) span(y, x0, x1);
  }
}

uint8_t Times(unsigned x, unsigned y) { return static_cast<uint8_t>((x * y + 127) / 255); }

}  // namespace

void FillFlatTriangle(const FillTarget& t, Vec2 a, Vec2 b, Vec2 c, Pixel color) {
  if (color.a == 0) return;
  ForEachSpan(t, a, b, c, [&](int y, int x0, int x1) {
    Pixel* row = t.pixels + static_cast<ptrdiff_t>(y) * t.pitch + x0;
    if (color.a == 255) {
      std::fill_n(row, x1 - x0, color);
    } else {
      for (int i = 0; i < x1 - x0; ++i) BlendOver(row[i], color);
    }
  });
}

void FillTexturedTriangle(const FillTarget& t, const FillSource& source, Vec2 a, Vec2 ta, Vec2 b, Vec2 tb,
                          Vec2 c, Vec2 tc, Pixel tint) {
  if (tint.a == 0 || !source.pixels || source.width <= 0 || source.height <= 0) return;
  // The texel position as an affine function of the screen position, from the three corners.
  const double bx = double(b.x) - a.x, by = double(b.y) - a.y, cx = double(c.x) - a.x, cy = double(c.y) - a.y;
  const double det = bx * cy - by * cx;
  if (!(std::fabs(det) > 1e-12)) return;  // no area (or not a number)
  const double ub = double(tb.x) - ta.x, uc = double(tc.x) - ta.x;
  const double vb = double(tb.y) - ta.y, vc = double(tc.y) - ta.y;
  const double dudx = (ub * cy - uc * by) / det, dudy = (uc * bx - ub * cx) / det;
  const double dvdx = (vb * cy - vc * by) / det, dvdy = (vc * bx - vb * cx) / det;
  const double maxU = source.width - 1, maxV = source.height - 1;
  const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  ForEachSpan(t, a, b, c, [&](int y, int x0, int x1) {
    const double yc = y + 0.5 - a.y, xc = x0 + 0.5 - a.x;
    double u = ta.x + dudx * xc + dudy * yc, v = ta.y + dvdx * xc + dvdy * yc;
    Pixel* d = t.pixels + static_cast<ptrdiff_t>(y) * t.pitch + x0;
    for (int x = x0; x < x1; ++x, ++d, u += dudx, v += dvdx) {
      const int tx = static_cast<int>(std::clamp(u, 0.0, maxU));
      const int ty = static_cast<int>(std::clamp(v, 0.0, maxV));
      Pixel s = source.pixels[static_cast<ptrdiff_t>(ty) * source.pitch + tx];
      if (!plain) s = {Times(s.r, tint.r), Times(s.g, tint.g), Times(s.b, tint.b), Times(s.a, tint.a)};
      if (s.a == 0) continue;
      if (s.a == 255) {
        *d = s;
        continue;
      }
      BlendOver(*d, s);
    }
  });
}

void FillTargetWith(const FillTarget& t, Pixel color) {
  for (int y = t.y0; y < t.y1; ++y)
    std::fill_n(t.pixels + static_cast<ptrdiff_t>(y) * t.pitch + t.x0, t.x1 - t.x0, color);
}

}  // namespace engine
