/*
 * Draws into an image on the CPU, pixel by pixel. Fill, Blit and BlitScaled work out a source
 * colour for a target pixel and hand it to Blend, which does the source-over mixing; Shadow is a
 * Fill with a moved shape and a wide ramp. Pixels are stored with straight alpha, but filtering
 * needs colour weighted by alpha, so BlitScaled and Blur convert to premultiplied floats first and
 * divide the alpha out at the end. Their work buffers live per thread and are resized for each
 * picture.
 */
#include "engine/render/ImageDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// RGBA floats 0..1 with colour times alpha, four per pixel.
void Premultiply(const Image& image, std::vector<float>& out) {
  const size_t count = static_cast<size_t>(image.width()) * image.height();
  out.resize(count * 4);
  for (size_t i = 0; i < count; ++i) {
    const Pixel& p = image.data()[i];
    // Full red at alpha 51 becomes a = 0.2 and red = 0.2, so a faint pixel weighs little in an
    // average.
    const float a = p.a / 255.0f;
    out[i * 4 + 0] = p.r / 255.0f * a;
    out[i * 4 + 1] = p.g / 255.0f * a;
    out[i * 4 + 2] = p.b / 255.0f * a;
    out[i * 4 + 3] = a;
  }
}

// Adding 0.5 rounds to nearest instead of cutting down: 0.5 gives 127.5 + 0.5 = 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Box passes over premultiplied RGBA floats; outside the picture counts as transparent.
void BoxRows(std::vector<float>& data, int w, int h, int radius, std::vector<float>& line) {
  // The divisor is the full window even where the window hangs over the border. With radius 1, the
  // first pixel of an opaque row sums two alphas and gets 2/3, so borders fade.
  const float scale = 1.0f / (2 * radius + 1);
  for (int y = 0; y < h; ++y) {
    float* row = &data[static_cast<size_t>(y) * w * 4];
    float sum[4] = {0, 0, 0, 0};
    // The window for x = 0 reaches from column 0 to column radius, or to the last column of a
    // narrow picture.
    for (int x = 0; x <= std::min(radius, w - 1); ++x) {
      for (int c = 0; c < 4; ++c) sum[c] += row[x * 4 + c];
    }
    for (int x = 0; x < w; ++x) {
      // Results go to a separate line because the untouched row values are still needed when they
      // leave the window, radius + 1 steps later.
      for (int c = 0; c < 4; ++c) line[static_cast<size_t>(x) * 4 + c] = sum[c] * scale;
      if (x + radius + 1 < w) {
        for (int c = 0; c < 4; ++c) sum[c] += row[(x + radius + 1) * 4 + c];
      }
      if (x - radius >= 0) {
        for (int c = 0; c < 4; ++c) sum[c] -= row[(x - radius) * 4 + c];
      }
    }
    std::copy(line.begin(), line.begin() + static_cast<ptrdiff_t>(w) * 4, row);
  }
}

// Slides a window of whole rows down the picture, so memory is read in order.
void BoxColumns(std::vector<float>& data, int w, int h, int radius, std::vector<float>& out) {
  const float scale = 1.0f / (2 * radius + 1);
  const size_t stride = static_cast<size_t>(w) * 4;
  // One running sum per channel of each column, so a step down costs one row added and one
  // removed, whatever the radius.
  std::vector<float> sum(stride, 0.0f);
  for (int y = 0; y <= std::min(radius, h - 1); ++y) {
    for (size_t i = 0; i < stride; ++i) sum[i] += data[y * stride + i];
  }
  for (int y = 0; y < h; ++y) {
    for (size_t i = 0; i < stride; ++i) out[y * stride + i] = sum[i] * scale;
    if (y + radius + 1 < h) {
      for (size_t i = 0; i < stride; ++i) sum[i] += data[(y + radius + 1) * stride + i];
    }
    if (y - radius >= 0) {
      for (size_t i = 0; i < stride; ++i) sum[i] -= data[(y - radius) * stride + i];
    }
  }
  // The result becomes `data` for the next pass and the old buffer becomes scratch, so both must
  // have the same size.
  data.swap(out);
}

}  // namespace

// Source-over with straight alpha: each colour is weighted by its share of the resulting alpha.
// White at coverage 0.5 over opaque black gives sa = 0.5, keep = 0.5, outA = 1 and a channel of
// 0.5, stored as 128.
void ImageDraw::Blend(Pixel& pixel, Color color, float coverage) {
  const float sa = std::clamp(color.a * coverage, 0.0f, 1.0f);
  // Past this point sa is above zero, so outA is too and the divisions below are defined.
  if (sa <= 0) return;
  // The colour stored in a clear pixel carries no weight, so the new one is taken as it is.
  if (pixel.a == 0) {
    pixel = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(sa)};
    return;
  }
  const float da = pixel.a / 255.0f;
  const float keep = da * (1.0f - sa);
  const float outA = sa + keep;
  pixel.r = ToByte((color.r * sa + pixel.r / 255.0f * keep) / outA);
  pixel.g = ToByte((color.g * sa + pixel.g / 255.0f * keep) / outA);
  pixel.b = ToByte((color.b * sa + pixel.b / 255.0f * keep) / outA);
  pixel.a = ToByte(outA);
}

void ImageDraw::Fill(const Shape2D& shape, const Paint& paint, float softness) {
  // Keeps the division by softness below defined when a caller passes 0.
  softness = std::max(softness, 1e-3f);
  const RectF b = shape.bounds();
  const float w = static_cast<float>(target_.width()), h = static_cast<float>(target_.height());
  // Clamping as floats keeps the casts in range. The limits also make the loops empty for a shape
  // off the picture: too far left gives x0 = 0 and x1 = -1, too far right x0 = w and x1 = w - 1.
  const int x0 = static_cast<int>(std::clamp(std::floor(b.x - softness), 0.0f, w));
  const int y0 = static_cast<int>(std::clamp(std::floor(b.y - softness), 0.0f, h));
  const int x1 = static_cast<int>(std::clamp(std::ceil(b.x + b.w + softness), -1.0f, w - 1));
  const int y1 = static_cast<int>(std::clamp(std::ceil(b.y + b.h + softness), -1.0f, h - 1));
  const float ramp = softness * 0.5f;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const Vec2 p{x + 0.5f, y + 0.5f};
      const float d = shape.Distance(p);
      // With d - ramp = 5.3 this adds 4 to x and the loop adds 1, so sampling resumes 5 pixels on,
      // still outside the ramp.
      if (d >= ramp) {
        // Distances never overestimate: the next pixels up to d - ramp away are outside too.
        x += std::max(0, static_cast<int>(std::min(d - ramp, w)) - 1);
        continue;
      }
      if (d <= -ramp) {
        // Likewise inside: a run of fully covered pixels.
        const int run = std::min(x1, x + std::max(0, static_cast<int>(std::min(-d - ramp, w)) - 1));
        for (; x <= run; ++x) Blend(target_.at(x, y), paint.At({x + 0.5f, y + 0.5f}), 1.0f);
        // The run ends one pixel past its last; stepping back lets the outer ++x land on the first
        // pixel not yet drawn.
        --x;
        continue;
      }
      // Falls from 1 at d = -ramp to 0 at d = ramp. With softness 4 and d = 1 it is 0.25, which
      // the easing below turns into 0.15625.
      float coverage = 0.5f - d / softness;
      // A wide ramp reads as a blur when it eases in and out.
      if (softness > 1.0f) coverage = coverage * coverage * (3.0f - 2.0f * coverage);
      Blend(target_.at(x, y), paint.At(p), coverage);
    }
  }
}

void ImageDraw::Shadow(const Shape2D& shape, Vec2 offset, float blur, Color color) {
  Fill(shape.Translated(offset), color, std::max(blur, 1.0f));
}

void ImageDraw::Blit(const Image& source, int x, int y, Color tint) {
  // Clips in source coordinates: x = -3 starts at source column 3, which lands on target column 0.
  const int sx0 = std::max(0, -x), sy0 = std::max(0, -y);
  const int sx1 = std::min(source.width(), target_.width() - x);
  const int sy1 = std::min(source.height(), target_.height() - y);
  for (int sy = sy0; sy < sy1; ++sy) {
    for (int sx = sx0; sx < sx1; ++sx) {
      const Pixel& s = source.at(sx, sy);
      if (s.a == 0) continue;
      const Color c{s.r / 255.0f * tint.r, s.g / 255.0f * tint.g, s.b / 255.0f * tint.b,
                    s.a / 255.0f * tint.a};
      Blend(target_.at(x + sx, y + sy), c, 1.0f);
    }
  }
}

void ImageDraw::BlitScaled(const Image& source, RectF destination, Color tint) {
  if (source.empty() || destination.w <= 0 || destination.h <= 0) return;
  const int x0 = std::max(0, static_cast<int>(std::floor(destination.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(destination.y)));
  const int x1 = std::min(target_.width(), static_cast<int>(std::ceil(destination.x + destination.w)));
  const int y1 = std::min(target_.height(), static_cast<int>(std::ceil(destination.y + destination.h)));
  const int sw = source.width(), sh = source.height();
  const float sx = sw / destination.w, sy = sh / destination.h;
  // Premultiplied, so clear pixels around a picture do not darken its edge when mixed in.
  thread_local std::vector<float> premultiplied;
  Premultiply(source, premultiplied);
  // Reads outside the source repeat its border pixel, so a stretched picture keeps its strength up
  // to the edge.
  auto at = [&](int x, int y) {
    return &premultiplied[(static_cast<size_t>(std::clamp(y, 0, sh - 1)) * sw + std::clamp(x, 0, sw - 1)) *
                          4];
  };
  for (int y = y0; y < y1; ++y) {
    // Maps pixel centre to pixel centre. Stretching 4 rows over 8 from y = 0 gives v = 0.5 * 0.5 -
    // 0.5 = -0.25 for the first row; floor makes that iy = -1 and fy = 0.75, where a plain cast
    // would give 0 and a negative fraction.
    const float v = (y + 0.5f - destination.y) * sy - 0.5f;
    const int iy = static_cast<int>(std::floor(v));
    const float fy = v - iy;
    for (int x = x0; x < x1; ++x) {
      const float u = (x + 0.5f - destination.x) * sx - 0.5f;
      const int ix = static_cast<int>(std::floor(u));
      const float fx = u - ix;
      const float *c00 = at(ix, iy), *c10 = at(ix + 1, iy), *c01 = at(ix, iy + 1), *c11 = at(ix + 1, iy + 1);
      if (c00[3] + c10[3] + c01[3] + c11[3] <= 0) continue;
      float mix[4];
      for (int c = 0; c < 4; ++c) {
        mix[c] = (c00[c] * (1 - fx) + c10[c] * fx) * (1 - fy) + (c01[c] * (1 - fx) + c11[c] * fx) * fy;
      }
      // Avoids dividing by an alpha near zero; what is skipped is far below one 8-bit step.
      if (mix[3] <= 1e-4f) continue;
      Blend(target_.at(x, y),
            {mix[0] / mix[3] * tint.r, mix[1] / mix[3] * tint.g, mix[2] / mix[3] * tint.b, mix[3] * tint.a},
            1.0f);
    }
  }
}

void ImageDraw::Blur(Image& image, int radius) {
  if (radius <= 0 || image.empty()) return;
  const int w = image.width(), h = image.height();
  // Reused between calls: large buffers freed and taken again cost a page fault per page.
  thread_local std::vector<float> data, line, scratch;
  Premultiply(image, data);
  line.resize(static_cast<size_t>(w) * 4);
  scratch.resize(data.size());
  // Each pass widens the reach by radius, so with radius 2 an opaque pixel spreads up to 6 pixels
  // each way.
  for (int pass = 0; pass < 3; ++pass) {
    BoxRows(data, w, h, radius, line);
    BoxColumns(data, w, h, radius, scratch);
  }
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
    const float a = data[i * 4 + 3];
    Pixel& p = image.data()[i];
    // Adding and subtracting in the running sums can leave tiny remainders where the picture is
    // clear; dividing by one would invent a colour.
    if (a <= 1e-5f) {
      p = {};
      continue;
    }
    p = {ToByte(data[i * 4 + 0] / a), ToByte(data[i * 4 + 1] / a), ToByte(data[i * 4 + 2] / a), ToByte(a)};
  }
}

}  // namespace engine
