/*
 * Converts hue, saturation and value to an opaque colour by picking the sixth of the wheel the hue
 * falls in.
 */
#include "art/ArtPalette.h"

#include <cmath>

namespace ArtPalette {

Color FromHsv(float hue, float saturation, float value) {
  // Negative hues wrap too: -30 becomes 330, so h is 5.5.
  const float h = std::fmod(std::fmod(hue, 360.0f) + 360.0f, 360.0f) / 60.0f;
  const float c = value * saturation;
  const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
  const float m = value - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  // Adding m lifts the strongest channel from c to value.
  return {r + m, g + m, b + m, 1.0f};
}

}  // namespace ArtPalette
