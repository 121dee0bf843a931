#include "core/GameControl.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/SaveManager.h"
#include "data/GameData.h"
#include "engine/Time.h"
#include "support/GameFixture.h"

namespace {

using engine::Key;

class GameControlTest : public GameFixture {};

TEST_F(GameControlTest, FixesTheDisplayWhenCreated) {
  GameControl& control = CreateController();
  EXPECT_EQ(GameControl::GetInstance(), &control);
  EXPECT_NEAR(control.radio, 0.4615f, 1e-4);
  EXPECT_EQ(display.requestedWidth, 498);
  EXPECT_EQ(display.requestedHeight, 1080);
  EXPECT_TRUE(display.requestedFullScreen);
  EXPECT_EQ(display.targetFrameRate, 60);
  EXPECT_TRUE(display.runInBackground);
  EXPECT_TRUE(display.neverSleep);
  EXPECT_TRUE(display.autoRotation.portrait);
  EXPECT_TRUE(display.autoRotation.portraitUpsideDown);
  EXPECT_FALSE(display.autoRotation.landscapeLeft);
  EXPECT_FALSE(display.autoRotation.landscapeRight);
  EXPECT_EQ(control.model, scene().Find("GameControl/Models"));
  EXPECT_EQ(control.gameState, GameState::Load);
}

TEST_F(GameControlTest, ReadsOneTablePerFrameThenRuns) {
  GameControl& control = CreateController();
  RunFrames(10);
  EXPECT_EQ(control.gameState, GameState::Load) << "ten files take more than ten frames";
  RunFrames(2);
  EXPECT_EQ(control.gameState, GameState::Running);
  EXPECT_FALSE(GameData::tables.shopData.empty());
  EXPECT_TRUE(GameData::tables.Basic.has_value());
  EXPECT_TRUE(log.errorLines().empty());
}

TEST_F(GameControlTest, PausingWhileLoadingStillStoresTheLeaveTime) {
  CreateController();
  clock.Set({2026, 12, 17, 9, 30, 0, 0});
  engine().SetAppPaused(true);
  const std::string expected = std::to_string(clock.NowMillis());
  EXPECT_EQ(SaveManager::LoadString("_lastOnlineTime"), expected);
  EXPECT_TRUE(log.HasInfo("SaveOffLineTime:" + expected));
}

TEST_F(GameControlTest, QuittingStoresTheLeaveTime) {
  BootToRunning();
  engine().Quit();
  EXPECT_EQ(SaveManager::LoadString("_lastOnlineTime"), std::to_string(clock.NowMillis()));
}

TEST_F(GameControlTest, F4FreezesAndResumesGameTime) {
  GameControl& control = BootToRunning();
  engine().input().PressKey(Key::F4);
  RunFrames(1);
  EXPECT_EQ(control.gameState, GameState::Pause);
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  engine().input().PressKey(Key::F4);
  RunFrames(1);
  EXPECT_EQ(control.gameState, GameState::Running);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(GameControlTest, F4DuringLoadingSkipsToRunning) {
  GameControl& control = CreateController();
  RunFrames(1);
  engine().input().PressKey(Key::F4);
  RunFrames(1);
  EXPECT_EQ(control.gameState, GameState::Running);
}

TEST_F(GameControlTest, DeveloperKeysEditThePlayerState) {
  BootToRunning().devKeys = true;
  GameData& data = GameData::instance();
  data.setLevel(7);
  data.setGold(500);

  engine().input().PressKey(Key::K);
  RunFrames(1);
  engine().input().PressKey(Key::K);
  RunFrames(1);
  EXPECT_EQ(SaveManager::LoadInt("_getSynthesisTime"), 300);

  engine().input().PressKey(Key::J);
  RunFrames(1);
  EXPECT_EQ(data.level(), 1);
  EXPECT_EQ(data.gold(), 500) << "J touches nothing but the level";

  SaveManager::Save("lastSignInDay", 40);
  engine().input().PressKey(Key::Z);
  RunFrames(1);
  EXPECT_TRUE(log.HasInfo("40"));
  EXPECT_EQ(SaveManager::LoadInt("lastSignInDay"), 39);

  engine().input().PressKey(Key::F8);
  RunFrames(1);
  EXPECT_TRUE(store.All().empty());
}

// The shipped game: one stray key must not erase a save or reset the race level.
TEST_F(GameControlTest, DeveloperKeysDoNothingUnlessSwitchedOn) {
  GameControl& control = BootToRunning();
  ASSERT_FALSE(control.devKeys) << "off by default";
  GameData& data = GameData::instance();
  data.setLevel(7);
  data.setGold(500);
  SaveManager::Save("lastSignInDay", 40);
  auto stored = [this] {
    std::vector<std::string> lines;
    for (const engine::StoredValue& v : store.All()) {
      lines.push_back(v.key + "=" + std::to_string(v.intValue) + "/" + std::to_string(v.floatValue) + "/" + v.text);
    }
    return lines;
  };
  for (Key key : {Key::F8, Key::Z, Key::J, Key::K}) {
    SCOPED_TRACE(static_cast<int>(key));
    const auto before = stored();
    engine().input().PressKey(key);
    RunFrames(1);
    EXPECT_EQ(stored(), before);
  }
  EXPECT_EQ(data.level(), 7);
  EXPECT_EQ(SaveManager::LoadInt("lastSignInDay"), 40);
  EXPECT_FALSE(store.All().empty());

  engine().input().PressKey(Key::F4);
  RunFrames(1);
  EXPECT_EQ(control.gameState, GameState::Pause) << "F4 is the pause key for everyone";
}

TEST_F(GameControlTest, OnlyTheFirstKeyOfAFrameActs) {
  GameControl& control = BootToRunning();
  control.devKeys = true;
  engine().input().PressKey(Key::F4);
  engine().input().PressKey(Key::K);
  RunFrames(1);
  EXPECT_EQ(control.gameState, GameState::Pause);
  EXPECT_EQ(SaveManager::LoadInt("_getSynthesisTime"), 0);
}

// A copy of the shipped assets with one file replaced.
class BrokenTablesTest : public GameFixture {
 protected:
  static std::string MakeAssets() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "gearyard-broken-assets";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(GEARYARD_ASSET_DIR "/Excel", dir / "Excel", fs::copy_options::recursive);
    std::ofstream(dir / "Excel" / "Config.csv", std::ios::binary) << "gold,cap\n200,120\n";
    return dir.string();
  }
  BrokenTablesTest() : GameFixture(MakeAssets()) {}
};

TEST_F(BrokenTablesTest, ABrokenFileStopsLoadingWithOneErrorLine) {
  GameControl& control = CreateController();
  RunFrames(30);
  EXPECT_EQ(control.gameState, GameState::Load);
  EXPECT_TRUE(control.loadFailed());
  ASSERT_EQ(log.errorLines().size(), 1u);
  EXPECT_NE(log.errorLines()[0].find("Config.csv"), std::string::npos);
  EXPECT_TRUE(GameData::tables.CitysData.empty()) << "files after the broken one are not read";
}

}  // namespace
