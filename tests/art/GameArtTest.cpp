#include "art/GameArt.h"

#include "art/CarArt.h"
#include "art/UiArt.h"
#include "engine/MeshLibrary.h"
#include "engine/Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::MeshLibrary;

class GameArtTest : public ::testing::Test {
 protected:
  void SetUp() override { MeshLibrary::Instance().Clear(); }
  void TearDown() override { MeshLibrary::Instance().Clear(); }
};

TEST_F(GameArtTest, HeadlessPreparationRegistersEveryModel) {
  PrepareGameMeshes(12);
  std::vector<std::string> names(kPropMeshNames.begin(), kPropMeshNames.end());
  for (int level = 1; level <= 12; ++level) names.push_back("car_" + std::to_string(level));
  for (int model = 1; model <= kTrafficModels; ++model) names.push_back("NPC_" + std::to_string(model));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto mesh = MeshLibrary::Instance().Find(name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->triangles.empty());
    EXPECT_FALSE(mesh->boundsMin == mesh->boundsMax);
  }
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
  EXPECT_EQ(whole->triangles.size(), a->triangles.size() + b->triangles.size());
}

TEST_F(GameArtTest, PreparedArtIsUploadedAndEverySpriteLiesOnItsTexture) {
  auto renderer = engine::Renderer::CreateOffscreen(32, 32);
  engine::SpriteAtlas atlas;
  ASSERT_TRUE(PrepareGameArt(*renderer, atlas, 6, {"#6DBF52"}, {"title1"}));

  std::vector<std::string> names(kUiSpriteNames.begin(), kUiSpriteNames.end());
  for (int level = 1; level <= 6; ++level) names.push_back(std::to_string(level));
  names.push_back("#6DBF52");
  names.push_back("title1");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const engine::SpriteFrame* frame = atlas.Find(name);
    ASSERT_NE(frame, nullptr);
    const engine::Vec2 page = renderer->TextureSize(frame->texture);
    EXPECT_GT(frame->region.w, 0);
    EXPECT_LE(frame->region.x + frame->region.w, page.x);
    EXPECT_LE(frame->region.y + frame->region.h, page.y);
  }
  EXPECT_FALSE(atlas.Has("7"));
  EXPECT_NE(MeshLibrary::Instance().Find("car_6"), nullptr) << "the models come along";
}

}  // namespace
