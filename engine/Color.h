/*
 * Products and Lerp work channel by channel without clamping, so results can leave 0..1; the
 * default opaque white leaves the other factor of a product unchanged.
 */
#pragma once
// RGBA colour with float channels in 0..1.
#include <cstdint>

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  // Takes 0xRRGGBB and ignores higher bits: 0xFF8000 gives r 1, g 128/255, b 0.
  static constexpr Color FromRgb(uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
  }
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;
  static Color Lerp(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
};

}  // namespace engine
