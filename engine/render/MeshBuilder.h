#pragma once
// Builds low-poly meshes by code: boxes, wedges, extruded profiles, cylinders, rounded boxes,
// spheres and quads, each placed by its own transform and flat-coloured, appended into one mesh.
// Every solid is convex, so its faces are turned to point away from its own centre.
#include <cstddef>
#include <span>

#include "engine/render/Mesh.h"

namespace engine {

// Where a solid goes: scaled first, then rotated, then moved.
struct MeshTransform {
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};

  Vec3 Apply(Vec3 p) const { return position + rotation * Vec3::Scale(p, scale); }
};

// A corner of a side profile (z forward, y up) and the colour of the face from it to the next one.
struct ProfilePoint {
  float z = 0, y = 0;
  Color color;
};

class MeshBuilder {
 public:
  // The unit cube (-0.5 … 0.5) placed by `t`, so t.scale is its size. `top` colours the +y face.
  MeshBuilder& Box(const MeshTransform& t, Color sides, Color top);
  MeshBuilder& Box(const MeshTransform& t, Color color) { return Box(t, color, color); }
  // The unit cube cut diagonally: full height at the back (-z), a sharp edge at the bottom front.
  MeshBuilder& Wedge(const MeshTransform& t, Color color);
  // A convex side profile in (z, y), extruded across x. The half width is `bottomHalfWidth` at
  // the profile's lowest point and narrows (or widens) linearly to `topHalfWidth` at its highest.
  // The face from point i to point i + 1 takes point i's colour; both sides take `sideColor`.
  MeshBuilder& Prism(std::span<const ProfilePoint> profile, float bottomHalfWidth, float topHalfWidth,
                     Color sideColor, const MeshTransform& t = {});
  // A box of size t.scale whose four edges along x are rounded with `radius` (world units) in
  // `segments` steps; one step is a chamfer. Faces that point up take `top`.
  MeshBuilder& RoundedBox(const MeshTransform& t, float radius, int segments, Color sides, Color top);
  // Along y, radius 0.5 at the bottom and 0.5 × `topRadius` at the top, height 1, `sides` faces:
  // a cylinder, a frustum or (topRadius 0) a cone.
  MeshBuilder& Cylinder(const MeshTransform& t, int sides, Color side, Color caps, float topRadius = 1.0f);
  // A low-poly sphere of radius 0.5.
  MeshBuilder& Sphere(const MeshTransform& t, int segments, int rings, Color color);
  // The unit square in the x-z plane, one-sided, facing +y.
  MeshBuilder& Quad(const MeshTransform& t, Color color);
  // A convex planar polygon, already placed, facing away from `inside`. Splitting a face into
  // such pieces colours parts of it without a second, overlapping layer.
  MeshBuilder& Polygon(std::span<const Vec3> points, Vec3 inside, Color color);
  // Another mesh, placed by `t`.
  MeshBuilder& Append(const Mesh& mesh, const MeshTransform& t = {});

  size_t triangleCount() const { return mesh_.triangles.size(); }
  // The mesh with its bounds; the builder is left empty.
  Mesh Build();

 private:
  uint16_t AddVertex(Vec3 p);

  Mesh mesh_;
};

}  // namespace engine
