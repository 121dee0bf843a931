/*
 * Runs the whole game headless and judges it by its exit code, the files it leaves and the error
 * lines it logs. Each test works in its own temporary folder and silences stderr logging for its
 * duration. The frame counters are static, so they can be read after the game object is gone.
 */
#include "app/GameApp.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "tests/engine/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct PngSize {
  uint32_t width = 0, height = 0;
};

// Width and height from the file's header, or zeros when it is no PNG.
PngSize ReadPngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The size needs 24 bytes: 8 of signature, 4 of chunk length, 4 of chunk type, then width at 16
  // and height at 20. A missing or short file gives zeros.
  if (bytes.size() < 24 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return {};
  // PNG numbers are big-endian: 390 is stored as 00 00 01 86, which is 256 + 134. Widening before
  // the shift keeps a high byte out of an int's sign bit.
  auto be32 = [&](size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           bytes[at + 3];
  };
  return {be32(16), be32(20)};
}

Options Headless(const TempDir& dir, float seconds) {
  Options options;
  options.headless = true;
  options.width = 180;
  options.height = 390;
  options.seconds = seconds;
  options.savePath = dir.File("save.db");
  options.screenshotPath = dir.File("last.png");
  return options;
}

TEST(GameAppTest, AHeadlessRunStepsSixtyFramesASecondAndSavesItsLastFrame) {
  engine::SetLogToStderr(false);
  TempDir dir;
  const Options options = Headless(dir, 0.5f);
  EXPECT_EQ(GameApp(options).Run(), 0);
  // 0.5 seconds at 60 steps a second.
  EXPECT_EQ(engine::Time::frameCount, 30);
  EXPECT_NEAR(engine::Time::time, 0.5, 1e-4);

  const PngSize shot = ReadPngSize(options.screenshotPath);
  EXPECT_EQ(shot.width, 180u);
  EXPECT_EQ(shot.height, 390u);
  EXPECT_TRUE(std::filesystem::exists(options.savePath));
  engine::SetLogToStderr(true);
}

TEST(GameAppTest, AScreenshotThatCannotBeSavedFailsTheRun) {
  engine::SetLogToStderr(false);
  engine::CapturingSink log;
  TempDir dir;
  Options options = Headless(dir, 0.1f);
  // The parent folder is not created, so the image can't be written although the run itself goes
  // well.
  options.screenshotPath = dir.File("missing-folder/last.png");
  EXPECT_EQ(GameApp(options).Run(), 1);
  EXPECT_TRUE(log.HasError("missing-folder/last.png"));
  engine::SetLogToStderr(true);
}

// Each must stop at once with one error line naming the script, not read forever or run empty.
TEST(GameAppTest, AScriptThatIsNoFileOrTooLargeIsRefused) {
  engine::SetLogToStderr(false);
  TempDir dir;
  std::filesystem::create_directories(dir.File("folder"));
  {
    std::ofstream big(dir.File("big.txt"));
    // Every line is a playable one, so only the size can be refused. At 24 bytes a line the loop
    // stops after 43,691 lines, 1,048,584 bytes, just past 1 MiB.
    const std::string line = "at 1 tap Buttons/AddCar\n";
    for (size_t written = 0; written <= (1u << 20); written += line.size()) big << line;
  }
  struct Case {
    std::string path;
    const char* reason;
  };
  // /dev/zero never reaches an end, so it has to be refused by its kind before anything reads it.
  const Case cases[] = {{dir.File("folder"), "not a file"},
                        {"/dev/zero", "not a file"},
                        {dir.File("missing.txt"), "not a file"},
                        {dir.File("big.txt"), "larger than"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    engine::CapturingSink log;
    Options options = Headless(dir, 0.1f);
    options.scriptPath = c.path;
    EXPECT_EQ(GameApp(options).Run(), 1);
    ASSERT_EQ(log.errorLines().size(), 1u);
    EXPECT_TRUE(log.HasError(c.reason));
    EXPECT_TRUE(log.HasError(c.path));
  }
  engine::SetLogToStderr(true);
}

}  // namespace
