#include "race/BlowTest.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "race/RaceComponents.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using engine::Vec3;

// A blaster at the origin among floating crates (no gravity, so only the blast moves them).
class BlowTestTest : public GameFixture {
 protected:
  BlowTestTest() {
    engine::Scene::BuildScope scope(scene());
    blow = &scene().CreateObject("Blaster").AddComponent<BlowTest>();
    // The blast radius and the lift differ, so a swap of the two shows.
    blow->explosion = 60;
    blow->radius = 3;
    blow->upwards = 1;
    blow->force = {0, 0, 10};
    Box("Wall", {-2, 0, 0});  // in reach but without a body: nothing to push
  }

  engine::GameObject& Box(const char* name, Vec3 at) {
    engine::GameObject& o = scene().CreateObject(name);
    o.transform().localPosition = at;
    o.AddComponent<engine::BoxCollider>().size = {1, 1, 1};
    return o;
  }
  engine::Rigidbody& Crate(const char* name, Vec3 at) {
    engine::Scene::BuildScope scope(scene());
    auto& body = Box(name, at).AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    return body;
  }

  engine::Physics physics{engine()};
  BlowTest* blow = nullptr;
};

TEST_F(BlowTestTest, StartingAsksForSixtyFramesASecond) {
  ASSERT_NE(display.targetFrameRate, 60);
  RunFrames(1);
  EXPECT_EQ(display.targetFrameRate, 60);
}

TEST_F(BlowTestTest, OnlyTheReleaseBlowsAwayTheBodiesInReach) {
  engine::Rigidbody& near = Crate("near", {2, 0, 0});     // 2 from the centre: blast and push
  engine::Rigidbody& edge = Crate("edge", {3.5f, 0, 0});  // its face is 3 away: push only
  engine::Rigidbody& far = Crate("far", {0, 0, 6});       // its face is 5.5 away: untouched
  RunFrames(1);

  engine().input().PointerDown({540, 1170});
  RunFrames(3);
  EXPECT_EQ(near.velocity(), Vec3{}) << "pressing and holding blow nothing";

  engine().input().PointerUp({540, 1170});
  RunFrames(4);

  // 60 × (1 − 2/3) = 20 along (2, 1, 0) from a point 1 below the blaster, plus 10 along z,
  // for one 0.02 s step on a body of mass 1.
  const Vec3 v = near.velocity();
  EXPECT_GT(v.x, 0.0f) << "outwards";
  EXPECT_NEAR(v.y / v.x, 0.5f, 0.02f) << "lifted by the upward modifier";
  EXPECT_NEAR(v.x, 20.0f * 2 / std::sqrt(5.0f) * 0.02f, 0.03f);
  EXPECT_NEAR(v.z, 10 * 0.02f, 0.02f);

  const Vec3 e = edge.velocity();
  EXPECT_NEAR(e.x, 0.0f, 1e-4f) << "outside the blast radius";
  EXPECT_NEAR(e.y, 0.0f, 1e-4f);
  EXPECT_NEAR(e.z, 10 * 0.02f, 0.02f) << "still inside the reach, so it gets the push";

  EXPECT_EQ(far.velocity(), Vec3{});
  EXPECT_EQ(far.transform().position(), (Vec3{0, 0, 6}));
}

TEST_F(BlowTestTest, LayoutsNameItAndSetItsFields) {
  RegisterRaceComponents(engine().components());
  engine().resources().AddTemplate("Blaster", nlohmann::json::parse(R"({"components": [{"type": "BlowTest",
      "fields": {"blowRadius": 6, "explosion": 80, "radius": 5, "upwards": 2, "force": [0, 20, 120]}}]})"));
  engine::GameObject* made = engine().resources().Instantiate("Blaster", scene());
  ASSERT_NE(made, nullptr);
  const auto* read = made->GetComponent<BlowTest>();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->blowRadius, 6.0f);
  EXPECT_EQ(read->explosion, 80.0f);
  EXPECT_EQ(read->radius, 5.0f);
  EXPECT_EQ(read->upwards, 2.0f);
  EXPECT_EQ(read->force, (Vec3{0, 20, 120}));

  const BlowTest defaults;
  EXPECT_EQ(defaults.blowRadius, 4.0f);
  EXPECT_EQ(defaults.explosion, 50.0f);
  EXPECT_EQ(defaults.radius, 3.0f);
  EXPECT_EQ(defaults.upwards, 3.0f);
  EXPECT_EQ(defaults.force, Vec3{});
}

}  // namespace
