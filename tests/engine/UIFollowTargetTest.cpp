/*
 * Checks a component that keeps a UI widget over an object in the 3D scene. On enabling it picks
 * up the interface camera and hides its children, or deactivates the widget if there is no target.
 * On each frame it projects the target plus its offset through the game camera; a visible target
 * moves the widget and shows the children, and an invisible one hides them and leaves the widget
 * in place. The fixture wires all this up on an inactive bubble, so a test must activate it before
 * running frames.
 */
#include "engine/ui/UIFollowTarget.h"

#include "engine/base/Log.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiWidget.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <string>

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Remembers what the follower reported after its last pass.
class RecordingFollower : public engine::UIFollowTarget {
 public:
  // Empty means no report since the last reset, which a plain bool could not tell from a report of
  // false.
  std::optional<bool> reported;

 protected:
  void OnUpdate(bool isVisible) override { reported = isVisible; }
};

// A bubble over a traffic car: a 3D camera at (0, 2, -10) looking down +z, and a widget two
// levels below the UI root, inside a shifted and halved panel, so screen pixels, UI units and
// the widget's own units all differ.
class UIFollowTargetTest : public ::testing::Test {
 protected:
  static constexpr Vec3 kPanelAt{40.5f, -30.25f, 3};
  static constexpr float kPanelScale = 0.5f;

  UIFollowTargetTest() {
    // A process-wide setting, so the destructor turns it back on for other tests.
    engine::SetLogToStderr(false);
    cameraObject.transform().localPosition = {0, 2, -10};
    panel.transform().localPosition = kPanelAt;
    panel.transform().localScale = {kPanelScale, kPanelScale, 1};
    bubble.AddComponent<engine::UiWidget>();
    // The two children are what the follower shows and hides; ChildrenShown and ChildrenHidden
    // read exactly these two by index.
    scene.CreateObject("normal", &bubble);
    scene.CreateObject("flower", &bubble);
    follow.target = &car;
    follow.gameCamera = &camera;
  }
  ~UIFollowTargetTest() override { engine::SetLogToStderr(true); }

  // Lets the bubble be switched off inside its member initializer, before the follower is added to
  // it; otherwise the follower could be enabled before it has a target.
  static GameObject& Inactive(GameObject& object) {
    object.SetActive(false);
    return object;
  }

  bool ChildrenShown() const { return bubble.child(0)->activeSelf() && bubble.child(1)->activeSelf(); }
  // Not the opposite of ChildrenShown: with one child on and one off both are false, so tests
  // check the two separately.
  bool ChildrenHidden() const { return !bubble.child(0)->activeSelf() && !bubble.child(1)->activeSelf(); }

  // The bubble's local position when it sits over world point p: the projected pixel in UI
  // units, brought into the panel's units and floored.
  Vec2 ExpectedLocal(Vec3 p) const {
    const Vec3 screen = camera.WorldToScreenPoint(p);
    const Vec2 ui = root.ScreenToUi({screen.x, screen.y});
    // For example, a UI x of 100.3 gives (100.3 - 40.5) / 0.5 = 119.6, floored to 119; a UI y of
    // 10 gives (10 + 30.25) / 0.5 = 80.5, floored to 80.
    return {std::floor((ui.x - kPanelAt.x) / kPanelScale), std::floor((ui.y - kPanelAt.y) / kPanelScale)};
  }

  // Members are built from top to bottom and later ones refer to earlier ones: engine to display,
  // scene to engine, components to their objects. Reordering them would use objects not yet made.
  engine::CapturingSink log;
  engine::HeadlessDisplay display{540, 1170};  // 0.61 pixels per UI unit, 886 units wide
  engine::Engine engine{display, "."};
  engine::HeadlessRunner runner{engine};
  engine::Scene& scene = engine.scene();
  GameObject& cameraObject = scene.CreateObject("Main Camera");
  engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
  GameObject& car = scene.CreateObject("NPC_1");
  GameObject& uiObject = scene.CreateObject("UI Root");
  engine::UiRoot& root = uiObject.AddComponent<engine::UiRoot>();
  engine::UiCamera& uiCamera = uiObject.AddComponent<engine::UiCamera>();
  GameObject& panel = scene.CreateObject("GamePanel", &uiObject);
  // As a fresh bubble: wired up while inactive, then shown.
  GameObject& bubble = Inactive(scene.CreateObject("Emoji", &panel));
  RecordingFollower& follow = bubble.AddComponent<RecordingFollower>();
};

TEST_F(UIFollowTargetTest, EnablingTakesTheInterfaceCameraAndHidesTheChildren) {
  ASSERT_EQ(follow.uiCamera, nullptr);
  bubble.SetActive(true);
  EXPECT_EQ(follow.uiCamera, &uiCamera);
  EXPECT_TRUE(bubble.activeSelf());
  EXPECT_TRUE(ChildrenHidden());
}

TEST_F(UIFollowTargetTest, EnablingWithoutATargetDeactivatesTheWidget) {
  follow.target = nullptr;
  bubble.SetActive(true);
  EXPECT_FALSE(bubble.activeSelf());
}

TEST_F(UIFollowTargetTest, SitsOverTheProjectedPointInWholeUnitsAndShowsTheChildren) {
  car.transform().localPosition = {1.3f, 0.2f, 6};
  follow.offSet = {0.2f, 0.8f, 0};
  bubble.SetActive(true);
  // A depth that has to be gone after the frame, showing that the follower writes z as 0 and does
  // not leave it alone.
  bubble.transform().localPosition.z = 7;
  runner.RunFrames(1);

  const Vec3 local = bubble.transform().localPosition;
  // The car's {1.3, 0.2, 6} plus the offset {0.2, 0.8, 0}.
  const Vec2 expected = ExpectedLocal({1.5f, 1.0f, 6});
  EXPECT_EQ(local.x, expected.x);
  EXPECT_EQ(local.y, expected.y);
  EXPECT_EQ(local.z, 0.0f);
  EXPECT_TRUE(ChildrenShown());
  EXPECT_EQ(follow.reported, true);

  // Drawn where the car is drawn, give or take the flooring in the panel's half units.
  const Vec2 drawnAt = root.UiToScreen(root.AffineOf(bubble).Apply({0, 0}));
  const Vec3 carOnScreen = camera.WorldToScreenPoint({1.5f, 1.0f, 6});
  // Flooring shifts the widget by less than one panel unit, which is half a UI unit or about 0.3
  // pixels here.
  const float pixelsPerHalfUnit = root.pixelsPerUnit() * kPanelScale;
  EXPECT_NEAR(drawnAt.x, carOnScreen.x, pixelsPerHalfUnit);
  EXPECT_NEAR(drawnAt.y, carOnScreen.y, pixelsPerHalfUnit);

  car.transform().localPosition = {-2, 3, 12};
  runner.RunFrames(1);
  const Vec2 moved = ExpectedLocal({-1.8f, 3.8f, 12});
  EXPECT_EQ(bubble.transform().localPosition.x, moved.x) << "follows the car every frame";
  EXPECT_EQ(bubble.transform().localPosition.y, moved.y);
}

// One row of the table below. At z = 5 the depth is 15, so x is seen within about ±4 and y from
// about -6.7 to 10.7: x = 9 and y = -7.5 are outside, and an offset of 2 lifts y to -5.5, inside.
// disableIfInvisible lifts the frame's limits when false, but a target behind the camera or
// switched off still counts as invisible.
struct VisibilityCase {
  const char* name;
  Vec3 carAt;
  Vec3 offSet;
  bool disableIfInvisible;
  bool carActive;
  bool visible;
};

// At depth d = z + 10 the camera sees x within ±0.27 d and y within 2 ± 0.58 d.
const VisibilityCase kVisibility[] = {
    {"in front", {1, 2, 5}, {}, true, true, true},
    {"behind, though it projects inside the frame", {1, 3, -20}, {}, true, true, false},
    {"past the right edge", {9, 2, 5}, {}, true, true, false},
    {"below the bottom edge", {0, -7.5f, 5}, {}, true, true, false},
    {"below the bottom, lifted into view by the offset", {0, -7.5f, 5}, {0, 2, 0}, true, true, true},
    {"past the right edge, allowed off screen", {9, 2, 5}, {}, false, true, true},
    {"behind, allowed off screen", {1, 3, -20}, {}, false, true, false},
    {"in front but switched off", {1, 2, 5}, {}, true, false, false},
    {"switched off, allowed off screen", {1, 2, 5}, {}, false, false, false},
};

TEST_F(UIFollowTargetTest, ShowsTheChildrenOnlyWhileTheTargetCountsAsVisible) {
  GameObject& lane = scene.CreateObject("lane");
  car.SetParent(&lane);
  bubble.SetActive(true);
  for (const VisibilityCase& c : kVisibility) {
    SCOPED_TRACE(c.name);
    car.transform().localPosition = c.carAt;
    follow.offSet = c.offSet;
    follow.disableIfInvisible = c.disableIfInvisible;
    lane.SetActive(c.carActive);  // the car itself stays active: only the hierarchy is off
    // Puts the children in the state opposite to the expected one, so the frame has to change
    // them; a follower that did nothing would fail.
    follow.SetVisible(!c.visible);
    follow.reported.reset();
    // Taken after the car has moved, so a hidden bubble that still followed would show a different
    // position.
    const Vec3 before = bubble.transform().localPosition;
    runner.RunFrames(1);

    EXPECT_EQ(ChildrenShown(), c.visible);
    EXPECT_EQ(ChildrenHidden(), !c.visible);
    EXPECT_EQ(follow.reported, c.visible);
    EXPECT_TRUE(bubble.activeSelf()) << "only the children hide";
    if (c.visible) {
      const Vec2 expected = ExpectedLocal(c.carAt + c.offSet);
      EXPECT_EQ(bubble.transform().localPosition.x, expected.x);
      EXPECT_EQ(bubble.transform().localPosition.y, expected.y);
    } else {
      EXPECT_EQ(bubble.transform().localPosition, before) << "a hidden bubble stays put";
    }
  }
}

TEST_F(UIFollowTargetTest, LosingTheTargetOrTheGameCameraDeactivatesTheWidget) {
  enum class Lose { Target, GameCamera };
  for (Lose lose : {Lose::Target, Lose::GameCamera}) {
    SCOPED_TRACE(lose == Lose::Target ? "target" : "game camera");
    // Both are set again for the second round, since the first left the target null and the bubble
    // inactive. Without a target the bubble could not be enabled.
    follow.target = &car;
    follow.gameCamera = &camera;
    car.transform().localPosition = {0, 2, 5};
    bubble.SetActive(true);
    // Enabling leaves the children hidden, so a frame is needed before they can be seen as shown.
    runner.RunFrames(1);
    ASSERT_TRUE(bubble.activeSelf());
    ASSERT_TRUE(ChildrenShown());

    if (lose == Lose::Target) {
      follow.target = nullptr;
    } else {
      follow.gameCamera = nullptr;
    }
    runner.RunFrames(1);
    EXPECT_FALSE(bubble.activeSelf());
  }
}

TEST_F(UIFollowTargetTest, LayoutsNameItAndSetItsFields) {
  // Registered before the template is instantiated, so that the type name in the JSON can be
  // turned into a component.
  engine::RegisterUiComponents(engine.components());
  engine.resources().AddTemplate("Bubble", nlohmann::json::parse(R"({
    "components": [{"type": "UIFollowTarget", "fields": {
      "target": "/NPC_1", "offSet": [0.2, 0.8, 0], "disableIfInvisible": false}}]})"));
  GameObject* made = engine.resources().Instantiate("Bubble", scene, &panel);
  ASSERT_NE(made, nullptr);
  const auto* read = made->GetComponent<engine::UIFollowTarget>();
  ASSERT_NE(read, nullptr);
  // The path in the JSON names the car by its place at the scene's root, and it arrives as a
  // pointer to that object.
  EXPECT_EQ(read->target, &car);
  EXPECT_EQ(read->offSet, (Vec3{0.2f, 0.8f, 0}));
  EXPECT_FALSE(read->disableIfInvisible);
  EXPECT_TRUE(made->activeSelf()) << "it had a target when it was enabled";
}

}  // namespace
