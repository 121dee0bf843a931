#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "tests/engine/TempDir.h"

namespace {

struct Rgb {
  int r, g, b;
};

// The colour at (x, y) of a PNG file; black when it can't be read.
Rgb PixelAt(const std::string& path, int x, int y) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return {0, 0, 0};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
  const Rgb c{p[0], p[1], p[2]};
  SDL_FreeSurface(rgba);
  return c;
}

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

// Whether a node or one below it is a widget showing `content`, with a screen rectangle.
bool HasWidget(const nlohmann::json& node, const std::string& content) {
  if (node.value("content", "") == content && node.contains("rect")) return true;
  if (!node.contains("children")) return false;
  return std::any_of(node["children"].begin(), node["children"].end(),
                     [&](const nlohmann::json& child) { return HasWidget(child, content); });
}

// A whole headless run of the shipped game, driven by a script.
class ScriptedRunTest : public ::testing::Test {
 protected:
  ScriptedRunTest() { engine::SetLogToStderr(false); }
  ~ScriptedRunTest() override { engine::SetLogToStderr(true); }

  // `adjust` changes the options before the run.
  int Run(const std::string& script, const std::function<void(Options&)>& adjust = {}) {
    std::ofstream(dir.File("script.txt")) << script;
    Options options;
    options.headless = true;
    options.savePath = dir.File("save.db");
    options.scriptPath = dir.File("script.txt");
    options.dumpStorePath = dir.File("store.json");
    options.dumpScenePath = dir.File("scene.json");
    options.lang = "en";
    if (adjust) adjust(options);
    return GameApp(options).Run();
  }

  TempDir dir;
  engine::CapturingSink log;
};

TEST_F(ScriptedRunTest, ShowsTheLoadingBarThenTheGarage) {
  const std::string load = dir.File("load.png");
  const std::string garage = dir.File("garage.png");
  ASSERT_EQ(Run("at 0.1 screenshot " + load + "\nat 3 screenshot " + garage + "\nat 3 quit\n"), 0);

  // The bar, 0.25 s long at the start, is still gold on its left at 0.1 s.
  const Rgb bar = PixelAt(load, 150, 841);
  EXPECT_GT(bar.r, 180);
  EXPECT_GT(bar.g, 110);
  EXPECT_LT(bar.b, 110);
  const Rgb background = PixelAt(load, 270, 150);
  EXPECT_GT(background.b, background.r) << "a deep blue-violet backdrop";

  const Rgb garageMiddle = PixelAt(garage, 270, 700);
  EXPECT_GT(garageMiddle.b, garageMiddle.g);
  const Rgb garageBar = PixelAt(garage, 150, 841);
  EXPECT_LT(garageBar.g, 110) << "the loading bar is gone";
}

TEST_F(ScriptedRunTest, TheLoadingCaptionIsInTheChosenLanguage) {
  ASSERT_EQ(Run("at 0.22 quit\n", [](Options& o) { o.lang = "zh"; }), 0);
  const nlohmann::json scene = ReadJson(dir.File("scene.json"));
  ASSERT_TRUE(scene.is_array());
  const auto ui =
      std::find_if(scene.begin(), scene.end(), [](const auto& o) { return o["name"] == "UI Root"; });
  ASSERT_NE(ui, scene.end());
  EXPECT_TRUE(HasWidget(*ui, "加载中...")) << "the tables are read and the bar, 0.25 s long, still runs";
  EXPECT_FALSE(HasWidget(*ui, "Loading..."));
}

TEST_F(ScriptedRunTest, DumpsTheStoreAndTheSceneAtExit) {
  ASSERT_EQ(Run("at 2.5 quit\n"), 0);
  const nlohmann::json store = ReadJson(dir.File("store.json"));
  ASSERT_TRUE(store.is_array());
  bool leaveTime = false;
  for (const auto& entry : store) leaveTime = leaveTime || entry["key"] == "_lastOnlineTime";
  EXPECT_TRUE(leaveTime);

  const nlohmann::json scene = ReadJson(dir.File("scene.json"));
  ASSERT_TRUE(scene.is_array());
  const auto ui =
      std::find_if(scene.begin(), scene.end(), [](const auto& o) { return o["name"] == "UI Root"; });
  ASSERT_NE(ui, scene.end());
  const auto garage = std::find_if((*ui)["children"].begin(), (*ui)["children"].end(),
                                   [](const auto& o) { return o["name"] == "MainPanel"; });
  ASSERT_NE(garage, (*ui)["children"].end());
  EXPECT_EQ((*garage)["active"], true);
  // The level caption is a widget: the dump gives its text and where it is on screen.
  EXPECT_TRUE(HasWidget(*garage, "Level 1"));
}

TEST_F(ScriptedRunTest, TheGarageStartButtonOpensTheRaceAndTheCarDrivesOff) {
  const std::string ready = dir.File("ready.png");
  const std::string road = dir.File("road.png");
  // A new save's first session runs the guide, which holds the race back: start as a
  // returning player.
  ASSERT_EQ(Run("at 2 quit\n"), 0);
  ASSERT_EQ(
      Run("at 3 tap Buttons/Start\nat 3.4 screenshot " + ready +
          "\nat 3.5 tap GamePanel/StartPanel/StartButton\nat 4.5 screenshot " + road + "\nat 4.5 quit\n"),
      0);
  const nlohmann::json scene = ReadJson(dir.File("scene.json"));
  const auto ui =
      std::find_if(scene.begin(), scene.end(), [](const auto& o) { return o["name"] == "UI Root"; });
  ASSERT_NE(ui, scene.end());
  for (const auto& screen : (*ui)["children"]) {
    if (screen["name"] == "MainPanel") {
      EXPECT_EQ(screen["active"], false) << "the garage is hidden";
    } else if (screen["name"] == "GamePanel") {
      EXPECT_EQ(screen["active"], true) << "the race screen shows";
    }
  }
  // Before the start the car stands low in the picture; a second later it has driven up the road.
  const Rgb carBefore = PixelAt(ready, 270, 995);
  EXPECT_GT(carBefore.r, carBefore.b + 60) << "the yellow car";
  const Rgb roadAfter = PixelAt(road, 270, 995);
  EXPECT_LT(std::abs(roadAfter.r - roadAfter.b), 40) << "grey road where the car stood";
  const Rgb sky = PixelAt(road, 20, 140);
  EXPECT_GT(sky.b, sky.r) << "sky behind the road";
}

// The example of the README, word for word but for the file names. F4 stops game time; the
// lines after it still come, by frames stepped.
TEST_F(ScriptedRunTest, TheReadmeExampleScriptFinishesThoughF4StopsGameTime) {
  const std::string load = dir.File("load.png");
  const std::string garage = dir.File("garage.png");
  const std::string script = "at 0.4 screenshot " + load +
                             "\n"
                             "at 3   tap Buttons/AddCar\n"
                             "at 4   drag Buttons/MergeCar/Grid/1 Buttons/MergeCar/Grid/0 0.5\n"
                             "at 5   hold 0,-300 1.5\n"
                             "at 6   key F4\n"
                             "at 7   pause\n"
                             "at 8   resume\n"
                             "at 9   screenshot " +
                             garage + "\nat 9.1 quit\n";
  // A cap, so a script stuck on frozen time fails here instead of running forever.
  ASSERT_EQ(Run(script, [](Options& o) { o.seconds = 12.0f; }), 0);
  EXPECT_TRUE(std::filesystem::exists(load));
  EXPECT_TRUE(std::filesystem::exists(garage)) << "the lines after F4 ran";
  EXPECT_NEAR(engine::Time::unscaledTime, 9.1, 0.05) << "the run ended on the script's quit";
  // The hold runs to 6.5 and later lines wait for it, so F4 lands then.
  EXPECT_NEAR(engine::Time::time, 6.5, 0.05) << "game time stood still from F4 on";
}

TEST_F(ScriptedRunTest, SecondsEndsARunThatF4Froze) {
  ASSERT_EQ(Run("at 0.5 key F4\nat 100 quit\n", [](Options& o) { o.seconds = 1.0f; }), 0);
  EXPECT_NEAR(engine::Time::unscaledTime, 1.0, 0.05);
  EXPECT_NEAR(engine::Time::time, 0.5, 0.05);
}

// K adds 150 to the merge-bonus time; it is a developer key, off in the shipped game.
TEST_F(ScriptedRunTest, DeveloperKeysActOnlyWithDevKeys) {
  for (const bool devKeys : {false, true}) {
    SCOPED_TRACE(devKeys);
    std::filesystem::remove(dir.File("save.db"));
    ASSERT_EQ(Run("at 2.5 key K\nat 3 quit\n", [&](Options& o) { o.devKeys = devKeys; }), 0);
    int bonus = 0;
    for (const auto& entry : ReadJson(dir.File("store.json"))) {
      if (entry["key"] == "_getSynthesisTime") bonus = entry["value"].get<int>();
    }
    EXPECT_EQ(bonus, devKeys ? 150 : 0);
  }
}

// A script without a quit ends after its last line, whose key still gets its frame.
TEST_F(ScriptedRunTest, TheLastLineOfAScriptTakesEffect) {
  ASSERT_EQ(Run("at 2.5 key K\n", [](Options& o) { o.devKeys = true; }), 0);
  int bonus = 0;
  for (const auto& entry : ReadJson(dir.File("store.json"))) {
    if (entry["key"] == "_getSynthesisTime") bonus = entry["value"].get<int>();
  }
  EXPECT_EQ(bonus, 150);
}

TEST_F(ScriptedRunTest, ABadScriptLineStopsTheRun) {
  EXPECT_NE(Run("at 1 jump\n"), 0);
  EXPECT_TRUE(log.HasError("line 1"));
}

}  // namespace
