// The garage's coin animation after a payout: the coins fly from their places to the gold
// icon, which pulses until the last one is in; a second payout while they fly starts them over.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/SaveManager.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "garage/MainPanel.h"
#include "garage/NewCarPanel.h"
#include "rewards/AirDropPanel.h"
#include "rewards/OfflineRewardPanel.h"
#include "rewards/TurntableRewardPanel.h"
#include "support/GarageFixture.h"

namespace {

// The constructor seeds and opens the garage, so each test starts with it on screen and can call
// PlayReward() at once.
class RewardCoinsTest : public GarageFixture {
 protected:
  RewardCoinsTest() {
    Seed({3, 5}, 1000);
    OpenGarage();
  }

  engine::GameObject& Coins() { return *garage().playGoldTrans; }
  // Coins are children named from "1", while posList and the loops count from 0, hence the i + 1.
  // The result of FindChild is dereferenced unchecked, so i must stay below CoinCount().
  engine::GameObject& Coin(size_t i) { return *Coins().FindChild(std::to_string(i + 1)); }
  engine::GameObject& Icon() { return Object("Top/Gold/Sprite"); }
  // An icon without a TweenScale counts as not pulsing, so this can also be asked before a pulse
  // has started.
  bool Pulsing() {
    const auto* pulse = Icon().GetComponent<engine::TweenScale>();
    return pulse && pulse->enabled();
  }
  size_t CoinCount() { return garage().posList.size(); }
};

TEST_F(RewardCoinsTest, EveryCoinStartsFromItsPlaceAndSteppingOutOfIt) {
  ASSERT_GE(CoinCount(), 2u);
  ASSERT_EQ(CoinCount(), Coins().childCount());
  // Throwing the coins far off first makes the position check below meaningful: a coin can match
  // its posList entry only if PlayReward() put it back.
  for (size_t i = 0; i < CoinCount(); ++i) Coin(i).transform().localPosition = {9999, 9999, 0};
  garage().PlayReward();
  EXPECT_TRUE(Coins().activeSelf());
  // index counts the coins that have arrived and golds those still awaited, so a fresh run starts
  // at 0 and CoinCount().
  EXPECT_EQ(garage().index, 0);
  EXPECT_EQ(garage().golds, static_cast<int32_t>(CoinCount()));
  for (size_t i = 0; i < CoinCount(); ++i) {
    EXPECT_EQ(Coin(i).transform().localPosition, garage().posList[i]) << "coin " << i + 1;
    const auto* step = Coin(i).GetComponent<engine::TweenPosition>();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->to, garage().posList[i] + MainPanel::kCoinStep);
    EXPECT_FLOAT_EQ(step->duration, MainPanel::kCoinStepSeconds);
  }
}

TEST_F(RewardCoinsTest, TheIconPulsesFromTheFirstArrivalToTheLastAndTheCoinsGo) {
  // The first coin flies the shortest, the others the longest.
  random.PushFloat(0.0f);  // pop delays, one per coin
  // The pushes follow the order of the draws: the delays of all coins first, then the flight times
  // of all coins. With three coins the queue is 0, 0.1, 0.1, min, max, max. Interleaving them
  // would give the coins each other's numbers.
  for (size_t i = 1; i < CoinCount(); ++i) random.PushFloat(0.1f);
  random.PushFloat(MainPanel::kCoinFlightMin);
  for (size_t i = 1; i < CoinCount(); ++i) random.PushFloat(MainPanel::kCoinFlightMax);
  const int64_t gold = Gold();
  garage().PlayReward();
  // Coin 0 has no delay and the shortest flight, so it is in 0.05 s before this wait ends, while
  // the others are still flying; hence index is exactly 1.
  RunSeconds(MainPanel::kCoinStepSeconds + MainPanel::kCoinFlightMin + 0.05f);
  EXPECT_EQ(garage().index, 1);
  EXPECT_TRUE(Pulsing()) << "the first coin is in";
  EXPECT_TRUE(Coins().activeSelf());
  EXPECT_EQ(Coin(0).transform().localPosition, MainPanel::kCoinTarget);
  // The last coins need the step, 0.1 s of delay and kCoinFlightMax. The two waits together give
  // the step, kCoinFlightMin, 0.05 s and kCoinFlightMax, which is enough while kCoinFlightMin is
  // at least 0.05 s.
  RunSeconds(MainPanel::kCoinFlightMax);
  EXPECT_EQ(garage().index, static_cast<int32_t>(CoinCount()));
  EXPECT_EQ(garage().golds, 0);
  EXPECT_FALSE(Coins().activeSelf());
  EXPECT_FALSE(Pulsing());
  // The pulse has to end at the icon's normal size, not wherever the scale happened to be when the
  // last coin came in.
  EXPECT_EQ(Icon().transform().localScale, (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(Gold(), gold) << "the animation pays nothing";
}

TEST_F(RewardCoinsTest, ASecondPayoutWhileTheCoinsFlyStartsThemOverAndEachArrivesOnce) {
  garage().PlayReward();
  RunSeconds(MainPanel::kCoinStepSeconds + 0.1f);
  ASSERT_GT(garage().index, 0) << "some coins are in";
  // The restart must come after at least one arrival; otherwise index would be 0 below even if the
  // second payout had not reset it.
  garage().PlayReward();
  EXPECT_EQ(garage().index, 0);
  EXPECT_EQ(Coin(0).transform().localPosition, garage().posList[0]);
  RunSeconds(1.5f);
  EXPECT_EQ(garage().index, static_cast<int32_t>(CoinCount()));
  // Arrivals left over from the first flight would take golds below zero, or end the run early, if
  // the restart did not drop them.
  EXPECT_EQ(garage().golds, 0) << "no coin counted twice";
  EXPECT_FALSE(Coins().activeSelf());
  EXPECT_FALSE(Pulsing());
  EXPECT_EQ(Icon().transform().localScale, (engine::Vec3{1, 1, 1}));
  // And the next one plays whole again.
  garage().PlayReward();
  EXPECT_TRUE(Coins().activeSelf());
  RunSeconds(1.5f);
  EXPECT_EQ(garage().golds, 0);
  EXPECT_FALSE(Coins().activeSelf());
}

TEST_F(RewardCoinsTest, AChildThatIsNoCoinNeitherFliesNorKeepsTheIconPulsing) {
  // Coins() now has one child more than posList has places. If golds were taken from the child
  // count, it would stay at 1 and the icon would pulse on.
  scene().CreateObject("Sparkle").SetParent(&Coins(), false);
  garage().PlayReward();
  RunSeconds(1.5f);
  EXPECT_EQ(garage().index, static_cast<int32_t>(CoinCount()));
  EXPECT_EQ(garage().golds, 0);
  EXPECT_FALSE(Pulsing());
  EXPECT_FALSE(Coins().activeSelf());
}

TEST_F(RewardCoinsTest, EveryGoldPayoutInTheGaragePlaysIt) {
  struct Case {
    const char* payout;
    std::function<void()> pay;
  };
  const std::vector<Case> cases = {
      {"air drop",
       [] {
         AirDropPanel::instance()->ButtonOpen();
         AirDropPanel::instance()->ButtonFreeGet();
       }},
      {"offline",
       [this] {
         // Three hours in milliseconds, 3 * 3600 * 1000 = 10'800'000, taken from the fixture's
         // clock. Both times are stored before ButtonOpen(), so that the panel has an absence to
         // pay for.
         const std::string hoursAgo = std::to_string(clock.NowMillis() - int64_t{3} * 3600 * 1000);
         SaveManager::Save("_lastOnlineTime", hoursAgo);
         SaveManager::Save("_lastRewardOnlineTime", hoursAgo);
         OfflineRewardPanel::instance()->ButtonOpen();
         OfflineRewardPanel::instance()->ButtonFreeGet();
       }},
      {"turntable",
       [] {
         TurntableRewardPanel::instance()->ButtonOpen();
         TurntableRewardPanel::instance()->ButtonFreeGet();
       }},
      {"new car bonus",
       [] {
         // The bonus is claimed without opening the panel, so the car level it refers to is set by
         // hand.
         NewCarPanel::instance()->carLevel = 3;
         NewCarPanel::instance()->GetDiamond();
       }},
  };
  for (const Case& c : cases) {
    // The previous case's coins need time to land. While they were still showing, an active
    // Coins() would say nothing about the payout under test.
    RunSeconds(2.0f);
    ASSERT_FALSE(Coins().activeSelf()) << c.payout;
    c.pay();
    EXPECT_TRUE(Coins().activeSelf()) << c.payout;
    EXPECT_EQ(garage().index, 0) << c.payout;
  }
}

}  // namespace
