/*
 * Checks the air drop panel, which offers some hours of the current income and pays them into the
 * gold when taken. OpenWith sets the hours in the Basic table and the garage's gold per second,
 * then opens the panel, which works out goldNum. Taking pays, saves and closes, while closing pays
 * nothing.
 */
#include "rewards/AirDropPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "core/SaveManager.h"
#include "core/TableColumns.h"
#include "core/ValueTools.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "garage/MainPanel.h"
#include "support/GarageFixture.h"

namespace {

class AirDropPanelTest : public GarageFixture {
 protected:
  AirDropPanelTest() {
    Seed({3, 5, 2}, 1000);
    OpenGarage();
  }

  AirDropPanel& panel() { return *AirDropPanel::instance(); }
  bool shown() { return panel().gameObject().activeSelf(); }
  // Opens with this worth in hours and gold per second.
  void OpenWith(const std::string& hours, int64_t perSecond) {
    (*GameData::Basic)[BasicCol::airDropRewardHours] = hours;
    garage().secondGold = perSecond;
    panel().ButtonOpen();
  }
};

TEST_F(AirDropPanelTest, OffersHoursOfTheCurrentIncome) {
  struct Case {
    const char* hours;
    int64_t perSecond;
    int64_t offered;
  };
  // The offer is hours x 3600 x gold per second, so 0.25 x 3600 x 7 = 6300.
  const Case cases[] = {
      {"0.5", 1000, 1800000}, {"2", 500000, 3600000000}, {"1", 0, 0}, {"0", 1000, 0}, {"0.25", 7, 6300}};
  for (const Case& c : cases) {
    OpenWith(c.hours, c.perSecond);
    EXPECT_TRUE(shown());
    EXPECT_EQ(panel().goldNum, c.offered) << c.hours << " " << c.perSecond;
    EXPECT_EQ(panel().rewardGold->text(), ValueTools::long2show(c.offered));
  }
  EXPECT_EQ(ValueTools::long2show(3600000000), "3.60T");
  // The sound plays once for each of the five openings, though the panel is not closed in between.
  EXPECT_EQ(Played("Music/newcar"), 5);
}

TEST_F(AirDropPanelTest, TheTakePaysOnceThenCloses) {
  OpenWith("0.5", 1000);
  RunSeconds(0.5f);
  const int64_t before = Gold();
  Tap("/UI Root/AirDropPanel/contents/FreeButton");
  // A second take while the panel is closing must add nothing: the gain stays 1800000, not
  // 3600000.
  panel().ButtonFreeGet();
  RunSeconds(0.5f);
  EXPECT_EQ(Gold(), before + 1800000);
  EXPECT_EQ(SaveManager::LoadString("_gold"), std::to_string(before + 1800000));
  EXPECT_EQ(Played("Music/BuyCar"), 1);
  EXPECT_FALSE(shown());
}

TEST_F(AirDropPanelTest, ClosingPaysNothing) {
  OpenWith("0.5", 1000);
  RunSeconds(0.5f);
  const int64_t before = Gold();
  Tap("/UI Root/AirDropPanel/contents/Close");
  RunSeconds(0.5f);
  EXPECT_FALSE(shown());
  EXPECT_EQ(Gold(), before);
}

TEST_F(AirDropPanelTest, AnAbsurdAmountStopsAtTheLargestGold) {
  // 1000 x 3600 x 2^62 is far beyond int64_t, so the offer is capped, and adding it to the balance
  // must be capped as well.
  OpenWith("1000", int64_t{1} << 62);
  EXPECT_EQ(panel().goldNum, INT64_MAX);
  panel().ButtonFreeGet();
  EXPECT_EQ(Gold(), INT64_MAX);
}

TEST_F(AirDropPanelTest, TheGlowTurnsWhileShown) {
  engine::GameObject* glow = panel().guanghui;
  ASSERT_NE(glow, nullptr);
  OpenWith("0.5", 1000);
  RunSeconds(1.0f);
  const float z = glow->transform().localEulerAngles().z;
  // Adding 360 before fmod folds a negative angle into range, so -10 becomes 350.
  EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), panel().rotatespeed * 1.0f, 3.0f);
}

}  // namespace
