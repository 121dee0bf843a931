/*
 * Checks the generated car art by properties that survive restyling: tier boundaries, distinct
 * models and pictures, silhouettes, proportions, facing and glow. Two helpers reduce a mesh or an
 * image to a 64-bit hash so that duplicates show up as a set that is too small. Two more render a
 * side view to a coverage mask and compare two masks. Shop cars are built from a level and the
 * number of levels, here always 36 for the models, while traffic cars are built from a model
 * number alone.
 */
#include "art/CarArt.h"

#include "art/ArtPalette.h"
#include "art/CarSprite.h"
#include "engine/render/MeshRaster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Image;
using engine::Mesh;
using engine::Vec3;

constexpr int kLevels = 36;

// Hashes the corners through the triangles, so unused vertices and the numbering of vertices do
// not count, but the order of triangles does. Colour is mixed in too, so two cars of one shape and
// different paint hash differently.
uint64_t HashMesh(const Mesh& mesh) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float v) {
    // Values are cut to steps of 1/4096, so smaller differences can vanish. The step through
    // int64_t matters because converting a negative float straight to an unsigned type is
    // undefined.
    h = (h ^ static_cast<uint64_t>(static_cast<int64_t>(v * 4096.0f))) * 1099511628211ull;
  };
  for (const auto& t : mesh.triangles) {
    for (uint16_t i : {t.a, t.b, t.c})
      mix(mesh.vertices[i].x), mix(mesh.vertices[i].y), mix(mesh.vertices[i].z);
    mix(t.color.r), mix(t.color.g), mix(t.color.b);
  }
  return h;
}

uint64_t HashImage(const Image& image) {
  uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < image.width() * image.height(); ++i) {
    const engine::Pixel& p = image.data()[i];
    // Packs the four channels into separate bytes before mixing. Alpha is widened first, since
    // shifting 128 or more left by 24 as an int would reach the sign bit.
    h = (h ^ (static_cast<uint64_t>(p.r) | p.g << 8 | p.b << 16 | static_cast<uint64_t>(p.a) << 24)) *
        1099511628211ull;
  }
  return h;
}

// The car seen straight from its side at a fixed scale: what makes its silhouette.
std::vector<bool> SideSilhouette(const Mesh& mesh) {
  engine::MeshRaster raster(120, 60, 1);
  raster.camera.eye = {-10, 0.5f, 0};
  raster.camera.target = {0, 0.5f, 0};
  raster.camera.orthoHeight = 1.2f;
  const Image image = raster.Render(mesh);
  std::vector<bool> mask;
  for (int i = 0; i < image.width() * image.height(); ++i) mask.push_back(image.data()[i].a > 127);
  return mask;
}

// Shared area divided by combined area: masks sharing 2 pixels and covering 4 between them give
// 0.5. Two empty masks count as equal. b must be at least as long as a, which holds when both come
// from SideSilhouette.
float Overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
  int both = 0, either = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    both += a[i] && b[i];
    either += a[i] || b[i];
  }
  return either ? static_cast<float>(both) / either : 1.0f;
}

TEST(CarArtTest, TiersSplitTheShopLevelsEvenly) {
  struct Case {
    int level, count;
    CarTier tier;
  };
  // With 36 levels a tier is 36 / 5 = 7 levels wide and the last one takes the remainder, 29 to
  // 36. With 3 levels each gets its own tier, and a level above the count, 12 of 10, stays in the
  // top tier.
  const std::vector<Case> cases = {
      {1, 36, CarTier::Compact}, {7, 36, CarTier::Compact}, {8, 36, CarTier::Sedan},
      {21, 36, CarTier::Sports}, {22, 36, CarTier::Super},  {29, 36, CarTier::Hyper},
      {36, 36, CarTier::Hyper},  {1, 3, CarTier::Compact},  {3, 3, CarTier::Sports},
      {10, 10, CarTier::Hyper},  {9, 10, CarTier::Hyper},   {12, 10, CarTier::Hyper},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CarTierOf(c.level, c.count), c.tier) << "level " << c.level << " of " << c.count;
  }
}

TEST(CarArtTest, EveryLevelHasItsOwnModelAndPicture) {
  std::set<uint64_t> meshes, pictures;
  for (int level = 1; level <= kLevels; ++level) {
    const Mesh mesh = BuildCarMesh(level, kLevels);
    meshes.insert(HashMesh(mesh));
    pictures.insert(HashImage(RenderCarSprite(mesh, 96, CarGlow(level, kLevels))));
  }
  // A single repeated model would leave 35 entries in the set.
  EXPECT_EQ(meshes.size(), static_cast<size_t>(kLevels));
  EXPECT_EQ(pictures.size(), static_cast<size_t>(kLevels));
}

TEST(CarArtTest, TiersChangeTheSilhouetteAndPaintAloneDoesNot) {
  const int firstOfTier[kCarTierCount] = {1, 8, 15, 22, 29};
  for (int tier = 0; tier < kCarTierCount; ++tier) {
    SCOPED_TRACE("tier " + std::to_string(tier));
    const auto first = SideSilhouette(BuildCarMesh(firstOfTier[tier], kLevels));
    // The second car of a tier adds stripes only: the same shape.
    EXPECT_GT(Overlap(first, SideSilhouette(BuildCarMesh(firstOfTier[tier] + 1, kLevels))), 0.97f);
    // The last tier has no next one to compare with.
    if (tier + 1 < kCarTierCount) {
      EXPECT_LT(Overlap(first, SideSilhouette(BuildCarMesh(firstOfTier[tier + 1], kLevels))), 0.85f);
    }
  }
  // Each tier is lower than the one before it.
  float lastRoof = 10;
  for (int level : firstOfTier) {
    const Mesh mesh = BuildCarMesh(level, kLevels);
    EXPECT_LT(mesh.boundsMax.y, lastRoof) << "level " << level;
    lastRoof = mesh.boundsMax.y;
  }
}

struct ModelCase {
  std::string name;
  Mesh mesh;
};

std::vector<ModelCase> AllCarModels() {
  std::vector<ModelCase> models;
  for (int level = 1; level <= kLevels; ++level)
    models.push_back({"car " + std::to_string(level), BuildCarMesh(level, kLevels)});
  for (int model = 1; model <= kTrafficModels; ++model) {
    models.push_back({"traffic " + std::to_string(model), BuildTrafficCarMesh(model)});
  }
  return models;
}

TEST(CarArtTest, ModelsAreLowPolyStandOnTheGroundAndFaceForward) {
  for (const ModelCase& m : AllCarModels()) {
    SCOPED_TRACE(m.name);
    EXPECT_GE(m.mesh.triangles.size(), 100u);
    EXPECT_LE(m.mesh.triangles.size(), 600u);
    for (const auto& t : m.mesh.triangles) {
      // Stops the test before the lamp loop below can index past the vertices.
      ASSERT_LT(std::max({t.a, t.b, t.c}), m.mesh.vertices.size());
    }
    EXPECT_NEAR(m.mesh.boundsMin.y, 0.0f, 1e-3f) << "wheels on y = 0";
    const Vec3 size = m.mesh.boundsMax - m.mesh.boundsMin;
    EXPECT_GT(size.x, 0.85f);
    EXPECT_LT(size.x, 1.3f);
    EXPECT_GT(size.z, 1.45f);
    EXPECT_LT(size.z, 3.2f);
    // Tail lamps sit at the back: the car faces +z.
    float tail = 0;
    int tailFaces = 0;
    for (const auto& t : m.mesh.triangles) {
      if (!(t.color == ArtPalette::kTailLight)) continue;
      tail += m.mesh.vertices[t.a].z + m.mesh.vertices[t.b].z + m.mesh.vertices[t.c].z;
      ++tailFaces;
    }
    // Also keeps the average below from dividing by zero.
    ASSERT_GT(tailFaces, 0);
    // The sum holds three corners per face, hence 3 * tailFaces. With the rear end at z = -1 the
    // lamps must average below -0.8.
    EXPECT_LT(tail / (3 * tailFaces), m.mesh.boundsMin.z * 0.8f);
  }
}

TEST(CarArtTest, TrafficModelsAreDistinctAndWrapAround) {
  std::set<uint64_t> models;
  for (int model = 1; model <= kTrafficModels; ++model) models.insert(HashMesh(BuildTrafficCarMesh(model)));
  EXPECT_EQ(models.size(), static_cast<size_t>(kTrafficModels));
  // One past the last model gives the first, and 0 gives the last.
  EXPECT_EQ(HashMesh(BuildTrafficCarMesh(kTrafficModels + 1)), HashMesh(BuildTrafficCarMesh(1)));
  EXPECT_EQ(HashMesh(BuildTrafficCarMesh(0)), HashMesh(BuildTrafficCarMesh(kTrafficModels)));
}

TEST(CarArtTest, PictureShowsTheCarWithRoomAroundIt) {
  for (int level : {1, 15, 36}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const Image sprite = RenderCarSprite(BuildCarMesh(level, kLevels), 128, CarGlow(level, kLevels));
    EXPECT_EQ(sprite.at(64, 64).a, 255) << "the car fills the middle";
    int edge = 0;
    // One pass walks all four edges and keeps the largest alpha; up to 24 of 255 lets a faint rim
    // through.
    for (int i = 0; i < 128; ++i) {
      edge = std::max({edge, static_cast<int>(sprite.at(i, 0).a), static_cast<int>(sprite.at(i, 127).a),
                       static_cast<int>(sprite.at(0, i).a), static_cast<int>(sprite.at(127, i).a)});
    }
    EXPECT_LE(edge, 24) << "nothing is cut off at the picture's edge";
  }
}

TEST(CarArtTest, OnlyTheTopCarsGlow) {
  // Levels 27 and 28 are in neither loop, so the glow may begin anywhere from 27 to 29.
  for (int level = 1; level <= 26; ++level) EXPECT_FALSE(CarGlow(level, kLevels)) << level;
  for (int level = 29; level <= kLevels; ++level) EXPECT_TRUE(CarGlow(level, kLevels)) << level;
}

}  // namespace
