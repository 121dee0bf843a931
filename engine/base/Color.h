/*
 * Stores a colour as four floats, multiplies or blends two of them channel by channel, and parses
 * hex text into a packed integer that FromRgb then scales.
 */
#pragma once
// RGBA colour with float channels in 0..1.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  // Bits above the low 24 are ignored, since alpha has its own parameter. 0xFF8000 gives r = 1, g
  // = 128/255 (about 0.502) and b = 0.
  static constexpr Color FromRgb(uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
  }
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;
  // t is not clamped: outside 0..1 the result runs past x or y and may leave the channel range.
  static Color Lerp(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
};

// Exactly "#RRGGBB" (hex digits in either case), opaque; nullopt for anything else.
inline std::optional<Color> ColorFromHtml(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  uint32_t rgb = 0;
  for (char c : text.substr(1)) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return std::nullopt;
    rgb = rgb * 16 + static_cast<uint32_t>(digit);
  }
  return Color::FromRgb(rgb);
}

}  // namespace engine
