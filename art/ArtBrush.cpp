/*
 * Builds shapes and paints in picture coordinates, with y growing downwards, and lays them on an
 * ImageDraw. Later fills cover earlier ones, so the order of calls decides what stays visible.
 */
#include "art/ArtBrush.h"

#include "art/ArtPalette.h"

#include <cmath>
#include <vector>

using engine::Color;
using engine::ImageDraw;
using engine::Paint;
using engine::RectF;
using engine::Shape2D;
using engine::Vec2;

namespace ArtBrush {

void Outlined(ImageDraw& draw, const Shape2D& shape, const Paint& fill, float outline) {
  // The rim is a larger copy underneath, of which only the outer `outline` pixels show around an
  // opaque fill; a translucent fill would let the ink through.
  if (outline > 0) draw.Fill(shape.Grown(outline), ArtPalette::kInk);
  draw.Fill(shape, fill);
}

void DropShadow(ImageDraw& draw, const Shape2D& shape, float distance, float blur, float alpha) {
  Color shadow = ArtPalette::kInk;
  shadow.a = alpha;
  draw.Shadow(shape, {0, distance}, blur, shadow);
}

void Gloss(ImageDraw& draw, RectF rect, float radius, float strength) {
  // For a 100 by 50 rectangle of radius 10, the sheen starts 3.5 in and 4 down and measures 93 by
  // 19. The radius below is then 7, capped at half the sheen's height.
  const RectF sheen{rect.x + radius * 0.35f, rect.y + rect.h * 0.08f, rect.w - radius * 0.7f, rect.h * 0.38f};
  draw.Fill(
      Shape2D::RoundedRect(sheen, std::min(radius * 0.7f, sheen.h * 0.5f)),
      Paint::Linear({0, sheen.y}, {1, 1, 1, strength}, {0, sheen.y + sheen.h}, {1, 1, 1, strength * 0.15f}));
}

Paint Vertical(RectF rect, Color top, Color bottom) {
  return Paint::Linear({0, rect.y}, top, {0, rect.y + rect.h}, bottom);
}

Shape2D Star(Vec2 centre, float outer, float inner, int points, float rotationDegrees) {
  std::vector<Vec2> corners;
  for (int i = 0; i < points * 2; ++i) {
    // Tips and notches alternate, so five points make ten corners 36 degrees apart, the even ones
    // at the outer radius.
    const float a = (rotationDegrees + 180.0f * i / points) * engine::kDegToRad;
    const float r = i % 2 ? inner : outer;
    corners.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
  }
  return Shape2D::Polygon(std::move(corners));
}

Shape2D RegularPolygon(Vec2 centre, float radius, int sides, float rotationDegrees) {
  std::vector<Vec2> corners;
  for (int i = 0; i < sides; ++i) {
    const float a = (rotationDegrees + 360.0f * i / sides) * engine::kDegToRad;
    corners.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return Shape2D::Polygon(std::move(corners));
}

Shape2D PlayTriangle(Vec2 centre, float size) {
  // For size 100, the corners lie 38 from the middle and grow by 12, so the tip reaches 50. The
  // shift of 6 to the right makes up for a triangle reaching further towards its tip than towards
  // its flat side.
  const float round = size * 0.12f;
  const float r = size * 0.5f - round;
  // Shrunk then grown again: the same triangle with rounded corners.
  return RegularPolygon({centre.x + size * 0.06f, centre.y}, r, 3, 0).Grown(round);
}

}  // namespace ArtBrush
