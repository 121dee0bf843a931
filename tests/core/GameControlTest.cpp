/*
 * Runs the controller inside a simulated game, frame by frame, and checks where it stands after
 * loading, pausing, key presses, quitting and destruction. Results are read from the outside:
 * gameState, the saved values, the log, the display requests and the static time scale. A spy
 * takes the place of the race where a test must see which calls the controller passes on. The race
 * link is static, so a test replaces it after the fixture has set its own, and a key press or a
 * destruction gets a frame to take effect before it is checked.
 */
#include "core/GameControl.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/RaceLink.h"
#include "core/SaveManager.h"
#include "data/GameData.h"
#include "engine/base/Time.h"
#include "support/GameFixture.h"

namespace {

using engine::Key;

class GameControlTest : public GameFixture {};

// Records what the controller asks of the race.
struct RaceLinkSpy final : RaceLink {
  std::vector<std::string> calls;
  // Address of the controller passed with the latest recorded call; it is compared by identity, to
  // show that the link receives the caller itself.
  const GameControl* seen = nullptr;
  void Record(const GameControl& control, std::string call) {
    seen = &control;
    calls.push_back(std::move(call));
  }
  void Init(GameControl& control) override { Record(control, "Init"); }
  void Refresh(GameControl& control) override { Record(control, "Refresh"); }
  void ClearCrossingsAt(GameControl& control, float z) override {
    Record(control, "ClearCrossingsAt " + std::to_string(static_cast<int>(z)));
  }
  // The interface makes this query const, yet the spy must log it, hence the const_cast. It is
  // well defined because the spy object itself is not const. The odd value 12.5 cannot be mistaken
  // for the 0 returned when no race is linked.
  float GetEndDistance(const GameControl& control) const override {
    const_cast<RaceLinkSpy*>(this)->Record(control, "GetEndDistance");
    return 12.5f;
  }
  void FollowCar(GameControl& control) override { Record(control, "FollowCar"); }
  void LoadPlane(GameControl& control) override { Record(control, "LoadPlane"); }
  void RefreshPlane(GameControl& control) override { Record(control, "RefreshPlane"); }
  // Keeps just the red part of the first colour, as tenths, so that calls can be told apart in the
  // list: 0.5 is recorded as 5 and 0.3 as 3.
  void SetPlaneColor(GameControl& control, engine::Color c1, engine::Color) override {
    Record(control, "SetPlaneColor " + std::to_string(static_cast<int>(c1.r * 10)));
  }
  // No controller is passed here, so seen keeps its earlier value.
  void GamePause() override { calls.push_back("GamePause"); }
};

class RaceLinkTest : public GameFixture {
 protected:
  // The static link would otherwise outlive the spy. This body runs before the race member and the
  // base fixture are destroyed, so nothing in their teardown can reach a dead spy.
  ~RaceLinkTest() override { GameControl::SetRaceLink(nullptr); }
  RaceLinkSpy race;
};

TEST_F(RaceLinkTest, TheRoadOperationsAndThePauseOverlayAreTheRacesThroughItsLink) {
  GameControl& control = CreateController();
  GameControl::SetRaceLink(&race);
  control.Init();
  control.Refresh();
  control.ClearCrossingsAt(7.0f);
  EXPECT_EQ(control.GetEndDistance(), 12.5f);
  control.LoadPlane();
  control.RefreshPlane();
  control.SetPlaneColor({0.5f, 0, 0, 1}, {0, 0, 0, 1});
  // Has no entry of its own in the spy: it is expected to arrive as a second SetPlaneColor, the
  // one recorded as 3.
  control.ChangePanelColor({0.3f, 0, 0, 1}, {0, 0, 0, 1}, 2.0f);
  control.Pause();
  // Comparing the whole list also proves the order and that no call is passed on twice.
  EXPECT_EQ(race.calls,
            (std::vector<std::string>{"Init", "Refresh", "ClearCrossingsAt 7", "GetEndDistance", "LoadPlane",
                                      "RefreshPlane", "SetPlaneColor 5", "SetPlaneColor 3", "GamePause"}));
  EXPECT_EQ(race.seen, &control);
  EXPECT_EQ(control.gameState, GameState::Pause);
  // Leaves the pause again, because the time scale it zeroes is static and outlives this
  // controller.
  control.Running();
}

TEST_F(RaceLinkTest, EveryFrameTheRaceFollowsTheCar) {
  CreateController();
  GameControl::SetRaceLink(&race);
  RunFrames(3);
  // Counts one kind of call instead of comparing the list, so other calls made during the frames
  // do not matter. Three frames are too few to finish loading, so the car is followed before the
  // game is running.
  EXPECT_EQ(std::count(race.calls.begin(), race.calls.end(), "FollowCar"), 3);
}

TEST_F(RaceLinkTest, WithoutARaceTheRoadIsIdleAndPauseStillFreezes) {
  GameControl::SetRaceLink(nullptr);  // the fixture registers the race's components, and so its link
  GameControl& control = CreateController();
  control.Init();
  control.Refresh();
  control.ClearCrossingsAt(3.0f);
  control.LoadPlane();
  control.RefreshPlane();
  EXPECT_EQ(control.GetEndDistance(), 0.0f);
  EXPECT_TRUE(control.crossPoints.empty());
  EXPECT_TRUE(control.planes.empty());
  RunFrames(2);
  control.Pause();
  EXPECT_EQ(control.gameState, GameState::Pause);
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  control.Running();
}

TEST_F(GameControlTest, AGoneControllerHearsNoMoreGoldChanges) {
  // The listener list is static and may already hold entries, so the test measures the change
  // against this count instead of expecting a fixed size.
  const size_t before = GameData::goldListeners.size();
  GameControl& control = CreateController();
  EXPECT_EQ(GameData::goldListeners.size(), before + 1);
  scene().Destroy(&control.gameObject());
  RunFrames(1);
  EXPECT_EQ(GameControl::GetInstance(), nullptr);
  EXPECT_EQ(GameData::goldListeners.size(), before);
  // A listener left behind would be called here on a destroyed controller. The saved "10" shows
  // that the setter still ran to its end.
  GameData::instance().setGold(10);
  EXPECT_EQ(SaveManager::LoadString("_gold"), "10");
}

TEST_F(GameControlTest, FixesTheDisplayWhenCreated) {
  GameControl& control = CreateController();
  EXPECT_EQ(GameControl::GetInstance(), &control);
  EXPECT_NEAR(control.radio, 0.4615f, 1e-4);
  // The width follows from the ratio above and the height: 1080 * 0.4615 is about 498.4, requested
  // as the whole number 498.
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
  // A fixed moment makes the stored time predictable. No frame runs afterwards, so the expected
  // value is read from the same standing clock.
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
  // The second press is handled while the time scale is 0, so key handling must not depend on game
  // time passing.
  engine().input().PressKey(Key::F4);
  RunFrames(1);
  EXPECT_EQ(control.gameState, GameState::Running);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

// The key toggles towards Running from Load as well as from Pause; one frame of loading is far
// less than the tables need, so the state can only come from the key.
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

  // K is pressed twice with a frame after each press, so that both are read; together they store
  // 300.
  engine().input().PressKey(Key::K);
  RunFrames(1);
  engine().input().PressKey(Key::K);
  RunFrames(1);
  EXPECT_EQ(SaveManager::LoadInt("_getSynthesisTime"), 300);

  engine().input().PressKey(Key::J);
  RunFrames(1);
  EXPECT_EQ(data.level(), 1);
  EXPECT_EQ(data.gold(), 500) << "J touches nothing but the level";

  // Z logs the stored day as it was, 40, and then saves it one lower, 39.
  SaveManager::Save("lastSignInDay", 40);
  engine().input().PressKey(Key::Z);
  RunFrames(1);
  EXPECT_TRUE(log.HasInfo("40"));
  EXPECT_EQ(SaveManager::LoadInt("lastSignInDay"), 39);

  // F8 empties the whole store, so it has to come after the checks that read saved values.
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
  // Flattens each stored entry, key and all three value fields, into one string, so that a
  // changed, added or removed entry makes two snapshots differ.
  auto stored = [this] {
    std::vector<std::string> lines;
    for (const engine::StoredValue& v : store.All()) {
      lines.push_back(v.key + "=" + std::to_string(v.intValue) + "/" + std::to_string(v.floatValue) + "/" +
                      v.text);
    }
    return lines;
  };
  for (Key key : {Key::F8, Key::Z, Key::J, Key::K}) {
    SCOPED_TRACE(static_cast<int>(key));
    // Taken anew for each key, so a failure points at the key named by the trace and not at an
    // earlier one.
    const auto before = stored();
    engine().input().PressKey(key);
    RunFrames(1);
    EXPECT_EQ(stored(), before);
  }
  EXPECT_EQ(data.level(), 7);
  EXPECT_EQ(SaveManager::LoadInt("lastSignInDay"), 40);
  // Guards the comparison above: two snapshots of an empty store would be equal too, whatever F8
  // did.
  EXPECT_FALSE(store.All().empty());

  engine().input().PressKey(Key::F4);
  RunFrames(1);
  EXPECT_EQ(control.gameState, GameState::Pause) << "F4 is the pause key for everyone";
}

TEST_F(GameControlTest, OnlyTheFirstKeyOfAFrameActs) {
  GameControl& control = BootToRunning();
  // With the developer keys on, K would act if it were reached; its counter staying at 0 shows
  // that F4 ended the key handling for this frame.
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
  // Static because it runs while the base class is still waiting for its argument, when no member
  // of this class exists yet.
  static std::string MakeAssets() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "gearyard-broken-assets";
    // The folder name is fixed, so files left by an earlier run must go first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(GEARYARD_ASSET_DIR "/Excel", dir / "Excel", fs::copy_options::recursive);
    // Binary mode keeps the bare line feeds as written on every platform. The row holds two
    // values, far fewer than a full Config row.
    std::ofstream(dir / "Excel" / "Config.csv", std::ios::binary) << "gold,cap\n200,120\n";
    return dir.string();
  }
  BrokenTablesTest() : GameFixture(MakeAssets()) {}
};

TEST_F(BrokenTablesTest, ABrokenFileStopsLoadingWithOneErrorLine) {
  GameControl& control = CreateController();
  // Well beyond the twelve frames that sound files need, so a controller still in Load has stopped
  // and is not merely slow.
  RunFrames(30);
  EXPECT_EQ(control.gameState, GameState::Load);
  EXPECT_TRUE(control.loadFailed());
  ASSERT_EQ(log.errorLines().size(), 1u);
  EXPECT_NE(log.errorLines()[0].find("Config.csv"), std::string::npos);
  EXPECT_TRUE(GameData::tables.CitysData.empty()) << "files after the broken one are not read";
}

}  // namespace
