/*
 * Checks the geometry that MeshBuilder produces: winding, closedness, bounds, colours and what is
 * left after Build. Tests add solids to a builder under a transform, take the finished mesh with
 * Build, and judge it through small helpers that work from vertex positions alone. Facing is read
 * from the winding, so a mesh counts as correct when the cross product of its triangle sides
 * points outward. The main test crosses a list of solids with a list of placements, and a new
 * entry in either is covered without further code.
 */
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using engine::Color;
using engine::Mesh;
using engine::MeshBuilder;
using engine::MeshTransform;
using engine::Quat;
using engine::Vec3;

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// Left unnormalised: its direction follows the order a, b, c and its length is twice the area. A
// triangle collapsed to a line gives zero and so fails the checks for a positive dot product.
Vec3 Normal(const Mesh& m, const engine::MeshTriangle& t) {
  const Vec3 a = m.vertices[t.a], b = m.vertices[t.b], c = m.vertices[t.c];
  return Vec3::Cross(b - a, c - a);
}

Vec3 Centre(const Mesh& m, const engine::MeshTriangle& t) {
  return (m.vertices[t.a] + m.vertices[t.b] + m.vertices[t.c]) / 3.0f;
}

// An average of points of a convex solid lies within it, even if some corners are stored several
// times and weigh more. It divides by the vertex count, so the mesh must not be empty.
Vec3 VertexCentroid(const Mesh& m) {
  Vec3 sum;
  for (const Vec3& v : m.vertices) sum += v;
  return sum / static_cast<float>(m.vertices.size());
}

// Every directed edge must meet its reverse: the surface is closed and consistently wound.
void ExpectClosed(const Mesh& m) {
  using Key = std::tuple<long, long, long, long, long, long>;
  // Keys use positions, not indices, so faces that keep their own copies of a corner still meet.
  // Rounding to 1/10000 hides float noise: 0.50001 and 0.5 both become 5000.
  auto key = [](Vec3 a, Vec3 b) {
    auto q = [](float v) { return std::lround(v * 1e4f); };
    return Key{q(a.x), q(a.y), q(a.z), q(b.x), q(b.y), q(b.z)};
  };
  std::map<Key, int> edges;
  for (const auto& t : m.triangles) {
    const Vec3 p[3] = {m.vertices[t.a], m.vertices[t.b], m.vertices[t.c]};
    // The sides run a to b, b to c and c to a; the modulo closes the loop. A neighbour wound the
    // same way walks the shared side in the opposite direction.
    for (int i = 0; i < 3; ++i) ++edges[key(p[i], p[(i + 1) % 3])];
  }
  for (const auto& [edge, count] : edges) {
    const auto& [ax, ay, az, bx, by, bz] = edge;
    const auto reverse = edges.find(Key{bx, by, bz, ax, ay, az});
    ASSERT_NE(reverse, edges.end()) << "open edge";
    // Equal counts also catch a doubled face, whose sides would be walked more often one way than
    // back.
    EXPECT_EQ(reverse->second, count);
  }
}

// A named way to add one solid to a builder at a given placement; the name appears in failure
// traces.
struct SolidCase {
  std::string name;
  std::function<void(MeshBuilder&, const MeshTransform&)> build;
};

// Entries must be convex and closed, because the test that uses them takes the centroid as an
// inside point and looks for open edges.
const std::vector<SolidCase>& Solids() {
  static const std::vector<SolidCase> cases = {
      {"box", [](MeshBuilder& b, const MeshTransform& t) { b.Box(t, kRed, kBlue); }},
      {"wedge", [](MeshBuilder& b, const MeshTransform& t) { b.Wedge(t, kRed); }},
      {"prism",
       [](MeshBuilder& b, const MeshTransform& t) {
         // The points run counter-clockwise and turn left at each corner, which keeps the prism
         // convex.
         const engine::ProfilePoint profile[5] = {{-1, -0.5f, kRed},
                                                  {1, -0.5f, kRed},
                                                  {1.1f, 0.1f, kRed},
                                                  {0.3f, 0.6f, kBlue},
                                                  {-0.9f, 0.4f, kRed}};
         b.Prism(profile, 0.5f, 0.3f, kBlue, t);
       }},
      {"rounded box", [](MeshBuilder& b, const MeshTransform& t) { b.RoundedBox(t, 0.2f, 3, kRed, kBlue); }},
      {"chamfered box",
       [](MeshBuilder& b, const MeshTransform& t) { b.RoundedBox(t, 0.2f, 1, kRed, kBlue); }},
      {"cylinder", [](MeshBuilder& b, const MeshTransform& t) { b.Cylinder(t, 9, kRed, kBlue); }},
      {"cone", [](MeshBuilder& b, const MeshTransform& t) { b.Cylinder(t, 6, kRed, kBlue, 0.0f); }},
      {"sphere", [](MeshBuilder& b, const MeshTransform& t) { b.Sphere(t, 7, 5, kRed); }},
  };
  return cases;
}

// A scale with an odd number of negative axes mirrors the solid and turns its winding inside out
// unless the builder swaps vertices. The last entry does this too, through -0.25 in z, together
// with a rotation and uneven scale.
const std::vector<MeshTransform>& Placements() {
  static const std::vector<MeshTransform> placements = {
      {},
      {{3, -1, 2}, Quat::Euler(30, 45, 10), {2, 0.5f, 1.5f}},
      {{0, 1, 0}, Quat::Euler(0, 90, 0), {-1, 1, 1}},  // mirrored
      {{-2, 0, 5}, Quat::Euler(90, 0, 0), {1, 3, -0.25f}},
  };
  return placements;
}

TEST(MeshBuilderTest, EverySolidFacesOutwardAndIsClosedWhereverItIsPlaced) {
  for (const SolidCase& solid : Solids()) {
    for (size_t p = 0; p < Placements().size(); ++p) {
      SCOPED_TRACE(solid.name + " placement " + std::to_string(p));
      MeshBuilder builder;
      solid.build(builder, Placements()[p]);
      const Mesh mesh = builder.Build();
      // No closed solid has fewer than four triangles. Stopping here also keeps an empty mesh from
      // passing the loops below or reaching the division in the centroid.
      ASSERT_GE(mesh.triangles.size(), 4u);
      const Vec3 centre = VertexCentroid(mesh);
      for (const auto& t : mesh.triangles) {
        // Convex solids: each face's plane has the solid's centre behind it.
        EXPECT_GT(Vec3::Dot(Normal(mesh, t), Centre(mesh, t) - centre), 0.0f);
      }
      ExpectClosed(mesh);
    }
  }
}

TEST(MeshBuilderTest, BoxHasTwelveTrianglesAndItsBounds) {
  MeshBuilder builder;
  // The position is the box's centre: (1, 2, 3) plus and minus half the size gives (0, 0, 0) to
  // (2, 4, 6).
  builder.Box({{1, 2, 3}, {}, {2, 4, 6}}, kRed);
  const Mesh mesh = builder.Build();
  EXPECT_EQ(mesh.triangles.size(), 12u);
  EXPECT_EQ(mesh.boundsMin, (Vec3{0, 0, 0}));
  EXPECT_EQ(mesh.boundsMax, (Vec3{2, 4, 6}));
}

TEST(MeshBuilderTest, BoundsCoverEverySolidAppended) {
  MeshBuilder builder;
  builder.Box({{0, 0, 0}, Quat::Euler(0, 90, 0), {2, 1, 4}}, kRed);  // turned: 4 wide in x
  // Scaled to 2 tall around y = 3, the cylinder tops out at 4, while the box alone sets the other
  // limits.
  builder.Cylinder({{0, 3, 0}, {}, {1, 2, 1}}, 8, kRed, kRed);
  const Mesh mesh = builder.Build();
  EXPECT_NEAR(mesh.boundsMin.x, -2.0f, 1e-4f);
  EXPECT_NEAR(mesh.boundsMax.x, 2.0f, 1e-4f);
  EXPECT_NEAR(mesh.boundsMin.z, -1.0f, 1e-4f);
  EXPECT_NEAR(mesh.boundsMin.y, -0.5f, 1e-4f);
  EXPECT_NEAR(mesh.boundsMax.y, 4.0f, 1e-4f);
}

TEST(MeshBuilderTest, TopColourGoesOnlyToFacesThatLookUp) {
  MeshBuilder builder;
  builder.Box({{}, {}, {1, 1, 1}}, kRed, kBlue);
  builder.RoundedBox({{0, 5, 0}, {}, {1, 1, 2}}, 0.3f, 2, kRed, kBlue);
  const Mesh mesh = builder.Build();
  int tops = 0;
  for (const auto& t : mesh.triangles) {
    const Vec3 n = Normal(mesh, t).Normalized();
    // Comparing two booleans checks both directions: an upward face must be blue, and a blue face
    // must look up. The limit 0.7 is just under the cosine of 45 degrees.
    EXPECT_EQ(t.color == kBlue, n.y > 0.7f) << "normal " << n.x << "," << n.y << "," << n.z;
    tops += t.color == kBlue;
  }
  // The plain box supplies only two top triangles, so the rounded one has to contribute as well.
  EXPECT_GT(tops, 2);
}

TEST(MeshBuilderTest, QuadFacesUpAfterItsRotation) {
  for (const Quat& rotation : {Quat{}, Quat::Euler(90, 0, 0), Quat::Euler(0, 0, -90)}) {
    MeshBuilder builder;
    builder.Quad({{}, rotation, {2, 1, 3}}, kRed);
    const Mesh mesh = builder.Build();
    ASSERT_EQ(mesh.triangles.size(), 2u);
    // Rotating the up vector with the same quaternion avoids assuming which way a positive angle
    // turns. The 0.99 below allows about 8 degrees.
    const Vec3 up = rotation * Vec3{0, 1, 0};
    for (const auto& t : mesh.triangles) EXPECT_GT(Vec3::Dot(Normal(mesh, t).Normalized(), up), 0.99f);
  }
}

TEST(MeshBuilderTest, AppendedMeshKeepsFacingOutwardWhenMirrored) {
  MeshBuilder part;
  part.Prism(std::vector<engine::ProfilePoint>{{-1, 0, kRed}, {1, 0, kRed}, {0.5f, 1, kRed}}, 0.2f, 0.2f,
             kRed);
  const Mesh piece = part.Build();
  MeshBuilder whole;
  // A scale of -1 in x reverses each triangle's winding, so Append has to reorder the vertices to
  // keep the faces outward.
  const MeshTransform mirror{{4, 0, 0}, {}, {-1, 1, 1}};
  whole.Append(piece, mirror);
  const Mesh mesh = whole.Build();
  ASSERT_EQ(mesh.triangles.size(), piece.triangles.size());
  const Vec3 centre = VertexCentroid(mesh);
  EXPECT_NEAR(centre.x, 4.0f, 1e-4f);
  for (const auto& t : mesh.triangles) EXPECT_GT(Vec3::Dot(Normal(mesh, t), Centre(mesh, t) - centre), 0.0f);
  ExpectClosed(mesh);
}

TEST(MeshBuilderTest, BuildEmptiesTheBuilder) {
  MeshBuilder builder;
  builder.Box({}, kRed);
  // Build hands over the geometry and leaves the builder ready for a new mesh, so the first result
  // must be kept; a second call yields an empty one.
  EXPECT_EQ(builder.Build().triangles.size(), 12u);
  EXPECT_EQ(builder.triangleCount(), 0u);
  EXPECT_TRUE(builder.Build().vertices.empty());
}

}  // namespace
