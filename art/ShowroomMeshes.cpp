#include "art/ShowroomMeshes.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "engine/render/MeshBuilder.h"

namespace {

using engine::Color;
using engine::MeshBuilder;
using engine::Vec3;

using engine::Vec2;

constexpr float kPi = 3.14159265f;
constexpr float kBackdropTop = 960, kBackdropHalfWidth = 750;

// A flat disc at height y, cut into `segments` wedges of two alternating colours, so its turn shows.
void StripedTop(MeshBuilder& b, float radius, float y, int segments, Color a, Color c) {
  for (int i = 0; i < segments; ++i) {
    const float from = 2 * kPi * i / segments, to = 2 * kPi * (i + 1) / segments;
    const Vec3 wedge[3] = {{0, y, 0},
                           {radius * std::cos(from), y, radius * std::sin(from)},
                           {radius * std::cos(to), y, radius * std::sin(to)}};
    b.Polygon(wedge, {0, y - 1, 0}, i % 2 ? a : c);
  }
}

engine::Mesh Turntable() {
  MeshBuilder b;
  const Color plinth = Color::FromRgb(0x221A4E), plinthTop = Color::FromRgb(0x31276E);
  const Color rim = Color::FromRgb(0x3DE4FF);
  b.Cylinder({{0, -0.16f, 0}, {}, {3.0f, 0.2f, 3.0f}}, 32, plinth, plinthTop);
  b.Cylinder({{0, -0.045f, 0}, {}, {2.86f, 0.05f, 2.86f}}, 32, rim, rim);
  b.Cylinder({{0, -0.012f, 0}, {}, {2.72f, 0.02f, 2.72f}}, 32, plinthTop, plinthTop);
  StripedTop(b, 1.36f, 0.0f, 16, Color::FromRgb(0x4C3C9E), Color::FromRgb(0x3F318A));
  return b.Build();
}

// Lit from above and in front, a face turned to the camera shows at about 0.74 of its colour;
// the backdrop is painted brighter by that much so it shows the colours asked for.
constexpr float kFacingShade = 0.74f;

Color Unshaded(Color c) {
  return {std::min(1.0f, c.r / kFacingShade), std::min(1.0f, c.g / kFacingShade),
          std::min(1.0f, c.b / kFacingShade), 1};
}

Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }

// The garage's backdrop colour at height y: blue at the top to violet at the horizon, and below
// it a floor that darkens towards the bottom, as the loading screen's picture is drawn.
Color BackdropAt(float y) {
  const Color top = Color::FromRgb(0x262A7C), horizon = Color::FromRgb(0x3A2884);
  const Color floorTop = Color::FromRgb(0x3E2688), floorBottom = Color::FromRgb(0x2A1A5E);
  if (y >= kHorizonY) return Lerp(horizon, top, (y - kHorizonY) / (kBackdropTop - kHorizonY));
  return Lerp(floorTop, floorBottom, (kHorizonY - y) / (kHorizonY + kBackdropTop));
}

// A quad of the backdrop, `lift` nearer the camera than the backdrop itself.
void Flat(MeshBuilder& b, Vec2 a, Vec2 c, Vec2 d, Vec2 e, float lift, Color color) {
  const Vec3 quad[4] = {{a.x, a.y, -lift}, {c.x, c.y, -lift}, {d.x, d.y, -lift}, {e.x, e.y, -lift}};
  b.Polygon(quad, {0, 0, 1}, Unshaded(color));
}

// A straight line of the floor's tiles, in pieces that each take the floor's colour where they lie.
void FloorLine(MeshBuilder& b, Vec2 from, Vec2 to, float width, float lift) {
  constexpr int kPieces = 12;
  const Vec2 along = to - from;
  const float length = std::sqrt(along.x * along.x + along.y * along.y);
  const Vec2 side = Vec2{-along.y, along.x} * (width * 0.5f / length);
  for (int i = 0; i < kPieces; ++i) {
    const Vec2 p = from + along * (static_cast<float>(i) / kPieces);
    const Vec2 q = from + along * (static_cast<float>(i + 1) / kPieces);
    const Color color = Lerp(BackdropAt((p.y + q.y) * 0.5f), Color::FromRgb(0xFFFFFF), 0.08f);
    Flat(b, p - side, q - side, q + side, p + side, lift, color);
  }
}

// The whole backdrop in interface units (x -750 … 750, y -960 … 960), facing -z: the wall in
// bands, a glow behind the car, the horizon's light and the tiled floor.
engine::Mesh Backdrop() {
  MeshBuilder b;
  constexpr int kBands = 48;
  for (int i = 0; i < kBands; ++i) {
    const float y0 = -kBackdropTop + 2 * kBackdropTop * i / kBands;
    const float y1 = -kBackdropTop + 2 * kBackdropTop * (i + 1) / kBands;
    // Bands never straddle the horizon, so wall and floor meet on a clean line.
    const float from = y0 < kHorizonY && y1 > kHorizonY ? kHorizonY : y0;
    for (const auto& [lo, hi] : {std::pair{y0, from}, std::pair{from, y1}}) {
      if (hi - lo < 0.5f) continue;
      Flat(b, {-kBackdropHalfWidth, lo}, {kBackdropHalfWidth, lo}, {kBackdropHalfWidth, hi},
           {-kBackdropHalfWidth, hi}, 0, BackdropAt((lo + hi) * 0.5f));
    }
  }

  const Color glow = Color::FromRgb(0x6454C8);
  constexpr Vec2 kGlowCentre{0, 520};
  constexpr float kRadiusX = 560, kRadiusY = 330;
  constexpr int kRings = 14, kSegments = 40;
  for (int r = 0; r < kRings; ++r) {
    const float inner = static_cast<float>(r) / kRings, outer = static_cast<float>(r + 1) / kRings;
    const float t = (inner + outer) * 0.5f;
    const float fade = t * t * (3 - 2 * t);
    for (int i = 0; i < kSegments; ++i) {
      const float a0 = 2 * kPi * i / kSegments, a1 = 2 * kPi * (i + 1) / kSegments;
      const auto at = [&](float radius, float a) {
        return kGlowCentre + Vec2{radius * kRadiusX * std::cos(a), radius * kRadiusY * std::sin(a)};
      };
      const float y = kGlowCentre.y + t * kRadiusY * std::sin((a0 + a1) * 0.5f);
      const Color color = Lerp(glow, BackdropAt(y), fade);
      if (r == 0) {
        const Vec2 c = kGlowCentre, p = at(outer, a0), q = at(outer, a1);
        const Vec3 fan[3] = {{c.x, c.y, -1}, {p.x, p.y, -1}, {q.x, q.y, -1}};
        b.Polygon(fan, {0, 0, 1}, Unshaded(color));
      } else {
        Flat(b, at(inner, a0), at(outer, a0), at(outer, a1), at(inner, a1), 1, color);
      }
    }
  }

  // The floor's tiles in perspective, and a soft light along the horizon.
  constexpr Vec2 kVanish{0, kHorizonY + 420};
  for (int i = -9; i <= 9; ++i) {
    const Vec2 bottom{i * 240.0f, -kBackdropTop};
    const float reach = (kHorizonY - bottom.y) / (kVanish.y - bottom.y);
    FloorLine(b, bottom, bottom + (kVanish - bottom) * reach, 5, 2);
  }
  for (int k = 1; k < 14; ++k) {
    const float y = kHorizonY - (26.0f * k * k * 0.5f + 22.0f * k);
    if (y < -kBackdropTop) break;
    FloorLine(b, {-kBackdropHalfWidth, y}, {kBackdropHalfWidth, y}, 4.0f + k * 0.5f, 2);
  }
  const Color light = Color::FromRgb(0xB8A0FF);
  for (int i = 0; i < 6; ++i) {
    const float reach = 4.0f + 7.0f * i;
    const Color color = Lerp(BackdropAt(kHorizonY), light, 0.22f * (1.0f - i / 6.0f));
    Flat(b, {-kBackdropHalfWidth, kHorizonY - reach}, {kBackdropHalfWidth, kHorizonY - reach},
         {kBackdropHalfWidth, kHorizonY + reach}, {-kBackdropHalfWidth, kHorizonY + reach}, 3 + 6 - i, color);
  }
  return b.Build();
}

engine::Mesh LampPair(Color color, float spacing) {
  MeshBuilder b;
  for (float x : {-spacing, spacing}) b.Box({{x, 0, 0}, {}, {0.18f, 0.07f, 0.03f}}, color);
  return b.Build();
}

engine::Mesh SmokePuff() {
  MeshBuilder b;
  b.Sphere({}, 8, 5, Color::FromRgb(0xC9CCE0));
  return b.Build();
}

}  // namespace

std::span<const MeshRow> ShowroomMeshRows() {
  static const MeshRow rows[] = {
      {"garage_turntable", Turntable},
      {"garage_backdrop", Backdrop},
      {"car_headlights", [] { return LampPair(Color::FromRgb(0xFFFBE8), 0.3f); }},
      {"car_taillights", [] { return LampPair(Color::FromRgb(0xFF2A44), 0.32f); }},
      {"car_smoke", SmokePuff},
  };
  return rows;
}
