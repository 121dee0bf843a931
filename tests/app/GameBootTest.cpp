#include "app/GameBoot.h"

#include <algorithm>
#include <any>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "core/EventDispatcher.h"
#include "core/GameControl.h"
#include "core/LoadPanel.h"
#include "core/ObjectPool.h"
#include "data/GameData.h"
#include "data/ShopData.h"
#include "engine/base/Log.h"
#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"
#include "engine/store/MemoryStore.h"
#include "garage/CarUpdatePanel.h"
#include "garage/MainPanel.h"
#include "garage/NewCarPanel.h"
#include "garage/SliderBar.h"
#include "race/CameraControl.h"
#include "race/Car.h"
#include "race/CrossWin.h"
#include "race/GamePanel.h"
#include "race/NPC.h"
#include "rewards/NoticePanel.h"
#include "services/AdManager.h"
#include "services/SDKManager.h"
#include "tests/engine/TempDir.h"

namespace {

class Receiver {
 public:
  void OnEvent(const EventArgs&) { ++calls; }
  int calls = 0;
};

// Every screen and manager instance, the player state, the tables and the handlers: what a
// run must not leave to the next one in the same process.
void ExpectNothingLeft() {
  EXPECT_EQ(EventDispatcher::HandlerCount(), 0u) << "a handler bound to a screen that is gone";
  EXPECT_EQ(GameControl::GetInstance(), nullptr);
  EXPECT_EQ(LoadPanel::instance(), nullptr);
  EXPECT_EQ(MainPanel::instance(), nullptr);
  EXPECT_EQ(NewCarPanel::instance(), nullptr);
  EXPECT_EQ(CarUpdatePanel::instance(), nullptr);
  EXPECT_EQ(GamePanel::instance(), nullptr);
  EXPECT_EQ(NoticePanel::instance(), nullptr);
  EXPECT_EQ(SDKManager::instance(), nullptr);
  EXPECT_EQ(Car::instance, nullptr);
  EXPECT_EQ(CameraControl::instance, nullptr);
  EXPECT_TRUE(GameData::shopData.empty());
  EXPECT_TRUE(GameData::LanguageData.empty());
  EXPECT_FALSE(GameData::configData.has_value());
  EXPECT_TRUE(NPC::collistionNPCs.empty());
  EXPECT_EQ(ShopData::videoCarOffered, 0);
  EXPECT_FALSE(AdManager::instance().hasVideo);
  EXPECT_EQ(GamePanel::maxDistance, 0.0f);
}

class GameBootTest : public ::testing::Test {
 protected:
  GameBootTest() { engine::SetLogToStderr(false); }
  ~GameBootTest() override { engine::SetLogToStderr(true); }

  // A headless run of the shipped game that goes from the garage into a race. A new save's
  // first session runs the guide, which holds the race back: the first run only makes the save.
  int RunIntoRace() {
    if (!std::filesystem::exists(dir.File("save.db"))) {
      std::ofstream(dir.File("script.txt")) << "at 2 quit\n";
      if (const int failed = Run()) return failed;
    }
    std::ofstream(dir.File("script.txt"))
        << "at 3 tap Buttons/Start\nat 3.5 tap GamePanel/StartPanel/StartButton\n"
           "at 4 quit\n";
    return Run();
  }
  int Run() {
    Options options;
    options.headless = true;
    options.savePath = dir.File("save.db");
    options.scriptPath = dir.File("script.txt");
    options.lang = "en";
    return GameApp(options).Run();
  }

  TempDir dir;
  engine::CapturingSink log;
};

// The race start raises refeshVideo; a kept handler of the first run's controller was once
// called on the dead controller by the second run's race start.
TEST_F(GameBootTest, ARunLeavesNothingForTheNextRunInTheProcess) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(RunIntoRace(), 0);
    ExpectNothingLeft();
  }
}

TEST_F(GameBootTest, ResetClearsWhatTheGameLeftBehind) {
  {
    engine::HeadlessDisplay display{540, 1170};
    engine::MemoryStore store;
    BootOptions options;
    options.display = &display;
    options.store = &store;
    GameBoot boot(options);
    ASSERT_TRUE(boot.LoadLayouts());
    ASSERT_TRUE(boot.RunUntilLoaded(boot.CreateController()));
    ASSERT_FALSE(GameData::shopData.empty());
    boot.CreateUi();
    engine::HeadlessRunner(boot.engine()).RunFrames(2);
    ASSERT_NE(MainPanel::instance(), nullptr);
    ASSERT_NE(GamePanel::instance(), nullptr);
    ASSERT_GT(EventDispatcher::HandlerCount(), 0u) << "the controller's refeshVideo handler";
    // What outlives a scene: pooled lists, offers, the advert flag, the race's distance.
    NPC::collistionNPCs.push_back(nullptr);
    ShopData::videoCarOffered = 3;
    AdManager::instance().hasVideo = true;
    GamePanel::maxDistance = 40.0f;
  }
  ExpectNothingLeft();
}

// The race's objects are built and torn down by others; an instance left claimed by a car that
// outlives its scene is still cleared.
TEST_F(GameBootTest, ResetClearsInstancesTheirOwnersStillHold) {
  Car car;
  CameraControl rig;
  CrossWin gate;
  SliderBar menu;
  Car::instance.Claim(&car);
  SliderBar::_instance.Claim(&menu);
  CameraControl::instance.Claim(&rig);
  CrossWin::_instance.Claim(&gate);
  ResetGameState();
  EXPECT_EQ(Car::instance, nullptr);
  EXPECT_EQ(CameraControl::instance, nullptr);
  EXPECT_EQ(CrossWin::_instance, nullptr);
  EXPECT_EQ(SliderBar::_instance, nullptr);
}

TEST_F(GameBootTest, AHandlerRegisteredBeforeTheResetIsNeverCalled) {
  Receiver receiver;
  EventDispatcher first;
  first.AddEvent(IEventType::refeshVideo, eventHandlerObj::Bind<&Receiver::OnEvent>(&receiver), true);
  first.AddEvent(IEventType::ReceiveVideoInfo, eventHandlerObj::Bind<&Receiver::OnEvent>(&receiver), false);
  ResetGameState();
  EventDispatcher next;
  next.DoEvent(IEventType::refeshVideo, {});
  next.DoEvent(IEventType::ReceiveVideoInfo, {std::any(true)});
  EXPECT_EQ(receiver.calls, 0);
  EXPECT_EQ(EventDispatcher::HandlerCount(), 0u);
}

struct ScreensCase {
  const char* name;
  const char* sceneFile;
  std::vector<std::string> screens;
};

class SceneScreensTest : public GameBootTest, public ::testing::WithParamInterface<ScreensCase> {};

TEST_P(SceneScreensTest, ReadsTheSequencersListFromTheSceneFile) {
  std::filesystem::create_directories(dir.File("layouts"));
  std::ofstream(dir.File("layouts/scene.json")) << GetParam().sceneFile;
  EXPECT_EQ(GameBoot::SceneScreens(dir.path()), GetParam().screens);
  EXPECT_EQ(log.HasError("no start-up screen list"), GetParam().screens.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, SceneScreensTest,
    ::testing::Values(
        ScreensCase{"InOrderWithGaps",
                    R"({"scene":[{"name":"A"},{"name":"Logo","components":[{"type":"Logo","fields":)"
                    R"({"AllUI":["Garage","",7,"Race"]}}]}]})",
                    {"Garage", "", "", "Race"}},
        ScreensCase{"NoSequencer", R"({"scene":[{"name":"GameControl"}]})", {}},
        ScreensCase{
            "ListNotAnArray", R"({"scene":[{"components":[{"type":"Logo","fields":{"AllUI":"x"}}]}]})", {}},
        ScreensCase{"BrokenFile", R"({"scene":[)", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped scene: what the program's sequencer makes is what the fixtures and benchmarks make.
TEST_F(GameBootTest, TheShippedListHasTheGarageFirstAndEveryScreenOnce) {
  const std::vector<std::string> screens = GameBoot::SceneScreens(GEARYARD_ASSET_DIR);
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.front(), "MainPanel");
  for (const char* screen : {"NewCarPanel", "CarUpdatePanel", "GamePanel", "NoticePanel"}) {
    EXPECT_EQ(std::count(screens.begin(), screens.end(), screen), 1) << screen;
  }
}

}  // namespace
