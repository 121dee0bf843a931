// A player action in the garage: stored as one commit, never half; a merge still playing
// locks its slot, and a race started meanwhile sees no garage panel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GameControl.h"
#include "core/SaveManager.h"
#include "data/GameData.h"
#include "engine/store/MemoryStore.h"
#include "garage/CarUpdatePanel.h"
#include "garage/MainPanel.h"
#include "garage/NewCarPanel.h"
#include "garage/UICarPosition.h"
#include "support/GarageFixture.h"

namespace {

// What the merge animation lasts: the left half's slide.
constexpr float kMergeSeconds = 0.4f;

using MergeLockTest = GarageFixture;

TEST_F(MergeLockTest, AThirdCarDroppedOnAMergingSlotStaysWhereItWas) {
  // The third value is the highest level reached so far. With 9 there, a merged level 5 is no new
  // record and no new-car panel gets in the way of the next drag.
  Seed({4, 4, 4}, 0, 9);
  OpenGarage();
  DragToSlot(0, 1);
  ASSERT_TRUE(Slot(1).merging());
  DragToSlot(2, 1);
  EXPECT_EQ(Yard()[2], 4) << "the drop was refused";
  RunSeconds(kMergeSeconds);
  EXPECT_EQ(Yard(), (std::vector<int>{0, 5, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // One merge to level 5 and none to level 6 shows that the third car was neither merged in nor
  // counted, even though it has the same level as the two halves.
  EXPECT_EQ(GameData::instance().GetTotalNumberCars_Merge(5), 1);
  EXPECT_EQ(GameData::instance().GetTotalNumberCars_Merge(6), 0);
  EXPECT_EQ(garage().merge, 1);

  // Once the merge is over the slot takes drops again.
  DragToSlot(2, 0);
  EXPECT_EQ(Yard()[0], 4);
}

TEST_F(MergeLockTest, AMergingSlotStartsNoDragAndCannotBeSold) {
  Seed({6, 6}, 100, 9);
  OpenGarage();
  DragToSlot(0, 1);
  ASSERT_TRUE(Slot(1).merging());
  // Two different gestures start from the merging slot, one to the sell button and one to an empty
  // slot. Both have to fail at the start of the drag, before either target is asked.
  Drag(SlotPath(1), "Buttons/Delete");
  EXPECT_FALSE(Slot(1).drag);
  EXPECT_EQ(Gold(), 100) << "nothing was sold";
  DragToSlot(1, 5);
  EXPECT_EQ(Yard()[5], 0) << "nothing was moved";
  RunSeconds(kMergeSeconds);
  EXPECT_FALSE(Slot(1).merging());
  EXPECT_EQ(Yard()[1], 7);
  EXPECT_EQ(SaveManager::LoadInt("UICarPosition_1"), 7);
}

TEST_F(MergeLockTest, ThreeCarsBelowTheTopNeverMakeALevelAboveIt) {
  // Taken from the game's tables and not written as a number, so that the test still holds when
  // levels are added.
  const int top = GameData::TopCarLevel();
  Seed({top - 1, top - 1, top - 1}, 0, top - 1);
  OpenGarage();
  DragToSlot(0, 1);
  // This drop comes while slot 1 is still merging and is refused, which leaves the third car in
  // slot 2 for the later drag.
  DragToSlot(2, 1);
  RunSeconds(kMergeSeconds);
  DragToSlot(2, 1);  // a car one below onto the top car: a swap, never a merge
  RunSeconds(kMergeSeconds);
  EXPECT_EQ(SaveManager::LoadInt("_maxCarLevel"), top);
  for (int level : Yard()) EXPECT_LE(level, top);
  EXPECT_EQ(GameData::instance().GetTotalNumberCars_Merge(top + 1), 0);
}

TEST_F(MergeLockTest, ADecidedMergeIsStoredBeforeItsAnimationEnds) {
  // The highest level so far is 4, so the merge to 5 is a new record. That is why the highest
  // level and the selected car change in the save along with the two slots.
  Seed({4, 4}, 0, 4);
  OpenGarage();
  DragToSlot(0, 1);
  ASSERT_TRUE(Slot(1).merging());
  // A game killed now reopens with the merged car.
  EXPECT_EQ(SaveManager::LoadInt("UICarPosition_0"), 0);
  // The result is already in the save while the halves are still sliding, so the animation only
  // shows a decision that has been made.
  EXPECT_EQ(SaveManager::LoadInt("UICarPosition_1"), 5);
  EXPECT_EQ(SaveManager::LoadInt("_maxCarLevel"), 5);
  EXPECT_EQ(SaveManager::LoadInt("_selectCar"), 5);
  EXPECT_EQ(SaveManager::LoadInt("merge5"), 1);
  EXPECT_FALSE(NewCarPanel::instance()->gameObject().activeSelf()) << "celebrated when the halves meet";
}

TEST_F(MergeLockTest, ARaceStartedDuringAMergeGetsTheNewCarAndThePanelWaitsForTheGarage) {
  Seed({4, 4}, 0, 4);
  OpenGarage();
  DragToSlot(0, 1);
  ASSERT_TRUE(Slot(1).merging());
  // The road's end gate; the rest of the road is not needed here.
  GameControl::GetInstance()->menObj = &scene().CreateObject("men");
  // Starting the race has to finish the merge at once, since the race takes its model from the
  // stand and would otherwise mount the old car.
  garage().StartGame();
  EXPECT_FALSE(Slot(1).merging()) << "the merge ends before the race";
  EXPECT_EQ(garage().Avatar->child(0)->name(), "5") << "the race mounts the model on the stand";
  // Longer than the 0.4 s of the merge, so a celebration still tied to the old animation would
  // have shown up by now.
  RunSeconds(1.0f);
  EXPECT_FALSE(NewCarPanel::instance()->gameObject().activeSelf()) << "no garage panel over the race";
  EXPECT_EQ(Played("Music/newcar"), 0);

  // Coming back to the garage releases the celebration that was held back, one frame later. The
  // second opening below must not release it again.
  garage().ButtonOpen();
  RunFrames(1);
  EXPECT_TRUE(NewCarPanel::instance()->gameObject().activeSelf());
  EXPECT_EQ(NewCarPanel::instance()->carLevel, 5);
  EXPECT_EQ(Yard()[1], 5);
  garage().ButtonOpen();
  EXPECT_EQ(Played("Music/newcar"), 1) << "celebrated once";
}

// Counts the outermost transactions and where every write fell.
class CountingStore : public engine::MemoryStore {
 public:
  // Each write is counted first and then passed on unchanged, so the game reads back the same
  // values as from a plain memory store.
  void SetInt(std::string_view key, int32_t value) override {
    Count();
    MemoryStore::SetInt(key, value);
  }
  void SetFloat(std::string_view key, float value) override {
    Count();
    MemoryStore::SetFloat(key, value);
  }
  void SetString(std::string_view key, std::string_view value) override {
    Count();
    MemoryStore::SetString(key, value);
  }
  // Transactions may be nested, and only the step from depth 0 to 1 counts as a commit. Begin,
  // begin, write, end, end gives one outermost transaction and one write inside.
  void BeginTransaction() override {
    if (depth_++ == 0) ++outermost;
  }
  void EndTransaction() override { --depth_; }

  // Clears the counters but not the depth, so it belongs between transactions and not within one.
  void Reset() { outermost = inside = outside = 0; }

  int outermost = 0;
  int inside = 0;
  int outside = 0;

 private:
  // Picks the counter by the current depth and raises that one.
  void Count() { ++(depth_ > 0 ? inside : outside); }
  int depth_ = 0;
};

// One player action to be measured: the yard and highest level to seed, an optional preparation
// whose writes are not counted, and the action itself. The preparation may be null, but the action
// is always called.
struct ActionCase {
  const char* name;
  std::vector<int> yard;
  int maxCarLevel;
  std::function<void(GarageFixture&)> setUp;
  std::function<void(GarageFixture&)> act;
  // The keys the action writes at least.
  int writes;
};

class OneCommitTest : public GarageFixture, public ::testing::WithParamInterface<ActionCase> {
 protected:
  // The counting store goes in before the test seeds anything, so the seed and the game work on
  // the same store.
  OneCommitTest() { SaveManager::Attach(&counting); }
  // Puts the fixture's own store back while the counting one still exists. Members are destroyed
  // after this body, and the base class after them, so without this line the save manager would
  // point to a destroyed store during the base class's teardown.
  ~OneCommitTest() override { SaveManager::Attach(&auditedStore); }
  CountingStore counting;

 public:
  // Slot ticks would be writes of their own; the action is measured alone.
  void StopTicks() {
    // A last tick set far ahead of the clock means that no slot comes due while the action runs.
    for (UICarPosition* slot : garage().postionList) slot->_lastTime = 1e9f;
  }
  using GarageFixture::Drag;
  using GarageFixture::DragToSlot;
  using GarageFixture::FinishVideo;
  using GarageFixture::garage;
  using GarageFixture::RunSeconds;
  using GarageFixture::Slot;
  using GarageFixture::Tap;
};

TEST_P(OneCommitTest, IsExactlyOneTransactionHoldingAllItsWrites) {
  const ActionCase& c = GetParam();
  Seed(c.yard, 1'000'000, c.maxCarLevel);
  OpenGarage();
  if (c.setUp) c.setUp(*this);
  static_cast<OneCommitTest*>(this)->StopTicks();
  // The counters are cleared last, after seeding, opening and preparing, all of which may write
  // too.
  counting.Reset();
  c.act(*this);
  // The three checks belong together. One commit with no write outside it would also hold for an
  // action that stored nothing, and the least number of writes rules that out.
  EXPECT_EQ(counting.outermost, 1);
  EXPECT_EQ(counting.outside, 0);
  EXPECT_GE(counting.inside, c.writes);
}

// The car of slot 0 dropped on slot 1, and the merge played out.
void MergeSlot0Into1(GarageFixture& f) {
  auto& t = static_cast<OneCommitTest&>(f);
  t.DragToSlot(0, 1);
  t.RunSeconds(kMergeSeconds);
}

// The first member of each row becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Actions, OneCommitTest,
    ::testing::Values(
        ActionCase{"Purchase",
                   {},
                   1,
                   nullptr,
                   [](GarageFixture& f) { static_cast<OneCommitTest&>(f).Tap("Buttons/AddCar"); },
                   5},
        ActionCase{"Merge", {3, 3}, 5, nullptr, MergeSlot0Into1, 6},
        ActionCase{"MergeToANewHighestCar", {5, 5}, 5, nullptr, MergeSlot0Into1, 6},
        ActionCase{"MoveOntoAnEmptySlot",
                   {3},
                   3,
                   nullptr,
                   [](GarageFixture& f) { static_cast<OneCommitTest&>(f).DragToSlot(0, 1); },
                   2},
        ActionCase{"Swap",
                   {3, 4},
                   4,
                   nullptr,
                   [](GarageFixture& f) { static_cast<OneCommitTest&>(f).DragToSlot(0, 1); },
                   2},
        ActionCase{"Sale",
                   {4, 2},
                   4,
                   nullptr,
                   [](GarageFixture& f) {
                     // Slot 1 holds the lower of the two cars, so it is sold on the drop, without
                     // the question asked for the best car.
                     static_cast<OneCommitTest&>(f).Drag("Buttons/MergeCar/Grid/1", "Buttons/Delete");
                   },
                   2},
        ActionCase{
            "SaleOfTheBestCarOnceAsked",
            {4},
            4,
            [](GarageFixture& f) {
              // Dropping the best car only opens the question. That and the wait for the panel
              // belong to the preparation, so the tap on the sell button is measured alone.
              auto& t = static_cast<OneCommitTest&>(f);
              t.Drag("Buttons/MergeCar/Grid/0", "Buttons/Delete");
              t.RunSeconds(0.5f);
            },
            [](GarageFixture& f) { static_cast<OneCommitTest&>(f).Tap("/UI Root/SellPanel/contents/Sell"); },
            2},
        ActionCase{"NewCarVideoReward",
                   {},
                   1,
                   [](GarageFixture& f) {
                     // The panel is opened and the video asked for beforehand, which leaves only
                     // the payout of the reward to be measured.
                     NewCarPanel::instance()->ButtonOpen(5);
                     static_cast<OneCommitTest&>(f).RunSeconds(0.5f);
                     NewCarPanel::instance()->ButtonVideoGet();
                   },
                   [](GarageFixture& f) { static_cast<OneCommitTest&>(f).FinishVideo(true); },
                   1},
        ActionCase{"UpgradeVideoReward",
                   {},
                   1,
                   [](GarageFixture& f) {
                     // A limit of 1 makes this purchase open the upgrade offer. The purchase is a
                     // commit of its own and has to be over before the counters are cleared.
                     auto& t = static_cast<OneCommitTest&>(f);
                     t.garage().BuyCarAdLimit = 1;
                     ASSERT_TRUE(t.garage().BuyCar(2, 0, 0));
                     t.RunSeconds(0.5f);
                     CarUpdatePanel::instance()->ButtonGetUpLevelCar_Video();
                   },
                   [](GarageFixture& f) { static_cast<OneCommitTest&>(f).FinishVideo(true); },
                   1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
