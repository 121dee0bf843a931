#include "art/CarArt.h"

#include "art/ArtPalette.h"
#include "art/CarHull.h"
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

using engine::Color;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quat;
using engine::Vec3;
using namespace ArtPalette;

namespace {

// The measures of one silhouette family; z runs from the tail (-length / 2) to the nose.
struct Silhouette {
  float length, width, clearance;
  float wheelRadius, wheelWidth, wheelbase;
  float bumperY, lampY, noseY, noseIn;  // front face: bumper corner, lamp line, top edge, set-back
  float hoodEndZ;                       // where the hood ends and the cabin starts
  float beltFront, beltRear;            // height of the body top there and at the tail
  float tailY;                          // where the rear face turns under
  float cabinRear;                      // where the cabin ends on the body top
  float roofFront, roofRear, roofY;
  float cabinHalf, cabinTopHalf;  // half widths of the cabin at its base and at the roof
};

constexpr Silhouette kSilhouettes[kCarTierCount] = {
    // Compact: short and tall, a big cabin over a short hood.
    {.length = 1.52f,
     .width = 0.92f,
     .clearance = 0.17f,
     .wheelRadius = 0.20f,
     .wheelWidth = 0.16f,
     .wheelbase = 1.02f,
     .bumperY = 0.22f,
     .lampY = 0.33f,
     .noseY = 0.44f,
     .noseIn = 0.06f,
     .hoodEndZ = 0.36f,
     .beltFront = 0.50f,
     .beltRear = 0.53f,
     .tailY = 0.35f,
     .cabinRear = -0.72f,
     .roofFront = 0.10f,
     .roofRear = -0.68f,
     .roofY = 0.97f,
     .cabinHalf = 0.41f,
     .cabinTopHalf = 0.35f},
    // Sedan: three boxes, a long hood and a trunk.
    {.length = 2.06f,
     .width = 0.96f,
     .clearance = 0.15f,
     .wheelRadius = 0.20f,
     .wheelWidth = 0.16f,
     .wheelbase = 1.32f,
     .bumperY = 0.20f,
     .lampY = 0.29f,
     .noseY = 0.39f,
     .noseIn = 0.05f,
     .hoodEndZ = 0.46f,
     .beltFront = 0.47f,
     .beltRear = 0.51f,
     .tailY = 0.33f,
     .cabinRear = -0.44f,
     .roofFront = 0.16f,
     .roofRear = -0.22f,
     .roofY = 0.80f,
     .cabinHalf = 0.42f,
     .cabinTopHalf = 0.32f},
    // Sports: low wedge nose, the cabin set back under a fastback.
    {.length = 2.06f,
     .width = 1.00f,
     .clearance = 0.13f,
     .wheelRadius = 0.21f,
     .wheelWidth = 0.19f,
     .wheelbase = 1.32f,
     .bumperY = 0.16f,
     .lampY = 0.23f,
     .noseY = 0.30f,
     .noseIn = 0.09f,
     .hoodEndZ = 0.20f,
     .beltFront = 0.40f,
     .beltRear = 0.44f,
     .tailY = 0.30f,
     .cabinRear = -0.86f,
     .roofFront = -0.16f,
     .roofRear = -0.42f,
     .roofY = 0.70f,
     .cabinHalf = 0.42f,
     .cabinTopHalf = 0.30f},
    // Super: very low and wide, the cabin pushed forward over an engine deck.
    {.length = 2.12f,
     .width = 1.06f,
     .clearance = 0.10f,
     .wheelRadius = 0.22f,
     .wheelWidth = 0.22f,
     .wheelbase = 1.34f,
     .bumperY = 0.13f,
     .lampY = 0.18f,
     .noseY = 0.23f,
     .noseIn = 0.13f,
     .hoodEndZ = 0.42f,
     .beltFront = 0.35f,
     .beltRear = 0.41f,
     .tailY = 0.28f,
     .cabinRear = -0.50f,
     .roofFront = 0.04f,
     .roofRear = -0.26f,
     .roofY = 0.62f,
     .cabinHalf = 0.40f,
     .cabinTopHalf = 0.26f},
    // Hyper: a narrow body with side pods, a pointed nose and a bubble canopy.
    {.length = 2.20f,
     .width = 0.96f,
     .clearance = 0.08f,
     .wheelRadius = 0.23f,
     .wheelWidth = 0.24f,
     .wheelbase = 1.38f,
     .bumperY = 0.10f,
     .lampY = 0.14f,
     .noseY = 0.17f,
     .noseIn = 0.18f,
     .hoodEndZ = 0.46f,
     .beltFront = 0.32f,
     .beltRear = 0.38f,
     .tailY = 0.26f,
     .cabinRear = -0.46f,
     .roofFront = 0.12f,
     .roofRear = -0.20f,
     .roofY = 0.58f,
     .cabinHalf = 0.32f,
     .cabinTopHalf = 0.19f},
};

enum class Rims { Hubcap, Spokes, Sport, Gold, Neon };

// How each tier dresses its cars, one row per tier as above; the rank within the tier adds
// stripes, spoilers, exhausts and trim (see LookFor).
struct TierLook {
  float paintSaturation, paintValue;                // the paint's hue follows the level
  Color accent;                                     // used as it is when accentTurn < 0,
  float accentTurn, accentSaturation, accentValue;  // else the paint's hue turned by accentTurn
  Rims rims;
  Color rim;  // unless rimIsAccent
  bool rimIsAccent;
  bool alwaysSpoiler, bigWing;  // a spoiler from the first rank; a big wing from the third
  bool topRankExtras;           // four exhausts and painted rims from the sixth rank
  bool pods;                    // side pods, and fins from the fourth rank
};

constexpr TierLook kTierLooks[kCarTierCount] = {
    // Compact: soft paint, white accents, hubcaps.
    {.paintSaturation = 0.62f,
     .paintValue = 0.97f,
     .accent = kWhite,
     .accentTurn = -1,
     .accentSaturation = 0,
     .accentValue = 0,
     .rims = Rims::Hubcap,
     .rim = kChrome,
     .rimIsAccent = false,
     .alwaysSpoiler = false,
     .bigWing = false,
     .topRankExtras = true,
     .pods = false},
    // Sedan: white accents, spoked rims.
    {.paintSaturation = 0.72f,
     .paintValue = 0.90f,
     .accent = kWhite,
     .accentTurn = -1,
     .accentSaturation = 0,
     .accentValue = 0,
     .rims = Rims::Spokes,
     .rim = Color::FromRgb(0xC8CED8),
     .rimIsAccent = false,
     .alwaysSpoiler = false,
     .bigWing = false,
     .topRankExtras = true,
     .pods = false},
    // Sports: strong paint, carbon accents and rims.
    {.paintSaturation = 0.86f,
     .paintValue = 0.93f,
     .accent = kCarbon,
     .accentTurn = -1,
     .accentSaturation = 0,
     .accentValue = 0,
     .rims = Rims::Sport,
     .rim = kCarbon,
     .rimIsAccent = false,
     .alwaysSpoiler = false,
     .bigWing = false,
     .topRankExtras = true,
     .pods = false},
    // Super: pale accents opposite the paint, gold rims, always a wing.
    {.paintSaturation = 0.92f,
     .paintValue = 0.86f,
     .accent = kWhite,
     .accentTurn = 180.0f,
     .accentSaturation = 0.25f,
     .accentValue = 1.0f,
     .rims = Rims::Gold,
     .rim = kGold,
     .rimIsAccent = false,
     .alwaysSpoiler = true,
     .bigWing = true,
     .topRankExtras = false,
     .pods = false},
    // Hyper: dark paint with neon accents and rims, side pods.
    {.paintSaturation = 0.78f,
     .paintValue = 0.52f,
     .accent = kWhite,
     .accentTurn = 150.0f,
     .accentSaturation = 0.8f,
     .accentValue = 1.0f,
     .rims = Rims::Neon,
     .rim = kWhite,
     .rimIsAccent = true,
     .alwaysSpoiler = true,
     .bigWing = true,
     .topRankExtras = false,
     .pods = true},
};

// Everything that colours and decorates one car.
struct Look {
  Color paint, top, lower, accent, rim, glass = kGlass;
  Rims rims = Rims::Hubcap;
  bool stripes = false, skirtAccent = false, spoiler = false, bigWing = false;
  int exhausts = 0;
  bool scoop = false, pods = false, fins = false, roofSign = false, lightBar = false;
};

// Neighbouring levels sit a golden angle apart on the colour wheel, so no two look alike.
float HueOf(int level) { return 40.0f + (level - 1) * 137.508f; }

Look LookFor(int level, CarTier tier, int rank) {
  const TierLook& t = kTierLooks[static_cast<int>(tier)];
  const float hue = HueOf(level);
  Look look;
  look.paint = FromHsv(hue, t.paintSaturation, t.paintValue);
  look.top = Lighter(look.paint, 0.22f);
  look.lower = Darker(look.paint, 0.28f);
  look.accent = t.accentTurn < 0 ? t.accent : FromHsv(hue + t.accentTurn, t.accentSaturation, t.accentValue);
  look.rims = t.rims;
  look.rim = t.rimIsAccent ? look.accent : t.rim;
  look.stripes = rank >= 1;
  look.spoiler = rank >= 2 || t.alwaysSpoiler;
  look.bigWing = t.bigWing && rank >= 2;
  look.exhausts = rank >= 5 && t.topRankExtras ? 4 : rank >= 3 ? 2 : 0;
  look.skirtAccent = rank >= 4;
  if (rank >= 5 && t.topRankExtras) look.rim = look.accent == kCarbon ? kGold : look.paint;
  look.scoop = rank >= 6;
  look.pods = t.pods;
  look.fins = t.pods && rank >= 3;
  // The very top levels get gold trim.
  if (rank >= 7) look.accent = kGold, look.rim = kGold;
  return look;
}

void AddWheel(MeshBuilder& b, Vec3 centre, float radius, float width, int side, const Look& look) {
  const Quat axle = Quat::Euler(0, 0, 90);
  b.Cylinder({centre, axle, {2 * radius, width, 2 * radius}}, 8, kTyre, Darker(kTyre, 0.2f));
  const float rimRadius = look.rims == Rims::Hubcap ? 0.58f : 0.68f;
  b.Cylinder({centre, axle, {2 * radius * rimRadius, width + 0.016f, 2 * radius * rimRadius}}, 6,
             Darker(look.rim, 0.3f), look.rim);
  if (look.rims == Rims::Hubcap) return;
  // Spokes across the outer face of the rim.
  const Color spokes = look.rims == Rims::Neon    ? kCarbon
                       : look.rims == Rims::Sport ? look.rim == kCarbon ? kChrome : kCarbon
                                                  : Darker(look.rim, 0.35f);
  const Vec3 face = centre + Vec3{side * (width * 0.5f + 0.012f), 0, 0};
  for (float angle : {45.0f, 135.0f}) {
    b.Box({face, Quat::Euler(angle, 0, 0), {0.01f, 0.03f, 2 * radius * rimRadius * 0.9f}}, spokes);
  }
}

// Height of the body's top line at `z`, from the end of the hood to the tail.
float BeltAt(const Silhouette& s, float z) {
  const float zr = -s.length * 0.5f + 0.04f;
  const float t = (z - s.hoodEndZ) / (zr - s.hoodEndZ);
  return s.beltFront + (s.beltRear - s.beltFront) * t;
}

// The body below the windows, with its lamps, grille, stripes and two-tone sides.
CarHull BodyHull(const Silhouette& s, const Look& look, CarTier tier) {
  const float zf = s.length * 0.5f, zr = -s.length * 0.5f, c = s.clearance;
  // Twin racing stripes either side of the middle.
  auto striped = [&](Color base) -> std::vector<HullBand> {
    if (!look.stripes) return {{1, base}};
    return {{-0.30f, base}, {-0.14f, look.accent}, {0.14f, base}, {0.30f, look.accent}, {1, base}};
  };
  const Color grille = tier == CarTier::Sedan ? kChrome : Darker(look.paint, 0.55f);
  const std::vector<HullBand> lamps = {
      {-0.9f, look.paint}, {-0.52f, kHeadlight}, {0.52f, grille}, {0.9f, kHeadlight}, {1, look.paint}};
  const std::vector<HullBand> tail = {
      {-0.9f, look.paint}, {-0.5f, kTailLight}, {0.5f, look.lower}, {0.9f, kTailLight}, {1, look.paint}};
  std::vector<HullBand> deck = striped(look.top);
  if (tier >= CarTier::Super) {
    // Engine vents on the rear deck.
    deck = {{-0.7f, look.top}, {-0.45f, kCarbon},
            {-0.3f, look.top}, {0.3f, look.stripes ? look.accent : look.top},
            {0.45f, look.top}, {0.7f, kCarbon},
            {1, look.top}};
  }
  std::vector<HullPoint> profile = {
      {zr + 0.05f, c, {{1, look.lower}}},                 // underside
      {zf - 0.07f, c, {{1, look.lower}}},                 // chin
      {zf, s.bumperY, {{1, Darker(look.paint, 0.15f)}}},  // bumper
      {zf - 0.012f, s.lampY, lamps},                      // lamps and grille
      {zf - s.noseIn, s.noseY, striped(look.top)},        // hood
      {s.hoodEndZ, s.beltFront, {{1, look.top}}},         // under the cabin
      {s.cabinRear, BeltAt(s, s.cabinRear), deck},        // rear deck
      {zr + 0.04f, s.beltRear, tail},                     // tail lamps
      {zr, s.tailY, {{1, look.lower}}},                   // rear bumper
  };
  const float half = s.width * 0.5f;
  CarHull hull(std::move(profile), half, half - 0.04f, look.paint);
  hull.Skirt(c + 0.07f, look.skirtAccent ? look.accent == kWhite ? kCarbon : look.accent : look.lower);
  return hull;
}

CarHull CabinHull(const Silhouette& s, const Look& look, CarTier tier) {
  const float pillar = 0.85f;
  const std::vector<HullBand> screen = {{-pillar, look.paint}, {pillar, look.glass}, {1, look.paint}};
  std::vector<HullBand> roof = {{1, look.top}};
  if (look.stripes)
    roof = {{-0.3f, look.top}, {-0.1f, look.accent}, {0.1f, look.top}, {0.3f, look.accent}, {1, look.top}};
  if (look.roofSign || look.lightBar) roof = {{1, look.top}};
  std::vector<HullPoint> profile = {
      {s.cabinRear, BeltAt(s, s.cabinRear), {{1, look.paint}}},
      {s.hoodEndZ, BeltAt(s, s.hoodEndZ), screen},
      {s.roofFront, s.roofY, roof},
      {s.roofRear, s.roofY, screen},
  };
  CarHull hull(std::move(profile), s.cabinHalf, s.cabinTopHalf, look.paint);
  hull.Window(0.035f, look.glass, tier == CarTier::Sedan || tier == CarTier::Compact ? 0.05f : 0.0f);
  return hull;
}

void AddSpoiler(MeshBuilder& b, const Silhouette& s, const Look& look, CarTier tier) {
  const float zr = -s.length * 0.5f;
  const Color wing = look.stripes ? look.accent : look.paint;
  if (tier == CarTier::Compact) {
    // A roof spoiler over the hatch.
    b.Wedge({{0, s.roofY + 0.02f, s.roofRear - 0.06f},
             Quat::Euler(0, 180, 0),
             {s.cabinTopHalf * 2.1f, 0.05f, 0.16f}},
            wing);
    return;
  }
  if (tier == CarTier::Sedan) {
    b.Wedge({{0, s.beltRear + 0.03f, zr + 0.1f}, Quat::Euler(0, 180, 0), {s.width - 0.12f, 0.06f, 0.16f}},
            wing);
    return;
  }
  const float height = look.bigWing ? 0.24f : 0.14f;
  const float y = s.beltRear + height;
  const float wingZ = zr + 0.14f;
  for (float x : {-0.28f, 0.28f}) b.Box({{x, y - height * 0.5f, wingZ}, {}, {0.04f, height, 0.08f}}, kCarbon);
  b.Box(
      {{0, y, wingZ - 0.01f}, Quat::Euler(-8, 0, 0), {s.width * (look.bigWing ? 1.0f : 0.86f), 0.035f, 0.2f}},
      wing, Lighter(wing, 0.15f));
  if (look.bigWing) {
    for (float x : {-1.0f, 1.0f}) {
      b.Box({{x * s.width * 0.5f, y - 0.03f, wingZ}, {}, {0.025f, 0.12f, 0.24f}}, kCarbon);
    }
  }
}

void AddExtras(MeshBuilder& b, const Silhouette& s, const Look& look) {
  const float zr = -s.length * 0.5f;
  const float bore = look.exhausts == 2 && s.clearance < 0.12f ? 0.09f : 0.065f;
  for (int i = 0; i < look.exhausts; ++i) {
    const float x = (i % 2 ? 1.0f : -1.0f) * (0.16f + 0.08f * (i / 2));
    b.Cylinder({{x, s.clearance + 0.06f, zr - 0.02f}, Quat::Euler(90, 0, 0), {bore, 0.1f, bore}}, 6, kChrome,
               kCarbon);
  }
  if (look.scoop) {
    b.Wedge({{0, s.noseY + (s.beltFront - s.noseY) * 0.6f + 0.025f, s.hoodEndZ + 0.18f},
             Quat::Euler(0, 180, 0),
             {0.26f, 0.07f, 0.22f}},
            kCarbon);
  }
  if (look.pods) {
    for (float x : {-1.0f, 1.0f}) {
      b.RoundedBox({{x * (s.width * 0.5f + 0.04f), s.clearance + 0.1f, -0.05f},
                    {},
                    {0.14f, 0.16f, s.wheelbase - 2 * s.wheelRadius - 0.08f}},
                   0.06f, 1, look.paint, look.top);
    }
  }
  if (look.fins) {
    for (float x : {-0.22f, 0.22f}) {
      b.Wedge(
          {{x, s.beltRear + 0.08f, -s.length * 0.5f + 0.34f}, Quat::Euler(0, 180, 0), {0.03f, 0.16f, 0.4f}},
          look.paint);
    }
  }
}

}  // namespace

CarTier CarTierOf(int level, int levelCount) {
  const int perTier = std::max(1, levelCount / kCarTierCount);
  return static_cast<CarTier>(std::clamp((level - 1) / perTier, 0, kCarTierCount - 1));
}

namespace {

struct LevelStyle {
  CarTier tier;
  int rank;  // place within the tier, from 0
  Look look;
};

LevelStyle StyleOf(int level, int levelCount) {
  level = std::clamp(level, 1, std::max(levelCount, 1));
  const CarTier tier = CarTierOf(level, levelCount);
  const int rank = level - 1 - static_cast<int>(tier) * std::max(1, levelCount / kCarTierCount);
  return {tier, rank, LookFor(level, tier, rank)};
}

}  // namespace

std::optional<Color> CarGlow(int level, int levelCount) {
  const LevelStyle style = StyleOf(level, levelCount);
  if (style.tier == CarTier::Hyper || (style.tier == CarTier::Super && style.rank >= 5))
    return style.look.accent;
  return std::nullopt;
}

Mesh BuildCarMesh(int level, int levelCount) {
  const auto [tier, rank, look] = StyleOf(level, levelCount);
  const Silhouette& s = kSilhouettes[static_cast<int>(tier)];

  MeshBuilder b;
  BodyHull(s, look, tier).AddTo(b);
  CabinHull(s, look, tier).AddTo(b);
  if (look.spoiler) AddSpoiler(b, s, look, tier);
  AddExtras(b, s, look);
  const float wheelX = s.width * 0.5f - s.wheelWidth * 0.5f + 0.03f;
  for (int side : {-1, 1}) {
    for (float z : {s.wheelbase * 0.5f, -s.wheelbase * 0.5f}) {
      AddWheel(b, {side * wheelX, s.wheelRadius, z}, s.wheelRadius, s.wheelWidth, side, look);
    }
  }
  return b.Build();
}

namespace {

// A boxy vehicle part: straight sides, the given colours on top and on the sides.
void Block(MeshBuilder& b, Vec3 centre, Vec3 size, Color sides, Color top, float round = 0.04f) {
  b.RoundedBox({centre, {}, size}, round, 1, sides, top);
}

void TrafficWheels(MeshBuilder& b, float halfTrack, float radius, std::initializer_list<float> axles) {
  Look look;
  look.rim = Color::FromRgb(0xC8CED8);
  for (int side : {-1, 1}) {
    for (float z : axles) AddWheel(b, {side * halfTrack, radius, z}, radius, 0.15f, side, look);
  }
}

// A pair of lamps set into the end of a box at `z`.
void LampPair(MeshBuilder& b, float y, float halfWidth, float z, Color color) {
  for (float x : {-halfWidth, halfWidth}) b.Box({{x, y, z}, {}, {0.16f, 0.07f, 0.03f}}, color);
}

// A saloon-shaped traffic car: the player-car sedan with plain paint.
Mesh Saloon(Color paint, bool roofSign, bool lightBar, bool checker) {
  const Silhouette& s = kSilhouettes[static_cast<int>(CarTier::Sedan)];
  Look look;
  look.paint = paint;
  look.top = Lighter(paint, 0.2f);
  look.lower = Darker(paint, 0.3f);
  look.accent = kWhite;
  look.rim = Color::FromRgb(0xC8CED8);
  look.roofSign = roofSign;
  look.lightBar = lightBar;
  MeshBuilder b;
  CarHull body = BodyHull(s, look, CarTier::Sedan);
  if (checker) body.Skirt(s.clearance + 0.12f, kInk);
  body.AddTo(b);
  CabinHull(s, look, CarTier::Sedan).AddTo(b);
  const float roofZ = (s.roofFront + s.roofRear) * 0.5f;
  if (roofSign)
    Block(b, {0, s.roofY + 0.05f, roofZ}, {0.34f, 0.1f, 0.14f}, Color::FromRgb(0xFFF0A0), kWhite, 0.03f);
  if (lightBar) {
    b.Box({{-0.11f, s.roofY + 0.04f, roofZ}, {}, {0.2f, 0.07f, 0.12f}}, Color::FromRgb(0xFF3040));
    b.Box({{0.11f, s.roofY + 0.04f, roofZ}, {}, {0.2f, 0.07f, 0.12f}}, Color::FromRgb(0x3070FF));
  }
  const float wheelX = s.width * 0.5f - s.wheelWidth * 0.5f + 0.03f;
  TrafficWheels(b, wheelX, s.wheelRadius, {s.wheelbase * 0.5f, -s.wheelbase * 0.5f});
  return b.Build();
}

Mesh Bus() {
  const Color paint = Color::FromRgb(0x2FB7E8), top = kWhite;
  MeshBuilder b;
  const float length = 3.0f, height = 1.05f, c = 0.16f;
  // Lower body, a row of windows, the roof.
  CarHull lower({{-length / 2, c, {}},
                 {length / 2, c, {}},
                 {length / 2, 0.55f, {{-0.85f, paint}, {0.85f, kGlass}, {1, paint}}},
                 {-length / 2, 0.55f, {}}},
                0.52f, 0.52f, paint);
  lower.Skirt(c + 0.1f, Darker(paint, 0.3f)).AddTo(b);
  CarHull windows({{-length / 2, 0.55f, {}},
                   {length / 2, 0.55f, {{-0.85f, paint}, {0.85f, kGlass}, {1, paint}}},
                   {length / 2 - 0.05f, height - 0.12f, {}},
                   {-length / 2, height - 0.12f, {}}},
                  0.52f, 0.51f, top);
  windows.Window(0.04f, kGlass, 0.06f).AddTo(b);
  Block(b, {0, height - 0.06f, 0}, {1.02f, 0.12f, length - 0.04f}, top, Lighter(paint, 0.6f), 0.05f);
  LampPair(b, 0.34f, 0.36f, length / 2, kHeadlight);
  LampPair(b, 0.34f, 0.36f, -length / 2, kTailLight);
  TrafficWheels(b, 0.46f, 0.2f, {1.0f, -0.95f});
  return b.Build();
}

Mesh Truck() {
  const Color cab = Color::FromRgb(0xFF6A3D), cargo = Color::FromRgb(0xF4F1E8);
  MeshBuilder b;
  // The cab's sides are glass above the door line.
  CarHull cabin(
      {{0.55f, 0.18f, {}},
       {1.25f, 0.18f, {}},
       {1.28f, 0.32f, {{1, Darker(cab, 0.3f)}}},
       {1.28f,
        0.55f,
        {{-0.85f, cab}, {-0.5f, kHeadlight}, {0.5f, Darker(cab, 0.5f)}, {0.85f, kHeadlight}, {1, cab}}},
       {1.2f, 0.98f, {{-0.86f, cab}, {0.86f, kGlass}, {1, cab}}},
       {0.55f, 0.98f, {{1, Lighter(cab, 0.2f)}}}},
      0.5f, 0.47f, kGlass);
  cabin.Skirt(0.64f, cab).AddTo(b);
  Block(b, {0, 0.66f, -0.35f}, {1.04f, 1.0f, 1.7f}, cargo, Lighter(cargo, 0.3f), 0.05f);
  Block(b, {0, 0.42f, -0.35f}, {1.06f, 0.1f, 1.72f}, cab, cab, 0.02f);      // a stripe round the box
  Block(b, {0, 0.2f, 0.2f}, {0.7f, 0.12f, 2.0f}, kCarbon, kCarbon, 0.02f);  // chassis
  LampPair(b, 0.34f, 0.38f, -1.21f, kTailLight);
  TrafficWheels(b, 0.44f, 0.2f, {0.95f, -0.6f, -1.0f});
  return b.Build();
}

Mesh Van() {
  const Color paint = Color::FromRgb(0x5ED16A), band = kWhite;
  MeshBuilder b;
  CarHull body({{-1.05f, 0.17f, {}},
                {0.95f, 0.17f, {}},
                {1.05f,
                 0.32f,
                 {{-0.85f, paint}, {-0.5f, kHeadlight}, {0.5f, kCarbon}, {0.85f, kHeadlight}, {1, paint}}},
                {1.0f, 0.5f, {}},
                {0.55f, 0.62f, {}},
                {-1.05f, 0.62f, {}}},
               0.5f, 0.5f, paint);
  body.Skirt(0.3f, band).AddTo(b);
  CarHull upper({{-1.05f, 0.62f, {}},
                 {0.55f, 0.62f, {{-0.86f, paint}, {0.86f, kGlass}, {1, paint}}},
                 {0.2f, 1.05f, {}},
                 {-1.02f, 1.05f, {}}},
                0.5f, 0.46f, paint);
  upper.Window(0.05f, kGlass, 0.08f).AddTo(b);
  LampPair(b, 0.42f, 0.34f, -1.06f, kTailLight);
  TrafficWheels(b, 0.42f, 0.19f, {0.62f, -0.65f});
  return b.Build();
}

Mesh Pickup() {
  const Color paint = Color::FromRgb(0xE8453C);
  MeshBuilder b;
  CarHull body({{-1.05f, 0.2f, {}},
                {0.98f, 0.2f, {}},
                {1.05f,
                 0.34f,
                 {{-0.88f, paint}, {-0.5f, kHeadlight}, {0.5f, kChrome}, {0.88f, kHeadlight}, {1, paint}}},
                {1.0f, 0.52f, {{1, Lighter(paint, 0.2f)}}},
                {0.35f, 0.56f, {}},
                {-1.05f, 0.56f, {}}},
               0.5f, 0.48f, paint);
  body.Skirt(0.3f, Darker(paint, 0.35f)).AddTo(b);
  CarHull cab({{-0.3f, 0.56f, {}},
               {0.35f, 0.56f, {{-0.86f, paint}, {0.86f, kGlass}, {1, paint}}},
               {0.12f, 0.92f, {{1, Lighter(paint, 0.2f)}}},
               {-0.28f, 0.92f, {{-0.86f, paint}, {0.86f, kGlass}, {1, paint}}}},
              0.46f, 0.4f, paint);
  cab.Window(0.04f, kGlass).AddTo(b);
  // The open bed: a dark floor inside low walls.
  b.Box({{0, 0.575f, -0.7f}, {}, {0.8f, 0.02f, 0.66f}}, kCarbon);
  for (float x : {-0.44f, 0.44f})
    b.Box({{x, 0.64f, -0.68f}, {}, {0.07f, 0.16f, 0.74f}}, paint, Lighter(paint, 0.2f));
  b.Box({{0, 0.64f, -1.02f}, {}, {0.95f, 0.16f, 0.06f}}, paint, Lighter(paint, 0.2f));
  LampPair(b, 0.45f, 0.36f, -1.06f, kTailLight);
  TrafficWheels(b, 0.42f, 0.21f, {0.62f, -0.65f});
  return b.Build();
}

Mesh TrafficSports() {
  // The player's sports silhouette in one violet, so it never passes for a player car level.
  const Silhouette& s = kSilhouettes[static_cast<int>(CarTier::Sports)];
  Look look;
  look.paint = Color::FromRgb(0xB44DFF);
  look.top = Lighter(look.paint, 0.2f);
  look.lower = Darker(look.paint, 0.3f);
  look.accent = kCarbon;
  look.stripes = true;
  look.rim = kCarbon;
  look.rims = Rims::Sport;
  MeshBuilder b;
  BodyHull(s, look, CarTier::Sports).AddTo(b);
  CabinHull(s, look, CarTier::Sports).AddTo(b);
  AddSpoiler(b, s, look, CarTier::Sports);
  const float wheelX = s.width * 0.5f - s.wheelWidth * 0.5f + 0.03f;
  for (int side : {-1, 1}) {
    for (float z : {s.wheelbase * 0.5f, -s.wheelbase * 0.5f})
      AddWheel(b, {side * wheelX, s.wheelRadius, z}, s.wheelRadius, s.wheelWidth, side, look);
  }
  return b.Build();
}

}  // namespace

Mesh BuildTrafficCarMesh(int model) {
  model = (model - 1) % kTrafficModels;
  if (model < 0) model += kTrafficModels;
  switch (model + 1) {
    case 1:
      return Bus();
    case 2:
      return Truck();
    case 3:
      return Van();
    case 4:
      return Saloon(Color::FromRgb(0x4C7DFF), false, false, false);
    case 5:
      return Saloon(Color::FromRgb(0xFFC21A), true, false, true);
    case 6:
      return Pickup();
    case 7:
      return Saloon(kWhite, false, true, false);
    default:
      return TrafficSports();
  }
}

std::span<const MeshRow> TrafficMeshRows() {
  static const MeshRow rows[] = {
      {"NPC_1", [] { return BuildTrafficCarMesh(1); }}, {"NPC_2", [] { return BuildTrafficCarMesh(2); }},
      {"NPC_3", [] { return BuildTrafficCarMesh(3); }}, {"NPC_4", [] { return BuildTrafficCarMesh(4); }},
      {"NPC_5", [] { return BuildTrafficCarMesh(5); }}, {"NPC_6", [] { return BuildTrafficCarMesh(6); }},
      {"NPC_7", [] { return BuildTrafficCarMesh(7); }}, {"NPC_8", [] { return BuildTrafficCarMesh(8); }},
  };
  static_assert(std::size(rows) == kTrafficModels);
  return rows;
}
