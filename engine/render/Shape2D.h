#pragma once
// A 2D shape for generated pictures, held as a signed distance in pixels (negative inside) with
// a bounding box. Shapes combine (union, cut, intersect), grow and turn into outlines, which is
// what gives drawn art its anti-aliased edges, outlines and soft shadows.
#include "engine/base/Math.h"
#include "engine/platform/Renderer.h"

#include <functional>
#include <vector>

namespace engine {

class Shape2D {
 public:
  static Shape2D Circle(Vec2 centre, float radius);
  // Close to a true distance where the radii are similar; exact for circles.
  static Shape2D Ellipse(Vec2 centre, float radiusX, float radiusY);
  static Shape2D RoundedRect(RectF rect, float radius);
  // Any simple polygon, either winding.
  static Shape2D Polygon(std::vector<Vec2> points);
  // A thick open polyline with round ends and joints.
  static Shape2D Line(std::vector<Vec2> points, float width);
  // Points along a circular arc, angles in degrees (0 = +x, 90 = down the picture).
  static std::vector<Vec2> ArcPoints(Vec2 centre, float radius, float fromDegrees, float toDegrees,
                                     int steps);

  // Never more than the true distance to the edge (exact for circles, rounded rectangles,
  // polygons and lines), so a drawer may step that far without missing the shape.
  float Distance(Vec2 p) const { return distance_(p); }
  RectF bounds() const { return bounds_; }

  Shape2D Union(const Shape2D& other) const;
  // This shape with `other` cut out of it.
  Shape2D Minus(const Shape2D& other) const;
  Shape2D Intersect(const Shape2D& other) const;
  // Offset outward by `amount` pixels (inward when negative).
  Shape2D Grown(float amount) const;
  // The band of `width` pixels centred on the edge.
  Shape2D Outline(float width) const;
  Shape2D Translated(Vec2 offset) const;
  // Turned by `degrees` about `pivot` (clockwise on the picture, whose y points down).
  Shape2D Rotated(float degrees, Vec2 pivot) const;

 private:
  Shape2D(std::function<float(Vec2)> distance, RectF bounds)
      : distance_(std::move(distance)), bounds_(bounds) {}

  std::function<float(Vec2)> distance_;
  RectF bounds_;
};

}  // namespace engine
