// The static instances of screens and managers: only the holder clears one, the newest claimant
// is the one reached, and a reset clears every one claimed, released or not.
#include <gtest/gtest.h>

#include <optional>

#include "engine/base/StaticInstance.h"

namespace {

struct Screen {
  static inline engine::StaticInstance<Screen> instance;
};
struct Manager {
  static inline engine::StaticInstance<Manager> _instance;
};

class StaticInstanceTest : public ::testing::Test {
 protected:
  ~StaticInstanceTest() override { engine::StaticInstanceBase::ResetAll(); }
};

TEST_F(StaticInstanceTest, OnlyTheHolderClearsIt) {
  Screen first, other;
  Screen::instance.Claim(&first);
  EXPECT_FALSE(Screen::instance.Release(&other));
  EXPECT_FALSE(Screen::instance.Release(nullptr));
  EXPECT_EQ(Screen::instance, &first);
  EXPECT_TRUE(Screen::instance.Release(&first));
  EXPECT_EQ(Screen::instance, nullptr);
  EXPECT_FALSE(Screen::instance.Release(&first));
}

TEST_F(StaticInstanceTest, ASecondClaimantTakesOverAndKeepsItWhenTheFirstDies) {
  Screen first, second;
  Screen::instance.Claim(&first);
  Screen::instance.Claim(&second);
  EXPECT_EQ(Screen::instance, &second);
  EXPECT_FALSE(Screen::instance.Release(&first));
  EXPECT_EQ(Screen::instance, &second);
}

TEST_F(StaticInstanceTest, AResetClearsEveryClaimedInstance) {
  Screen screen;
  Manager manager;
  Screen::instance.Claim(&screen);
  Manager::_instance.Claim(&manager);
  engine::StaticInstanceBase::ResetAll();
  EXPECT_EQ(Screen::instance, nullptr);
  EXPECT_EQ(Manager::_instance, nullptr);
}

// One that is gone (a plugin's, a test's) leaves the list: a reset never writes to it.
TEST_F(StaticInstanceTest, AnInstanceThatIsGoneLeavesTheReset) {
  Screen screen;
  std::optional<engine::StaticInstance<Screen>> shortLived(std::in_place);
  shortLived->Claim(&screen);
  shortLived.reset();
  Screen::instance.Claim(&screen);
  engine::StaticInstanceBase::ResetAll();
  EXPECT_EQ(Screen::instance, nullptr);
}

}  // namespace
