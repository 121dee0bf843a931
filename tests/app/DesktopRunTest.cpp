#include "app/GameApp.h"

#include "engine/base/Log.h"
#include "tests/engine/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Points HOME and XDG_DATA_HOME at a folder of the test's own while it lives.
class FakeHome {
 public:
  FakeHome() {
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
      const char* value = std::getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      setenv(name, home_.path().c_str(), 1);
    }
  }
  ~FakeHome() {
    const char* names[] = {"HOME", "XDG_DATA_HOME"};
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        setenv(names[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(names[i]);
      }
    }
  }
  const TempDir& dir() const { return home_; }

 private:
  TempDir home_;
  std::vector<std::optional<std::string>> saved_;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A healthy start as a player sees it: no error but the publisher's login line, the stand-ins'
// files beside the save and nowhere else, and no SDK receiver in the scene.
TEST(DesktopRunTest, AHealthyStartKeepsItsFilesBesideTheSaveAndLogsNoError) {
  FakeHome home;
  TempDir dir;
  engine::SetLogToStderr(false);
  engine::CapturingSink log;
  Options options;
  options.headless = true;
  options.width = 180;
  options.height = 390;
  options.seconds = 3.0f;
  options.savePath = dir.File("save.db");
  options.dumpScenePath = dir.File("scene.json");
  EXPECT_EQ(GameApp(options).Run(), 0);
  engine::SetLogToStderr(true);

  EXPECT_EQ(log.errorLines(), std::vector<std::string>{"True|desktop-player"});
  EXPECT_TRUE(std::filesystem::exists(dir.File("reports.log"))) << "the install report of the first start";
  EXPECT_TRUE(std::filesystem::is_empty(home.dir().path())) << "nothing is written into the home folder";
  const std::string scene = ReadAll(dir.File("scene.json"));
  EXPECT_NE(scene.find("GameControl"), std::string::npos);
  EXPECT_EQ(scene.find("TallyhopSDK_Callback_Object"), std::string::npos);
}

}  // namespace
