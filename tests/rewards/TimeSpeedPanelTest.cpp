/*
 * Checks the timed boost that doubles the garage's income: its countdown, its row of segments, the
 * videos that lengthen it and the way in from the garage. The shared state is the number of
 * seconds left in GameData, which SetBoost writes and Boost reads. RefreshTime takes one second
 * off and brings label, segments and income up to date, and a watched video adds 150 seconds.
 * Income is compared with the rate noted before a test touches the boost.
 */
#include "rewards/TimeSpeedPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/SaveManager.h"
#include "data/GameData.h"
#include "garage/MainPanel.h"
#include "garage/UICarPosition.h"
#include "rewards/NoticePanel.h"
#include "support/GarageFixture.h"

namespace {

class TimeSpeedPanelTest : public GarageFixture {
 protected:
  TimeSpeedPanelTest() {
    Seed({3, 5, 2}, 1000);
    OpenGarage();
    // The rate without a boost; a boosted garage is expected at exactly twice this.
    base = garage().secondGold;
  }

  TimeSpeedPanel& panel() { return *TimeSpeedPanel::instance(); }
  bool shown() { return panel().gameObject().activeSelf(); }
  int Boost() { return GameData::instance().GetGoldSpeedModulus(); }
  void SetBoost(int seconds) { GameData::instance().setGetGoldSpeedModulus(seconds); }
  int Lit() {
    int lit = 0;
    for (engine::GameObject* segment : panel().progressList) lit += segment->activeSelf() ? 1 : 0;
    return lit;
  }
  bool IndicatorShown() { return garage().upGoldLabel->gameObject().activeSelf(); }

  int64_t base = 0;
};

TEST_F(TimeSpeedPanelTest, IsHiddenAndHasItsSegments) {
  ASSERT_NE(TimeSpeedPanel::instance(), nullptr);
  EXPECT_FALSE(shown());
  EXPECT_EQ(panel().addTimeSecond, 150);
  // An ASSERT, because the tests below index five segments. At 150 seconds each, a full row stands
  // for 750 seconds.
  ASSERT_EQ(panel().progressList.size(), 5u);
  for (engine::GameObject* segment : panel().progressList) EXPECT_NE(segment, nullptr);
  ASSERT_GT(base, 0);
}

TEST_F(TimeSpeedPanelTest, OneSegmentLightsPerStartedVideoWorthOfTime) {
  // The count is the seconds divided by 150, rounded up and held at five: 150 gives 1, 151 gives
  // 2, 301 gives 3 and 5000 still 5.
  const std::pair<int, int> cases[] = {{0, 0},   {1, 1},   {150, 1}, {151, 2},
                                       {300, 2}, {301, 3}, {750, 5}, {5000, 5}};
  for (const auto& [seconds, lit] : cases) {
    SetBoost(seconds);
    panel().Refresh();
    EXPECT_EQ(Lit(), lit) << seconds;
    for (int i = 0; i < 5; ++i) {
      // Segments fill from the front: at 301 seconds indices 0, 1 and 2 are lit and 3 and 4 are
      // dark.
      EXPECT_EQ(panel().progressList[static_cast<size_t>(i)]->activeSelf(), i < lit) << seconds << " " << i;
    }
  }
}

TEST_F(TimeSpeedPanelTest, WithoutBoostATickChangesNothingAndAVideoAddsTwoAndAHalfMinutes) {
  SetBoost(0);
  panel().RefreshTime();
  // A tick at zero must stay at zero and not count on to -1.
  EXPECT_EQ(Boost(), 0);
  EXPECT_EQ(panel().showTimeLab->text(), "00:00");
  EXPECT_EQ(Lit(), 0);

  panel().ButtonOpen();
  RunSeconds(0.5f);
  Tap("/UI Root/TimeSpeedPanel/contents/VideoButton");
  FinishVideo(true);
  EXPECT_EQ(Boost(), 150);
  // The new time is already in the save when the video's answer has been handled.
  EXPECT_EQ(SaveManager::LoadInt("_getGoldSpeedTime"), 150);
  EXPECT_EQ(panel().showTimeLab->text(), "02:30");
  EXPECT_EQ(Lit(), 1);
  EXPECT_TRUE(shown());
}

TEST_F(TimeSpeedPanelTest, VideosStackWithoutLimitAndAFailedOneAddsNothing) {
  SetBoost(0);
  panel().ButtonOpen();
  // The failed video sits between two good ones, so 150 + 0 + 150 leaves 300 and shows that a
  // failure does not stop later videos from paying.
  for (const bool earned : {true, false, true}) {
    panel().ButtonVideoGet();
    FinishVideo(earned);
  }
  EXPECT_EQ(Boost(), 300);
  EXPECT_TRUE(shown());
  SetBoost(100000);
  panel().ButtonVideoGet();
  FinishVideo(true);
  EXPECT_EQ(Boost(), 100150);
  // The time has no upper limit, but the row still ends at its fifth segment.
  EXPECT_EQ(Lit(), 5);
}

TEST_F(TimeSpeedPanelTest, ADamagedNegativeBoostCountsAsNone) {
  SaveManager::Save("_getGoldSpeedTime", int32_t{-1000});
  GameData::instance().setGetGoldSpeedModulus(SaveManager::LoadInt("_getGoldSpeedTime"));
  panel().RefreshTime();
  EXPECT_EQ(panel().showTimeLab->text(), "00:00");
  EXPECT_EQ(Lit(), 0);
  EXPECT_EQ(garage().secondGold, base);
  panel().ButtonVideoGet();
  FinishVideo(true);
  // The negative rest is dropped before the video's time is added; a plain sum would give -850.
  EXPECT_EQ(Boost(), 150);
}

TEST_F(TimeSpeedPanelTest, AVideoAnsweredAfterTheCloseStillAddsItsTime) {
  SetBoost(0);
  panel().ButtonOpen();
  panel().ButtonVideoGet();
  // The panel is closed with the video still pending, so the reward must not depend on the panel
  // being visible.
  panel().ButtonClose();
  RunSeconds(0.5f);
  ASSERT_FALSE(shown());
  FinishVideo(true);
  EXPECT_EQ(Boost(), 150);
}

TEST_F(TimeSpeedPanelTest, TheBoostDoublesIncomeUntilItsLastSecond) {
  // Two seconds are enough for both sides of the end: the first tick leaves 1 and the income
  // doubled, the second reaches 0 and must bring back the plain rate at once.
  SetBoost(2);
  panel().RefreshTime();
  EXPECT_EQ(Boost(), 1);
  EXPECT_EQ(garage().secondGold, 2 * base);
  EXPECT_TRUE(IndicatorShown());
  EXPECT_EQ(garage().upGoldLabel->text(), "x2 00:01");
  panel().RefreshTime();
  EXPECT_EQ(Boost(), 0);
  EXPECT_EQ(garage().secondGold, base);
  EXPECT_FALSE(IndicatorShown());
}

TEST_F(TimeSpeedPanelTest, TheCountdownRunsOnceASecondWhileThePanelIsClosed) {
  SetBoost(30);
  ASSERT_FALSE(shown());
  // The extra half second puts the check between two ticks, so small rounding in the frame times
  // cannot change the count: 30 less 10 ticks is 20.
  RunSeconds(10.5f);
  EXPECT_EQ(Boost(), 20);
  EXPECT_EQ(SaveManager::LoadInt("_getGoldSpeedTime"), 20);
  EXPECT_EQ(garage().secondGold, 2 * base);
}

TEST_F(TimeSpeedPanelTest, TheYardPaysTwiceAsOftenDuringTheBoost) {
  // Payouts of the whole yard over the same stretch of game time, counted frame by frame.
  const auto payouts = [this](float seconds) {
    int count = 0;
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
      const int64_t before = Gold();
      RunFrames(1);
      // Counts frames in which the gold rose, so two slots paying in the same frame count once.
      count += Gold() > before ? 1 : 0;
    }
    return count;
  };
  // Ten payout intervals of the first slot, so the length follows the seeded car.
  const float window = Slot(0).intervalTime * 10;
  ASSERT_GT(window, 0.0f);
  SetBoost(0);
  const int plain = payouts(window);
  ASSERT_GT(plain, 5);
  SetBoost(100000);
  const int boosted = payouts(window);
  // Three payouts of slack either way allow for those cut off at the ends of the stretch and those
  // that fall into one frame.
  EXPECT_GE(boosted, 2 * plain - 3);
  EXPECT_LE(boosted, 2 * plain + 3);
}

TEST_F(TimeSpeedPanelTest, TheFreeButtonOnlyShowsItsNotice) {
  SetBoost(0);
  panel().ButtonOpen();
  RunSeconds(0.5f);
  Tap("/UI Root/TimeSpeedPanel/contents/FreeButton");
  // The button shows a text but must not add time.
  EXPECT_EQ(Boost(), 0);
  ASSERT_NE(NoticePanel::instance(), nullptr);
  EXPECT_TRUE(NoticePanel::instance()->gameObject().activeSelf());
  EXPECT_EQ(NoticePanel::instance()->content->text(), GameData::LanguageData.at(905));
}

TEST_F(TimeSpeedPanelTest, TheGarageIncomeBoxOpensItButNotDuringTheGuide) {
  garage().NoviceGuide = true;
  Tap("Top/SecondGold");
  EXPECT_FALSE(shown());
  EXPECT_EQ(NoticePanel::instance()->content->text(), GameData::LanguageData.at(504));
  garage().NoviceGuide = false;
  // Counted after the refused tap, so the difference below belongs to the accepted tap alone.
  const int clicks = Played("Music/ButtonClick");
  Tap("Top/SecondGold");
  EXPECT_TRUE(shown());
  EXPECT_EQ(Played("Music/ButtonClick"), clicks + 1);
}

}  // namespace
