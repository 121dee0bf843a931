// gearyard-datacheck checks the layouts beside the data files as the game loads them: a
// misspelt operation in a layout fails the check, naming it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/engine/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string output;  // stdout and stderr together
};

Outcome RunDataCheck(const std::string& excelDir) {
  const char* bin = std::getenv("GEARYARD_TEST_BIN_DIR");
  Outcome outcome;
  if (!bin) {
    ADD_FAILURE() << "GEARYARD_TEST_BIN_DIR is not set";
    return outcome;
  }
  const std::string command =
      std::string(bin) + "/tools/datacheck/gearyard-datacheck '" + excelDir + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return outcome;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.output.append(buffer, n);
  const int status = pclose(pipe);
  outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

TEST(DataCheckTool, TheShippedDataAndLayoutsPass) {
  const Outcome outcome = RunDataCheck(GEARYARD_ASSET_DIR "/Excel/");
  EXPECT_EQ(outcome.code, 0) << outcome.output;
}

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
  ASSERT_NE(at, std::string::npos);
  text.replace(at, from.size(), R"("method": "OpenSetPanle")");
  std::ofstream(layout, std::ios::binary | std::ios::trunc) << text;

  const Outcome outcome = RunDataCheck(root + "/Excel");
  EXPECT_EQ(outcome.code, 1) << outcome.output;
  EXPECT_NE(outcome.output.find("calls OpenSetPanle on MainPanel, which has no such operation"),
            std::string::npos)
      << outcome.output;
}

}  // namespace
