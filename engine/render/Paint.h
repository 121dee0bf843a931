#pragma once
// What a drawn shape is filled with: one colour, or a linear or radial gradient between two.
#include <algorithm>
#include <cmath>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace engine {

struct Paint {
  enum class Kind { Solid, Linear, Radial };

  Kind kind = Kind::Solid;
  Color from, to;
  Vec2 start, end;  // Linear: from at start, to at end. Radial: centre, and a point on the rim.

  static Paint Solid(Color color) { return {Kind::Solid, color, color, {}, {}}; }
  static Paint Linear(Vec2 start, Color from, Vec2 end, Color to) {
    return {Kind::Linear, from, to, start, end};
  }
  static Paint Radial(Vec2 centre, float radius, Color inner, Color outer) {
    return {Kind::Radial, inner, outer, centre, centre + Vec2{radius, 0}};
  }

  Color At(Vec2 p) const {
    if (kind == Kind::Solid) return from;
    const Vec2 axis = end - start;
    const Vec2 d = p - start;
    float t;
    if (kind == Kind::Linear) {
      const float lengthSquared = axis.x * axis.x + axis.y * axis.y;
      t = lengthSquared > 0 ? (d.x * axis.x + d.y * axis.y) / lengthSquared : 0.0f;
    } else {
      const float radius = std::sqrt(axis.x * axis.x + axis.y * axis.y);
      t = radius > 0 ? std::sqrt(d.x * d.x + d.y * d.y) / radius : 0.0f;
    }
    return Color::Lerp(from, to, std::clamp(t, 0.0f, 1.0f));
  }
};

}  // namespace engine
