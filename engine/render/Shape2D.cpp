/*
 * Builds 2D shapes as signed distance functions, negative inside and positive outside, each paired
 * with a bounding box. The primitives measure a point against their geometry, and the combining
 * methods wrap copies of the distance functions they start from, so a result does not depend on
 * the source shape staying alive. Boxes are derived alongside without evaluating any distance, so
 * some are larger than the shape they hold.
 */
#include "engine/render/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

RectF Around(Vec2 centre, float rx, float ry) { return {centre.x - rx, centre.y - ry, 2 * rx, 2 * ry}; }

RectF BoundsOf(const std::vector<Vec2>& points) {
  if (points.empty()) return {};
  float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
  for (const Vec2& p : points) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

RectF Expanded(RectF r, float amount) {
  return {r.x - amount, r.y - amount, r.w + 2 * amount, r.h + 2 * amount};
}

RectF Merged(RectF a, RectF b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// Boxes that do not meet give a zero width or height, not a negative one.
RectF Overlap(RectF a, RectF b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  return {x0, y0, std::max(0.0f, std::min(a.x + a.w, b.x + b.w) - x0),
          std::max(0.0f, std::min(a.y + a.h, b.y + b.h) - y0)};
}

// Plain square root: std::hypot guards against overflow that pixel distances never reach.
float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Squared, so a polygon or a line takes one square root however many edges it has.
float SegmentDistanceSquared(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  const float lengthSquared = ba.x * ba.x + ba.y * ba.y;
  // The nearest point's position along the segment, 0 at a and 1 at b; the clamp makes points
  // beyond an end measure to that end. A segment of no length measures to a.
  const float t =
      lengthSquared > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  const float dx = pa.x - ba.x * t, dy = pa.y - ba.y * t;
  return dx * dx + dy * dy;
}

}  // namespace

Shape2D Shape2D::Circle(Vec2 centre, float radius) {
  return {[=](Vec2 p) { return Length(p.x - centre.x, p.y - centre.y) - radius; },
          Around(centre, radius, radius)};
}

Shape2D Shape2D::Ellipse(Vec2 centre, float radiusX, float radiusY) {
  // Distance in units of the radii, scaled back by the smaller one. It is zero exactly on the rim,
  // but along the longer axis it understates: with radii 10 and 5, a point 10 beyond the end of
  // the long axis gives 5.
  const float scale = std::min(radiusX, radiusY);
  return {
      [=](Vec2 p) { return (Length((p.x - centre.x) / radiusX, (p.y - centre.y) / radiusY) - 1.0f) * scale; },
      Around(centre, radiusX, radiusY)};
}

Shape2D Shape2D::RoundedRect(RectF rect, float radius) {
  // Capped at half the shorter side, so the inner box the corners are rounded around never turns
  // negative.
  const float r = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
  const Vec2 centre{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
  const Vec2 inner{rect.w * 0.5f - r, rect.h * 0.5f - r};
  return {[=](Vec2 p) {
            const float qx = std::fabs(p.x - centre.x) - inner.x;
            const float qy = std::fabs(p.y - centre.y) - inner.y;
            // The first term measures outside the inner box, the second inside it. For a 10 by 6
            // box with radius 2, inner is (3, 1); the box's sharp corner has q = (2, 2), giving
            // 2.83 - 2 = 0.83, so it lies outside.
            return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
          },
          rect};
}

Shape2D Shape2D::Polygon(std::vector<Vec2> points) {
  // Taken before the points are moved into the lambda.
  const RectF bounds = BoundsOf(points);
  return {[points = std::move(points)](Vec2 p) {
            if (points.size() < 3) return std::numeric_limits<float>::max();
            float best = std::numeric_limits<float>::max();
            bool inside = false;
            // j trails i by one and starts at the last point, which closes the outline.
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
              const Vec2 a = points[j], b = points[i];
              best = std::min(best, SegmentDistanceSquared(p, a, b));
              // Counts edges crossed by a ray towards larger x; an odd count means inside, so
              // self-overlapping areas can be holes. The strict test on both ends counts a shared
              // vertex once and skips level edges, which would divide by zero.
              if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
                inside = !inside;
            }
            const float distance = std::sqrt(best);
            return inside ? -distance : distance;
          },
          bounds};
}

Shape2D Shape2D::Line(std::vector<Vec2> points, float width) {
  const float half = width * 0.5f;
  const RectF bounds = Expanded(BoundsOf(points), half);
  return {[points = std::move(points), half](Vec2 p) {
            if (points.empty()) return std::numeric_limits<float>::max();
            const float dx = p.x - points[0].x, dy = p.y - points[0].y;
            // Starting from the first point lets a single point draw a round dot. Ends and joints
            // come out round too.
            float best = dx * dx + dy * dy;
            for (size_t i = 1; i < points.size(); ++i)
              best = std::min(best, SegmentDistanceSquared(p, points[i - 1], points[i]));
            return std::sqrt(best) - half;
          },
          bounds};
}

std::vector<Vec2> Shape2D::ArcPoints(Vec2 centre, float radius, float fromDegrees, float toDegrees,
                                     int steps) {
  std::vector<Vec2> points;
  // At least one step, which also keeps the division below from being by zero. Both ends are
  // included: 0 to 90 degrees in 2 steps gives points at 0, 45 and 90.
  steps = std::max(steps, 1);
  for (int i = 0; i <= steps; ++i) {
    const float a = (fromDegrees + (toDegrees - fromDegrees) * i / steps) * kDegToRad;
    points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return points;
}

Shape2D Shape2D::Union(const Shape2D& other) const {
  return {[a = distance_, b = other.distance_](Vec2 p) { return std::min(a(p), b(p)); },
          Merged(bounds_, other.bounds_)};
}

Shape2D Shape2D::Minus(const Shape2D& other) const {
  // Negating the other distance swaps its inside and outside. Cutting can only remove area, so the
  // old bounds still hold.
  return {[a = distance_, b = other.distance_](Vec2 p) { return std::max(a(p), -b(p)); }, bounds_};
}

Shape2D Shape2D::Intersect(const Shape2D& other) const {
  return {[a = distance_, b = other.distance_](Vec2 p) { return std::max(a(p), b(p)); },
          Overlap(bounds_, other.bounds_)};
}

Shape2D Shape2D::Grown(float amount) const {
  // A negative amount shrinks the shape but leaves the bounds as they were.
  return {[a = distance_, amount](Vec2 p) { return a(p) - amount; },
          Expanded(bounds_, std::max(amount, 0.0f))};
}

Shape2D Shape2D::Outline(float width) const {
  const float half = width * 0.5f;
  // The band straddles the old edge, half the width on either side, so the bounds grow by half.
  return {[a = distance_, half](Vec2 p) { return std::fabs(a(p)) - half; }, Expanded(bounds_, half)};
}

Shape2D Shape2D::Translated(Vec2 offset) const {
  // The sampled point moves back by the offset, while the box moves forward.
  return {[a = distance_, offset](Vec2 p) { return a(p - offset); },
          {bounds_.x + offset.x, bounds_.y + offset.y, bounds_.w, bounds_.h}};
}

Shape2D Shape2D::Rotated(float degrees, Vec2 pivot) const {
  const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  // Bounds: the turned corners of the old box.
  std::vector<Vec2> corners;
  // Bit 0 of i picks left or right, bit 1 top or bottom.
  for (int i = 0; i < 4; ++i) {
    const Vec2 q{((i & 1) ? bounds_.x + bounds_.w : bounds_.x) - pivot.x,
                 ((i & 2) ? bounds_.y + bounds_.h : bounds_.y) - pivot.y};
    corners.push_back({pivot.x + q.x * c - q.y * s, pivot.y + q.x * s + q.y * c});
  }
  return {[a = distance_, c, s, pivot](Vec2 p) {
            const Vec2 q = p - pivot;
            // The inverse turn, with the signs of s swapped from the corners above: the point is
            // taken back to where the unturned shape can measure it.
            return a({pivot.x + q.x * c + q.y * s, pivot.y - q.x * s + q.y * c});
          },
          BoundsOf(corners)};
}

}  // namespace engine
