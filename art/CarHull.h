#pragma once
// One part of a car body: a convex side profile extruded across the car. Its faces can be cut
// into coloured bands (stripes, lights, grilles) and its sides can hold framed windows or a
// two-tone skirt, so every detail is part of the surface and never a layer lying on it.
#include <vector>

#include "engine/render/MeshBuilder.h"

// A run of colour across a face, from the previous band's end (or the left edge, -1) to `to`
// (1 is the right edge).
struct HullBand {
  float to = 1.0f;
  engine::Color color;
};

// A profile corner (z forward, y up) and the bands of the face from it to the next corner.
struct HullPoint {
  float z = 0, y = 0;
  std::vector<HullBand> bands;
};

class CarHull {
 public:
  // `profile` runs counter-clockwise seen from the car's right (+x): front to the right.
  CarHull(std::vector<HullPoint> profile, float bottomHalfWidth, float topHalfWidth, engine::Color sides);

  // The sides below `y` take `color`.
  CarHull& Skirt(float y, engine::Color color);
  // The sides become glass framed by their own colour `inset` wide; `pillar` (> 0) puts a
  // post of that width in the middle of the window.
  CarHull& Window(float inset, engine::Color glass, float pillar = 0.0f);

  void AddTo(engine::MeshBuilder& builder) const;

  // Profile corner `i` on the left (side -1) or right (side +1).
  engine::Vec3 Corner(size_t i, int side) const;
  // A point on the face from corner i to i + 1: `along` 0..1 from i, `across` -1..1 left to right.
  engine::Vec3 OnFace(size_t i, float along, float across) const;
  float HalfWidthAt(float y) const;

 private:
  void AddSide(engine::MeshBuilder& builder, int side, engine::Vec3 inside) const;
  // A polygon of the side plane, given as (z, y) points.
  void AddFlat(engine::MeshBuilder& builder, const std::vector<engine::Vec2>& polygon, int side,
               engine::Vec3 inside, engine::Color color) const;

  std::vector<HullPoint> profile_;
  float bottomHalf_, topHalf_;
  float yMin_, yMax_;
  engine::Color sides_;
  float skirtY_ = -1e9f;
  engine::Color skirt_;
  float windowInset_ = -1.0f;
  engine::Color glass_;
  float pillar_ = 0.0f;
};
