/*
 * Checks which object lies under a screen point and how presses, moves and releases turn into
 * clicks, drags and drops. The first tests call Raycast directly on stacks of overlapping widgets;
 * the later ones play pointer input through the camera and record what the handlers receive. A hit
 * and its receiver are separate results: the hit is the topmost widget, while an event climbs from
 * there to an ancestor that handles that kind of event. The positions are chosen so that just one
 * rule can explain each result.
 */
#include "engine/ui/UiCamera.h"

#include "UiTestScene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiEventTrigger.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiScrollList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::UiEventTrigger;
using engine::UiWidget;
using engine::Vec2;

class UiCameraTest : public UiTestScene {};

// Six widgets share one rectangle, so position never decides. The tests then take the winners away
// one at a time, and the next in line must come up: later, high, low.
TEST_F(UiCameraTest, HitsTheTopmostTargetByDepthThenTreeOrder) {
  UiWidget& high = Add("high", {0, 0}, {200, 200}, nullptr, 5);
  UiWidget& sameDepthLater = Add("later", {0, 0}, {200, 200}, nullptr, 5);
  UiWidget& low = Add("low", {0, 0}, {200, 200}, nullptr, 1);  // last in the tree, but deeper
  Add("decor", {0, 0}, {200, 200}, nullptr, 10, false);        // drawn on top, never hit
  Add("hidden", {0, 0}, {200, 200}, nullptr, 20).gameObject().SetActive(false);
  Add("off", {0, 0}, {200, 200}, nullptr, 30).SetEnabled(false);

  EXPECT_EQ(camera.Raycast(Screen({10, 10})), &sameDepthLater.gameObject())
      << "equal depth: later in the tree wins";
  sameDepthLater.gameObject().SetActive(false);
  EXPECT_EQ(camera.Raycast(Screen({10, 10})), &high.gameObject())
      << "a higher depth beats a later place in the tree";
  high.raycastTarget = false;
  EXPECT_EQ(camera.Raycast(Screen({10, 10})), &low.gameObject());
  // The rectangles reach 100 units from the centre, so x = 150 misses them.
  EXPECT_EQ(camera.Raycast(Screen({150, 0})), nullptr) << "outside every rectangle";
}

// The bar is 100 by 10 units, doubled by its parent to 200 by 20. Turned about the pivot on its
// left edge at (100, 0), it covers x 90 to 110 and y 0 to 200. Before the turn it would have
// covered x 100 to 300 and y -10 to 10, which is why (150, 5) tests the rotation.
TEST_F(UiCameraTest, HitTestingFollowsPivotRotationAndScale) {
  GameObject& parent = scene.CreateObject("parent", &uiObject);
  parent.transform().localPosition = {100, 0, 0};
  parent.transform().localScale = {2, 2, 1};
  UiWidget& bar = Add("bar", {0, 0}, {100, 10}, &parent);
  bar.pivot = {0, 0.5f};                               // grows to the right of its position
  parent.transform().SetLocalEulerAngles({0, 0, 90});  // now it points up

  EXPECT_EQ(camera.Raycast(Screen({100, 150})), &bar.gameObject());
  EXPECT_EQ(camera.Raycast(Screen({100, 210})), nullptr) << "200 units long after the scale";
  EXPECT_EQ(camera.Raycast(Screen({150, 5})), nullptr) << "nothing left where it lay before the turn";
}

// The view covers y -100 to 100 and the row y 50 to 250, so they share only 50 to 100. The point
// at 80 is in that band; the one at 200 is inside the row but cut off by the view.
TEST_F(UiCameraTest, ChildrenOfAClippingWidgetCannotBeHitOutsideIt) {
  UiWidget& view = Add("view", {0, 0}, {200, 200}, nullptr, 0, false);
  view.clipChildren = true;
  UiWidget& row = Add("row", {0, 150}, {200, 200}, &view.gameObject());

  EXPECT_EQ(camera.Raycast(Screen({0, 80})), &row.gameObject());
  EXPECT_EQ(camera.Raycast(Screen({0, 200})), nullptr) << "the part of the row outside the view";
}

// A screen out of play (a pop-up shrinking shut) lets a tap through its dimmer to the screen
// below; a tap on the rest of it lands on nothing.
TEST_F(UiCameraTest, AScreenThatTakesNoPointerPassesTapsOnlyThroughItsDimmer) {
  GameObject& below = scene.CreateObject("below", &uiObject);
  below.AddComponent<engine::UiScreen>();
  UiWidget& button = Add("button", {0, 0}, {400, 400}, &below);
  GameObject& popup = scene.CreateObject("popup", &uiObject);
  auto& screen = popup.AddComponent<engine::UiScreen>();
  // One unit in size, so a hit at x = 150 can only come from fillScreen.
  UiWidget& dimmer = Add("dimmer", {0, 0}, {1, 1}, &popup);
  dimmer.fillScreen = true;
  // Covers 50 units each way from the centre and lies above the dimmer by depth; the button below
  // reaches 200 units, so it is under both points tested.
  UiWidget& card = Add("card", {0, 0}, {100, 100}, &popup, 1);

  EXPECT_EQ(camera.Raycast(Screen({150, 0})), &dimmer.gameObject()) << "in play, the dimmer takes the tap";
  EXPECT_EQ(camera.Raycast(Screen({0, 0})), &card.gameObject());
  screen.takesPointer = false;
  EXPECT_EQ(camera.Raycast(Screen({150, 0})), &button.gameObject()) << "through the dimmer";
  EXPECT_EQ(camera.Raycast(Screen({0, 0})), nullptr) << "the card left takes the tap and does nothing";
}

TEST_F(UiCameraTest, ClickNeedsPressAndReleaseOnTheSameWidgetWithoutADrag) {
  auto& button = Add("button", {0, 0}, {200, 100}).gameObject().AddComponent<engine::UiButton>();
  Add("other", {0, 300}, {200, 100});
  int clicks = 0;
  button.onClick.Add([&] { ++clicks; });

  Tap({0, 0});
  EXPECT_EQ(clicks, 1) << "down and up in one frame";

  // Moves about 7 units from the press point, which still counts as holding still.
  Press({0, 0});
  MoveTo({5, 5});  // below the drag threshold
  Release({5, 5});
  EXPECT_EQ(clicks, 2);

  Press({0, 0});
  // At x = 90 the pointer is still on the button, whose half width is 100, so it is the distance
  // moved and not leaving the button that cancels the click.
  MoveTo({90, 0});
  MoveTo({0, 0});
  Release({0, 0});
  EXPECT_EQ(clicks, 2) << "a drag is never a click, even back on the button";

  Press({0, 0});
  Release({0, 300});
  EXPECT_EQ(clicks, 2) << "released over another widget";
}

// Three nested widgets with the icon on top. The card handles clicks and the panel handles clicks
// and drags, so the same press point leads to different receivers depending on the gesture.
TEST_F(UiCameraTest, EventsGoToTheNearestAncestorThatTakesThem) {
  UiWidget& panel = Add("panel", {0, 0}, {600, 600}, nullptr, 0, false);
  auto& panelTrigger = panel.gameObject().AddComponent<UiEventTrigger>();
  UiWidget& card = Add("card", {0, 0}, {200, 200}, &panel.gameObject());
  auto& cardTrigger = card.gameObject().AddComponent<UiEventTrigger>();
  UiWidget& icon = Add("icon", {0, 0}, {50, 50}, &card.gameObject(), 1);

  std::vector<std::string> seen;
  cardTrigger.onClick.Add([&] { seen.push_back("card click"); });
  // Must stay silent: an event stops at the first ancestor that handles it and does not go on to
  // the panel as well.
  panelTrigger.onClick.Add([&] { seen.push_back("panel click"); });
  panelTrigger.onDragStart.Add([&] { seen.push_back("panel drag start"); });
  panelTrigger.onDragEnd.Add([&] { seen.push_back("panel drag end"); });

  Tap({0, 0});
  ASSERT_EQ(seen, (std::vector<std::string>{"card click"}))
      << "the icon has no handler; its card takes the click";

  seen.clear();
  Press({0, 0});
  MoveTo({100, 0});
  Release({100, 0});
  EXPECT_EQ(seen, (std::vector<std::string>{"panel drag start", "panel drag end"}))
      << "the card takes clicks only, so its drag goes on up";
  EXPECT_EQ(camera.Raycast(Screen({0, 0})), &icon.gameObject()) << "the hit itself is still the icon";
}

// The way is -200 to -195 to -100 to 200, steps of 5, 95 and 300 units. The sum of 400 includes
// the first 5, so the travel made before the drag began must reach onDrag too.
TEST_F(UiCameraTest, DragStartsPastTheThresholdAndEndsOnTheLastHit) {
  UiWidget& slotA = Add("0", {-200, 0}, {150, 150});
  UiWidget& slotB = Add("1", {200, 0}, {150, 150});
  auto& trigger = slotA.gameObject().AddComponent<UiEventTrigger>();
  auto& targetB = slotB.gameObject().AddComponent<UiEventTrigger>();
  int starts = 0, ends = 0;
  Vec2 moved;
  GameObject* hitAtEnd = nullptr;
  GameObject* dropped = nullptr;
  trigger.onDragStart.Add([&] { ++starts; });
  trigger.onDrag.Add([&](Vec2 delta) { moved = moved + delta; });
  trigger.onDragEnd.Add([&] {
    ++ends;
    // Read inside the handler, because the test needs the hit as it stands when the drag ends, not
    // after later input.
    hitAtEnd = engine::UiCamera::lastHit();
  });
  targetB.onDrop.Add([&](GameObject* what) { dropped = what; });

  Press({-200, 0});
  EXPECT_EQ(engine::UiCamera::lastHit(), &slotA.gameObject());
  MoveTo({-195, 0});
  EXPECT_EQ(starts, 0) << "5 units is below the threshold";
  MoveTo({-100, 0});
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(camera.dragging());
  MoveTo({200, 0});
  Release({200, 0});
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_NEAR(moved.x, 400, 1e-3) << "the drag events add up to the whole way";
  EXPECT_EQ(hitAtEnd, &slotB.gameObject());
  EXPECT_EQ(dropped, &slotA.gameObject()) << "the drop names what was dragged";

  // The slots reach only 75 units up and down, so a release at y = 400 is over neither.
  Press({-200, 0});
  MoveTo({0, 400});
  Release({0, 400});
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(hitAtEnd, nullptr) << "dropped over no widget";
}

TEST_F(UiCameraTest, DragOverAndOutFollowThePointer) {
  UiWidget& source = Add("source", {-300, 0}, {100, 100});
  // The empty callback is what makes the source take drags: an object without a drag handler is
  // passed over.
  source.gameObject().AddComponent<UiEventTrigger>().onDragStart.Add([] {});
  auto& bin = Add("Delete", {300, 0}, {100, 100}).gameObject().AddComponent<UiEventTrigger>();
  std::vector<std::string> seen;
  bin.onDragOver.Add([&](GameObject* g) { seen.push_back("over " + g->name()); });
  bin.onDragOut.Add([&](GameObject* g) { seen.push_back("out " + g->name()); });

  Press({-300, 0});
  MoveTo({0, 0});
  MoveTo({300, 0});
  // Still inside the bin, which spans x 250 to 350, so no second "over" may be recorded.
  MoveTo({310, 0});
  MoveTo({0, 0});
  Release({0, 0});
  EXPECT_EQ(seen, (std::vector<std::string>{"over source", "out source"}));
}

TEST_F(UiCameraTest, AWidgetDestroyedDuringADragIsForgotten) {
  UiWidget& car = Add("car", {0, 0}, {100, 100});
  auto& trigger = car.gameObject().AddComponent<UiEventTrigger>();
  int ends = 0;
  // Needed for the car to take the drag at all; without it, the zero count of ends would prove
  // nothing.
  trigger.onDragStart.Add([] {});
  trigger.onDragEnd.Add([&] { ++ends; });

  Press({0, 0});
  MoveTo({100, 0});
  // Destroys the car in mid-drag while the camera still refers to it as the pressed object. The
  // moves that follow run frames with the object gone, and the release must find nothing to
  // deliver to.
  scene.Destroy(&car.gameObject());
  MoveTo({200, 0});  // the destruction happens at the end of this frame
  MoveTo({300, 0});
  Release({300, 0});
  EXPECT_EQ(ends, 0) << "nothing is delivered to a destroyed object";
  EXPECT_EQ(engine::UiCamera::lastHit(), nullptr);
  EXPECT_EQ(camera.pressedObject(), nullptr);
}

// The root is moved to z = 50, so the z of the result shows that the point is placed on the root's
// plane and not at zero.
TEST_F(UiCameraTest, ConvertsThePointerToTheWorldPositionOfTheRoot) {
  uiObject.transform().localPosition = {0, 0, 50};
  Press({120, -40});
  const engine::Vec3 world = engine::UiCamera::lastWorldPosition();
  EXPECT_NEAR(world.x, 120, 1e-3);
  EXPECT_NEAR(world.y, -40, 1e-3);
  EXPECT_NEAR(world.z, 50, 1e-3);
}

}  // namespace
