/*
 * Checks the per-frame timing log from two sides. The writer is first driven directly with fixed
 * values, so its text can be compared exactly, and then through a headless game run whose rows are
 * parsed back. Both read the file only once Close or Run has returned.
 */
#include "app/FrameStats.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/base/Log.h"
#include "tests/engine/TempDir.h"

namespace {

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FrameStatsTest, WritesTheHeaderThenOneNumberedRowPerFrame) {
  TempDir dir;
  FrameStats stats;
  ASSERT_TRUE(stats.Open(dir.File("f.csv")));
  // These values are exact in binary, so the three printed decimals involve no rounding; an
  // allocation count of -1 is written as it stands.
  stats.Record(0.25, 1.5, 1.75, 3);
  stats.Record(0.125, 2, 2.125, -1);
  EXPECT_TRUE(stats.Close());
  const std::vector<std::string> lines = Lines(dir.File("f.csv"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "frame,logic_ms,draw_ms,total_ms,allocations");
  EXPECT_EQ(lines[1], "0,0.250,1.500,1.750,3");
  EXPECT_EQ(lines[2], "1,0.125,2.000,2.125,-1");
}

TEST(FrameStatsTest, AnUnwritablePathIsReportedNotIgnored) {
  engine::CapturingSink log;
  FrameStats stats;
  EXPECT_FALSE(stats.Open("/nonexistent-folder/f.csv"));
  EXPECT_FALSE(stats.open());
  stats.Record(1, 1, 2, 0);  // nothing to write to; no crash
  // A full device fails the writes or the close: the run must not claim success.
  FrameStats full;
  // On Linux this device opens normally and then fails writes for lack of space; where it can't be
  // opened, this part is skipped.
  if (full.Open("/dev/full")) {
    for (int i = 0; i < 10000; ++i) full.Record(1, 1, 2, 0);
    EXPECT_FALSE(full.Close());
  }
}

// The game itself: a headless run of 30 frames writes 30 rows whose times add up.
TEST(FrameStatsTest, AHeadlessRunWritesARowForEveryFrame) {
  engine::SetLogToStderr(false);
  TempDir dir;
  Options options;
  options.headless = true;
  options.seconds = 0.5f;
  options.lang = "en";
  options.savePath = dir.File("save.db");
  options.frameStatsPath = dir.File("frames.csv");
  EXPECT_EQ(GameApp(options).Run(), 0);
  engine::SetLogToStderr(true);
  const std::vector<std::string> lines = Lines(dir.File("frames.csv"));
  // Half a second at 60 frames a second is 30 rows, plus the header.
  ASSERT_EQ(lines.size(), 31u);
  for (size_t i = 1; i < lines.size(); ++i) {
    std::istringstream row(lines[i]);
    char comma;
    long frame = -1, allocations = 0;
    double logic = -1, draw = -1, total = -1;
    row >> frame >> comma >> logic >> comma >> draw >> comma >> total >> comma >> allocations;
    ASSERT_FALSE(row.fail()) << lines[i];
    EXPECT_EQ(frame, static_cast<long>(i - 1));
    EXPECT_GT(draw, 0) << "every frame is drawn";
    EXPECT_GE(logic, 0);
    // Each of the three columns is rounded to 0.001, so each is off by at most 0.0005 and the sum
    // by 0.0015.
    EXPECT_NEAR(total, logic + draw, 0.002);
    EXPECT_GE(allocations, -1);
  }
}

}  // namespace
