#include "art/RaceMeshes.h"

#include "art/ArtPalette.h"
#include "art/CarArt.h"
#include "art/Scatter.h"
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

namespace {

using engine::Color;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quat;
using engine::Vec3;
using namespace ArtPalette;

constexpr float kPi = 3.14159265f;

// The 3D pass sorts triangles by their centres. Ground pieces run from well behind the camera to
// far past the horizon, so their centres lie beyond anything on the road and they always draw
// first. Well behind: the camera rig stops short of the gate in finish mode while the ground
// stops with the car at the gate, and the road must still reach the bottom of the picture.
constexpr float kGroundNear = -40.0f, kGroundFar = 900.0f;
constexpr float kRoadHalf = 1.22f, kKerbHalf = 1.3f, kWalkHalf = 1.9f;
constexpr float kCrossHalfLength = 8.0f, kCrossHalfWidth = 0.595f;
const Color kLine = Color::FromRgb(0xF4F4EE);

// A flat piece of ground from x0 to x1 and z0 to z1, facing up.
void Flat(MeshBuilder& b, float x0, float x1, float z0, float z1, float y, Color color) {
  b.Quad({{(x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f}, {}, {x1 - x0, 1, z1 - z0}}, color);
}

// Both sides of the road, mirrored.
void Mirrored(MeshBuilder& b, float x0, float x1, float z0, float z1, Color color) {
  Flat(b, x0, x1, z0, z1, 0, color);
  Flat(b, -x1, -x0, z0, z1, 0, color);
}

// Grass either side, widening with distance so it reaches the horizon across the whole view.
Mesh Ground() {
  MeshBuilder b;
  const Color grass = Color::FromRgb(0x8ED36B);
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 piece[4] = {{side * kWalkHalf, 0, kGroundNear},
                           {side * 40.0f, 0, kGroundNear},
                           {side * 600.0f, 0, kGroundFar},
                           {side * kWalkHalf, 0, kGroundFar}};
    b.Polygon(piece, {side * kWalkHalf, -1, 0}, grass);
  }
  return b.Build();
}

// Asphalt, white edge lines, kerbs and pavements, side by side so no piece lies over another.
// Only lines that run along the road: it travels with the car, so a dash would stand still.
Mesh Road() {
  MeshBuilder b;
  const float n = kGroundNear, f = kGroundFar;
  Flat(b, -1.02f, 1.02f, n, f, 0, kAsphalt);
  Mirrored(b, 1.02f, 1.1f, n, f, kLine);
  Mirrored(b, 1.1f, kRoadHalf, n, f, kAsphalt);
  Mirrored(b, kRoadHalf, kKerbHalf, n, f, Color::FromRgb(0xD8D4CC));
  Mirrored(b, kKerbHalf, kWalkHalf, n, f, Color::FromRgb(0xC9BFAE));
  return b.Build();
}

// The crossing street: asphalt 1.19 wide with a dashed line between its two lanes, and zebra
// stripes where it crosses the player's road. Cut into rows along z, so the pieces under a car
// sort behind it; markings are pieces of the surface, never a layer on top.
Mesh CrossStreet() {
  MeshBuilder b;
  const float w = kCrossHalfWidth, h = kCrossHalfLength;
  // The side streets.
  const float rows[] = {-w, -0.4f, -0.2f, -0.04f};
  for (int i = 0; i < 3; ++i) {
    Mirrored(b, kKerbHalf, h, rows[i], rows[i + 1], kAsphalt);
    Mirrored(b, kKerbHalf, h, -rows[i + 1], -rows[i], kAsphalt);
  }
  constexpr float kDash = 0.6f, kGap = 0.45f;
  for (float x = kKerbHalf; x < h; x += kDash + kGap) {
    Mirrored(b, x, std::fmin(x + kGap, h), -0.04f, 0.04f, kAsphalt);
    if (x + kGap < h) Mirrored(b, x + kGap, std::fmin(x + kGap + kDash, h), -0.04f, 0.04f, kLine);
  }
  // The zebra across the road.
  constexpr float kStripe = 0.18f;
  constexpr int kStripes = 7;
  const float gap = (2 * kKerbHalf - kStripes * kStripe) / (kStripes + 1);
  const float zebra = 0.45f;
  Flat(b, -kKerbHalf, kKerbHalf, -w, -zebra, 0, kAsphalt);
  Flat(b, -kKerbHalf, kKerbHalf, zebra, w, 0, kAsphalt);
  const float bands[] = {-zebra, -0.15f, 0.15f, zebra};
  for (int r = 0; r < 3; ++r) {
    float x = -kKerbHalf;
    for (int s = 0; s <= kStripes; ++s) {
      Flat(b, x, x + gap, bands[r], bands[r + 1], 0, kAsphalt);
      x += gap;
      if (s < kStripes) Flat(b, x, x + kStripe, bands[r], bands[r + 1], 0, kLine);
      x += kStripe;
    }
  }
  return b.Build();
}

// A traffic model turned so its nose points along -x (the way its lane drives it) and sized to
// the traffic car's 1.1 length, its wheels on y = 0.
Mesh TrafficCar(int model) {
  const Mesh source = BuildTrafficCarMesh(model);
  const float length = source.boundsMax.z - source.boundsMin.z;
  const float scale = 1.1f / length;
  const float middle = (source.boundsMax.z + source.boundsMin.z) * 0.5f;
  const Quat turn = Quat::Euler(0, -90, 0);
  MeshBuilder b;
  b.Append(source,
           {turn * Vec3{0, -source.boundsMin.y * scale, -middle * scale}, turn, {scale, scale, scale}});
  return b.Build();
}

// The power trail: two light streaks and a soft band between them, fading into the asphalt.
// It is laid along local y (the code stretches y) and turned by (-90, 0, 0), so y runs back
// along the road and local z points up; z = -0.65 puts it on the road under its 0.7 mount.
// It starts at y = 0.2: as the code grows the scale by 0.2 a frame and moves it 0.04 forward,
// its front stays 1.6 behind the car.
Mesh Trail() {
  MeshBuilder b;
  const float steps[] = {0.2f, 0.21f, 0.23f, 0.26f, 0.31f, 0.4f, 0.6f, 1.2f};
  const Color streak = Color::FromRgb(0x8FF8FF), band = Color::FromRgb(0x3DA8FF);
  constexpr int kSteps = 7;
  for (int i = 0; i < kSteps; ++i) {
    const float fade = static_cast<float>(i) / kSteps;
    const float y0 = steps[i], y1 = steps[i + 1], z = -0.65f;
    auto strip = [&](float x0, float x1, Color c) {
      const Vec3 quad[4] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
      b.Polygon(quad, {0, (y0 + y1) * 0.5f, z - 1}, Color::Lerp(c, kAsphalt, fade));
    };
    strip(-0.3f, -0.18f, streak);
    strip(-0.18f, 0.18f, band);
    strip(0.18f, 0.3f, streak);
  }
  return b.Build();
}

// A power aura around the car (about 0.6 wide and 1.1 long): a ring of flame tips in two colours.
Mesh Aura(Color outer, Color inner, int tips, float height) {
  MeshBuilder b;
  for (int i = 0; i < tips; ++i) {
    const float a = 2 * kPi * i / tips;
    const Vec3 at{0.5f * std::cos(a), 0, 0.75f * std::sin(a)};
    const float tall = height * (i % 2 ? 0.7f : 1.0f);
    b.Cylinder({at + Vec3{0, tall * 0.5f, 0}, Quat::Euler(0, 45, 0), {0.16f, tall, 0.16f}}, 4,
               i % 2 ? inner : outer, inner, 0.0f);
  }
  return b.Build();
}

// A smash burst of radius 5: a low ring band with shards standing out of it.
Mesh Burst(Color ring, Color shard, uint32_t seed) {
  MeshBuilder b;
  constexpr int kSegments = 20;
  Scatter random(seed);
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = 2 * kPi * i / kSegments, a1 = 2 * kPi * (i + 1) / kSegments;
    const Vec3 p0{5 * std::cos(a0), 0, 5 * std::sin(a0)}, p1{5 * std::cos(a1), 0, 5 * std::sin(a1)};
    const Vec3 up{0, 0.45f, 0};
    const Vec3 band[4] = {p0, p1, p1 + up, p0 + up};
    b.Polygon(band, {0, 0.2f, 0}, i % 2 ? ring : Lighter(ring, 0.35f));  // seen from inside the ring
    if (i % 2 == 0) {
      const float r = random.Next(2.0f, 4.2f), tall = random.Next(0.5f, 1.2f);
      b.Cylinder(
          {{r * std::cos(a0), tall * 0.5f, r * std::sin(a0)}, Quat::Euler(0, 30, 0), {0.3f, tall, 0.3f}}, 4,
          shard, Lighter(shard, 0.4f), 0.0f);
    }
  }
  b.Sphere({{0, 0.4f, 0}, {}, {1.6f, 0.8f, 1.6f}}, 8, 3, Lighter(ring, 0.6f));
  return b.Build();
}

// Little gems flying out of a diamond pickup.
Mesh Sparkle() {
  MeshBuilder b;
  for (int i = 0; i < 8; ++i) {
    const float a = 2 * kPi * i / 8;
    b.Sphere({{0.45f * std::cos(a), 0.2f * std::sin(a * 2), 0.45f * std::sin(a)}, {}, {0.12f, 0.2f, 0.12f}},
             4, 2, i % 2 ? kCyan : kWhite);
  }
  b.Sphere({{0, 0, 0}, {}, {0.22f, 0.34f, 0.22f}}, 4, 2, Color::FromRgb(0xD6FFFF));
  return b.Build();
}

// A cloud of confetti above the finish gate, about 5 wide and 2 high.
Mesh Confetti(uint32_t seed) {
  const Color colours[5] = {kGold, kPink, kCyan, kGreen, kViolet};
  Scatter random(seed);
  MeshBuilder b;
  for (int i = 0; i < 18; ++i) {
    const Vec3 at{random.Next(-2.6f, 2.6f), random.Next(0, 2.0f), random.Next(-1.0f, 1.0f)};
    const Quat spin = Quat::Euler(random.Next(0, 360), random.Next(0, 360), random.Next(0, 360));
    b.Box({at, spin, {0.16f, 0.03f, 0.1f}}, colours[i % 5]);
  }
  return b.Build();
}

// The revival door: a glowing arch over the road, 3 wide and 2.6 high.
Mesh ReliveArch() {
  const Color glow = Color::FromRgb(0x7DF9FF), core = kWhite;
  MeshBuilder b;
  for (float x : {-1.5f, 1.5f}) {
    b.Cylinder({{x, 0.8f, 0}, {}, {0.2f, 1.6f, 0.2f}}, 6, glow, core);
  }
  constexpr int kPieces = 9;
  for (int i = 0; i < kPieces; ++i) {
    const float a = kPi * (i + 0.5f) / kPieces;
    b.Box({{1.5f * std::cos(a), 1.6f + 1.0f * std::sin(a), 0},
           Quat::Euler(0, 0, a * 180 / kPi),
           {0.18f, 0.56f, 0.18f}},
          i % 2 ? glow : core);
  }
  return b.Build();
}

// Two lamps at the nose of a traffic car, facing -x.
Mesh HeadLamps() {
  MeshBuilder b;
  for (float z : {-0.15f, 0.15f})
    b.Box({{0, 0, z}, {}, {0.05f, 0.07f, 0.1f}}, Color::FromRgb(0xFFE45C), kHeadlight);
  return b.Build();
}

// A red warning mark: an exclamation mark in a red diamond frame, solid so it reads from all sides.
Mesh StopMark() {
  MeshBuilder b;
  b.Box({{0, 0.2f, 0}, Quat::Euler(0, 0, 45), {0.5f, 0.5f, 0.08f}}, kRed, kRed);
  b.Box({{0, 0.26f, 0}, {}, {0.08f, 0.22f, 0.12f}}, kWhite);
  b.Box({{0, 0.09f, 0}, {}, {0.08f, 0.07f, 0.12f}}, kWhite);
  return b.Build();
}

}  // namespace

std::span<const MeshRow> RaceMeshRows() {
  static const MeshRow rows[] = {
      {"race_ground", Ground},
      {"race_road", Road},
      {"race_cross", CrossStreet},
      {"traffic_1", [] { return TrafficCar(1); }},
      {"traffic_2", [] { return TrafficCar(2); }},
      {"traffic_3", [] { return TrafficCar(3); }},
      {"traffic_4", [] { return TrafficCar(4); }},
      {"traffic_5", [] { return TrafficCar(5); }},
      {"traffic_6", [] { return TrafficCar(6); }},
      {"traffic_7", [] { return TrafficCar(7); }},
      {"traffic_8", [] { return TrafficCar(8); }},
      {"race_trail", Trail},
      {"race_aura_1", [] { return Aura(kCyan, Color::FromRgb(0xD6FFFF), 14, 0.5f); }},
      {"race_aura_2", [] { return Aura(kOrange, kGold, 16, 0.7f); }},
      {"race_aura_3", [] { return Aura(kViolet, kPink, 18, 0.85f); }},
      {"race_blow_1", [] { return Burst(kCyan, kWhite, 3); }},
      {"race_blow_2", [] { return Burst(kOrange, kGold, 5); }},
      {"race_blow_3", [] { return Burst(kViolet, kPink, 9); }},
      {"race_sparkle", Sparkle},
      {"race_confetti_1", [] { return Confetti(11); }},
      {"race_confetti_2", [] { return Confetti(23); }},
      {"race_relive", ReliveArch},
      {"race_headlight", HeadLamps},
      {"race_stop", StopMark},
  };
  static_assert(std::size(rows) == 16 + kTrafficModels, "a traffic_<model> per traffic model");
  return rows;
}
