// The air drop floating over the yard: its wait and stay, counted only while the garage is
// shown, its video, and the guide holding it back.
#include <gtest/gtest.h>

#include "core/TableColumns.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "garage/MainPanel.h"
#include "rewards/AirDropPanel.h"
#include "support/GarageFixture.h"

namespace {

// Both times are whole seconds because the fixture casts them to int for the table. A value like
// 2.5 would be stored as 2 while the tests still counted with 2.5.
constexpr float kDelay = 3.0f;
constexpr float kStay = 2.0f;

// Shortens the drop's wait and stay in the basic table, so that a test runs through whole cycles
// in a few simulated seconds.
class AirDropTest : public GarageFixture {
 protected:
  AirDropTest() {
    (*GameData::Basic)[BasicCol::airDropWaitSeconds] = std::to_string(static_cast<int>(kDelay));
    (*GameData::Basic)[BasicCol::airDropStaySeconds] = std::to_string(static_cast<int>(kStay));
    Seed({3, 5}, 1000);
    OpenGarage();
    // Armed again from the shortened table, as a fresh screen would be.
    garage().ReadyAirDrop();
  }

  bool Out() { return Object("AirDrop").activeSelf(); }
  bool PanelShown() { return AirDropPanel::instance()->gameObject().activeSelf(); }
  void Hide() { garage().gameObject().SetActive(false); }
  void Show() { garage().gameObject().SetActive(true); }
};

TEST_F(AirDropTest, ComesAfterItsDelayLeavesAfterItsStayAndComesBackAfterTheDelay) {
  EXPECT_FALSE(Out());
  // With the drop due at 3.0 s, gone at 5.0 s and due again at 8.0 s, the checks fall on either
  // side of each change: 2.9 and 3.1, then 4.8 and 5.2, then 7.9 and 8.3.
  RunSeconds(kDelay - 0.1f);
  EXPECT_FALSE(Out());
  RunSeconds(0.2f);
  ASSERT_TRUE(Out());
  EXPECT_TRUE(garage().airdrop);
  RunSeconds(kStay - 0.3f);
  EXPECT_TRUE(Out()) << "still within its stay";
  RunSeconds(0.4f);
  EXPECT_FALSE(Out()) << "gone once its stay ran out";
  EXPECT_FALSE(garage().airdrop);
  RunSeconds(kDelay - 0.3f);
  EXPECT_FALSE(Out());
  RunSeconds(0.4f);
  EXPECT_TRUE(Out()) << "the next one after the delay";
  EXPECT_FALSE(PanelShown());
}

TEST_F(AirDropTest, ItFloatsDownFromTheTopOfTheScreen) {
  RunSeconds(kDelay + 0.05f);
  ASSERT_TRUE(Out());
  // Read just after the drop appears, so that the later height can be compared with it. Only x is
  // held to the panel's constant, as y is still moving.
  const engine::Vec3 early = Object("AirDrop").transform().localPosition;
  EXPECT_NEAR(early.x, MainPanel::kAirDropPosition.x, 1.0f);
  RunSeconds(1.0f);
  EXPECT_LT(Object("AirDrop").transform().localPosition.y, early.y) << "it sinks into view";
}

TEST_F(AirDropTest, BothCountdownsStandStillWhileTheGarageIsHidden) {
  // Two of the three seconds are used up before hiding. The 30 hidden seconds must not count, so
  // 0.9 s more makes 2.9 and the next 0.2 s crosses the limit.
  RunSeconds(kDelay - 1.0f);
  Hide();
  RunSeconds(30.0f);
  Show();
  EXPECT_FALSE(Out());
  RunSeconds(0.9f);
  EXPECT_FALSE(Out()) << "the wait went on from where it stood";
  RunSeconds(0.2f);
  ASSERT_TRUE(Out());
  RunSeconds(1.0f);
  Hide();
  RunSeconds(30.0f);
  Show();
  EXPECT_TRUE(Out()) << "the stay paused too";
  // The drop has been out for about 1.1 s of its 2.0 s by now, so another 1.1 s ends the stay with
  // a little to spare.
  RunSeconds(kStay - 1.0f + 0.1f);
  EXPECT_FALSE(Out());
}

TEST_F(AirDropTest, AFailedVideoLeavesItOutAndItLeavesAfterItsStay) {
  RunSeconds(kDelay + 0.05f);
  ASSERT_TRUE(Out());
  Tap("AirDrop");
  FinishVideo(false);
  EXPECT_TRUE(Out());
  EXPECT_FALSE(PanelShown());
  RunSeconds(kStay);
  EXPECT_FALSE(Out()) << "its stay ran on during the video";
  EXPECT_FALSE(PanelShown());
}

TEST_F(AirDropTest, AWatchedVideoOpensTheRewardPanelOnceAndArmsTheNextDrop) {
  RunSeconds(kDelay + 0.05f);
  Tap("AirDrop");
  // A second tap before the video ends must not add a second reward. The sound count below would
  // show it as 2.
  Tap("AirDrop");
  FinishVideo(true);
  EXPECT_FALSE(Out());
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Played("Music/newcar"), 1) << "one panel for one video";
  EXPECT_FALSE(garage().airdrop);
  EXPECT_NEAR(garage().AirdropTimer, kDelay, 0.05f) << "waiting its whole delay again";
  // A later video of another screen opens nothing here: the handler was one-shot.
  FinishVideo(true);
  EXPECT_EQ(Played("Music/newcar"), 1);
}

TEST_F(AirDropTest, OneFallingDueDuringTheGuideIsArmedAgainAndComesAfterTheGuide) {
  // The wait runs out under the guide after 3.0 of these 3.1 s and starts over. About 2.9 s are
  // then left, so one more full delay after the guide is enough.
  garage().NoviceGuide = true;
  RunSeconds(kDelay + 0.1f);
  EXPECT_FALSE(Out());
  EXPECT_FALSE(garage().airdrop) << "not left due with nothing counting";
  EXPECT_GT(garage().AirdropTimer, 0.0f);
  garage().NoviceGuide = false;
  RunSeconds(kDelay);
  EXPECT_TRUE(Out());
}

}  // namespace
