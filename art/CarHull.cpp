/*
 * Turns a convex side profile into the coloured faces of a solid car part. AddTo sends the faces
 * that run across the car, cut into their bands, to the MeshBuilder and then calls AddSide once
 * for each flank. The flanks are worked out as flat (z, y) polygons, cut by Clip or shrunk by
 * Inset, and only AddFlat gives them their x. Skirt and Window just store settings, so they must
 * be called before AddTo. Once a window is set, the skirt is not drawn.
 */
#include "art/CarHull.h"

#include <algorithm>
#include <cmath>

using engine::Color;
using engine::MeshBuilder;
using engine::Vec2;
using engine::Vec3;

namespace {

// Keeps the part of a convex polygon where a·z + b·y <= c.
std::vector<Vec2> Clip(const std::vector<Vec2>& polygon, float a, float b, float c) {
  std::vector<Vec2> out;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vec2 p = polygon[i], q = polygon[(i + 1) % polygon.size()];
    const float dp = a * p.x + b * p.y - c, dq = a * q.x + b * q.y - c;
    if (dp <= 0) out.push_back(p);
    // The edge crosses the line when its ends lie on different sides. With dp = -1 and dq = 3, t
    // is 0.25, so the new corner sits a quarter of the way from p to q.
    if ((dp < 0) != (dq < 0) && dp != dq) {
      const float t = dp / (dp - dq);
      out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
    }
  }
  // Fewer than three corners enclose nothing. The empty list tells AddFlat to draw no polygon.
  return out.size() >= 3 ? out : std::vector<Vec2>{};
}

// The shoelace sum: positive when the corners run counter-clockwise with z to the right and y up.
// The unit square in that order gives 1, and reversed it gives -1.
float SignedArea(const std::vector<Vec2>& polygon) {
  float area = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vec2 p = polygon[i], q = polygon[(i + 1) % polygon.size()];
    area += p.x * q.y - q.x * p.y;
  }
  return area * 0.5f;
}

// Every edge of a convex polygon moved `d` inwards.
std::vector<Vec2> Inset(const std::vector<Vec2>& polygon, float d) {
  // The sign flips the normals below, so either winding is moved inwards.
  const float turn = SignedArea(polygon) >= 0 ? 1.0f : -1.0f;
  const size_t n = polygon.size();
  struct Line {
    float nz, ny, c;  // nz·z + ny·y = c, normal pointing inside
  };
  std::vector<Line> lines;
  for (size_t i = 0; i < n; ++i) {
    const Vec2 p = polygon[i], q = polygon[(i + 1) % n];
    const float length = std::hypot(q.x - p.x, q.y - p.y);
    // A repeated corner has no direction, and dividing by its length would fail. Dropping the edge
    // leaves the result a corner short, which AddSide detects.
    if (length < 1e-6f) continue;
    // The edge direction turned a quarter to the left points inside a counter-clockwise polygon.
    const float nz = -(q.y - p.y) / length * turn, ny = (q.x - p.x) / length * turn;
    lines.push_back({nz, ny, nz * p.x + ny * p.y + d});
  }
  std::vector<Vec2> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Crossing the previous edge's line with this one puts new corner i beside old corner i, as
    // long as no edge was dropped. AddSide pairs them by that index.
    const Line& a = lines[(i + lines.size() - 1) % lines.size()];
    const Line& b = lines[i];
    const float det = a.nz * b.ny - a.ny * b.nz;
    if (std::fabs(det) < 1e-6f) continue;
    out.push_back({(a.c * b.ny - a.ny * b.c) / det, (a.nz * b.c - a.c * b.nz) / det});
  }
  return out.size() >= 3 && SignedArea(out) * turn > 0 ? out : std::vector<Vec2>{};
}

}  // namespace

CarHull::CarHull(std::vector<HullPoint> profile, float bottomHalfWidth, float topHalfWidth, Color sides)
    : profile_(std::move(profile)), bottomHalf_(bottomHalfWidth), topHalf_(topHalfWidth), sides_(sides) {
  // Reads the member, because the parameter has already been moved from.
  yMin_ = yMax_ = profile_.empty() ? 0.0f : profile_[0].y;
  for (const HullPoint& p : profile_) {
    yMin_ = std::min(yMin_, p.y);
    yMax_ = std::max(yMax_, p.y);
  }
}

CarHull& CarHull::Skirt(float y, Color color) {
  skirtY_ = y;
  skirt_ = color;
  return *this;
}

CarHull& CarHull::Window(float inset, Color glass, float pillar) {
  windowInset_ = inset;
  glass_ = glass;
  pillar_ = pillar;
  return *this;
}

float CarHull::HalfWidthAt(float y) const {
  const float span = std::max(yMax_ - yMin_, 1e-6f);
  // Linear from the lowest to the highest corner: half widths of 0.5 and 0.4 over y from 0.2 to
  // 0.6 give 0.45 at y = 0.4.
  return bottomHalf_ + (topHalf_ - bottomHalf_) * (y - yMin_) / span;
}

Vec3 CarHull::Corner(size_t i, int side) const {
  // The index wraps, so the face after the last corner closes back to corner 0. The profile must
  // not be empty.
  const HullPoint& p = profile_[i % profile_.size()];
  return {static_cast<float>(side) * HalfWidthAt(p.y), p.y, p.z};
}

Vec3 CarHull::OnFace(size_t i, float along, float across) const {
  // Both ends of the face use the same share of the width, so a stripe narrows along with a
  // tapering body.
  const float t = (across + 1.0f) * 0.5f;
  const Vec3 from = Vec3::Lerp(Corner(i, -1), Corner(i, 1), t);
  const Vec3 to = Vec3::Lerp(Corner(i + 1, -1), Corner(i + 1, 1), t);
  return Vec3::Lerp(from, to, along);
}

void CarHull::AddTo(MeshBuilder& builder) const {
  if (profile_.size() < 3) return;
  Vec3 inside;
  for (const HullPoint& p : profile_) inside += Vec3{0, p.y, p.z};
  inside = inside / static_cast<float>(profile_.size());

  for (size_t i = 0; i < profile_.size(); ++i) {
    const std::vector<HullBand> plain = {{1.0f, sides_}};
    const std::vector<HullBand>& bands = profile_[i].bands.empty() ? plain : profile_[i].bands;
    float from = -1.0f;
    for (const HullBand& band : bands) {
      // Ends of -0.8, 0.8 and 1 give a thin left strip, a wide middle and a thin right strip. The
      // last band has to reach 1, or the rest of the face stays open.
      const float to = std::min(band.to, 1.0f);
      if (to > from) {
        const Vec3 quad[4] = {OnFace(i, 0, from), OnFace(i, 1, from), OnFace(i, 1, to), OnFace(i, 0, to)};
        builder.Polygon(quad, inside, band.color);
      }
      from = std::max(from, to);
    }
  }
  AddSide(builder, -1, inside);
  AddSide(builder, 1, inside);
}

void CarHull::AddFlat(MeshBuilder& builder, const std::vector<Vec2>& polygon, int side, Vec3 inside,
                      Color color) const {
  if (polygon.size() < 3) return;
  std::vector<Vec3> points;
  points.reserve(polygon.size());
  for (const Vec2& f : polygon) points.push_back({static_cast<float>(side) * HalfWidthAt(f.y), f.y, f.x});
  builder.Polygon(points, inside, color);
}

void CarHull::AddSide(MeshBuilder& builder, int side, Vec3 inside) const {
  std::vector<Vec2> outline;
  for (const HullPoint& p : profile_) outline.push_back({p.z, p.y});

  if (windowInset_ < 0) {
    // Negating both b and c turns the test round, so this keeps y >= skirtY_ and the next line
    // keeps y <= skirtY_. With the default skirtY_ far below the car, the second polygon is empty.
    AddFlat(builder, Clip(outline, 0, -1, -skirtY_), side, inside, sides_);
    AddFlat(builder, Clip(outline, 0, 1, skirtY_), side, inside, skirt_);
    return;
  }
  const std::vector<Vec2> glass = Inset(outline, windowInset_);
  // The frame pairs outline and glass corners by index, so a lost corner makes that impossible.
  // The side is then plain, without a window.
  if (glass.size() != outline.size()) {
    AddFlat(builder, outline, side, inside, sides_);
    return;
  }
  // The frame: one quad per edge between the outline and the glass.
  for (size_t i = 0; i < outline.size(); ++i) {
    const size_t j = (i + 1) % outline.size();
    AddFlat(builder, {outline[i], outline[j], glass[j], glass[i]}, side, inside, sides_);
  }
  if (pillar_ <= 0) {
    AddFlat(builder, glass, side, inside, glass_);
    return;
  }
  float zMin = glass[0].x, zMax = glass[0].x;
  for (const Vec2& p : glass) {
    zMin = std::min(zMin, p.x);
    zMax = std::max(zMax, p.x);
  }
  const float middle = (zMin + zMax) * 0.5f, half = pillar_ * 0.5f;
  // The front pane, the post and the rear pane share their cutting lines. Glass from z = -0.4 to
  // 0.6 with a 0.1 pillar puts the post between 0.05 and 0.15.
  AddFlat(builder, Clip(glass, -1, 0, -(middle + half)), side, inside, glass_);
  AddFlat(builder, Clip(Clip(glass, 1, 0, middle + half), -1, 0, -(middle - half)), side, inside, sides_);
  AddFlat(builder, Clip(glass, 1, 0, middle - half), side, inside, glass_);
}
