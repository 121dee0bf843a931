/*
 * Checks how the gold offered for time away is worked out, paid and refused. The fixture opens a
 * seeded garage, reads the minimum and cap in minutes from the config table and notes the garage's
 * gold per second; expected amounts are built from these three. A test sets its scene by writing
 * two saved times relative to the fake clock, then opens the panel itself or pauses and resumes
 * the engine. Outcomes are read from the panel, the gold balance and the save.
 */
#include "rewards/OfflineRewardPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameControl.h"
#include "core/SaveManager.h"
#include "core/TableColumns.h"
#include "core/ValueTools.h"
#include "data/GameData.h"
#include "garage/MainPanel.h"
#include "services/AdManager.h"
#include "support/GarageFixture.h"

namespace {

class OfflineRewardPanelTest : public GarageFixture {
 protected:
  OfflineRewardPanelTest() {
    // Both limits are in minutes and come from the game's own table, so the expected amounts below
    // follow the data.
    minimum = FieldInt(*GameData::configData, ConfigCol::offlineMinMinutes);
    maximum = FieldInt(*GameData::configData, ConfigCol::offlineCapMinutes);
    Seed({3, 5, 2}, 1000);
    OpenGarage();
    // Read once the garage is open and before a test sets a boost, so this is the plain rate.
    perSecond = garage().secondGold;
  }

  OfflineRewardPanel& panel() { return *OfflineRewardPanel::instance(); }
  bool shown() { return panel().gameObject().activeSelf(); }
  int64_t now() const { return clock.NowMillis(); }
  // The player left `awayMillis` ago; the last opening was before that.
  void LeftAgo(int64_t awayMillis) {
    // Both times are milliseconds written as decimal text. The second must not lie after now, or
    // the panel takes the clock for set back and offers nothing.
    SaveManager::Save("_lastOnlineTime", std::to_string(now() - awayMillis));
    SaveManager::Save("_lastRewardOnlineTime", std::to_string(now() - awayMillis));
  }
  // Opens the panel after the minimum time away and lets its tween finish.
  void OpenDue() {
    // Widened before multiplying: in 32-bit int the product would overflow from 35792 minutes on.
    LeftAgo(int64_t{minimum} * 60000);
    panel().ButtonOpen();
    RunSeconds(0.5f);
    // A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_TRUE(shown());
  }
  std::string Stored(const char* key) { return SaveManager::LoadString(key); }

  int minimum = 0;
  int maximum = 0;
  int64_t perSecond = 0;
};

TEST_F(OfflineRewardPanelTest, IsHiddenUntilSomethingIsDue) {
  ASSERT_NE(OfflineRewardPanel::instance(), nullptr);
  ASSERT_GT(perSecond, 0);
  ASSERT_LT(minimum, maximum);
  EXPECT_FALSE(shown());
}

TEST_F(OfflineRewardPanelTest, AwayExactlyTheMinimumOffersTheMinimumOfGold) {
  LeftAgo(int64_t{minimum} * 60000);
  panel().ButtonOpen();
  EXPECT_TRUE(shown());
  // Gold per second times minutes times 60: a rate of 10 and a minimum of 5 minutes would give
  // 3000.
  EXPECT_EQ(panel().goldNum, perSecond * minimum * 60);
  EXPECT_EQ(panel().rewardGold->text(), ValueTools::long2show(panel().goldNum));
  EXPECT_EQ(Stored("_lastRewardOnlineTime"), std::to_string(now()));
}

TEST_F(OfflineRewardPanelTest, AwayOneMillisecondLessShowsNothingButMovesTheRewardTime) {
  // One millisecond under the limit of the test above, which shows that the limit itself counts as
  // long enough.
  LeftAgo(int64_t{minimum} * 60000 - 1);
  panel().ButtonOpen();
  EXPECT_FALSE(shown());
  EXPECT_EQ(panel().goldNum, 0);
  EXPECT_EQ(Stored("_lastRewardOnlineTime"), std::to_string(now()));
}

TEST_F(OfflineRewardPanelTest, TheTimeAwayCountsInWholeSecondsUpToTheCap) {
  struct Case {
    int64_t awayMillis;
    int64_t seconds;
  };
  // Part seconds are dropped: 1999 ms past the minimum adds 1 second, and 500 ms short of the cap
  // gives the cap less 1 second. Anything longer is held at the cap. The five-day case needs a cap
  // of at most 7200 minutes. The last case is 9460800000 seconds, above even the unsigned 32-bit
  // limit of 4294967295.
  const Case cases[] = {
      {int64_t{minimum} * 60000 + 1999, int64_t{minimum} * 60 + 1},
      {int64_t{maximum} * 60000 - 500, int64_t{maximum} * 60 - 1},
      {int64_t{maximum} * 60000 + 1, int64_t{maximum} * 60},
      {int64_t{5} * 24 * 3600 * 1000, int64_t{maximum} * 60},
      // Beyond what a 32-bit count of seconds holds.
      {int64_t{300} * 365 * 24 * 3600 * 1000, int64_t{maximum} * 60},
  };
  for (const Case& c : cases) {
    LeftAgo(c.awayMillis);
    panel().ButtonOpen();
    EXPECT_TRUE(shown()) << c.awayMillis;
    // The panel stays open from case to case, so each opening must replace the amount and not add
    // to it.
    EXPECT_EQ(panel().goldNum, perSecond * c.seconds) << c.awayMillis;
  }
}

TEST_F(OfflineRewardPanelTest, AClockSetBackPaysAndStoresNothing) {
  // This leave time alone would earn the full cap; the reward time one millisecond ahead of the
  // clock is what stops it.
  SaveManager::Save("_lastOnlineTime", std::to_string(now() - int64_t{maximum} * 60000));
  const std::string later = std::to_string(now() + 1);
  SaveManager::Save("_lastRewardOnlineTime", later);
  panel().ButtonOpen();
  EXPECT_FALSE(shown());
  // Unlike an absence that is too short, this one leaves the stored reward time as it was.
  EXPECT_EQ(Stored("_lastRewardOnlineTime"), later);
}

TEST_F(OfflineRewardPanelTest, NoOrDamagedLeaveTimeOffersNothing) {
  // Zero must not be read as 1970, which would pay the cap. Trailing letters and a number too
  // large for 64 bits are refused as a whole, not read in part.
  for (const char* leave : {"", "0", "12ab", "99999999999999999999999"}) {
    SaveManager::Save("_lastOnlineTime", std::string(leave));
    // A valid time long past, so the check for a clock set back passes and the leave time alone
    // decides.
    SaveManager::Save("_lastRewardOnlineTime", std::string("1"));
    panel().ButtonOpen();
    EXPECT_FALSE(shown()) << leave;
    EXPECT_EQ(Stored("_lastRewardOnlineTime"), std::to_string(now())) << leave;
  }
}

// Leave times at the ends of the 64-bit range: the time away saturates instead of wrapping.
TEST_F(OfflineRewardPanelTest, ALeaveTimeAtTheEndsOfTheRangeCountsAsTheCapOrNothing) {
  struct Case {
    const char* leave;
    bool shown;
  };
  // Now minus the lowest value is larger than 64 bits hold, so it must stay at the maximum and pay
  // the cap; wrapped, it would look negative. The highest value lies in the future and gives a
  // negative time away.
  for (const Case& c : {Case{"-9223372036854775808", true}, Case{"9223372036854775807", false}}) {
    SaveManager::Save("_lastOnlineTime", std::string(c.leave));
    SaveManager::Save("_lastRewardOnlineTime", std::string("1"));
    // The first case leaves the panel open with an amount in it; without this reset the second
    // would see those leftovers.
    panel().goldNum = 0;
    panel().gameObject().SetActive(false);
    panel().ButtonOpen();
    EXPECT_EQ(shown(), c.shown) << c.leave;
    EXPECT_EQ(panel().goldNum, c.shown ? perSecond * maximum * 60 : 0) << c.leave;
  }
}

TEST_F(OfflineRewardPanelTest, FirstStartDefaultsOfferNothing) {
  // Both times equal to now make the time away zero, which is below the minimum.
  SaveManager::Save("_lastOnlineTime", std::to_string(now()));
  SaveManager::Save("_lastRewardOnlineTime", std::to_string(now()));
  panel().ButtonOpen();
  EXPECT_FALSE(shown());
}

TEST_F(OfflineRewardPanelTest, ARunningBoostDoublesTheOffer) {
  GameData::instance().setGetGoldSpeedModulus(30);
  garage().RefrehGoldSecond();
  LeftAgo(int64_t{minimum} * 60000);
  panel().ButtonOpen();
  // perSecond was read before the boost, so the doubling has to show up as the factor 2.
  EXPECT_EQ(panel().goldNum, 2 * perSecond * minimum * 60);
}

TEST_F(OfflineRewardPanelTest, TheTakeButtonPaysTheAmountOnceAndCloses) {
  OpenDue();
  const int64_t before = Gold();
  const int64_t offered = panel().goldNum;
  Tap("/UI Root/OfflineRewardPanel/contents/FreeButton");
  EXPECT_EQ(Gold(), before + offered);
  EXPECT_EQ(Played("Music/BuyCar"), 1);
  // A second tap while it closes pays nothing more.
  panel().ButtonFreeGet();
  RunSeconds(0.5f);
  EXPECT_EQ(Gold(), before + offered);
  EXPECT_FALSE(shown());
  EXPECT_EQ(SaveManager::LoadString("_gold"), std::to_string(before + offered));
}

TEST_F(OfflineRewardPanelTest, AVideoPaysTwiceOnlyWhenWatched) {
  // The unwatched round comes first and must leave the offer open. For an offer of 3000 the two
  // rounds pay 0 and 6000.
  for (const bool earned : {false, true}) {
    OpenDue();
    const int64_t before = Gold();
    const int64_t offered = panel().goldNum;
    Tap("/UI Root/OfflineRewardPanel/contents/VideotButton");
    FinishVideo(earned);
    RunSeconds(0.5f);
    EXPECT_EQ(Gold(), before + (earned ? 2 * offered : 0)) << earned;
    EXPECT_EQ(shown(), !earned) << earned;
    // A watched video has closed the panel already; after the other round it is closed here, so
    // that OpenDue starts from a hidden panel.
    if (!earned) panel().ButtonClose();
    RunSeconds(0.5f);
  }
}

TEST_F(OfflineRewardPanelTest, AFailedVideoLeavesTheFreeTake) {
  OpenDue();
  const int64_t before = Gold();
  panel().ButtonVideoGet();
  FinishVideo(false);
  panel().ButtonFreeGet();
  // goldNum still holds the amount after the take, so it serves as the expected pay here and
  // below.
  EXPECT_EQ(Gold(), before + panel().goldNum);
  // The video's late answer after the take pays nothing.
  panel().ButtonVideoGet();
  FinishVideo(true);
  EXPECT_EQ(Gold(), before + panel().goldNum);
}

TEST_F(OfflineRewardPanelTest, ClosingPaysNothing) {
  OpenDue();
  const int64_t before = Gold();
  Tap("/UI Root/OfflineRewardPanel/contents/Close");
  RunSeconds(0.5f);
  EXPECT_FALSE(shown());
  EXPECT_EQ(Gold(), before);
}

TEST_F(OfflineRewardPanelTest, ComingBackAfterTheMinimumOffersTheEarnings) {
  // Just the reward time is set by hand; the leave time must come from the pause itself.
  SaveManager::Save("_lastRewardOnlineTime", std::to_string(now()));
  engine().SetAppPaused(true);
  EXPECT_EQ(Stored("_lastOnlineTime"), std::to_string(now()));
  // The clock jumps without a frame being run, so the resume sees exactly the minimum.
  clock.AdvanceMillis(int64_t{minimum} * 60000);
  engine().SetAppPaused(false);
  // Resuming opens the panel on its own: nothing here calls ButtonOpen.
  EXPECT_TRUE(shown());
  EXPECT_EQ(panel().goldNum, perSecond * minimum * 60);
}

TEST_F(OfflineRewardPanelTest, ComingBackTooSoonOffersNothing) {
  engine().SetAppPaused(true);
  clock.AdvanceMillis(int64_t{minimum} * 60000 - 1);
  engine().SetAppPaused(false);
  EXPECT_FALSE(shown());
}

TEST_F(OfflineRewardPanelTest, TheVideoButtonFollowsWhetherAVideoIsReady) {
  engine::GameObject* button = scene().Find("UI Root/OfflineRewardPanel/contents/VideotButton");
  ASSERT_NE(button, nullptr);
  // The final false shows that the button is hidden again after having been visible.
  for (const bool ready : {false, true, false}) {
    AdManager::instance().hasVideo = ready;
    // No frame runs between the event and the check, so the panel has to react while the event is
    // being sent.
    GameControl::GetInstance()->SendEvent(IEventType::refeshVideo, {});
    EXPECT_EQ(button->activeSelf(), ready);
  }
}

}  // namespace
