// The garage hears of a new highest car from the player state, which includes no screen.
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "garage/MainPanel.h"
#include "garage/NewCarPanel.h"
#include "support/GarageFixture.h"

namespace {

class NewCarListenerTest : public GarageFixture {};

// The listener list is static and outlives the garage, so an entry left behind would be called for
// a destroyed screen.
TEST_F(NewCarListenerTest, TheGarageSubscribesOnceAndLeavesWhenDestroyed) {
  // The highest car is seeded as 3, which makes level 4 a new one.
  Seed({3, 3}, 0, 3);
  OpenGarage();
  EXPECT_EQ(GameData::newCarListeners.size(), 1u);
  GameData::instance().setMaxCarLevel(4);
  ASSERT_NE(NewCarPanel::instance(), nullptr);
  EXPECT_TRUE(NewCarPanel::instance()->gameObject().activeSelf());
  EXPECT_EQ(NewCarPanel::instance()->carLevel, 4);
  EXPECT_EQ(Played("Music/newcar"), 1);

  scene().Destroy(&garage().gameObject());
  // The removal is checked after a frame has passed, not straight after Destroy.
  RunFrames(1);
  EXPECT_TRUE(GameData::newCarListeners.empty());
  GameData::instance().setMaxCarLevel(5);
  EXPECT_EQ(GameData::instance().maxCarLevel(), 5) << "still stored without a garage";
  EXPECT_EQ(Played("Music/newcar"), 1) << "nobody celebrates without the garage";
}

}  // namespace
