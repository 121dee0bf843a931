/*
 * Checks the guide that leads a new player through the first purchase and the first merge. With
 * nothing seeded, opening the garage starts it at step 0, with a hand on the quick-buy button;
 * buying a car moves it to step 1, where a looping hint shows the drag from slot 1. Other actions
 * are meanwhile refused with notice 504, and merging slot 1 into slot 0 ends the guide and clears
 * its hint. Tests of the second step start with ToStepOne, and a test that expects several
 * refusals in turn hides the notice between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameTables.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSprite.h"
#include "garage/MainPanel.h"
#include "garage/UICarPosition.h"
#include "rewards/NoticePanel.h"
#include "support/GarageFixture.h"

namespace {

class GuideTest : public GarageFixture {
 protected:
  bool NoticeShows(int id) {
    const NoticePanel* notice = NoticePanel::instance();
    return notice->gameObject().activeSelf() && notice->content->text() == GameData::LanguageData.at(id);
  }
  // Called between two refusals, so that a notice left from the first cannot pass for the second.
  void HideNotice() { NoticePanel::instance()->gameObject().SetActive(false); }
  engine::GameObject& Grid() { return Object("Buttons/MergeCar/Grid"); }
  // The shown copies of the drag hint, and the rings left under the grid.
  int Shown(const char* name) {
    // Looks at the grid's direct children and leaves out hidden ones, so an object that is kept
    // but switched off does not count.
    int n = 0;
    for (size_t i = 0; i < Grid().childCount(); ++i) {
      if (Grid().child(i)->name() == name && Grid().child(i)->activeSelf()) ++n;
    }
    return n;
  }
  // A new save: the garage's first opening starts the guide; the first purchase moves it on.
  void ToStepOne() {
    OpenGarage();
    // On failure an ASSERT leaves just this helper; the test that called it runs on.
    ASSERT_TRUE(garage().NoviceGuide);
    Tap("Buttons/AddCar");
    RunFrames(1);
    ASSERT_EQ(garage().guideStep, 1);
  }
};

TEST_F(GuideTest, ANewSaveShowsTheHandOnTheQuickBuyButton) {
  // Nothing is seeded, and that makes it a new save.
  OpenGarage();
  EXPECT_TRUE(garage().NoviceGuide);
  EXPECT_EQ(garage().guideStep, 0);
  EXPECT_TRUE(Object("Buttons/HintFingerTouch").activeSelf());
  EXPECT_EQ(Shown("HintFingerDrag"), 0);
}

TEST_F(GuideTest, AReturningPlayerGetsNoGuide) {
  Seed({1}, 400, 1);
  OpenGarage();
  EXPECT_FALSE(garage().NoviceGuide);
  EXPECT_FALSE(Object("Buttons/HintFingerTouch").activeSelf());
  Tap("Buttons/AddCar");
  // Leaves time for a drag hint to appear, so that its absence means something.
  RunSeconds(3.0f);
  EXPECT_EQ(Shown("HintFingerDrag"), 0);
}

TEST_F(GuideTest, TheFirstPurchaseTakesTheHandAwayAndStartsTheDragHintOnSlotOne) {
  ToStepOne();
  EXPECT_EQ(garage().gameObject().Find("Buttons/HintFingerTouch"), nullptr) << "the hand object is gone";
  std::vector<int> expected(12, 0);
  // The purchase accounts for one car, in slot 1; the one in slot 0 was there before it.
  expected[0] = 1;
  expected[1] = 1;
  EXPECT_EQ(Yard(), expected) << "the car was still bought, into the next free slot";
  ASSERT_NE(garage().Finger, nullptr);
  EXPECT_EQ(garage().Finger->parent(), &Grid());
  EXPECT_TRUE(garage().Finger->activeSelf());
  // The hint begins on slot 1, whose car is the one the player has to drag.
  EXPECT_EQ(garage().Finger->transform().localPosition, Slot(1).transform().localPosition);
}

TEST_F(GuideTest, TheDragHintLoopsOneAtATimeUntilTheFirstMerge) {
  ToStepOne();
  // Kept for comparing addresses and never dereferenced, since the hint's object is replaced while
  // the loop runs.
  engine::GameObject* first = garage().Finger;
  bool ringSeen = false;
  bool replaced = false;
  // Samples 6 s at 60 steps a second, so even a short overlap of two hints is noticed. The flags
  // stay set once the ring or a new hint has been seen.
  for (int i = 0; i < 6 * 60; ++i) {
    RunSeconds(1.0f / 60.0f);
    ASSERT_LE(Shown("HintFingerDrag"), 1) << "never two hints";
    ringSeen = ringSeen || Shown("circle") == 1;
    replaced = replaced || garage().Finger != first;
  }
  EXPECT_TRUE(ringSeen) << "the ring stays where the drag begins while the hand slides";
  EXPECT_TRUE(replaced) << "the hint starts again after it faded";
  EXPECT_TRUE(garage().NoviceGuide);
}

TEST_F(GuideTest, StepOneRefusesAnotherPurchaseTheRaceAndEveryMoveButFromSlotOne) {
  ToStepOne();
  // Enough for the next car, so the refusal is the guide's and not the price's.
  GameData::instance().setGold(garage().getCarNeedGold);
  // Read after the gold was raised, so an unchanged value means that nothing was paid.
  const int64_t gold = Gold();
  Tap("Buttons/AddCar");
  EXPECT_TRUE(NoticeShows(504));
  EXPECT_EQ(Gold(), gold);
  // Slots 0 and 1 are taken, so a purchase would have gone into slot 2.
  EXPECT_EQ(Yard()[2], 0);
  HideNotice();

  Tap("Buttons/Start");
  EXPECT_TRUE(NoticeShows(504));
  EXPECT_TRUE(garage().gameObject().activeSelf()) << "the garage stays";
  HideNotice();

  // Both cars are level 1 and would merge; only the direction is wrong, since the guide wants slot
  // 1 dragged onto slot 0.
  DragToSlot(0, 1);
  RunSeconds(0.5f);
  EXPECT_TRUE(NoticeShows(504)) << "only the car in slot 1 may be merged";
  EXPECT_EQ(Yard()[0], 1);
  EXPECT_EQ(Yard()[1], 1);
  EXPECT_TRUE(garage().NoviceGuide);
}

// What the guide holds back: refused with notice 504 and nothing opened while it runs, opened
// without a notice once it is over.
TEST_F(GuideTest, EveryScreenTheGuideHoldsBackOpensOnceItIsOver) {
  // Holds the handler as a member pointer, so the screens are opened by direct calls and no panel
  // lying over a button can get in the way.
  struct Case {
    const char* what;
    void (MainPanel::*open)();
    const char* opens;
  };
  const Case cases[] = {
      {"shop", &MainPanel::ButtonOpenShop, "/UI Root/ShopPanel"},
      {"settings", &MainPanel::OpenSetPanel, "SetPanel"},
      {"boost", &MainPanel::OpenTimePanel, "/UI Root/TimeSpeedPanel"},
      {"turntable", &MainPanel::OpenTurntableReward, "/UI Root/TurntableRewardPanel"},
      {"cash card", &MainPanel::OpenCardPanel, "/UI Root/CardPanel"},
  };
  OpenGarage();
  ASSERT_TRUE(garage().NoviceGuide);
  // The guide's round comes first, then the same handlers run with the flag cleared, so the flag
  // is the one thing that differs.
  for (const bool guide : {true, false}) {
    garage().NoviceGuide = guide;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (guide ? " during the guide" : " after it"));
      HideNotice();
      (garage().*c.open)();
      RunFrames(1);
      // The two checks mirror each other: with the guide on, the notice shows and the panel stays
      // shut; with it off, the reverse.
      EXPECT_EQ(NoticeShows(504), guide);
      EXPECT_EQ(Object(c.opens).activeSelf(), !guide);
      // Back to the bare garage for the next case.
      for (const Case& shown : cases) Object(shown.opens).SetActive(false);
    }
  }
}

// The parameter is the number of seconds between the start of the drag hint and the merge.
class GuideMergeTest : public GuideTest, public ::testing::WithParamInterface<float> {};

// Merges at several moments of the hint's loop: appearing, sliding (ring out), fading.
TEST_P(GuideMergeTest, TheFirstMergeEndsTheGuideAndClearsTheHintWhereverItIs) {
  ToStepOne();
  RunSeconds(GetParam());
  DragToSlot(1, 0);
  RunSeconds(1.0f);
  EXPECT_FALSE(garage().NoviceGuide);
  EXPECT_EQ(garage().Finger, nullptr);
  // Waits on, so that a hint loop which outlived the merge would have time to show itself again.
  RunSeconds(3.0f);
  EXPECT_EQ(Shown("HintFingerDrag"), 0);
  EXPECT_EQ(Shown("circle"), 0) << "no ring is left behind";
  // Two cars of level 1 became one of level 2 in the target slot, which leaves slot 1 free for the
  // purchase below.
  EXPECT_EQ(Yard()[0], 2);
  // After the guide the quick buy works again (the new-car panel covers the button now).
  GameData::instance().setGold(1'000'000);
  garage().Button_GetCar();
  // The new car's level is left open; what counts is that the freed slot was filled.
  EXPECT_NE(Yard()[1], 0);
  EXPECT_FALSE(NoticeShows(504));
}

INSTANTIATE_TEST_SUITE_P(Moments, GuideMergeTest, ::testing::Values(0.1f, 0.6f, 1.0f, 1.4f));

// The guide says in words what its hand shows, and its refusals are told clear of the yard's
// rows and of the hand.
TEST_F(GuideTest, TheGuideSaysWhatToDoAndItsNoticesCoverNeitherTheYardNorTheHand) {
  engine::GameObject& words = Object("GuideWords");
  // Reads the label anew at each call, so one helper serves both steps of the guide.
  const auto said = [&] { return words.GetComponent<engine::UiLabel>()->text(); };
  OpenGarage();
  EXPECT_TRUE(words.activeSelf());
  EXPECT_EQ(said(), "Buy a car");
  Tap("Buttons/AddCar");
  RunFrames(1);
  EXPECT_EQ(said(), "Drag two equal cars together");

  const engine::UiRoot& root = *engine::UiRoot::Current();
  for (const char* refused : {"Buttons/shop", "Buttons/Start", "Buttons/Set"}) {
    SCOPED_TRACE(refused);
    Tap(refused);
    RunSeconds(0.3f);
    ASSERT_TRUE(NoticeShows(504));
    // The rectangle of the notice's black sprite stands for the area that the notice covers.
    const auto toast = root.ScreenRect(
        NoticePanel::instance()->black ? &NoticePanel::instance()->black->gameObject() : nullptr);
    ASSERT_TRUE(toast);
    // Built anew for each button, because the drag hint is replaced as it loops and an older
    // Finger may be gone.
    std::vector<const engine::GameObject*> covered;
    for (int i = 0; i < 12; ++i) covered.push_back(&Object(SlotPath(i)));
    covered.push_back(garage().Finger->FindChild("Finger"));
    covered.push_back(&words);
    for (const engine::GameObject* part : covered) {
      const auto rect = root.ScreenRect(part);
      // A part without a screen rectangle has no area to cover, so it is passed over.
      if (!rect) continue;
      // Two rectangles are apart when one begins at or beyond the other's end on either axis. With
      // a notice from x = 100 and 50 wide, a part at x = 150 touches it but is not covered.
      const bool apart = rect->x >= toast->x + toast->w || toast->x >= rect->x + rect->w ||
                         rect->y >= toast->y + toast->h || toast->y >= rect->y + rect->h;
      EXPECT_TRUE(apart) << part->Path();
    }
  }

  DragToSlot(1, 0);
  RunSeconds(1.0f);
  EXPECT_FALSE(words.activeSelf()) << "the guide is over";
}

}  // namespace
