// The start of a player coming back: the offline earnings are offered over the garage while
// the gallery still lays itself out off-screen. Once the reward is taken, nothing left over
// (the gallery's dimmer, the closing panel's) may swallow the next tap.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "engine/base/Log.h"
#include "engine/store/SqliteStore.h"
#include "tests/engine/TempDir.h"

namespace {

class WelcomeBackTapsTest : public ::testing::Test {
 protected:
  WelcomeBackTapsTest() { engine::SetLogToStderr(false); }
  ~WelcomeBackTapsTest() override { engine::SetLogToStderr(true); }

  int Run(const std::string& script) {
    std::ofstream(dir.File("script.txt")) << script;
    Options options;
    options.headless = true;
    options.width = 120;  // the same game, far quicker to draw
    options.height = 260;
    options.savePath = dir.File("save.db");
    options.scriptPath = dir.File("script.txt");
    options.dumpScenePath = dir.File("scene.json");
    options.ads = "always";
    options.lang = "en";
    options.seed = 5;
    return GameApp(options).Run();
  }
  // Whether the screen `name` under the interface's root was shown when the run ended.
  bool ShownAtExit(const std::string& name) const {
    std::ifstream in(dir.File("scene.json"));
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    for (const auto& top : scene) {
      if (top.value("name", "") != "UI Root") continue;
      for (const auto& screen : top.value("children", nlohmann::json::array())) {
        if (screen.value("name", "") == name) return screen.value("active", false);
      }
    }
    ADD_FAILURE() << "no screen " << name;
    return false;
  }

  TempDir dir;
  engine::CapturingSink log;
};

TEST_F(WelcomeBackTapsTest, TheShopOpensOnTheFirstTapAfterTheOfflineRewardIsTaken) {
  // Past the first-run guide, then three hours away.
  ASSERT_EQ(Run("at 3.0 tap Buttons/AddCar\n"
                "at 3.6 drag Buttons/MergeCar/Grid/1 Buttons/MergeCar/Grid/0 0.5\n"
                "at 5.5 tap NewCarPanel/contents/Close\n"
                "at 6.5 quit\n"),
            0);
  {
    const auto store = engine::SqliteStore::Open(dir.File("save.db"));
    ASSERT_TRUE(store);
    const std::string left = store->GetString("_lastOnlineTime", "");
    ASSERT_FALSE(left.empty());
    store->SetString("_lastOnlineTime", std::to_string(std::stoll(left) - 10'800'000));
  }
  const std::filesystem::path save = dir.File("save.db");
  const std::filesystem::path away = dir.File("away.db");
  std::filesystem::copy_file(save, away);
  // While the taken panel still shrinks, and once it is gone (the gallery still off-screen).
  for (const char* after : {"3.45", "3.9"}) {
    SCOPED_TRACE(std::string("shop tapped at ") + after);
    std::filesystem::copy_file(away, save, std::filesystem::copy_options::overwrite_existing);
    // A tap on a panel not shown ends the run with an error: the reward was offered.
    ASSERT_EQ(Run(std::string("at 3.4 tap OfflineRewardPanel/contents/FreeButton\n"
                              "at ") +
                  after + " tap Buttons/shop\nat 4.6 quit\n"),
              0);
    EXPECT_FALSE(ShownAtExit("OfflineRewardPanel"));
    EXPECT_TRUE(ShownAtExit("ShopPanel")) << "the tap on the shop button was swallowed";
  }
}

}  // namespace
