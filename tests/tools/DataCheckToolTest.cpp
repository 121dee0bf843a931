// gearyard-datacheck checks the layouts beside the data files as the game loads them: a
// misspelt operation in a layout fails the check, naming it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/engine/TempDir.h"
#include "tests/tools/RunTool.h"

namespace {

namespace fs = std::filesystem;

// The single quotes keep a folder path with spaces as one argument.
ToolOutcome RunDataCheck(const std::string& excelDir) {
  return RunTool("tools/datacheck/gearyard-datacheck", "'" + excelDir + "'");
}

TEST(DataCheckTool, TheShippedDataAndLayoutsPass) {
  const ToolOutcome outcome = RunDataCheck(GEARYARD_ASSET_DIR "/Excel/");
  EXPECT_EQ(outcome.code, 0) << outcome.output;
}

// Works on a full copy of the assets, so the shipped layout stays untouched and the misspelling is
// the one change made to it.
TEST(DataCheckTool, AMisspeltOperationInALayoutFails) {
  TempDir dir;
  const std::string root = dir.File("assets");
  fs::copy(GEARYARD_ASSET_DIR, root, fs::copy_options::recursive);
  const std::string layout = root + "/layouts/garage.json";
  std::ifstream in(layout, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::string from = R"("method": "OpenSetPanel")";
  const size_t at = text.find(from);
  // Stops here if the layout no longer contains this text; replace would throw on npos.
  ASSERT_NE(at, std::string::npos);
  text.replace(at, from.size(), R"("method": "OpenSetPanle")");
  // The temporary stream closes at the end of this statement, so the edited layout is written out
  // before the tool reads it.
  std::ofstream(layout, std::ios::binary | std::ios::trunc) << text;

  const ToolOutcome outcome = RunDataCheck(root + "/Excel");
  EXPECT_EQ(outcome.code, 1) << outcome.output;
  // The exit code alone could come from another fault, so the message must name the misspelt
  // operation and its panel.
  EXPECT_NE(outcome.output.find("calls OpenSetPanle on MainPanel, which has no such operation"),
            std::string::npos)
      << outcome.output;
}

}  // namespace
