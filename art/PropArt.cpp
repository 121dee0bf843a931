/*
 * Builds the props of the race world out of simple solids and flat polygons. Each builder fills a
 * MeshBuilder of its own with placed, turned and sized parts and returns the finished mesh, so the
 * builders share no state. Flat faces are given a point on their inner side, which settles the way
 * they face whatever the order of their corners. The table at the end ties the builders to the
 * names they are fetched by, with small lambdas filling in the variant where a builder takes one.
 */
#include "art/PropArt.h"

#include "art/ArtPalette.h"
#include "art/Scatter.h"
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

using engine::Color;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quat;
using engine::Vec3;
using namespace ArtPalette;

namespace {

constexpr float kPi = 3.14159265358979f;

// A flat rectangle from `origin` along `across` and `up`, cut into a grid of windows so walls
// and glass are pieces of one surface. `inside` tells which way the wall faces.
void WindowedWall(MeshBuilder& b, Vec3 origin, Vec3 across, Vec3 up, Vec3 inside, int columns, int rows,
                  Color wall, Color glass) {
  // Turns fractions of the wall into a point: (0, 0) is `origin` and (1, 1) the opposite corner,
  // so the layout below holds for walls of any size.
  auto at = [&](float u, float v) { return origin + across * u + up * v; };
  auto quad = [&](float u0, float v0, float u1, float v1, Color c) {
    const Vec3 points[4] = {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
    b.Polygon(points, inside, c);
  };
  // Both counts must be at least 1, as they are divided by. With 3 columns the margin is 0.5 / 7 =
  // 0.071 and a cell is 0.286 wide, of which the middle 60 percent is glass.
  const float margin = 0.5f / (columns * 2 + 1);  // half a window of wall at each side
  const float cellU = (1.0f - 2 * margin) / columns;
  const float rowV = 0.9f / rows;  // the top tenth is a plain band under the roof
  float v = 0;
  for (int r = 0; r < rows; ++r) {
    // With 3 rows each is 0.3 high: wall up to 0.09, glass up to 0.255, then wall again up to 0.3.
    // The quads meet edge to edge and never overlap, so no two surfaces compete for the same
    // place.
    const float v0 = v + rowV * 0.3f, v1 = v + rowV * 0.85f;
    quad(0, v, 1, v0, wall);
    quad(0, v0, margin, v1, wall);
    for (int c = 0; c < columns; ++c) {
      const float u = margin + cellU * c;
      quad(u, v0, u + cellU * 0.2f, v1, wall);
      // Every third pane along a row is lighter, shifted by one from floor to floor, so the light
      // panes run in diagonals.
      quad(u + cellU * 0.2f, v0, u + cellU * 0.8f, v1, (r + c) % 3 == 0 ? Lighter(glass, 0.35f) : glass);
      quad(u + cellU * 0.8f, v0, u + cellU, v1, wall);
    }
    quad(1 - margin, v0, 1, v1, wall);
    quad(0, v1, 1, v + rowV, wall);
    v += rowV;
  }
  // After the last row v has reached 0.9, and this fills the band that is left.
  quad(0, v, 1, 1, wall);
}

// A flat chequered face: `columns` × `rows` squares from `origin` along `across` and `up`.
void Chequer(MeshBuilder& b, Vec3 origin, Vec3 across, Vec3 up, Vec3 inside, int columns, int rows) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // The casts matter: c / columns in whole numbers would be 0 for every square and pile them
      // all up at the origin.
      const Vec3 o =
          origin + across * (static_cast<float>(c) / columns) + up * (static_cast<float>(r) / rows);
      const Vec3 a = across / static_cast<float>(columns), u = up / static_cast<float>(rows);
      const Vec3 points[4] = {o, o + a, o + a + u, o + u};
      // Neighbours differ in r + c by one, so colours alternate both ways, starting with white at
      // `origin`.
      b.Polygon(points, inside, (r + c) % 2 ? kInk : kWhite);
    }
  }
}

}  // namespace

Mesh BuildStoneMesh(int variant) {
  const Color stone = Color::FromRgb(0xA3A8B8), dark = Color::FromRgb(0x7D8296),
              moss = Color::FromRgb(0x7CC26A);
  MeshBuilder b;
  // Anything below 1 counts as 1, and higher numbers wrap round: 3 gives the cluster, 4 the
  // boulder again.
  switch ((std::max(variant, 1) - 1) % 3) {
    case 0:  // one big boulder and a pebble
      b.Sphere({{0, 0.2f, 0}, Quat::Euler(0, 20, 8), {0.62f, 0.46f, 0.52f}}, 7, 4, stone);
      b.Sphere({{0.3f, 0.08f, 0.2f}, Quat::Euler(0, 50, 0), {0.22f, 0.18f, 0.2f}}, 5, 3, dark);
      break;
    case 1:  // two flat slabs, one leaning on the other
      b.RoundedBox({{0, 0.09f, 0}, Quat::Euler(0, 15, 0), {0.7f, 0.18f, 0.5f}}, 0.06f, 1, dark, stone);
      b.RoundedBox({{0.05f, 0.24f, -0.02f}, Quat::Euler(6, -20, 4), {0.46f, 0.14f, 0.36f}}, 0.05f, 1, stone,
                   Lighter(stone, 0.2f));
      b.Sphere({{-0.26f, 0.2f, 0.12f}, {}, {0.14f, 0.06f, 0.12f}}, 5, 2, moss);
      break;
    default:  // a cluster of three
      b.Sphere({{-0.16f, 0.13f, 0}, Quat::Euler(0, 10, 0), {0.34f, 0.28f, 0.3f}}, 6, 3, stone);
      b.Sphere({{0.16f, 0.1f, 0.08f}, Quat::Euler(0, 70, 0), {0.28f, 0.22f, 0.26f}}, 5, 3, dark);
      b.Sphere({{0.02f, 0.08f, -0.2f}, Quat::Euler(0, 40, 0), {0.22f, 0.16f, 0.2f}}, 5, 3,
               Lighter(stone, 0.15f));
      break;
  }
  return b.Build();
}

Mesh BuildTrafficLightMesh() {
  const Color metal = Color::FromRgb(0x3A3D4C), head = Color::FromRgb(0x2B2D38);
  MeshBuilder b;
  b.Cylinder({{0, 0.04f, 0}, {}, {0.34f, 0.08f, 0.34f}}, 8, metal, Lighter(metal, 0.15f));
  // The post runs from 0.05 to 2.05, so it starts inside the base, whose top is at 0.08, and ends
  // inside the head, which begins at 1.96. No gap shows at either joint.
  b.Cylinder({{0, 1.05f, 0}, {}, {0.12f, 2.0f, 0.12f}}, 6, metal, metal);
  b.RoundedBox({{0, 2.35f, 0}, {}, {0.3f, 0.78f, 0.24f}}, 0.06f, 1, head, Lighter(head, 0.1f));
  const Color lamps[3] = {Color::FromRgb(0xFF3B3B), Color::FromRgb(0xB88A2A), Color::FromRgb(0x3BE06F)};
  for (int i = 0; i < 3; ++i) {
    // Lamps hang at 2.6, 2.35 and 2.1, red on top. Each is a short cylinder tipped on its side,
    // sunk slightly into the head's front at z = -0.12 and standing out to -0.155.
    const float y = 2.6f - 0.25f * i;
    b.Cylinder({{0, y, -0.135f}, Quat::Euler(90, 0, 0), {0.17f, 0.04f, 0.17f}}, 8, head, lamps[i]);
    b.Box({{0, y + 0.1f, -0.17f}, Quat::Euler(-20, 0, 0), {0.2f, 0.02f, 0.09f}}, head);  // visor
  }
  return b.Build();
}

Mesh BuildDiamondMesh() {
  const int sides = 8;
  const float girdle = 0.25f, table = 0.14f, crown = 0.1f, depth = 0.3f;
  const Color crownA = Color::FromRgb(0x8FF4FF), crownB = Color::FromRgb(0x49CCF5);
  const Color lowA = Color::FromRgb(0x2FA8EA), lowB = Color::FromRgb(0x1C7ED0),
              top = Color::FromRgb(0xD6FFFF);
  // Built standing along y, then laid along z.
  const Quat lay = Quat::Euler(90, 0, 0);
  auto ring = [&](float radius, float y, int i) {
    // The remainder makes point 8 exactly point 0. Computing it from a full turn could round
    // differently and leave a hairline crack where the ring closes.
    const float a = 2 * kPi * (i % sides) / sides;
    return lay * Vec3{radius * std::cos(a), y, radius * std::sin(a)};
  };
  MeshBuilder b;
  // The origin lies inside the stone, between the tip at -0.3 and the table at 0.1, so it serves
  // as the inner point for every facet.
  const Vec3 centre{};
  std::vector<Vec3> tablePoints;
  for (int i = 0; i < sides; ++i) {
    const Vec3 crownFacet[4] = {ring(girdle, 0, i), ring(girdle, 0, i + 1), ring(table, crown, i + 1),
                                ring(table, crown, i)};
    // Light and dark alternate round the ring, and the lower half does so in the opposite phase,
    // so a light facet sits against a dark one across the girdle too. An even number of sides is
    // needed for the pattern to close.
    b.Polygon(crownFacet, centre, i % 2 ? crownA : crownB);
    const Vec3 lowFacet[3] = {ring(girdle, 0, i), ring(girdle, 0, i + 1), lay * Vec3{0, -depth, 0}};
    b.Polygon(lowFacet, centre, i % 2 ? lowB : lowA);
    // One table corner is gathered per step, and the full ring then closes the top as a single
    // octagon.
    tablePoints.push_back(ring(table, crown, i));
  }
  b.Polygon(tablePoints, centre, top);
  return b.Build();
}

Mesh BuildGroundMesh(GroundPart part) {
  constexpr float kHalfLength = 1.19f, kWidth = 24.0f;
  const Color a = part == GroundPart::Both ? Color::FromRgb(0x8ED36B) : kWhite;
  const Color bColor = part == GroundPart::Both ? Color::FromRgb(0x6DBF52) : kWhite;
  // Cut across into strips: the 3D pass sorts triangles by their centres, and small pieces keep
  // the ground behind whatever stands on it.
  constexpr int kStrips = 8;
  constexpr float kStrip = kWidth / kStrips;
  MeshBuilder b;
  for (int i = 0; i < kStrips; ++i) {
    // Strips are 24 / 8 = 3 wide, with centres from -10.5 to 10.5.
    const float x = -kWidth * 0.5f + kStrip * (i + 0.5f);
    // Each test leaves out only the opposite part, so Both passes the two of them and gets the
    // whole tile.
    if (part != GroundPart::B) b.Quad({{x, 0, -kHalfLength * 0.5f}, {}, {kStrip, 1, kHalfLength}}, a);
    if (part != GroundPart::A) b.Quad({{x, 0, kHalfLength * 0.5f}, {}, {kStrip, 1, kHalfLength}}, bColor);
  }
  return b.Build();
}

Mesh BuildGateMesh() {
  const float halfSpan = 2.2f, pillar = 0.36f, height = 2.4f;
  // The beam spans y 2.35 to 2.9 and starts 0.05 below the pillar tops, so the pillars run into
  // it. At 2.48 from the middle, its ends stand 0.1 beyond the pillars' outer faces.
  const float beamLow = height - 0.05f, beamHigh = height + 0.5f, beamDepth = 0.24f,
              beamHalf = halfSpan + pillar * 0.5f + 0.1f;
  MeshBuilder b;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * halfSpan;
    b.Box({{x, 0.08f, 0}, {}, {pillar + 0.16f, 0.16f, pillar + 0.16f}}, kGreyDark, kGrey);
    b.RoundedBox({{x, height * 0.5f, 0}, {}, {pillar, height, pillar}}, 0.08f, 1, kRed, kRed);
    // Balloons on top.
    b.Sphere({{x, beamHigh + 0.24f, 0}, {}, {0.38f, 0.44f, 0.38f}}, 8, 5, side < 0 ? kGold : kCyan);
  }
  // The beam, chequered on both faces, red on top and below.
  const Vec3 inside{0, (beamLow + beamHigh) * 0.5f, 0};
  const Vec3 across{2 * beamHalf, 0, 0}, up{0, beamHigh - beamLow, 0};
  // Squares come out nearly even: 4.96 / 16 = 0.31 wide and 0.55 / 2 = 0.275 high.
  Chequer(b, {-beamHalf, beamLow, -beamDepth * 0.5f}, across, up, inside, 16, 2);
  Chequer(b, {-beamHalf, beamLow, beamDepth * 0.5f}, across, up, inside, 16, 2);
  for (float y : {beamLow, beamHigh}) {
    const Vec3 cap[4] = {{-beamHalf, y, -beamDepth * 0.5f},
                         {beamHalf, y, -beamDepth * 0.5f},
                         {beamHalf, y, beamDepth * 0.5f},
                         {-beamHalf, y, beamDepth * 0.5f}};
    b.Polygon(cap, inside, kRed);
  }
  for (float x : {-beamHalf, beamHalf}) {
    const Vec3 end[4] = {{x, beamLow, -beamDepth * 0.5f},
                         {x, beamHigh, -beamDepth * 0.5f},
                         {x, beamHigh, beamDepth * 0.5f},
                         {x, beamLow, beamDepth * 0.5f}};
    b.Polygon(end, inside, kRed);
  }
  return b.Build();
}

Mesh BuildBuildingMesh(int variant) {
  struct Kind {
    float width, depth, height;
    uint32_t wall;
    int columns, floors;
  };
  // When kBuildingVariants grows, add a row here as well. A missing one would be filled with
  // zeros, and the wall layout divides by columns and floors.
  constexpr Kind kKinds[kBuildingVariants] = {
      {2.0f, 2.0f, 2.4f, 0xFFB48A, 3, 3}, {1.6f, 2.2f, 3.4f, 0x8FE3C0, 2, 4},
      {2.4f, 1.8f, 1.8f, 0x8EC9FF, 4, 2}, {1.8f, 1.8f, 4.2f, 0xC6A8FF, 3, 5},
      {2.2f, 2.2f, 2.8f, 0xFFE08A, 3, 3}, {1.4f, 2.0f, 2.0f, 0xFF8F8F, 2, 2},
  };
  // Numbers below 1 give the first building, and 7 wraps round to it.
  const Kind& k = kKinds[(std::max(variant, 1) - 1) % kBuildingVariants];
  const Color wall = Color::FromRgb(k.wall), glass = Color::FromRgb(0x5E86C8), roof = Darker(wall, 0.25f);
  const float hx = k.width * 0.5f, hz = k.depth * 0.5f, h = k.height;
  const Vec3 inside{0, h * 0.5f, 0};
  MeshBuilder b;
  // Four walls, each seen from outside running left to right.
  const int depthColumns = std::max(1, static_cast<int>(k.columns * k.depth / k.width));
  WindowedWall(b, {-hx, 0, hz}, {k.width, 0, 0}, {0, h, 0}, inside, k.columns, k.floors, wall, glass);
  WindowedWall(b, {hx, 0, -hz}, {-k.width, 0, 0}, {0, h, 0}, inside, k.columns, k.floors, wall, glass);
  // The side walls are a shade darker, so the corners stay visible between walls of one colour.
  WindowedWall(b, {hx, 0, hz}, {0, 0, -k.depth}, {0, h, 0}, inside, depthColumns, k.floors,
               Darker(wall, 0.06f), glass);
  WindowedWall(b, {-hx, 0, -hz}, {0, 0, k.depth}, {0, h, 0}, inside, depthColumns, k.floors,
               Darker(wall, 0.06f), glass);
  const Vec3 top[4] = {{-hx, h, -hz}, {hx, h, -hz}, {hx, h, hz}, {-hx, h, hz}};
  b.Polygon(top, inside, roof);
  // Something on the roof: a water tank or an air-conditioning box.
  if (variant % 2) {
    // Offsets are shares of the half width and depth, which keeps the tank on the roof of each
    // building. Half its height is added to h so it stands on the roof and not in it.
    b.Cylinder({{hx * 0.4f, h + 0.25f, -hz * 0.3f}, {}, {0.5f, 0.5f, 0.5f}}, 8, kGrey, Lighter(kGrey, 0.2f));
  } else {
    b.Box({{-hx * 0.35f, h + 0.14f, hz * 0.25f}, {}, {0.6f, 0.28f, 0.45f}}, kGrey, Lighter(kGrey, 0.25f));
  }
  return b.Build();
}

Mesh BuildTreeMesh(bool pine) {
  const Color trunk = Color::FromRgb(0x8A5A3C), leaf = Color::FromRgb(0x5CC15A),
              leafDark = Color::FromRgb(0x3E9E4A);
  MeshBuilder b;
  b.Cylinder({{0, 0.3f, 0}, {}, {0.16f, 0.6f, 0.16f}}, 6, trunk, Darker(trunk, 0.2f), 0.8f);
  if (pine) {
    for (int i = 0; i < 3; ++i) {
      // Tiers are 0.62 high but only 0.42 apart, so each reaches 0.2 into the next, and the lowest
      // starts at 0.44, below the trunk's top at 0.6. The 20 degree steps keep their seven sides
      // from lining up.
      const float y = 0.75f + 0.42f * i, size = 0.95f - 0.22f * i;
      b.Cylinder({{0, y, 0}, Quat::Euler(0, 20.0f * i, 0), {size, 0.62f, size}}, 7, i % 2 ? leafDark : leaf,
                 leafDark, 0.0f);
    }
  } else {
    // The crown's underside, at 1.0 - 0.425 = 0.575, dips just below the top of the trunk, so the
    // two join.
    b.Sphere({{0, 1.0f, 0}, {}, {0.95f, 0.85f, 0.95f}}, 7, 4, leaf);
    b.Sphere({{0.22f, 1.32f, 0.1f}, Quat::Euler(0, 30, 0), {0.55f, 0.5f, 0.55f}}, 6, 3, Lighter(leaf, 0.15f));
    b.Sphere({{-0.25f, 0.86f, -0.15f}, {}, {0.5f, 0.45f, 0.5f}}, 6, 3, leafDark);
  }
  return b.Build();
}

Mesh BuildSkidMarkMesh() {
  MeshBuilder b;
  // From its mount at 0.3 the mark ends up 0.3 - 0.29 = 0.01 above the road, a small gap that
  // keeps it off the surface itself.
  for (float x : {-0.2f, 0.2f}) b.Quad({{x, -0.29f, 0}, {}, {0.13f, 1, 0.8f}}, Color::FromRgb(0x2B2B33));
  return b.Build();
}

Mesh BuildCrashMesh() {
  const Color colours[4] = {Color::FromRgb(0xFF8A2A), Color::FromRgb(0xFFD23F), Color::FromRgb(0x8C8FA0),
                            kWhite};
  // All shards draw from this one generator, so an extra draw for one of them changes the look of
  // those after it.
  Scatter random(6);
  MeshBuilder b;
  for (int i = 0; i < 12; ++i) {
    // Shards are spaced 30 degrees apart, about 0.52 radians. A jitter of at most 0.2 is less than
    // half of that, so they stay spread round the car and keep their order.
    const float a = 2 * kPi * i / 12 + random.Next(-0.2f, 0.2f), r = random.Next(0.25f, 0.85f);
    const Vec3 at{r * std::cos(a), random.Next(0.1f, 0.9f), r * std::sin(a)};
    const float size = random.Next(0.08f, 0.18f);
    const Quat spin = Quat::Euler(random.Next(0, 360), random.Next(0, 360), random.Next(0, 360));
    // Odd shards are wedges and even ones boxes. As the colours go by i % 4, wedges come only in
    // yellow and white, boxes only in orange and grey.
    if (i % 2) {
      b.Wedge({at, spin, {size, size * 0.6f, size * 1.4f}}, colours[i % 4]);
    } else {
      b.Box({at, spin, {size, size * 0.4f, size}}, colours[i % 4]);
    }
  }
  const Color smoke = Color::FromRgb(0xC4C8D4);
  for (int i = 0; i < 3; ++i) {
    const float a = 2 * kPi * i / 3;
    // Three puffs a third of a turn apart, with centres at half their height so they rest on the
    // ground.
    b.Sphere({{0.3f * std::cos(a), 0.2f, 0.3f * std::sin(a)}, {}, {0.5f, 0.4f, 0.5f}}, 6, 3,
             i % 2 ? smoke : Lighter(smoke, 0.3f));
  }
  return b.Build();
}

std::span<const MeshRow> PropMeshRows() {
  // Static, so the returned span stays valid after the call. The names are what the meshes are
  // looked up by, so renaming a row means renaming its uses.
  static const MeshRow rows[] = {
      {"shitou1", [] { return BuildStoneMesh(1); }},
      {"shitou2", [] { return BuildStoneMesh(2); }},
      {"shitou3", [] { return BuildStoneMesh(3); }},
      {"honglvDeng", BuildTrafficLightMesh},
      {"diamond", BuildDiamondMesh},
      {"Plane", [] { return BuildGroundMesh(GroundPart::Both); }},  // in default greens
      {"Plane_a", [] { return BuildGroundMesh(GroundPart::A); }},   // white, for City column 2
      {"Plane_b", [] { return BuildGroundMesh(GroundPart::B); }},   // white, for City column 3
      {"gate", BuildGateMesh},
      {"building_1", [] { return BuildBuildingMesh(1); }},
      {"building_2", [] { return BuildBuildingMesh(2); }},
      {"building_3", [] { return BuildBuildingMesh(3); }},
      {"building_4", [] { return BuildBuildingMesh(4); }},
      {"building_5", [] { return BuildBuildingMesh(5); }},
      {"building_6", [] { return BuildBuildingMesh(6); }},
      {"tree", [] { return BuildTreeMesh(false); }},
      {"tree_pine", [] { return BuildTreeMesh(true); }},
      {"Black", BuildSkidMarkMesh},  // the skid mark
      {"Effect06", BuildCrashMesh},  // the crash shards
  };
  // The 10 counts the rows that are neither stones nor buildings; adding a row means raising the
  // matching number here.
  static_assert(std::size(rows) == 3 + 6 + 10, "three stones and kBuildingVariants buildings");
  return rows;
}
