// What the layouts name is checked when they load: a misspelt operation, a template or a
// component type that nothing holds, a start-up screen without its layout. Each is one error
// line and the load fails, before any player taps.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/GameApp.h"
#include "app/GameBoot.h"
#include "engine/base/Log.h"
#include "engine/platform/Display.h"
#include "engine/store/MemoryStore.h"
#include "tests/engine/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Loads layouts without starting a game. The display and the store belong to the fixture because
// the boot receives only pointers to them, and they must outlive it.
class LayoutWiringTest : public ::testing::Test {
 protected:
  LayoutWiringTest() { engine::SetLogToStderr(false); }
  ~LayoutWiringTest() override { engine::SetLogToStderr(true); }

  // Stops after the layouts: no controller or screen is created here, so an error in the log comes
  // from loading and not from play.
  bool Load(const std::string& assetRoot) {
    BootOptions options;
    options.assetRoot = assetRoot;
    options.display = &display;
    options.store = &store;
    GameBoot boot(options);
    return boot.LoadLayouts();
  }

  // A copy of the shipped assets with the first `from` in layouts/`file` replaced by `to`.
  std::string AssetsWith(const std::string& file, const std::string& from, const std::string& to) {
    const std::string root = dir.File("assets");
    // Without an overwrite option this copy fails on files that already exist, so a test can build
    // its altered assets only once.
    fs::copy(GEARYARD_ASSET_DIR, root, fs::copy_options::recursive);
    const std::string path = root + "/layouts/" + file;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the first match is changed, so `from` must carry enough text around the fault to hit
    // the intended object.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // The guard is needed because replacing at npos throws. The failed check above has already
    // named the text that wasn't found.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return root;
  }

  engine::HeadlessDisplay display{540, 1170};
  engine::MemoryStore store;
  TempDir dir;
  engine::CapturingSink log;
};

TEST_F(LayoutWiringTest, TheShippedLayoutsAreWired) {
  EXPECT_TRUE(Load(GEARYARD_ASSET_DIR));
  // Compared with an empty list rather than by size, so a failure prints the lines themselves.
  EXPECT_EQ(log.errorLines(), std::vector<std::string>{});
}

// `from` has to match the shipped file character for character, spaces included, so reformatting a
// layout means updating this table.
struct Fault {
  const char* name;
  const char* file;
  const char* from;
  const char* to;
  const char* line;  // the one error line, after the asset folder
};

// Each replacement keeps the JSON well formed, so the wiring check answers and not the parser.
// Targets are relative to the button: from MainPanel/Buttons/shop, "../.." climbs to MainPanel,
// and "../../Nowhere" then looks for a child that isn't there.
const Fault kFaults[] = {
    {"MisspeltOperation", "garage.json", R"("method": "ButtonOpenShop")", R"("method": "ButtonOpenShpo")",
     "/layouts/garage.json: template MainPanel object MainPanel/Buttons/shop calls ButtonOpenShpo on "
     "MainPanel, "
     "which has no such operation"},
    {"TargetIsNoObject", "garage.json", R"("target": "../..", "method": "ButtonOpenShop")",
     R"("target": "../../Nowhere", "method": "ButtonOpenShop")",
     "/layouts/garage.json: template MainPanel object MainPanel/Buttons/shop calls ButtonOpenShop on "
     "../../Nowhere, which is no object"},
    {"MissingTemplate", "garage.json", R"("name": "NewCarPanel", "template": "Popup")",
     R"("name": "NewCarPanel", "template": "Popupp")",
     "/layouts/garage.json: template NewCarPanel names template Popupp, which no layout file holds"},
    {"UnknownComponent", "garage.json",
     R"({"type": "UiButton", "fields": {"onClick": [{"target": "../..", "method": "ButtonOpenShop"}]}})",
     R"({"type": "UiButon", "fields": {"onClick": [{"target": "../..", "method": "ButtonOpenShop"}]}})",
     "/layouts/garage.json: template MainPanel names component type UiButon, which the game does not know"},
    {"ScreenWithoutItsComponent", "rewards.json", R"({"type": "CardPanel", )", R"({"type": "UiWidget", )",
     "/layouts: start-up screen CardPanel has no component CardPanel that the game knows"},
};

class LayoutFaultTest : public LayoutWiringTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(LayoutFaultTest, IsOneErrorLineAndTheLoadFails) {
  const Fault& fault = GetParam();
  const std::string root = AssetsWith(fault.file, fault.from, fault.to);
  EXPECT_FALSE(Load(root));
  const std::string line = fault.line;
  // Faults found in one file begin "layout file <root>/layouts/garage.json: ...", while those
  // about the folder as a whole begin "<root>/layouts: ...". The colon straight after "/layouts"
  // tells the two apart.
  EXPECT_EQ(log.errorLines(),
            std::vector<std::string>{(line.starts_with("/layouts: ") ? "" : "layout file ") + root + line});
}

INSTANTIATE_TEST_SUITE_P(Faults, LayoutFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// The reward panels' file taken away: the start stops at once, naming each screen it lacks,
// instead of running on without them (the offline earnings, the boost...).
TEST_F(LayoutWiringTest, AStartUpScreenWithoutItsLayoutStopsTheProgram) {
  const std::string root = dir.File("assets");
  fs::copy(GEARYARD_ASSET_DIR, root, fs::copy_options::recursive);
  // Removes the file whole, so what remains is still valid and the only fault is the screens that
  // no template provides.
  fs::remove(root + "/layouts/rewards.json");
  Options options;
  options.headless = true;
  options.width = 180;
  options.height = 390;
  options.dataDir = root;
  options.savePath = dir.File("save.db");
  EXPECT_EQ(GameApp(options).Run(), 1);
  std::vector<std::string> expected;
  // The lists are compared in order, so these names must follow the order in which the start
  // reports them; an extra error line fails the test as well.
  for (const char* screen : {"OfflineRewardPanel", "TimeSpeedPanel", "AirDropPanel", "TurntableRewardPanel",
                             "GetBonusPanel", "CardPanel"}) {
    expected.push_back(root + "/layouts: start-up screen " + screen + " has no template");
  }
  EXPECT_EQ(log.errorLines(), expected);
}

}  // namespace
