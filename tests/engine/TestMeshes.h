#pragma once
// Small meshes for the drawing tests, wound the way the 3D pass expects: (b - a) × (c - a)
// points out.
#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/Mesh.h"

namespace testmesh {

// Adds the square centred at `centre`, facing `normal`, with half side `half` along `u`.
inline void AddSquare(engine::Mesh& mesh, engine::Vec3 centre, engine::Vec3 normal, engine::Vec3 u,
                      float half, engine::Color color) {
  const engine::Vec3 v = engine::Vec3::Cross(normal, u);
  const auto first = static_cast<uint16_t>(mesh.vertices.size());
  mesh.vertices.push_back(centre - u * half - v * half);
  mesh.vertices.push_back(centre + u * half - v * half);
  mesh.vertices.push_back(centre + u * half + v * half);
  mesh.vertices.push_back(centre - u * half + v * half);
  mesh.triangles.push_back(
      {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2), color});
  mesh.triangles.push_back(
      {first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3), color});
}

// A cube of side 2 × half around the origin.
inline engine::Mesh Cube(float half, engine::Color color) {
  engine::Mesh mesh;
  AddSquare(mesh, {0, 0, half}, {0, 0, 1}, {1, 0, 0}, half, color);
  AddSquare(mesh, {0, 0, -half}, {0, 0, -1}, {1, 0, 0}, half, color);
  AddSquare(mesh, {half, 0, 0}, {1, 0, 0}, {0, 0, 1}, half, color);
  AddSquare(mesh, {-half, 0, 0}, {-1, 0, 0}, {0, 0, 1}, half, color);
  AddSquare(mesh, {0, half, 0}, {0, 1, 0}, {1, 0, 0}, half, color);
  AddSquare(mesh, {0, -half, 0}, {0, -1, 0}, {1, 0, 0}, half, color);
  mesh.boundsMin = {-half, -half, -half};
  mesh.boundsMax = {half, half, half};
  return mesh;
}

// One square facing `normal`, without bounds.
inline engine::Mesh Square(engine::Vec3 normal, engine::Vec3 u, float half, engine::Color color) {
  engine::Mesh mesh;
  AddSquare(mesh, {}, normal, u, half, color);
  return mesh;
}

}  // namespace testmesh
