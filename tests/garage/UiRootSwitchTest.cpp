// The garage's car view: the root switch hides the yard and its buttons, and a tap anywhere
// brings them back.
#include "garage/UiRootSwitch.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/scene/GameObject.h"
#include "garage/MainPanel.h"
#include "support/GarageFixture.h"

namespace {

class UiRootSwitchTest : public GarageFixture {
 protected:
  // Opens the garage before each test body, with level 1 cars in slots 0 and 1.
  UiRootSwitchTest() {
    Seed({1, 1}, 1000);
    OpenGarage();
  }
  UiRootSwitch& Switch() { return *Object("CarView").GetComponent<UiRootSwitch>(); }
};

TEST_F(UiRootSwitchTest, CloseHidesTheTreeAndOpenShowsItAgain) {
  ASSERT_EQ(Switch().uiRoot, &Object("Buttons"));
  // The second round shows that Open leaves the switch ready to close again.
  for (int round = 0; round < 2; ++round) {
    Switch().Close();
    EXPECT_FALSE(Object("Buttons").activeSelf());
    EXPECT_TRUE(Object("CarView/Back").activeSelf());
    Switch().Close();
    EXPECT_FALSE(Object("Buttons").activeSelf()) << "closing twice stays closed";
    Switch().Open();
    EXPECT_TRUE(Object("Buttons").activeSelf());
    EXPECT_FALSE(Object("CarView/Back").activeSelf());
  }
}

TEST_F(UiRootSwitchTest, TheViewButtonHidesTheYardAndATapAnywhereBringsItBack) {
  EXPECT_FALSE(Object("CarView/Back").activeSelf()) << "the catcher waits hidden";
  Tap("Top/View");
  EXPECT_FALSE(Object("Buttons").activeSelf());
  // Looks at the parents too, so hiding Top as a whole would fail.
  EXPECT_TRUE(Object("Top/Car").activeInHierarchy()) << "the car stays in view";
  Tap("CarView/Back");
  EXPECT_TRUE(Object("Buttons").activeSelf());
  EXPECT_FALSE(Object("CarView/Back").activeSelf());
  // Slots 0 and 1 are taken, so the new car lands in slot 2.
  Tap("Buttons/AddCar");
  EXPECT_EQ(Yard()[2], 1) << "the yard takes taps again";
}

TEST_F(UiRootSwitchTest, TheHiddenYardStillEarnsAsInTheBackground) {
  const int64_t perSecond = garage().secondGold;
  ASSERT_GT(perSecond, 0);
  Tap("Top/View");
  const int64_t before = Gold();
  // Three payments fall due in this time; the extra 0.05 allows for frame rounding and stays well
  // short of a fourth.
  RunSeconds(3.05f);
  EXPECT_EQ(Gold(), before + 3 * perSecond) << "the slots stand still, so the yard pays once a second";
  Tap("CarView/Back");
  RunSeconds(0.5f);
  const int64_t shown = Gold();
  // Calls the once-a-second payment by hand: it must add nothing while the yard is shown, or the
  // cars would be paid twice.
  garage().secondGetGold();
  EXPECT_EQ(Gold(), shown) << "with the yard back, its slots pay instead";
}

}  // namespace
