/*
 * Checks the prize panel that the garage's car opens: one of three icons is drawn at random and
 * shown alone, the guide blocks the panel, and taking the prize closes it without changing the
 * gold. Sounds are compared as counts before and after a tap, because the buttons differ in
 * whether they click.
 */
#include "rewards/TurntableRewardPanel.h"

#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "garage/MainPanel.h"
#include "rewards/NoticePanel.h"
#include "support/GarageFixture.h"

namespace {

class TurntableRewardPanelTest : public GarageFixture {
 protected:
  TurntableRewardPanelTest() {
    Seed({3}, 1000);
    OpenGarage();
  }

  TurntableRewardPanel& panel() { return *TurntableRewardPanel::instance(); }
  bool shown() { return panel().gameObject().activeSelf(); }
  engine::GameObject& Icons() { return *panel().contents->FindChild("icon"); }
  // Gives the index of the single active icon, -1 when none is active and -2 when several are, so
  // a match with an index also proves that the others are hidden.
  int ShownIcon() {
    int found = -1;
    for (int i = 0; i < 3; ++i) {
      if (Icons().child(static_cast<size_t>(i))->activeSelf()) {
        if (found >= 0) return -2;
        found = i;
      }
    }
    return found;
  }
};

TEST_F(TurntableRewardPanelTest, EachIconIsShownAloneInTurn) {
  ASSERT_EQ(Icons().childCount(), 3u);
  // Moves both down and up through the icons, so the one shown before must be hidden whichever
  // side it is on.
  for (const int index : {2, 0, 1, 2}) {
    panel().UpdateIcon(index);
    EXPECT_EQ(ShownIcon(), index);
  }
}

TEST_F(TurntableRewardPanelTest, TheGaragesCarOpensItWithADrawnPrize) {
  // Queued before the tap, because opening draws the prize; the drawn 1 becomes icon 1.
  random.PushInt(1);
  Tap("Top/Car");
  EXPECT_TRUE(shown());
  EXPECT_EQ(ShownIcon(), 1);
  EXPECT_EQ(Played("Music/newcar"), 1);
}

TEST_F(TurntableRewardPanelTest, DuringTheGuideTheCarShowsTheGuideNotice) {
  garage().NoviceGuide = true;
  Tap("Top/Car");
  EXPECT_FALSE(shown());
  EXPECT_EQ(NoticePanel::instance()->content->text(), GameData::LanguageData.at(504));
}

TEST_F(TurntableRewardPanelTest, TakingClosesAndGrantsNothing) {
  panel().ButtonOpen();
  RunSeconds(0.5f);
  const int64_t before = Gold();
  const int clicks = Played("Music/ButtonClick");
  Tap("/UI Root/TurntableRewardPanel/contents/GetButton");
  RunSeconds(0.5f);
  EXPECT_FALSE(shown());
  EXPECT_EQ(Gold(), before);
  // Taking the prize makes no click sound, whereas the close button in the next test makes one.
  EXPECT_EQ(Played("Music/ButtonClick"), clicks);
}

TEST_F(TurntableRewardPanelTest, TheCloseButtonClicksAndCloses) {
  panel().ButtonOpen();
  RunSeconds(0.5f);
  const int clicks = Played("Music/ButtonClick");
  Tap("/UI Root/TurntableRewardPanel/contents/Close");
  RunSeconds(0.5f);
  EXPECT_FALSE(shown());
  EXPECT_EQ(Played("Music/ButtonClick"), clicks + 1);
}

}  // namespace
