#include "engine/render/RendererFill.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The first pixel whose centre is at or right of x, clamped to [lo, hi]. Called twice a row:
// the clamp comes first (ceil(v) > n exactly when v > n), so the rounding up is done on a value
// that fits an int, by truncating, not by std::ceil's general path.
int FirstCentreFrom(double x, int lo, int hi) {
  const double v = x - 0.5;
  if (!(v > lo)) return lo;  // also NaN
  if (v > hi) return hi;
  const int towardZero = static_cast<int>(v);
  return towardZero + (static_cast<double>(towardZero) < v);
}

// n / 255 rounded, without a division: exact for every n up to 255 * 255.
inline uint8_t Div255(unsigned n) {
  n += 128;
  return static_cast<uint8_t>((n + (n >> 8)) >> 8);
}

inline uint8_t Times(unsigned x, unsigned y) { return Div255(x * y); }

// Source over destination, 8 bits a channel.
inline void BlendOver(Pixel& d, Pixel s) {
  const unsigned a = s.a, keep = 255 - s.a;
  d.r = Div255(s.r * a + d.r * keep);
  d.g = Div255(s.g * a + d.g * keep);
  d.b = Div255(s.b * a + d.b * keep);
  d.a = static_cast<uint8_t>(a + Div255(d.a * keep));
}

// One colour over a row of pixels, two channels to a 32-bit word (red with blue, green with
// alpha, each in 16 bits): the same values as BlendOver a pixel at a time, at a fraction of the
// cost, which matters for a screen-wide dimming.
void BlendSpan(Pixel* row, int count, Pixel c) {
  if constexpr (std::endian::native != std::endian::little) {
    for (int i = 0; i < count; ++i) BlendOver(row[i], c);
  } else {
    const uint32_t a = c.a, keep = 255 - c.a;
    const uint32_t addRb = ((c.r * a + 128) | ((c.b * a + 128) << 16));
    const uint32_t addGa = ((c.g * a + 128) | (128u << 16));
    constexpr uint32_t kLanes = 0x00FF00FF;
    for (int i = 0; i < count; ++i) {
      uint32_t d;
      std::memcpy(&d, static_cast<const void*>(row + i), 4);
      uint32_t rb = (d & kLanes) * keep + addRb;
      uint32_t ga = ((d >> 8) & kLanes) * keep + addGa;
      rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
      ga = (((ga + ((ga >> 8) & kLanes)) >> 8) & kLanes) + (a << 16);
      d = rb | (ga << 8);
      std::memcpy(static_cast<void*>(row + i), &d, 4);
    }
  }
}

// One colour over a row. Written as words from a local: a Pixel is bytes, which may alias
// anything, so filling with it directly reloads the colour for every pixel.
void FillSpan(Pixel* row, int count, Pixel c) {
  uint32_t word;
  std::memcpy(&word, &c, 4);
  for (int i = 0; i < count; ++i) std::memcpy(static_cast<void*>(row + i), &word, 4);
}

// Each channel d of a row becomes add + d * keep / 256 (`kBy256`) or add + d * keep / 255, both
// rounded down as SDL's blits round; two channels to a 32-bit word (red with blue, green with
// alpha, 16 bits each), `addRb` and `addGa` holding the added parts likewise.
template <bool kBy256>
void KeepSpan(Pixel* row, int count, uint32_t keep, uint32_t addRb, uint32_t addGa) {
  constexpr uint32_t kLanes = 0x00FF00FF;
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time, a channel to each 16-bit lane: the dimming under a panel is a whole
  // screen of it every frame.
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
  const __m128i keepLanes = _mm_set1_epi16(static_cast<int16_t>(keep));
  const __m128i add = _mm_set1_epi32(static_cast<int>(addRb | (addGa << 8)));
  const auto kept = [&](__m128i channels) {
    const __m128i n = _mm_mullo_epi16(channels, keepLanes);
    if constexpr (kBy256) return _mm_srli_epi16(n, 8);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(n, one), _mm_srli_epi16(n, 8)), 8);
  };
  for (; i + 4 <= count; i += 4) {
    void* at = row + i;
    const __m128i d = _mm_loadu_si128(static_cast<const __m128i*>(at));
    const __m128i low = kept(_mm_unpacklo_epi8(d, zero)), high = kept(_mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(static_cast<__m128i*>(at), _mm_add_epi8(_mm_packus_epi16(low, high), add));
  }
#endif
  for (; i < count; ++i) {
    uint32_t word;
    std::memcpy(&word, static_cast<const void*>(row + i), 4);
    uint32_t rb = (word & kLanes) * keep, ga = ((word >> 8) & kLanes) * keep;
    if constexpr (kBy256) {
      rb = (rb >> 8) & kLanes;
      ga = (ga >> 8) & kLanes;
    } else {
      // n / 255 rounded down, for every n up to 255 * 255: (n + 1 + n / 256) / 256.
      rb = ((rb + 0x00010001 + ((rb >> 8) & kLanes)) >> 8) & kLanes;
      ga = ((ga + 0x00010001 + ((ga >> 8) & kLanes)) >> 8) & kLanes;
    }
    word = (rb + addRb) | ((ga + addGa) << 8);
    std::memcpy(static_cast<void*>(row + i), &word, 4);
  }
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

// The colour every texel the triangle can show shares (the texels under its corners' hull,
// nearest sampled, clamped to the texture), when they are few and alike; nullopt otherwise.
std::optional<Pixel> OneTexel(const FillSource& source, Vec2 ta, Vec2 tb, Vec2 tc) {
  const auto texels = [](float lo, float hi, int size) {
    return std::pair{static_cast<int>(std::clamp(std::floor(lo), 0.0f, float(size - 1))),
                     static_cast<int>(std::clamp(std::floor(hi), 0.0f, float(size - 1)))};
  };
  const auto [u0, u1] = texels(std::min({ta.x, tb.x, tc.x}), std::max({ta.x, tb.x, tc.x}), source.width);
  const auto [v0, v1] = texels(std::min({ta.y, tb.y, tc.y}), std::max({ta.y, tb.y, tc.y}), source.height);
  return OneColour(source, u0, v0, u1 + 1, v1 + 1);
}

}  // namespace

std::optional<Pixel> OneColour(const FillSource& source, int u0, int v0, int u1, int v1) {
  u0 = std::max(u0, 0);
  v0 = std::max(v0, 0);
  u1 = std::min(u1, source.width);
  v1 = std::min(v1, source.height);
  constexpr int kMostTexels = 64;
  if (!source.pixels || u1 <= u0 || v1 <= v0 || (u1 - u0) * (v1 - v0) > kMostTexels) return std::nullopt;
  const Pixel first = source.pixels[static_cast<ptrdiff_t>(v0) * source.pitch + u0];
  for (int v = v0; v < v1; ++v) {
    for (int u = u0; u < u1; ++u) {
      if (!(source.pixels[static_cast<ptrdiff_t>(v) * source.pitch + u] == first)) return std::nullopt;
    }
  }
  return first;
}

void FillFlatTriangle(const FillTarget& t, Vec2 a, Vec2 b, Vec2 c, Pixel color) {
  if (color.a == 0) return;
  Pixel* const pixels = t.pixels;
  const ptrdiff_t pitch = t.pitch;
  const bool opaque = color.a == 255;
  ForEachSpan(t, a, b, c, [pixels, pitch, opaque, color](int y, int x0, int x1) {
    Pixel* row = pixels + y * pitch + x0;
    if (opaque) {
      FillSpan(row, x1 - x0, color);
    } else {
      BlendSpan(row, x1 - x0, color);
    }
  });
}

void FillTexturedTriangle(const FillTarget& t, const FillSource& source, Vec2 a, Vec2 ta, Vec2 b, Vec2 tb,
                          Vec2 c, Vec2 tc, Pixel tint) {
  if (tint.a == 0 || !source.pixels || source.width <= 0 || source.height <= 0) return;
  if (const std::optional<Pixel> one = OneTexel(source, ta, tb, tc)) {
    // A stretched patch of one colour (a screen's dimming from a white speck): a flat fill.
    const Pixel s = *one;
    FillFlatTriangle(t, a, b, c,
                     {Times(s.r, tint.r), Times(s.g, tint.g), Times(s.b, tint.b), Times(s.a, tint.a)});
    return;
  }
  // The texel position as an affine function of the screen position, from the three corners.
  const double bx = double(b.x) - a.x, by = double(b.y) - a.y, cx = double(c.x) - a.x, cy = double(c.y) - a.y;
  const double det = bx * cy - by * cx;
  if (!(std::fabs(det) > 1e-12)) return;  // no area (or not a number)
  const double ub = double(tb.x) - ta.x, uc = double(tc.x) - ta.x;
  const double vb = double(tb.y) - ta.y, vc = double(tc.y) - ta.y;
  const double dudx = (ub * cy - uc * by) / det, dudy = (uc * bx - ub * cx) / det;
  const double dvdx = (vb * cy - vc * by) / det, dvdy = (vc * bx - vb * cx) / det;
  // Stepped along a row in 16.16 fixed point; far-off positions are held where they still
  // clamp to the texture's edge.
  const auto fixed = [](double value) {
    constexpr double kOne = 65536.0, kFar = double(int64_t{1} << 40);
    return static_cast<int64_t>(std::clamp(value, -kFar, kFar) * kOne);
  };
  const int64_t stepU = fixed(dudx), stepV = fixed(dvdx);
  const int maxU = source.width - 1, maxV = source.height - 1;
  const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  // Locals, not members: every byte written could be one of them, as far as the compiler knows.
  Pixel* const pixels = t.pixels;
  const ptrdiff_t pitch = t.pitch, texelPitch = source.pitch;
  const Pixel* const texelData = source.pixels;
  ForEachSpan(t, a, b, c, [=](int y, int x0, int x1) {
    const double yc = y + 0.5 - a.y, xc = x0 + 0.5 - a.x;
    int64_t u = fixed(ta.x + dudx * xc + dudy * yc), v = fixed(ta.y + dvdx * xc + dvdy * yc);
    Pixel* d = pixels + y * pitch + x0;
    for (int x = x0; x < x1; ++x, ++d, u += stepU, v += stepV) {
      const int tx = static_cast<int>(std::clamp<int64_t>(u >> 16, 0, maxU));
      const int ty = static_cast<int>(std::clamp<int64_t>(v >> 16, 0, maxV));
      Pixel s = texelData[ty * texelPitch + tx];
      if (s.a == 0) continue;
      if (!plain) s = {Times(s.r, tint.r), Times(s.g, tint.g), Times(s.b, tint.b), Times(s.a, tint.a)};
      if (s.a == 255) {
        *d = s;
      } else {
        BlendOver(*d, s);
      }
    }
  });
}

void FillRectangle(const FillTarget& t, Vec2 from, Vec2 to, Pixel color) {
  if (color.a == 0 || t.x1 <= t.x0 || t.y1 <= t.y0) return;
  const int x0 = FirstCentreFrom(from.x, t.x0, t.x1), x1 = FirstCentreFrom(to.x, t.x0, t.x1);
  const int y0 = FirstCentreFrom(from.y, t.y0, t.y1), y1 = FirstCentreFrom(to.y, t.y0, t.y1);
  for (int y = y0; y < y1; ++y) {
    Pixel* row = t.pixels + static_cast<ptrdiff_t>(y) * t.pitch + x0;
    if (color.a == 255) {
      FillSpan(row, x1 - x0, color);
    } else {
      BlendSpan(row, x1 - x0, color);
    }
  }
}

void BlitOneColour(const FillTarget& t, int x, int y, int width, int height, Pixel colour, uint8_t alphaMod) {
  const int x0 = std::max(x, t.x0), x1 = std::min(x + width, t.x1);
  const int y0 = std::max(y, t.y0), y1 = std::min(y + height, t.y1);
  if (x1 <= x0 || y1 <= y0) return;
  uint32_t keep, addRb, addGa;
  const bool plain = alphaMod == 255;
  if (plain) {
    // d * (255 - a) / 256 and s * a / 256, alpha's own factor 255; see-through and solid are
    // left and copied whole.
    const uint32_t a = colour.a;
    if (a == 0) return;
    if (a == 255) {
      for (int row = y0; row < y1; ++row) FillSpan(t.pixels + ptrdiff_t{row} * t.pitch + x0, x1 - x0, colour);
      return;
    }
    keep = 255 - a;
    addRb = ((colour.r * a) >> 8) | (((colour.b * a) >> 8) << 16);
    addGa = ((colour.g * a) >> 8) | (((a * 255) >> 8) << 16);
  } else {
    // The alpha modulated, the colour then premultiplied by it, the kept part divided by 255;
    // every division truncates.
    const uint32_t a = colour.a * alphaMod / 255;
    const auto premultiplied = [a](uint32_t c) { return a < 255 ? c * a / 255 : c; };
    keep = 255 - a;
    addRb = premultiplied(colour.r) | (premultiplied(colour.b) << 16);
    addGa = premultiplied(colour.g) | (a << 16);
  }
  for (int row = y0; row < y1; ++row) {
    Pixel* d = t.pixels + ptrdiff_t{row} * t.pitch + x0;
    if (plain) {
      KeepSpan<true>(d, x1 - x0, keep, addRb, addGa);
    } else {
      KeepSpan<false>(d, x1 - x0, keep, addRb, addGa);
    }
  }
}

void FlatFillCache::Fill(const FillTarget& t, Pixel clear, std::span<const Triangle> triangles) {
  const int width = t.x1 - t.x0, height = t.y1 - t.y0;
  if (width <= 0 || height <= 0) return;
  const auto same = [](const Triangle& x, const Triangle& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  const size_t common = static_cast<size_t>(
      std::mismatch(triangles.begin(), triangles.end(), last_.begin(), last_.end(), same).first -
      triangles.begin());
  const auto copyRows = [&](bool keep) {
    for (int y = 0; y < height; ++y) {
      Pixel* picture = t.pixels + ptrdiff_t{t.y0 + y} * t.pitch + t.x0;
      Pixel* kept = kept_.data() + ptrdiff_t{y} * width;
      if (keep) {
        std::memcpy(static_cast<void*>(kept), picture, size_t(width) * sizeof(Pixel));
      } else {
        std::memcpy(static_cast<void*>(picture), kept, size_t(width) * sizeof(Pixel));
      }
    }
  };
  const auto fill = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
      FillFlatTriangle(t, triangles[i].a, triangles[i].b, triangles[i].c, triangles[i].color);
  };
  // The kept picture serves while every picture since began with its triangles.
  haveKept_ = haveKept_ && keptCount_ <= common && keptClear_ == clear && keptWidth_ == width &&
              keptHeight_ == height;
  size_t drawn = 0;
  if (haveKept_) {
    copyRows(false);
    drawn = keptCount_;
  } else {
    FillTargetWith(t, clear);
  }
  fill(drawn, common);
  // Kept again where the still part grew or was lost, when it is a good part of the picture's
  // triangles: a copy costs about as much as a screen of fill.
  constexpr size_t kFewest = 16;
  if ((!haveKept_ || keptCount_ != common) && common >= kFewest && 4 * common >= triangles.size()) {
    kept_.resize(size_t(width) * size_t(height));
    copyRows(true);
    haveKept_ = true;
    keptCount_ = common;
    keptClear_ = clear;
    keptWidth_ = width;
    keptHeight_ = height;
  }
  fill(common, triangles.size());
  last_.assign(triangles.begin(), triangles.end());
}

void FillTargetWith(const FillTarget& t, Pixel color) {
  for (int y = t.y0; y < t.y1; ++y)
    FillSpan(t.pixels + static_cast<ptrdiff_t>(y) * t.pitch + t.x0, t.x1 - t.x0, color);
}

}  // namespace engine
