#pragma once
// A low-poly mesh built by code: positions and flat-coloured triangles, in the object's space.
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace engine {

struct MeshTriangle {
  uint16_t a, b, c;  // (b - a) x (c - a) points out of the surface
  Color color;
};

struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<MeshTriangle> triangles;
  // Axis-aligned bounds, filled by the builders.
  Vec3 boundsMin, boundsMax;
};

}  // namespace engine
