// The real program on a broken data file: it shows the fault, stops at once when headless
// and exits non-zero, instead of crashing later in the race or running on bad content.
#include "app/GameApp.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "tests/engine/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(BrokenDataRun, StopsAtOnceWithTheFaultAndFailsTheRun) {
  engine::SetLogToStderr(false);
  engine::CapturingSink log;
  TempDir dir;
  fs::copy(GEARYARD_ASSET_DIR, dir.File("assets"), fs::copy_options::recursive);
  // Traffic model 999 does not exist: the race used to crash on it.
  std::ofstream(dir.File("assets/Excel/Car.csv"), std::ios::binary)
      << "id,model,speed,kind\r\n1,999,2.5,bus\r\n";

  Options options;
  options.headless = true;
  options.width = 180;
  options.height = 390;
  options.seconds = 30;
  options.dataDir = dir.File("assets");
  options.savePath = dir.File("save.db");
  options.screenshotPath = dir.File("error.png");
  EXPECT_EQ(GameApp(options).Run(), 1);

  ASSERT_EQ(log.errorLines().size(), 1u);
  EXPECT_EQ(log.errorLines()[0], "Excel/Car.csv line 2: column 1 \"999\": traffic model must be from 1 to 8");
  EXPECT_LT(engine::Time::frameCount, 60) << "headless, the run ends as soon as loading stops";
  EXPECT_TRUE(fs::exists(options.screenshotPath)) << "the error screen is saved like any last frame";
  engine::SetLogToStderr(true);
}

}  // namespace
