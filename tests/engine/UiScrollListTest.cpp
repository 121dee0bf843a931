/*
 * Drives a scroll list through simulated frames and checks where its content comes to rest. Each
 * test calls Build first, then moves the content either by centring a card or by a pointer drag,
 * runs frames until the spring has had time to settle, and reads the content's local position.
 * With 300-unit cells, card i rests in the middle when the content's x is -300 * i, so most
 * expected numbers follow from that.
 */
#include "engine/ui/UiScrollList.h"

#include "UiTestScene.h"
#include "engine/ui/UiCenterOnChild.h"
#include "engine/ui/UiGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::UiCenterOnChild;
using engine::UiGrid;
using engine::UiScrollList;
using engine::Vec2;

// A viewport with a scroll list, its content laid out by a grid, and `count` cards.
class UiScrollListTest : public UiTestScene {
 protected:
  // The cards are named "0", "1" and so on, matching their index in `cards`, so a test can look
  // one up by name and compare it by pointer. The viewport is not a raycast target, the cards are.
  void Build(UiScrollList::Movement movement, int count, float cell) {
    engine::UiWidget& view = Add("List", {0, 0}, {600, 400}, nullptr, 0, false);
    view.clipChildren = true;
    list = &view.gameObject().AddComponent<UiScrollList>();
    list->movement = movement;
    content = &scene.CreateObject("Grid", &view.gameObject());
    auto& grid = content->AddComponent<UiGrid>();
    grid.arrangement = movement == UiScrollList::Movement::Horizontal ? UiGrid::Arrangement::Horizontal
                                                                      : UiGrid::Arrangement::Vertical;
    grid.cellWidth = grid.cellHeight = cell;
    for (int i = 0; i < count; ++i)
      cards.push_back(&Add(std::to_string(i), {0, 0}, {cell - 50, cell - 50}, content).gameObject());
    // The cards are all created at the origin; this frame lets the grid spread them out before a
    // test measures or drags anything.
    runner.RunFrames(1);
  }
  float x() const { return content->transform().localPosition.x; }
  float y() const { return content->transform().localPosition.y; }
  // Drags in small steps, then holds still so the release carries no speed.
  void SlowDrag(Vec2 from, Vec2 to) {
    Press(from);
    for (int i = 1; i <= 10; ++i) MoveTo(from + (to - from) * (i / 10.0f));
    runner.RunFrames(10);
    Release(to);
  }

  // These stay null or empty until Build has run.
  UiScrollList* list = nullptr;
  GameObject* content = nullptr;
  std::vector<GameObject*> cards;
};

TEST_F(UiScrollListTest, CentringOnANamedChildSpringsThereAndCallsBackOnce) {
  Build(UiScrollList::Movement::Horizontal, 5, 300);
  auto& centre = content->AddComponent<UiCenterOnChild>();
  std::vector<GameObject*> centred;
  int finished = 0;
  centre.onCenter = [&](GameObject* card) { centred.push_back(card); };
  centre.onFinished.Add([&] { ++finished; });

  centre.CenterOn("3");
  float last = x();
  // The bounds are checked on every frame because an overshoot that later settled would pass a
  // check of the end position alone. Card 3 sits at 3 * 300, hence -900.
  for (int frame = 0; frame < 120; ++frame) {
    runner.RunFrames(1);
    EXPECT_LE(x(), last + 1e-4f) << "moves one way only";
    EXPECT_GE(x(), -900.0f) << "never past the card";
    last = x();
  }
  EXPECT_FLOAT_EQ(x(), -900.0f);
  EXPECT_EQ(centred, (std::vector<GameObject*>{cards[3]}));
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(centre.centeredObject(), cards[3]);
  const auto rect = root.ScreenRect(cards[3]);
  ASSERT_TRUE(rect.has_value());
  EXPECT_NEAR(rect->x + rect->w / 2, 540, 1e-3) << "the card sits in the middle of the screen";

  // An unknown name and an object outside the content are both ignored, so the count of callbacks
  // stays at one.
  centre.CenterOn("no such card");
  centre.CenterOn(&uiObject);
  EXPECT_EQ(centred.size(), 1u) << "only the content's own children can be centred";
}

TEST_F(UiScrollListTest, AStrongerSpringArrivesInFewerFrames) {
  Build(UiScrollList::Movement::Horizontal, 5, 300);
  auto& centre = content->AddComponent<UiCenterOnChild>();
  auto framesToArrive = [&](float strength, const char* card) {
    centre.springStrength = strength;
    centre.CenterOn(card);
    int frames = 0;
    // The cap turns a spring that never settles into a failed expectation instead of a hung test.
    while (centre.moving() && frames < 1000) {
      runner.RunFrames(1);
      ++frames;
    }
    return frames;
  };
  // Both runs cover the same 1200 units, out to card 4 and back to card 0, so their frame counts
  // compare fairly.
  const int weak = framesToArrive(5, "4");
  const int strong = framesToArrive(20, "0");
  EXPECT_LT(strong, weak);
  EXPECT_LT(weak, 1000) << "even a weak spring arrives";
  EXPECT_FLOAT_EQ(x(), 0.0f);
}

TEST_F(UiScrollListTest, ReleasingADragCentresTheNearestCard) {
  Build(UiScrollList::Movement::Horizontal, 5, 300);
  auto& centre = content->AddComponent<UiCenterOnChild>();
  std::vector<GameObject*> centred;
  centre.onCenter = [&](GameObject* card) { centred.push_back(card); };

  SlowDrag({0, 0}, {-400, 20});
  EXPECT_NEAR(y(), 0.0f, 1e-4) << "a horizontal list ignores the vertical part";
  runner.RunFrames(120);
  EXPECT_FLOAT_EQ(x(), -300.0f) << "card 1 was 100 units from the middle, card 2 200";
  EXPECT_EQ(centred, (std::vector<GameObject*>{cards[1]}));
}

TEST_F(UiScrollListTest, ContentPulledOutOfTheViewSpringsBack) {
  // Five rows of 100 in a view 400 high: the content may sit between y 150 and 250.
  Build(UiScrollList::Movement::Vertical, 5, 100);
  for (GameObject* card : cards) card->GetComponent<engine::UiWidget>()->size = {500, 100};

  // The drag leaves the content below its range, at -100, so it must rise to 150. The next drag
  // adds 90 to reach 240, and the last would reach 330 and is brought back to 250.
  SlowDrag({0, 0}, {0, -100});
  runner.RunFrames(120);
  EXPECT_NEAR(y(), 150.0f, 0.1f) << "the first row's top meets the view's top";
  EXPECT_NEAR(x(), 0.0f, 1e-4);

  SlowDrag({0, 100}, {0, 190});
  runner.RunFrames(120);
  EXPECT_NEAR(y(), 240.0f, 0.1f) << "within the range it stays where it was left";

  SlowDrag({0, 100}, {0, 190});
  runner.RunFrames(120);
  EXPECT_NEAR(y(), 250.0f, 0.1f) << "the last row's bottom meets the view's bottom";
}

}  // namespace
