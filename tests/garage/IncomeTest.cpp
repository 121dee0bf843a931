#include <algorithm>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "core/GameTables.h"
#include "core/TableColumns.h"
#include "data/GameData.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "garage/MainPanel.h"
#include "garage/UICarPosition.h"
#include "support/GarageFixture.h"

namespace {

class IncomeTest : public GarageFixture {
 protected:
  // Level 1's payout per tick (column 2) and income per second (column 3).
  static void SetLevelOne(const std::string& payout, const std::string& perSecond) {
    Row& row = GameData::shopData.at(1);
    row.at(2) = payout;
    row.at(3) = perSecond;
  }
  bool Rising(int slot) { return Slot(slot).show->gameObject().activeInHierarchy(); }
};

struct Tick {
  bool boost;
  float multiplier;
  float interval;
  int64_t paid;
  const char* shown;
};

std::ostream& operator<<(std::ostream& out, const Tick& t) {
  return out << (t.boost ? "boost, " : "") << "multiplier " << t.multiplier;
}

class TickTest : public IncomeTest, public ::testing::WithParamInterface<Tick> {};

// A level paying 10 per tick with 5 per second ticks every 2 s; the boost halves the interval;
// a multiplier of 1.5 shows and pays 15.
TEST_P(TickTest, ACarTicksOnItsIntervalAndIsPaidWhenTheRiseEnds) {
  const Tick& t = GetParam();
  SetLevelOne("10", "5");
  Seed({1}, 0);
  GameData::instance().setGetGoldModulus(t.multiplier);
  if (t.boost) GameData::instance().setGetGoldSpeedModulus(100);
  OpenGarage();

  RunSeconds(t.interval - 0.1f);
  EXPECT_FALSE(Rising(0));
  RunSeconds(0.15f);
  ASSERT_TRUE(Rising(0));
  EXPECT_EQ(Slot(0).show->text(), t.shown);
  // Gold is shown as gold: the coin rises beside the amount.
  engine::GameObject* coin = Slot(0).show->gameObject().FindChild("Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_TRUE(coin->activeInHierarchy());
  EXPECT_EQ(coin->GetComponent<engine::UiSprite>()->spriteName(), "coin");
  EXPECT_EQ(Gold(), 0) << "paid only when the label has risen";
  RunSeconds(0.8f);
  EXPECT_FALSE(Rising(0));
  EXPECT_EQ(Gold(), t.paid);
  // Four intervals on, four ticks were paid: no tick is lost and none comes early.
  RunSeconds(3 * t.interval);
  EXPECT_EQ(Gold(), 4 * t.paid);
}

INSTANTIATE_TEST_SUITE_P(Ticks, TickTest,
                         ::testing::Values(Tick{false, 1.0f, 2.0f, 10, "+10"},
                                           Tick{true, 1.0f, 1.0f, 10, "+10"},
                                           Tick{false, 1.5f, 2.0f, 15, "+15"}));

TEST_F(IncomeTest, ALevelWithoutIncomePerSecondNeverTicks) {
  SetLevelOne("10", "0");
  Seed({1}, 0);
  OpenGarage();
  RunSeconds(10.0f);
  EXPECT_FALSE(Rising(0));
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(garage().secondGold, 0);
}

TEST_F(IncomeTest, AnInterruptedRiseIsNeverPaid) {
  SetLevelOne("10", "5");
  Seed({1}, 0);
  OpenGarage();
  RunSeconds(2.2f);
  ASSERT_TRUE(Rising(0));
  DragToSlot(0, 1);  // every refresh hides the label
  RunSeconds(1.0f);
  EXPECT_EQ(Gold(), 0);
  EXPECT_FALSE(Rising(1));
}

TEST_F(IncomeTest, ABigYardShowsItsIncomePerSecondWithTheMultiplierAndTheBoost) {
  SetLevelOne("10", "50");
  Seed({1, 1}, 0);
  OpenGarage();
  EXPECT_EQ(garage().secondGold, 100);
  EXPECT_FALSE(garage().upGoldLabel->gameObject().activeSelf()) << "a multiplier of 1 is not shown";

  GameData::instance().setGetGoldModulus(1.5f);
  garage().Refresh();
  EXPECT_EQ(garage().secondGold, 150);
  EXPECT_EQ(garage().secondGoldLabel->text(), "150");
  EXPECT_TRUE(garage().upGoldLabel->gameObject().activeSelf());
  EXPECT_EQ(garage().upGoldLabel->text(), "收益X150%");

  GameData::instance().setGetGoldSpeedModulus(30);
  garage().RefrehGoldSecond();
  EXPECT_EQ(garage().secondGold, 300);
}

// While a race runs the garage is hidden: no income label rises, and once a second the yard pays its
// income per second, the multiplier applied once more: two cars of 5 per second give 10 (20 while
// the boost runs); with a multiplier of 1.5 the label says 15 and 22 are paid.
TEST_F(IncomeTest, TheHiddenGaragePaysItsIncomeOnceASecond) {
  struct Case {
    bool boost;
    float multiplier;
    int64_t perSecond;
    int64_t paid;
  };
  for (const Case& c : {Case{false, 1.0f, 10, 10}, Case{true, 1.0f, 20, 20}, Case{false, 1.5f, 15, 22}}) {
    SCOPED_TRACE(testing::Message() << "boost " << c.boost << ", multiplier " << c.multiplier);
    SetLevelOne("10", "5");
    Seed({1, 1}, 0);
    GameData::instance().setGetGoldSpeedModulus(c.boost ? 100 : 0);
    GameData::instance().setGetGoldModulus(c.multiplier);
    OpenGarage();
    EXPECT_EQ(garage().secondGold, c.perSecond);

    garage().gameObject().SetActive(false);
    const int64_t start = Gold();
    for (int i = 0; i < 60 && Gold() == start; ++i) RunFrames(1);
    ASSERT_EQ(Gold(), start + c.paid);
    RunSeconds(0.5f);
    RunSeconds(3.0f);
    EXPECT_EQ(Gold(), start + 4 * c.paid);
    EXPECT_FALSE(Rising(0));
    EXPECT_FALSE(Rising(1));
    GameData::instance().setGold(0);
  }
}

TEST_F(IncomeTest, TheShownGaragePaysOnlyThroughItsSlots) {
  SetLevelOne("1000", "5");  // a tick every 200 s
  Seed({1, 1}, 0);
  OpenGarage();
  RunSeconds(3.5f);
  EXPECT_EQ(Gold(), 0);
}

TEST_F(IncomeTest, NoIncomeBuildsUpInTheSlotsWhileTheGarageIsHidden) {
  SetLevelOne("10", "5");
  Seed({1}, 0);
  OpenGarage();
  garage().gameObject().SetActive(false);
  RunSeconds(5.0f);
  garage().ButtonOpen();
  RunSeconds(1.0f);
  EXPECT_FALSE(Rising(0)) << "the interval starts again at the opening";
}

// The rise has to end before the next tick rewinds it, also with the boost halving the shortest
// interval of the shipped Shop table.
TEST_F(IncomeTest, TheRiseIsShorterThanHalfTheShortestShippedInterval) {
  Seed({1}, 0);
  OpenGarage();
  float shortest = 1e9f;
  for (const auto& [level, row] : GameData::shopData) {
    if (FieldInt64(row, ShopCol::goldPerSecond) > 0) {
      shortest = std::min(shortest, static_cast<float>(FieldInt64(row, ShopCol::payout)) /
                                        static_cast<float>(FieldInt64(row, ShopCol::goldPerSecond)));
    }
  }
  const engine::GameObject& label = Slot(0).show->gameObject();
  const auto* rise = label.GetComponent<engine::TweenPosition>();
  const auto* fade = label.GetComponent<engine::TweenAlpha>();
  ASSERT_TRUE(rise && fade);
  EXPECT_LT(rise->delay + rise->duration, shortest / 2);
  EXPECT_LE(fade->delay + fade->duration, rise->delay + rise->duration)
      << "the label has faded when it is paid";
}

}  // namespace
