/*
 * Builds solids by placing their corners with a transform and passing each face to Polygon,
 * together with a point inside the solid. Polygon turns the face outward and cuts it into a fan of
 * triangles, so the shape methods need not care about winding; Wedge and RoundedBox get there
 * through Prism. Append is the exception: it copies finished triangles and keeps their winding
 * itself. Everything collects in one mesh with 16-bit indices until Build computes the bounds and
 * hands it over.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// For a convex outline the average of the corners lies within it, which makes it usable as a
// reference point for facing.
Vec3 Centroid(std::span<const Vec3> points) {
  Vec3 sum;
  for (const Vec3& p : points) sum += p;
  return points.empty() ? sum : sum / static_cast<float>(points.size());
}

}  // namespace

// Where asserts are enabled, a mesh stops at 65535 vertices, so 65534 is the highest index handed
// out.
uint16_t MeshBuilder::AddVertex(Vec3 p) {
  assert(mesh_.vertices.size() < std::numeric_limits<uint16_t>::max());
  mesh_.vertices.push_back(p);
  return static_cast<uint16_t>(mesh_.vertices.size() - 1);
}

// Fans out from the first corner, giving up to n - 2 triangles for n corners, which is correct
// only for convex outlines. Each call adds its own vertices, so neighbouring faces share none: a
// quad costs 4 vertices and 2 triangles.
MeshBuilder& MeshBuilder::Polygon(std::span<const Vec3> polygon, Vec3 inside, Color color) {
  if (polygon.size() < 3) return *this;
  // Newell's normal copes with nearly degenerate corners.
  Vec3 normal;
  // The sum has twice the polygon's area as its length. The square (0,0), (1,0), (1,1), (0,1) in
  // x-y gives z = 2, pointing at a viewer who sees it counter-clockwise.
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vec3& a = polygon[i];
    const Vec3& b = polygon[(i + 1) % polygon.size()];
    normal += Vec3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
  }
  // An outline without area has no facing and adds nothing, not even vertices.
  if (normal.Length() < 1e-9f) return *this;
  // The normal must point the same way as the line from `inside` to the face; otherwise the corner
  // order is reversed.
  const bool flip = Vec3::Dot(normal, Centroid(polygon) - inside) < 0;

  std::vector<Vec3> ordered(polygon.begin(), polygon.end());
  if (flip) std::reverse(ordered.begin(), ordered.end());
  const uint16_t first = AddVertex(ordered[0]);
  uint16_t previous = AddVertex(ordered[1]);
  for (size_t i = 2; i < ordered.size(); ++i) {
    // A corner in line with the two before it yields no triangle, but its vertex is still added
    // and becomes `previous`, so the fan continues from it without a gap.
    const bool degenerate =
        Vec3::Cross(ordered[i - 1] - ordered[0], ordered[i] - ordered[0]).Length() < 1e-10f;
    const uint16_t next = AddVertex(ordered[i]);
    if (!degenerate) mesh_.triangles.push_back({first, previous, next, color});
    previous = next;
  }
  return *this;
}

MeshBuilder& MeshBuilder::Box(const MeshTransform& t, Color sides, Color top) {
  Vec3 c[8];
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the side: 1 for +x, 2 for +y, 4 for +z. Corner 5 is (0.5, -0.5, 0.5).
    c[i] = t.Apply({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  }
  const Vec3 inside = t.Apply({});
  // Each row walks around its face, changing one bit at a time, so the quad never crosses itself.
  // Row 3 holds the corners with bit 2 set, the +y face, and must stay at that index to receive
  // `top`.
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (int f = 0; f < 6; ++f) {
    const Vec3 quad[4] = {c[faces[f][0]], c[faces[f][1]], c[faces[f][2]], c[faces[f][3]]};
    Polygon(quad, inside, f == 3 ? top : sides);
  }
  return *this;
}

MeshBuilder& MeshBuilder::Wedge(const MeshTransform& t, Color color) {
  // Back bottom, front bottom, back top: the edges between them give the floor, the slope and the
  // back wall.
  const ProfilePoint profile[3] = {{-0.5f, -0.5f, color}, {0.5f, -0.5f, color}, {-0.5f, 0.5f, color}};
  return Prism(profile, 0.5f, 0.5f, color, t);
}

MeshBuilder& MeshBuilder::Prism(std::span<const ProfilePoint> profile, float bottomHalfWidth,
                                float topHalfWidth, Color sideColor, const MeshTransform& t) {
  if (profile.size() < 3) return *this;
  auto [low, high] = std::minmax_element(
      profile.begin(), profile.end(), [](const ProfilePoint& a, const ProfilePoint& b) { return a.y < b.y; });
  const float yMin = low->y;
  // A profile with no height would otherwise divide by zero in the taper.
  const float ySpan = std::max(high->y - yMin, 1e-6f);

  std::vector<Vec3> left, right;
  left.reserve(profile.size());
  right.reserve(profile.size());
  for (const ProfilePoint& p : profile) {
    // With half widths 1 at the bottom and 0.5 at the top, a point halfway up gets 0.75. Heights
    // are measured before `t` is applied.
    const float half = bottomHalfWidth + (topHalfWidth - bottomHalfWidth) * ((p.y - yMin) / ySpan);
    left.push_back(t.Apply({-half, p.y, p.z}));
    right.push_back(t.Apply({half, p.y, p.z}));
  }
  const Vec3 inside = (Centroid(left) + Centroid(right)) * 0.5f;
  Polygon(left, inside, sideColor);
  Polygon(right, inside, sideColor);
  for (size_t i = 0; i < profile.size(); ++i) {
    const size_t j = (i + 1) % profile.size();
    // Two edges of the strip run along x, so it stays flat even when the width tapers. Where the
    // half width is 0 two corners coincide, and Polygon leaves out the empty triangle.
    const Vec3 strip[4] = {left[i], left[j], right[j], right[i]};
    Polygon(strip, inside, profile[i].color);
  }
  return *this;
}

MeshBuilder& MeshBuilder::RoundedBox(const MeshTransform& t, float radius, int segments, Color sides,
                                     Color top) {
  const float hz = std::fabs(t.scale.z) * 0.5f;
  const float hy = std::fabs(t.scale.y) * 0.5f;
  // A radius above the smaller half size would push the corner centres past each other.
  const float r = std::clamp(radius, 0.0f, std::min(hz, hy));
  const int steps = r > 0 ? std::max(segments, 1) : 0;

  // Counter-clockwise in (z, y), corner by corner, starting at the front bottom.
  std::vector<ProfilePoint> profile;
  const float cornerZ[4] = {hz - r, hz - r, -(hz - r), -(hz - r)};
  const float cornerY[4] = {-(hy - r), hy - r, hy - r, -(hy - r)};
  for (int corner = 0; corner < 4; ++corner) {
    const float start = -kPi * 0.5f + corner * kPi * 0.5f;
    for (int s = 0; s <= steps; ++s) {
      // Each corner covers a quarter turn with steps + 1 points: two segments on the first give
      // -90, -45 and 0 degrees. Without rounding there is one point and no division by steps.
      const float a = start + (steps ? kPi * 0.5f * s / steps : 0.0f);
      profile.push_back({cornerZ[corner] + r * std::cos(a), cornerY[corner] + r * std::sin(a), sides});
    }
  }
  // Remove repeated points (radius equal to a half size) and colour the faces that look up.
  profile.erase(std::unique(profile.begin(), profile.end(),
                            [](const ProfilePoint& a, const ProfilePoint& b) {
                              return std::fabs(a.z - b.z) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f;
                            }),
                profile.end());
  for (size_t i = 0; i < profile.size(); ++i) {
    const ProfilePoint& a = profile[i];
    const ProfilePoint& b = profile[(i + 1) % profile.size()];
    const float dz = b.z - a.z;
    // std::unique compares neighbours only, so the last and first points can still coincide, and
    // the length check guards that closing edge. The 0.7 limit lets a 45 degree chamfer, at 0.707,
    // count as facing up.
    const float length = std::hypot(dz, b.y - a.y);
    // Outward normal of a counter-clockwise edge is (dy, -dz); its y part is -dz / length.
    if (length > 0 && -dz / length > 0.7f) profile[i].color = top;
  }
  const float half = std::fabs(t.scale.x) * 0.5f;
  // The profile already holds the final sizes, so the scale passed on is 1; applying t.scale here
  // would size the box twice and distort the corners.
  return Prism(profile, half, half, sides, {t.position, t.rotation, {1, 1, 1}});
}

MeshBuilder& MeshBuilder::Cylinder(const MeshTransform& t, int sides, Color side, Color caps,
                                   float topRadius) {
  sides = std::max(sides, 3);
  std::vector<Vec3> bottom, top;
  for (int i = 0; i < sides; ++i) {
    const float a = 2 * kPi * i / sides;
    const float x = 0.5f * std::cos(a), z = 0.5f * std::sin(a);
    bottom.push_back(t.Apply({x, -0.5f, z}));
    // With topRadius 0 these points coincide: Polygon rejects the top cap and each side quad keeps
    // one triangle.
    top.push_back(t.Apply({x * topRadius, 0.5f, z * topRadius}));
  }
  const Vec3 inside = t.Apply({});
  Polygon(bottom, inside, caps);
  Polygon(top, inside, caps);
  for (int i = 0; i < sides; ++i) {
    const int j = (i + 1) % sides;
    const Vec3 quad[4] = {bottom[i], bottom[j], top[j], top[i]};
    Polygon(quad, inside, side);
  }
  return *this;
}

MeshBuilder& MeshBuilder::Sphere(const MeshTransform& t, int segments, int rings, Color color) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  // Ring 0 is the lowest point and ring `rings` the highest. Segment `segments` is a full turn and
  // meets segment 0 again.
  auto point = [&](int ring, int segment) {
    const float lat = -kPi * 0.5f + kPi * ring / rings;
    const float lon = 2 * kPi * segment / segments;
    return t.Apply(
        {0.5f * std::cos(lat) * std::cos(lon), 0.5f * std::sin(lat), 0.5f * std::cos(lat) * std::sin(lon)});
  };
  const Vec3 inside = t.Apply({});
  for (int ring = 0; ring < rings; ++ring) {
    for (int s = 0; s < segments; ++s) {
      const Vec3 quad[4] = {point(ring, s), point(ring, s + 1), point(ring + 1, s + 1), point(ring + 1, s)};
      // At the poles two corners of the quad meet, so one triangle is enough. With 8 segments and
      // 4 rings that makes 8 + 16 + 16 + 8 = 48 triangles.
      if (ring == 0) {
        const Vec3 tri[3] = {quad[0], quad[2], quad[3]};
        Polygon(tri, inside, color);
      } else if (ring == rings - 1) {
        const Vec3 tri[3] = {quad[0], quad[1], quad[2]};
        Polygon(tri, inside, color);
      } else {
        // Two triangles: the four corners of a band are not always in one plane.
        const Vec3 first[3] = {quad[0], quad[1], quad[2]};
        const Vec3 second[3] = {quad[0], quad[2], quad[3]};
        Polygon(first, inside, color);
        Polygon(second, inside, color);
      }
    }
  }
  return *this;
}

MeshBuilder& MeshBuilder::Quad(const MeshTransform& t, Color color) {
  const Vec3 corners[4] = {t.Apply({-0.5f, 0, -0.5f}), t.Apply({0.5f, 0, -0.5f}), t.Apply({0.5f, 0, 0.5f}),
                           t.Apply({-0.5f, 0, 0.5f})};
  // A flat square has no inside, so a point one unit behind it stands in. A negative y scale turns
  // the square to face the other way.
  const Vec3 up = t.rotation * Vec3{0, t.scale.y < 0 ? -1.0f : 1.0f, 0};
  Polygon(corners, t.position - up, color);
  return *this;
}

MeshBuilder& MeshBuilder::Append(const Mesh& mesh, const MeshTransform& t) {
  // An odd number of negative scales mirrors the mesh and reverses its winding; swapping b and c
  // keeps the triangles facing outward.
  const bool mirrored = t.scale.x * t.scale.y * t.scale.z < 0;
  // Must be read before the vertices are added, since it is the index the first of them will get.
  const auto offset = static_cast<uint16_t>(mesh_.vertices.size());
  for (const Vec3& v : mesh.vertices) AddVertex(t.Apply(v));
  for (MeshTriangle tri : mesh.triangles) {
    tri.a = static_cast<uint16_t>(tri.a + offset);
    tri.b = static_cast<uint16_t>(tri.b + offset);
    tri.c = static_cast<uint16_t>(tri.c + offset);
    if (mirrored) std::swap(tri.b, tri.c);
    mesh_.triangles.push_back(tri);
  }
  return *this;
}

Mesh MeshBuilder::Build() {
  Mesh mesh = std::move(mesh_);
  // A moved-from mesh has no promised content, so it is reset before the builder is used again.
  mesh_ = {};
  if (!mesh.vertices.empty()) {
    // Starting from a real vertex keeps the origin out: a box from x = 2 to 3 would otherwise
    // report a minimum of 0. An empty mesh skips this.
    mesh.boundsMin = mesh.boundsMax = mesh.vertices.front();
    for (const Vec3& v : mesh.vertices) {
      mesh.boundsMin = {std::min(mesh.boundsMin.x, v.x), std::min(mesh.boundsMin.y, v.y),
                        std::min(mesh.boundsMin.z, v.z)};
      mesh.boundsMax = {std::max(mesh.boundsMax.x, v.x), std::max(mesh.boundsMax.y, v.y),
                        std::max(mesh.boundsMax.z, v.z)};
    }
  }
  return mesh;
}

}  // namespace engine
