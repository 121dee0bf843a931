/*
 * Plays the player's drags on the garage's yard of twelve slots and checks what each drop does:
 * move, swap, merge, sale, choice of race car, or nothing. A test seeds the slots' levels, the
 * gold and the highest level reached, opens the garage, drags, and then compares the yard, the
 * saved keys and the widgets, in that order of steps. A merge finishes only after its animation,
 * so tests that read the merged level run kMergeSeconds first.
 */
#include <gtest/gtest.h>

#include "core/GameTables.h"
#include "core/SaveManager.h"
#include "core/TableColumns.h"
#include "data/GameData.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSprite.h"
#include "garage/MainPanel.h"
#include "garage/NewCarPanel.h"
#include "garage/UICarPosition.h"
#include "rewards/NoticePanel.h"
#include "support/GarageFixture.h"

namespace {

using YardDragTest = GarageFixture;

// What the merge animation lasts: the left half's slide.
constexpr float kMergeSeconds = 0.4f;

// Needs both halves: the text alone would not tell an open notice from a closed one that still
// holds it.
bool NoticeShows(int id) {
  const NoticePanel* notice = NoticePanel::instance();
  return notice->gameObject().activeSelf() && notice->content->text() == GameData::LanguageData.at(id);
}

TEST_F(YardDragTest, DroppingOnAnEmptySlotMovesTheCarWithItsTiming) {
  Seed({3}, 0, 3);
  OpenGarage();
  // A timing other than zero, so finding the same value in slot 5 shows that it came along with
  // the car.
  Slot(0)._lastTime = 0.25f;
  DragToSlot(0, 5);
  EXPECT_EQ(Yard()[0], 0);
  EXPECT_EQ(Yard()[5], 3);
  EXPECT_EQ(Slot(5)._lastTime, 0.25f);
  // Both keys have to be right: a stale 3 under slot 0 would leave the car in the save twice.
  EXPECT_EQ(SaveManager::LoadInt("UICarPosition_0"), 0);
  EXPECT_EQ(SaveManager::LoadInt("UICarPosition_5"), 3);
  EXPECT_FALSE(Slot(0).car->gameObject().activeSelf());
  EXPECT_EQ(Slot(5).car->spriteName(), "3");
}

TEST_F(YardDragTest, DroppingOnAnotherLevelSwapsTheCarsAndTheirTimings) {
  Seed({2, 4}, 0, 4);
  OpenGarage();
  // Two different timings tell a swap from a copy: slot 0 must end with 0.2 and slot 1 with 0.1.
  Slot(0)._lastTime = 0.1f;
  Slot(1)._lastTime = 0.2f;
  DragToSlot(1, 0);
  EXPECT_EQ(Yard()[0], 4);
  EXPECT_EQ(Yard()[1], 2);
  EXPECT_EQ(Slot(0)._lastTime, 0.2f);
  EXPECT_EQ(Slot(1)._lastTime, 0.1f);
  EXPECT_EQ(Slot(1).level->text(), "2");
}

TEST_F(YardDragTest, DroppingOnItsOwnSlotOrNowhereRestoresTheCar) {
  Seed({2}, 0, 2);
  OpenGarage();
  Slot(0)._lastTime = 0.1f;
  // First the car's own slot, then a part of the screen that is no slot. The second pass starts
  // from what the first one left.
  for (const char* target : {"Buttons/MergeCar/Grid/0", "Top/Level"}) {
    SCOPED_TRACE(target);
    Drag(SlotPath(0), target);
    EXPECT_EQ(Yard()[0], 2);
    EXPECT_EQ(Slot(0)._lastTime, 0.1f);
    EXPECT_EQ(Slot(0).car->alpha, 1.0f);
    EXPECT_FALSE(NoticePanel::instance()->gameObject().activeSelf());
    // A drag that has ended hides the ghost but keeps the object, so the pointer must be set
    // before it is read.
    ASSERT_NE(UICarPosition::cameraDropItem, nullptr);
    EXPECT_FALSE(UICarPosition::cameraDropItem->gameObject().activeSelf()) << "the ghost is put away";
  }
}

TEST_F(YardDragTest, DraggingAnEmptySlotShowsNoGhost) {
  Seed({}, 0);
  OpenGarage();
  DragToSlot(0, 1);
  EXPECT_FALSE(Slot(0).drag);
  // The ghost pointer is static, so this also needs any ghost of an earlier test to be gone.
  EXPECT_EQ(UICarPosition::cameraDropItem, nullptr);
  EXPECT_EQ(Yard(), std::vector<int>(12, 0));
}

TEST_F(YardDragTest, WhileDraggingTheGhostFollowsAndTheMergeCandidatesFlash) {
  Seed({2, 2, 3, 2}, 0, 3);
  OpenGarage();
  // Pointer input takes screen positions, so the slot's centre comes from its rectangle on the
  // screen.
  const auto centre = [&](int slot) {
    const auto r = engine::UiRoot::Current()->ScreenRect(&Slot(slot).gameObject());
    return engine::Vec2{r->x + r->w / 2, r->y + r->h / 2};
  };
  engine().input().PointerDown(centre(0));
  // The press gets a frame of its own before the pointer moves; the drag is then left unfinished,
  // to look at it midway.
  RunFrames(1);
  engine().input().PointerMove(centre(4));
  RunFrames(2);
  ASSERT_TRUE(Slot(0).drag);
  ASSERT_NE(UICarPosition::cameraDropItem, nullptr);
  EXPECT_TRUE(UICarPosition::cameraDropItem->gameObject().activeInHierarchy());
  EXPECT_EQ(UICarPosition::cameraDropItem->spriteName(), "2");
  const engine::Vec3 ghost = UICarPosition::cameraDropItem->transform().position();
  const engine::Vec3 target = Slot(4).gameObject().transform().position();
  EXPECT_NEAR(ghost.x, target.x, 1.0f);
  EXPECT_NEAR(ghost.y, target.y, 1.0f);
  EXPECT_EQ(Slot(0).car->alpha, 0.5f);
  // Slots 1 and 3 hold level 2 like the dragged car, so they flash; slot 2 holds a 3, and slot 0
  // is the source itself.
  EXPECT_TRUE(Slot(1).shanshuo->activeSelf());
  EXPECT_TRUE(Slot(3).shanshuo->activeSelf());
  EXPECT_FALSE(Slot(2).shanshuo->activeSelf()) << "another level is no candidate";
  EXPECT_FALSE(Slot(0).shanshuo->activeSelf());

  engine().input().PointerUp(centre(4));
  RunFrames(1);
  for (int i : {1, 3}) EXPECT_FALSE(Slot(i).shanshuo->activeSelf());
}

TEST_F(YardDragTest, MergingTwoEqualCarsMakesTheNextLevelWhenTheHalvesMeet) {
  Seed({5, 5}, 0, 9);
  OpenGarage();
  // Read before the drag, while both level 5 cars still earn; the drop already takes one of them
  // out of the yard.
  const int64_t perSecond = garage().secondGold;
  DragToSlot(1, 0);
  EXPECT_EQ(Yard()[1], 0);
  EXPECT_EQ(Yard()[0], 5) << "the target earns at its old level until the merge is over";
  EXPECT_EQ(Played("Music/Merge"), 1);
  // The merge is counted at the drop, though slot 0 turns into a 6 only when the animation ends.
  EXPECT_EQ(GameData::instance().GetTotalNumberCars_Merge(6), 1);
  EXPECT_EQ(garage().merge, 1);
  EXPECT_TRUE(garage().leftCar->gameObject().activeInHierarchy());
  EXPECT_EQ(garage().mergeEffect->parent(), &Slot(0).gameObject());

  RunSeconds(kMergeSeconds);
  EXPECT_EQ(Yard()[0], 6);
  EXPECT_EQ(SaveManager::LoadInt("UICarPosition_0"), 6);
  EXPECT_FALSE(garage().leftCar->gameObject().activeSelf());
  EXPECT_EQ(perSecond, 2 * FieldInt64(GameData::shopData.at(5), ShopCol::goldPerSecond));
  EXPECT_EQ(garage().secondGold, FieldInt64(GameData::shopData.at(6), ShopCol::goldPerSecond));
  EXPECT_FALSE(NewCarPanel::instance()->gameObject().activeSelf()) << "level 6 is not a new highest car";
}

TEST_F(YardDragTest, AMergeToANewHighestLevelOpensTheNewCarPanelOnce) {
  // The highest level so far is 4, so the merged 5 is a new record and takes the new-car path.
  Seed({4, 4}, 0, 4);
  OpenGarage();
  DragToSlot(0, 1);
  EXPECT_EQ(Played("Music/Merge"), 0) << "the new-car panel plays its own sound";
  RunSeconds(kMergeSeconds);
  EXPECT_EQ(Yard()[1], 5);
  EXPECT_EQ(GameData::instance().maxCarLevel(), 5);
  EXPECT_EQ(GameData::instance().selectCar(), 5);
  EXPECT_EQ(SaveManager::LoadInt("_maxCarLevel"), 5);
  EXPECT_TRUE(NewCarPanel::instance()->gameObject().activeSelf());
  EXPECT_EQ(NewCarPanel::instance()->carLevel, 5);
  EXPECT_EQ(Played("Music/newcar"), 1);
  EXPECT_EQ(garage().Avatar->child(0)->name(), "5") << "the new car stands on the stand";
  EXPECT_GT(garage().CloseNewCarEffectTimer, 0.0f);
  // Runs on past the merge to show that the sound is not started a second time.
  RunSeconds(1.0f);
  EXPECT_EQ(Played("Music/newcar"), 1);
}

TEST_F(YardDragTest, TwoTopLevelCarsCannotMerge) {
  // Takes the shop's row count as the top level, which holds while its levels run from 1 without
  // gaps.
  const int top = static_cast<int>(GameData::shopData.size());
  Seed({top, top}, 0, top);
  OpenGarage();
  DragToSlot(0, 1);
  EXPECT_TRUE(NoticeShows(502));
  EXPECT_EQ(Yard()[0], top);
  EXPECT_EQ(Yard()[1], top);
  // A refused merge must not count towards the advert limit.
  EXPECT_EQ(garage().merge, 0);
}

TEST_F(YardDragTest, SellingTheOnlyCarPaysItsPriceBackAndEmptiesTheYard) {
  Seed({4}, 100, 4);
  OpenGarage();
  DragToSlot(0, 0);  // a drag that goes nowhere leaves the bin's effect hidden
  engine::GameObject& bin = Object("Buttons/Delete");
  // Checked hidden before the sale, or the last check could pass without the sale starting the
  // effect.
  EXPECT_FALSE(bin.child(0)->activeSelf());
  Drag(SlotPath(0), "Buttons/Delete");
  RunSeconds(0.5f);
  // The only car is the yard's best: the player says Sell first.
  Tap("/UI Root/SellPanel/contents/Sell");
  EXPECT_EQ(Yard(), std::vector<int>(12, 0));
  EXPECT_EQ(Gold(), 100 + FieldInt64(GameData::shopData.at(4), ShopCol::sellGold));
  EXPECT_EQ(garage().secondGold, 0);
  EXPECT_EQ(Played("Music/BuyCar"), 1);
  EXPECT_TRUE(bin.child(0)->activeSelf()) << "the bin's effect plays";
}

TEST_F(YardDragTest, DroppingOnTheStandMakesTheCarTheRaceCar) {
  Seed({1, 6}, 0, 6);
  OpenGarage();
  // Starts from car 1, so the drop has to change the choice to 6 rather than find it there
  // already.
  GameData::instance().setSelectCar(1);
  garage().SetAvatar();
  Drag(SlotPath(1), "Top/Car");
  EXPECT_EQ(GameData::instance().selectCar(), 6);
  EXPECT_EQ(garage().Avatar->child(0)->name(), "6");
  EXPECT_EQ(Yard()[1], 6) << "the car stays in the yard";
}

TEST_F(YardDragTest, EveryMergeADlimitthMergeMakesAnAdvertRequest) {
  // Four pairs of level 1. With 2 as the highest level so far, no merge makes a new record.
  Seed({1, 1, 1, 1, 1, 1, 1, 1}, 0, 2);
  OpenGarage();
  garage().mergeADlimit = 3;
  std::vector<int> counts;
  for (int pair = 0; pair < 4; ++pair) {
    DragToSlot(2 * pair, 2 * pair + 1);
    // Read right after each drop, as the count does not wait for the animation. With a limit of 3
    // the third merge sets it back to 0, and the fourth makes it 1.
    counts.push_back(garage().merge);
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 0, 1}));
}

// While the first-run guide waits for its merge, the only move it accepts is a merge from "1".
TEST_F(YardDragTest, TheGuidesMergeStepAcceptsOnlyTheMergeFromSlot1) {
  struct Case {
    const char* from;
    const char* to;
    bool merges;
  };
  const Case cases[] = {
      {"Buttons/MergeCar/Grid/1", "Buttons/MergeCar/Grid/2", false},  // another level
      {"Buttons/MergeCar/Grid/1", "Buttons/MergeCar/Grid/5", false},  // an empty slot
      {"Buttons/MergeCar/Grid/3", "Buttons/MergeCar/Grid/0", false},  // a merge from another slot
      {"Buttons/MergeCar/Grid/1", "Buttons/Delete", false},
      {"Buttons/MergeCar/Grid/1", "Top/Car", false},
      {"Buttons/MergeCar/Grid/1", "Buttons/MergeCar/Grid/0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    // Slots 0, 1 and 3 all hold level 1, so the drag from 3 to 0 would be a valid merge without
    // the guide. Seeding again keeps each case apart.
    Seed({1, 1, 2, 1}, 0, 2);
    OpenGarage();
    // Closes a notice left by the case before, which would otherwise pass for this one's refusal.
    NoticePanel::instance()->Close();
    garage().NoviceGuide = true;
    garage().guideStep = 1;
    Drag(c.from, c.to);
    // Refused cases wait as well, so a merge wrongly let through would have finished and would
    // show in slot 0.
    RunSeconds(kMergeSeconds);
    EXPECT_EQ(NoticeShows(504), !c.merges);
    EXPECT_EQ(Yard()[0], c.merges ? 2 : 1);
    EXPECT_EQ(Yard()[1], c.merges ? 0 : 1);
    EXPECT_EQ(garage().NoviceGuide, !c.merges) << "the merge ends the guide";
    EXPECT_EQ(Gold(), 0) << "nothing is sold";
    // A drop on the stand let through would have chosen the level 1 car.
    EXPECT_EQ(GameData::instance().selectCar(), 2);
  }
}

}  // namespace
