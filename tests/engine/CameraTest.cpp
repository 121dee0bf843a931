/*
 * Checks the camera's conversions between world, screen and viewport points, its layout fields and
 * the static main pointer. The fixture builds a headless display, an engine and one camera object,
 * and the tests move that object's transform to change the view. Known points pin the scale and
 * the axis directions, while round trips through the viewport cover rotated cameras where expected
 * numbers would be hard to write by hand. The last test builds its own engine so that it can
 * destroy it and look at main afterwards.
 */
#include "engine/render/Camera.h"

#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

// The tolerance is absolute and applies to each component on its own, so pixel coordinates and
// viewport fractions are held to the same 0.001 by default.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  // 200 × 100 pixels, so a 90° vertical field of view gives 50 pixels per unit at distance 1.
  engine::HeadlessDisplay display{200, 100};
  // The members must stay in this order: the engine needs the display, the object comes from the
  // engine's scene, and the camera is added to the object.
  engine::Engine engine{display, "."};
  engine::GameObject& object = engine.scene().CreateObject("Camera");
  engine::Camera& camera = object.AddComponent<engine::Camera>();

  void SetUp() override { camera.fieldOfView = 90.0f; }
};

struct KnownPoint {
  Vec3 world;
  Vec3 screen;
  Vec3 viewport;
};

TEST_F(CameraTest, ProjectsKnownPointsToScreenAndViewport) {
  // At distance 10 the scale is 50 / 10 = 5 pixels per unit, so x = 10 lands at 100 + 50 = 150,
  // which is 150 / 200 = 0.75 of the width. Going up by 10 moves the screen y from 50 to 0 but the
  // viewport y from 0.5 to 1. The last point lies behind the camera and keeps its negative depth.
  const KnownPoint cases[] = {
      {{0, 0, 10}, {100, 50, 10}, {0.5f, 0.5f, 10}}, {{10, 0, 10}, {150, 50, 10}, {0.75f, 0.5f, 10}},
      {{0, 10, 10}, {100, 0, 10}, {0.5f, 1.0f, 10}}, {{-5, -5, 10}, {75, 75, 10}, {0.375f, 0.25f, 10}},
      {{0, 0, -4}, {100, 50, -4}, {0.5f, 0.5f, -4}},
  };
  for (const KnownPoint& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
    ExpectNear(camera.WorldToScreenPoint(c.world), c.screen);
    ExpectNear(camera.WorldToViewportPoint(c.world), c.viewport);
    ExpectNear(camera.ScreenToViewportPoint(c.screen), c.viewport);
  }
}

TEST_F(CameraTest, ViewportToWorldInvertsWorldToViewportForAMovedCamera) {
  object.transform().localPosition = {3, 5, -10};
  object.transform().SetLocalEulerAngles({30, 45, 10});
  const Vec3 points[] = {{0, 0, 0}, {4, -2, 7}, {-6, 8, 3}, {1, 1, 30}};
  for (const Vec3& p : points) {
    const Vec3 viewport = camera.WorldToViewportPoint(p);
    ASSERT_GT(viewport.z, 0.0f);
    // The viewport's z carries the depth, without which the way back could not tell points on one
    // line of sight apart. The tolerance is twice the default because rounding from both
    // conversions adds up.
    ExpectNear(camera.ViewportToWorldPoint(viewport), p, 2e-3f);
  }
}

TEST_F(CameraTest, PointsOnTheForwardAxisLandInTheCentreAtTheirDistance) {
  object.transform().localPosition = {3, 5, -10};
  object.transform().SetLocalEulerAngles({30, 45, 0});
  const Vec3 ahead = object.transform().position() + object.transform().forward() * 7.0f;
  ExpectNear(camera.WorldToViewportPoint(ahead), {0.5f, 0.5f, 7.0f});
  ExpectNear(camera.ViewportToWorldPoint({0.5f, 0.5f, 7.0f}), ahead);
  // The right edge of the viewport is to the camera's right.
  const Vec3 right = camera.ViewportToWorldPoint({1.0f, 0.5f, 7.0f});
  EXPECT_GT(Vec3::Dot(right - ahead, object.transform().right()), 0.0f);
}

TEST_F(CameraTest, FollowsTheDisplaySize) {
  EXPECT_EQ(camera.pixelWidth(), 200);
  EXPECT_EQ(camera.pixelHeight(), 100);
  // Screen y counts down from the top and viewport y counts up from the bottom, so the screen's
  // corner (0, 0) is (0, 1) here.
  ExpectNear(camera.ScreenToViewportPoint({0, 0, 1}), {0, 1, 1});
  ExpectNear(camera.ScreenToViewportPoint({200, 100, 1}), {1, 0, 1});
}

TEST_F(CameraTest, ReadsItsLayoutFieldsAndBecomesMainWhenAsked) {
  // The template names its component by the text "Camera", so the type has to be registered under
  // that name before Instantiate looks it up.
  engine.components().Register<engine::Camera>("Camera");
  engine.resources().AddTemplate("Rig", nlohmann::json::parse(R"({"name": "Rig", "components": [{
      "type": "Camera", "fields": {"fieldOfView": 40, "near": 1, "far": 50, "depth": 2,
      "backgroundColor": "#102030", "clearFlags": "DepthOnly", "cullingMask": 5, "main": true}}]})"));
  engine::GameObject* rig = engine.resources().Instantiate("Rig", engine.scene());
  ASSERT_NE(rig, nullptr);
  auto* loaded = rig->GetComponent<engine::Camera>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_FLOAT_EQ(loaded->fieldOfView, 40);
  EXPECT_FLOAT_EQ(loaded->nearClipPlane, 1);
  EXPECT_FLOAT_EQ(loaded->farClipPlane, 50);
  EXPECT_FLOAT_EQ(loaded->depth, 2);
  EXPECT_EQ(loaded->backgroundColor, engine::Color::FromRgb(0x102030));
  EXPECT_EQ(loaded->clearFlags, engine::CameraClearFlags::DepthOnly);
  EXPECT_EQ(loaded->cullingMask, 5u);
  EXPECT_EQ(engine::Camera::main, loaded);
}

TEST(CameraMainTest, IsClearedWhenItsCameraGoes) {
  engine::HeadlessDisplay display{100, 100};
  {
    engine::Engine engine{display, "."};
    auto& camera = engine.scene().CreateObject("Camera").AddComponent<engine::Camera>();
    // The camera dies with the engine at the end of this block, so main must be emptied by then or
    // it would point at freed memory.
    engine::Camera::main = &camera;
  }
  EXPECT_EQ(engine::Camera::main, nullptr);
}

}  // namespace
