#pragma once
// A 2D affine map (rotation, scale, shear, translation) between widget spaces: local units
// to UI units, or UI units to screen pixels. Widgets compose them down the tree.
#include "engine/base/Math.h"
#include "engine/platform/Renderer.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace engine {

struct UiAffine {
  // x' = a x + c y + tx, y' = b x + d y + ty
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This map after `inner`.
  UiAffine operator*(const UiAffine& inner) const {
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
  }
  // Empty when the map squashes the plane (a zero scale).
  std::optional<UiAffine> Inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return UiAffine{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }

  // The upright box around a rectangle mapped by this map.
  RectF BoxOf(const RectF& r) const {
    const std::array<Vec2, 4> corners{
        {Apply({r.x, r.y}), Apply({r.x + r.w, r.y}), Apply({r.x, r.y + r.h}), Apply({r.x + r.w, r.y + r.h})}};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& p : corners) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }

  // The object's own placement in its parent, seen along the z axis.
  static UiAffine Local(const Transform& t) {
    const Vec3 ex = t.localRotation * Vec3{t.localScale.x, 0, 0};
    const Vec3 ey = t.localRotation * Vec3{0, t.localScale.y, 0};
    return {ex.x, ex.y, ey.x, ey.y, t.localPosition.x, t.localPosition.y};
  }
  // UI units (origin at the centre, y up) to pixels (origin top left, y down).
  static UiAffine ScreenFromUi(float screenWidth, float screenHeight, float pixelsPerUnit) {
    return {pixelsPerUnit, 0, 0, -pixelsPerUnit, screenWidth * 0.5f, screenHeight * 0.5f};
  }
};

}  // namespace engine
