#pragma once
// Drawing habits shared by the interface art, so every sprite has the same hand: ink outlines,
// soft drop shadows, glossy faces, and a few shapes (stars, regular polygons) the icons reuse.
#include "engine/render/ImageDraw.h"

namespace ArtBrush {

inline engine::Color WithAlpha(engine::Color c, float a) {
  c.a = a;
  return c;
}

// The ink rim around a shape, then the shape itself.
void Outlined(engine::ImageDraw& draw, const engine::Shape2D& shape, const engine::Paint& fill,
              float outline);
inline void Outlined(engine::ImageDraw& draw, const engine::Shape2D& shape, engine::Color fill,
                     float outline) {
  Outlined(draw, shape, engine::Paint::Solid(fill), outline);
}
// A soft shadow under a shape, falling down the picture.
void DropShadow(engine::ImageDraw& draw, const engine::Shape2D& shape, float distance, float blur,
                float alpha = 0.35f);
// A white sheen over the upper part of a rounded rectangle.
void Gloss(engine::ImageDraw& draw, engine::RectF rect, float radius, float strength);

engine::Paint Vertical(engine::RectF rect, engine::Color top, engine::Color bottom);
// `points` tips, the first pointing along `rotationDegrees` (-90 is straight up).
engine::Shape2D Star(engine::Vec2 centre, float outer, float inner, int points = 5,
                     float rotationDegrees = -90);
engine::Shape2D RegularPolygon(engine::Vec2 centre, float radius, int sides, float rotationDegrees = -90);
// A triangle pointing right with rounded corners, for play buttons.
engine::Shape2D PlayTriangle(engine::Vec2 centre, float size);

}  // namespace ArtBrush
