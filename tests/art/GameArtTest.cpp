/*
 * Checks that preparing the game's art fills the shared mesh library and the sprite atlas with the
 * names the game looks up. The mesh route works without a renderer, while the full route also
 * uploads textures and therefore runs on an offscreen one. Expected names come from the art tables
 * plus the numbered cars, colours and titles that depend on the arguments. The mesh library is one
 * shared instance, so it is emptied around each test that fills it.
 */
#include "art/GameArt.h"

#include "art/CarArt.h"
#include "art/UiArt.h"
#include "engine/platform/Renderer.h"
#include "engine/render/MeshLibrary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using engine::MeshLibrary;

// Empties the shared library on both sides of a test. Models left over from an earlier test could
// otherwise satisfy a lookup, or make the check that car_13 is absent fail.
class GameArtTest : public ::testing::Test {
 protected:
  void SetUp() override { MeshLibrary::Instance().Clear(); }
  void TearDown() override { MeshLibrary::Instance().Clear(); }
};

TEST_F(GameArtTest, HeadlessPreparationRegistersEveryModel) {
  PrepareGameMeshes(12);
  std::vector<std::string> names;
  for (const MeshRow& row : MeshTable()) names.push_back(row.name);
  // Car models are numbered from 1 up to the count passed in, so they are added here by hand, as
  // are the traffic models.
  for (int level = 1; level <= 12; ++level) names.push_back("car_" + std::to_string(level));
  for (int model = 1; model <= kTrafficModels; ++model) names.push_back("NPC_" + std::to_string(model));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto mesh = MeshLibrary::Instance().Find(name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->triangles.empty());
    // Equal corners would mean a model shrunk to a single point.
    EXPECT_FALSE(mesh->boundsMin == mesh->boundsMax);
  }
  // One past the requested 12 levels must not exist.
  EXPECT_EQ(MeshLibrary::Instance().Find("car_13"), nullptr);
}

TEST_F(GameArtTest, GroundHalvesAreWhiteForTheRaceToColour) {
  PrepareGameMeshes(1);
  for (const char* name : {"Plane_a", "Plane_b"}) {
    const auto mesh = MeshLibrary::Instance().Find(name);
    ASSERT_NE(mesh, nullptr);
    for (const auto& t : mesh->triangles) EXPECT_EQ(t.color, (engine::Color{1, 1, 1, 1})) << name;
  }
  // Part A lies behind z = 0, part B in front, and together they make the tile.
  const auto a = MeshLibrary::Instance().Find("Plane_a"), b = MeshLibrary::Instance().Find("Plane_b");
  const auto whole = MeshLibrary::Instance().Find("Plane");
  EXPECT_LE(a->boundsMax.z, 0.0f);
  EXPECT_GE(b->boundsMin.z, 0.0f);
  // Equal counts show that splitting the tile neither drops nor doubles a triangle.
  EXPECT_EQ(whole->triangles.size(), a->triangles.size() + b->triangles.size());
}

TEST_F(GameArtTest, PreparedArtIsUploadedAndEverySpriteLiesOnItsTexture) {
  auto renderer = engine::Renderer::CreateOffscreen(32, 32);
  engine::SpriteAtlas atlas;
  // Asks for six car levels, one plain colour and one title; their sprites are then found under
  // "1" to "6", the colour text and the title's name.
  ASSERT_TRUE(PrepareGameArt(*renderer, atlas, {6, {"#6DBF52"}, {"title1"}}));

  std::vector<std::string> names;
  for (const SpriteRow& row : UiSpriteTable()) names.push_back(row.name);
  for (int level = 1; level <= 6; ++level) names.push_back(std::to_string(level));
  names.push_back("#6DBF52");
  names.push_back("title1");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const engine::SpriteFrame* frame = atlas.Find(name);
    ASSERT_NE(frame, nullptr);
    // The region is in pixels of its own texture, so it is compared with that texture's size
    // rather than with the atlas as a whole.
    const engine::Vec2 page = renderer->TextureSize(frame->texture);
    EXPECT_GT(frame->region.w, 0);
    EXPECT_LE(frame->region.x + frame->region.w, page.x);
    EXPECT_LE(frame->region.y + frame->region.h, page.y);
  }
  EXPECT_FALSE(atlas.Has("7"));
  EXPECT_NE(MeshLibrary::Instance().Find("car_6"), nullptr) << "the models come along";
}

}  // namespace

namespace {

using engine::MeshLibrary;

// Each name is made by exactly one row, so no row silently replaces another.
TEST(ArtTables, EveryNameHasOneRow) {
  std::set<std::string> sprites;
  // insert reports false in second when the name is already in the set, which names the repeated
  // row.
  for (const SpriteRow& row : UiSpriteTable()) EXPECT_TRUE(sprites.insert(row.name).second) << row.name;
  std::set<std::string> meshes;
  for (const MeshRow& row : MeshTable()) EXPECT_TRUE(meshes.insert(row.name).second) << row.name;
  EXPECT_FALSE(meshes.contains("car_1")) << "the car levels come from the Shop table, not from the rows";
}

// The showroom's and the race's models come along with the rest, by the one route.
TEST(ArtTables, PreparingTheMeshesAddsTheShowroomAndRaceModels) {
  // This test has no fixture, so it clears the library itself. The checks are EXPECT, not ASSERT,
  // so a missing model still lets the last Clear run.
  MeshLibrary::Instance().Clear();
  PrepareGameMeshes(1);
  for (const char* name : {"garage_turntable", "garage_backdrop", "car_smoke", "race_road", "traffic_8"})
    EXPECT_NE(MeshLibrary::Instance().Find(name), nullptr) << name;
  MeshLibrary::Instance().Clear();
}

}  // namespace
