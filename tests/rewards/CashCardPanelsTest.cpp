/*
 * Follows a cash bonus from its random draw to the player's balance, and checks the card panel
 * where that balance can be cashed. OpenBonus queues the draw before opening, because ButtonOpen
 * consumes it. Taking the bonus adds the amount, clears the gift flag and ends with the card panel
 * showing the new balance. The card panel itself leaves the balance alone: below 100 it writes a
 * hint, at 100 it opens the notice panel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/SaveManager.h"
#include "data/GameData.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenAlpha.h"
#include "rewards/CardPanel.h"
#include "rewards/GetBonusPanel.h"
#include "rewards/NoticePanel.h"
#include "support/GarageFixture.h"

namespace {

class CashCardPanelsTest : public GarageFixture {
 protected:
  CashCardPanelsTest() {
    Seed({3}, 1000);
    OpenGarage();
  }

  GetBonusPanel& bonus() { return *GetBonusPanel::instance(); }
  CardPanel& card() { return *CardPanel::instance(); }
  bool BonusShown() { return bonus().gameObject().activeSelf(); }
  bool CardShown() { return card().gameObject().activeSelf(); }
  float Cash() { return GameData::instance().gitfMoney(); }
  void SetCash(float v) { GameData::instance().setGitfMoney(v); }
  // Opens the bonus with this draw and lets it scale in.
  void OpenBonus(float draw) {
    random.PushFloat(draw);
    bonus().ButtonOpen();
    RunSeconds(0.5f);
  }
};

TEST_F(CashCardPanelsTest, BothStartHidden) {
  ASSERT_NE(GetBonusPanel::instance(), nullptr);
  ASSERT_NE(CardPanel::instance(), nullptr);
  EXPECT_FALSE(BonusShown());
  EXPECT_FALSE(CardShown());
}

TEST_F(CashCardPanelsTest, TheBonusIsRoundedToCentsAndShownAsItsShortestText) {
  struct Case {
    float draw;
    float amount;
    const char* text;
  };
  // 1.255f is stored as about 1.254999995, just under the half cent, so it gives 1.25. Multiplying
  // it by 100 in float would round to exactly 125.5 and lose that difference. The label drops
  // trailing zeros, so 2.999 becomes 3.00 and reads "3".
  const Case cases[] = {{1.0f, 1.0f, "1"},      {3.0f, 3.0f, "3"},      {2.347f, 2.35f, "2.35"},
                        {1.5f, 1.5f, "1.5"},    {1.004999f, 1.0f, "1"}, {2.999f, 3.0f, "3"},
                        {1.255f, 1.25f, "1.25"}};
  for (const Case& c : cases) {
    random.PushFloat(c.draw);
    bonus().ButtonOpen();
    EXPECT_TRUE(BonusShown());
    EXPECT_FLOAT_EQ(bonus().getmoney, c.amount) << c.draw;
    EXPECT_EQ(bonus().money->text(), c.text) << c.draw;
  }
}

TEST_F(CashCardPanelsTest, EveryDrawIsACentBetweenOneAndThree) {
  engine::MersenneRandom seeded(14);
  engine::SetRandom(&seeded);
  for (int i = 0; i < 2000; ++i) {
    bonus().ButtonOpen();
    const float amount = bonus().getmoney;
    ASSERT_GE(amount, 1.0f);
    ASSERT_LE(amount, 3.0f);
    // Most cent values have no exact float form, so the product is compared with a small
    // tolerance.
    const float cents = amount * 100.0f;
    ASSERT_NEAR(cents, std::round(cents), 1e-3f) << amount;
  }
  engine::SetRandom(&random);
}

TEST_F(CashCardPanelsTest, TakingAddsToTheCashClearsTheCardAndFliesIntoTheWallet) {
  SaveManager::Save("havegift", int32_t{1});
  SetCash(10.0f);
  OpenBonus(1.25f);
  Tap("/UI Root/GetBonusPanel/contents/GetButton");
  EXPECT_FALSE(GameData::instance().haveGigt());
  EXPECT_FLOAT_EQ(Cash(), 11.25f);
  EXPECT_FALSE(bonus().contents->activeSelf());
  // A second tap during the flight pays nothing more.
  bonus().ButtonGet();
  // Paying twice would give 12.5 here.
  EXPECT_FLOAT_EQ(Cash(), 11.25f);
  RunSeconds(1.0f);
  EXPECT_FALSE(BonusShown());
  EXPECT_TRUE(bonus().contents->activeSelf());
  EXPECT_EQ(bonus().card->transform().localPosition.x, 5.0f);
  EXPECT_EQ(bonus().card->transform().localPosition.y, 165.0f);
  EXPECT_TRUE(CardShown());
  EXPECT_EQ(card().money->text(), "$11.25");

  // Opening again must allow a new take after the earlier one was used up: 11.25 + 2.5 = 13.75.
  OpenBonus(2.5f);
  bonus().ButtonGet();
  RunSeconds(1.0f);
  EXPECT_NEAR(Cash(), 13.75f, 1e-4f);
}

TEST_F(CashCardPanelsTest, ClosingTheBonusKeepsTheCardWaiting) {
  SaveManager::Save("havegift", int32_t{1});
  OpenBonus(2.0f);
  Tap("/UI Root/GetBonusPanel/contents/Close");
  RunSeconds(0.5f);
  EXPECT_FALSE(BonusShown());
  // Closing does not use up the gift; the flag stays set so the bonus can still be taken later.
  EXPECT_TRUE(GameData::instance().haveGigt());
  EXPECT_FLOAT_EQ(Cash(), 0.0f);
}

TEST_F(CashCardPanelsTest, CashingBelowTheThresholdSaysWhatIsMissing) {
  struct Case {
    float balance;
    const char* shown;
    const char* missing;
  };
  // The missing sum is 100 minus the float balance and is not rounded to cents. 99.99f is really
  // about 99.989998, which leaves 0.010002136.
  const Case cases[] = {{0.0f, "$0.00", "100"}, {62.5f, "$62.50", "37.5"}, {99.99f, "$99.99", "0.010002136"}};
  for (const Case& c : cases) {
    SetCash(c.balance);
    card().ButtonOpen();
    RunSeconds(0.5f);
    EXPECT_EQ(card().money->text(), c.shown);
    Tap("/UI Root/CardPanel/contents/GetButton");
    EXPECT_EQ(card().hint->text(), std::string("Not enough $$, play and earn $") + c.missing + " or more");
    EXPECT_GT(card().hint->color.a * card().hint->alpha, 0.5f);
    EXPECT_FLOAT_EQ(Cash(), c.balance);
    card().ButtonClose();
    RunSeconds(0.5f);
  }
}

TEST_F(CashCardPanelsTest, CashingAtOneHundredCongratulates) {
  SetCash(100.0f);
  card().ButtonOpen();
  RunSeconds(0.5f);
  card().ButtonGet();
  ASSERT_NE(NoticePanel::instance(), nullptr);
  EXPECT_TRUE(NoticePanel::instance()->gameObject().activeSelf());
  EXPECT_EQ(NoticePanel::instance()->content->text(), "Congratulations! Please contact us");
  // Exactly 100 is enough, and asking for the cash deducts nothing.
  EXPECT_FLOAT_EQ(Cash(), 100.0f);
  EXPECT_EQ(card().hint->text(), "");
}

TEST_F(CashCardPanelsTest, ClosingHidesTheHintAtOnceEvenMidFade) {
  SetCash(50.0f);
  card().ButtonOpen();
  RunSeconds(0.5f);
  card().ButtonGet();
  // By now the hint is fading. Closing must clear its alpha and also stop the fade, or the running
  // tween would write a visible alpha back during the next second.
  RunSeconds(2.3f);
  card().ButtonClose();
  EXPECT_EQ(card().hint->color.a, 0.0f);
  RunSeconds(1.0f);
  EXPECT_EQ(card().hint->color.a, 0.0f);
  EXPECT_FALSE(CardShown());
  // Opened again, the next hint shows.
  card().ButtonOpen();
  RunSeconds(0.5f);
  card().ButtonGet();
  EXPECT_GT(card().hint->color.a, 0.0f);
}

}  // namespace
