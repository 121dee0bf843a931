/*
 * Plants a player state in an in-memory store and checks which broken invariants Monkey::CheckGame
 * reports: an empty list for a sound state, a message naming the break for a planted one. These
 * fixture tests start no GameApp; they hand CheckGame a nullptr and let it judge the store against
 * GameData. The store, the GameData instance and its tables are reached through globals, so the
 * fixture sets them up for a test and clears them after it. The last test instead runs the
 * headless game with two monkey seeds and judges it by exit code and captured log.
 */
#include "app/Monkey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApp.h"
#include "core/SaveManager.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/store/MemoryStore.h"
#include "tests/engine/TempDir.h"

namespace {

// The invariants against a planted player state: a Shop table of three levels.
class MonkeyCheckTest : public ::testing::Test {
 protected:
  MonkeyCheckTest() {
    engine::SetLogToStderr(false);
    SaveManager::Attach(&store);
    GameData::ResetInstance();
    GameData::tables.Clear();
    for (int level = 1; level <= 3; ++level) GameData::tables.shopData[level] = {std::to_string(level)};
  }
  // The store is a member and dies after this body, so SaveManager has to let go of its address
  // here.
  ~MonkeyCheckTest() override {
    GameData::tables.Clear();
    GameData::ResetInstance();
    SaveManager::Attach(nullptr);
    engine::SetLogToStderr(true);
  }

  engine::MemoryStore store;
  engine::CapturingSink log;
};

TEST_F(MonkeyCheckTest, ASoundStateBreaksNothing) {
  store.SetString("_gold", "1500");
  store.SetInt("_maxCarLevel", 3);
  store.SetInt("UICarPosition_0", 2);
  EXPECT_EQ(Monkey::CheckGame(nullptr), std::vector<std::string>{});
}

TEST_F(MonkeyCheckTest, EachBrokenInvariantIsNamed) {
  struct Case {
    const char* name;
    // A plain function pointer: the lambdas capture nothing and reach state through the store
    // passed in or through GameData.
    void (*plant)(engine::MemoryStore&);
    const char* failure;
  };
  const Case cases[] = {
      {"gold below zero", [](engine::MemoryStore& s) { s.SetString("_gold", "-5"); }, "gold is negative"},
      // A stored level past the table is mended as it is read, so the break to catch is the
      // store leaving the game behind.
      {"highest level past the table after the game read it",
       [](engine::MemoryStore& s) {
         s.SetInt("_maxCarLevel", 3);
         // This read makes GameData hold 3. Without it the 9 would be the first value read, and
         // mended, leaving no difference to find.
         GameData::instance().maxCarLevel();
         s.SetInt("_maxCarLevel", 9);
       },
       "stored highest car level differs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both resets are needed: the store would keep the last case's gold, and GameData the values
    // it has already read.
    store.DeleteAll();
    GameData::ResetInstance();
    c.plant(store);
    const std::vector<std::string> failures = Monkey::CheckGame(nullptr);
    ASSERT_FALSE(failures.empty());
    bool named = false;
    for (const std::string& f : failures) named = named || f.find(c.failure) != std::string::npos;
    EXPECT_TRUE(named) << failures.front();
  }
}

TEST_F(MonkeyCheckTest, TheStoreMustAgreeWithThePlayerState) {
  store.SetString("_gold", "100");
  store.SetInt("_maxCarLevel", 2);
  GameData& data = GameData::instance();
  // These reads also load 100 and 2 into GameData before the store changes underneath it.
  ASSERT_EQ(data.gold(), 100);
  ASSERT_EQ(data.maxCarLevel(), 2);
  EXPECT_EQ(Monkey::CheckGame(nullptr), std::vector<std::string>{});
  // Someone writes behind the player state's back.
  store.SetString("_gold", "999");
  store.SetInt("_maxCarLevel", 1);
  const std::vector<std::string> failures = Monkey::CheckGame(nullptr);
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_NE(failures[0].find("stored gold differs"), std::string::npos) << failures[0];
  EXPECT_NE(failures[1].find("stored highest car level differs"), std::string::npos) << failures[1];
}

// The whole game, headless, under random play: it runs, acts and finds nothing broken.
TEST(MonkeyRunTest, RandomPlayOfTheRealGameKeepsEveryInvariant) {
  engine::SetLogToStderr(false);
  TempDir dir;
  for (uint32_t seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    engine::CapturingSink log;
    Options options;
    options.headless = true;
    options.width = 270;
    options.height = 585;
    options.seconds = 12.0f;
    options.monkey = seed;
    options.lang = "en";
    options.savePath = dir.File("save" + std::to_string(seed) + ".db");
    EXPECT_EQ(GameApp(options).Run(), 0);
    EXPECT_TRUE(log.HasInfo("0 broken"));
    EXPECT_FALSE(log.HasError("monkey")) << (log.errorLines().empty() ? "" : log.errorLines().back());
    // The leading space keeps a count such as "10 actions" from matching.
    EXPECT_FALSE(log.HasInfo(" 0 actions")) << "the monkey played";
  }
  engine::SetLogToStderr(true);
}

}  // namespace
