// Gifts waiting in the yard outlive the program: the game is ended with gifts waiting and
// started again on the same save, and each gift is opened or kept exactly once.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "engine/base/Log.h"
#include "tests/engine/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGiftSeconds = 4;

class GiftRestartTest : public ::testing::Test {
 protected:
  GiftRestartTest() {
    engine::SetLogToStderr(false);
    // The shipped assets with a gift every few seconds instead of every minute.
    fs::copy(GEARYARD_ASSET_DIR, dir.File("assets"), fs::copy_options::recursive);
    const std::string config = dir.File("assets/Excel/Config.csv");
    std::ifstream in(config);
    std::string header, row;
    std::getline(in, header);
    std::getline(in, row);
    in.close();
    std::vector<std::string> fields;
    std::stringstream cells(row);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    fields.at(8) = std::to_string(kGiftSeconds);
    std::string joined;
    for (const std::string& f : fields) joined += (joined.empty() ? "" : ",") + f;
    std::ofstream(config) << header << "\n" << joined << "\n";
  }
  ~GiftRestartTest() override { engine::SetLogToStderr(true); }

  // One run of the program on the same save, ended by the script's last line.
  int Run(const std::string& script) {
    std::ofstream(dir.File("script.txt")) << script;
    Options options;
    options.headless = true;
    options.savePath = dir.File("save.db");
    options.scriptPath = dir.File("script.txt");
    options.dumpStorePath = dir.File("store.json");
    options.dataDir = dir.File("assets");
    options.lang = "en";
    options.seed = 3;
    return GameApp(options).Run();
  }
  std::map<std::string, nlohmann::json> Store() const {
    std::ifstream in(dir.File("store.json"));
    std::map<std::string, nlohmann::json> values;
    for (const auto& entry : nlohmann::json::parse(in, nullptr, false)) values[entry["key"]] = entry["value"];
    return values;
  }
  // Slot name to gift level, from the stored pairs.
  static std::map<std::string, int> Gifts(const std::string& pairs) {
    std::map<std::string, int> out;
    std::stringstream cells(pairs);
    for (std::string slot, level; std::getline(cells, slot, ',') && std::getline(cells, level, ',');)
      out[slot] = std::stoi(level);
    return out;
  }

  TempDir dir;
  engine::CapturingSink log;
};

TEST_F(GiftRestartTest, GiftsWaitingWhenTheGameEndsComeBackAndOpenOnce) {
  // Past the first-run guide, then gifts fall until the program ends.
  ASSERT_EQ(Run("at 3.0 tap Buttons/AddCar\n"
                "at 3.6 drag Buttons/MergeCar/Grid/1 Buttons/MergeCar/Grid/0 0.5\n"
                "at 5.5 tap NewCarPanel/contents/Close\n"
                "at " +
                std::to_string(4 * kGiftSeconds + 5) + " quit\n"),
            0);
  const std::map<std::string, int> waiting = Gifts(Store().at("yardGifts"));
  ASSERT_GE(waiting.size(), 2u);
  for (const auto& [slot, level] : waiting) EXPECT_EQ(Store().at("UICarPosition_" + slot), 0) << slot;

  // Started again: the gifts are back on their slots; one is opened, then the game ends.
  ASSERT_EQ(Run("at 2.5 tap Buttons/MergeCar/Grid/Gift\nat 3.0 quit\n"), 0);
  std::map<std::string, nlohmann::json> store = Store();
  const std::map<std::string, int> left = Gifts(store.at("yardGifts"));
  ASSERT_EQ(left.size(), waiting.size() - 1);
  int opened = 0;
  for (const auto& [slot, level] : waiting) {
    SCOPED_TRACE(slot);
    if (left.contains(slot)) {
      EXPECT_EQ(left.at(slot), level) << "kept with its level";
      EXPECT_EQ(store.at("UICarPosition_" + slot), 0);
    } else {
      ++opened;
      EXPECT_EQ(store.at("UICarPosition_" + slot), level) << "the opened gift's car is in its slot";
    }
  }
  EXPECT_EQ(opened, 1);

  // And once more: the opened gift does not come back, the others still wait.
  ASSERT_EQ(Run("at 2.5 quit\n"), 0);
  EXPECT_EQ(Gifts(Store().at("yardGifts")), left);
  for (const std::string& line : log.errorLines()) EXPECT_EQ(line.find("gift"), std::string::npos) << line;
}

}  // namespace
