// Every crash leaves a replay: the report the game writes as it dies, what it holds, and that
// it plays the run again up to the same crash.
#include "app/CrashReport.h"

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "engine/base/Log.h"
#include "tests/engine/TempDir.h"

namespace {

std::vector<std::string> Reports(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (std::regex_match(name, std::regex(R"(crash-\d{8}-\d{6}\.txt)")))
      found.push_back(entry.path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The exit status of the real program run with `args`, its output thrown away.
int RunGame(const std::string& args) {
  const char* bin = std::getenv("GEARYARD_TEST_BIN_DIR");
  EXPECT_NE(bin, nullptr);
  const std::string command = std::string(bin ? bin : ".") + "/app/gearyard " + args + " >/dev/null 2>&1";
  return std::system(command.c_str());
}

bool Died(int status) { return status != -1 && status != 0; }

// The lines a replay plays: from the recording's head to the input before the fault.
std::string Recording(const std::string& report) {
  const size_t from = report.find("at 0 seed");
  const size_t to = report.find("key F12");
  return from == std::string::npos || to == std::string::npos ? std::string()
                                                              : report.substr(from, to - from);
}

TEST(CrashReportTest, ACrashLeavesAReportThatReplaysToTheSameCrash) {
  TempDir first;
  TempDir second;
  std::ofstream(first.File("play.txt")) << "at 3 tap Buttons/AddCar\nat 4 key F12\nat 6 quit\n";
  const std::string options = "--headless --size 120x260 --ads always --lang en --dev-keys";
  ASSERT_TRUE(
      Died(RunGame(options + " --save " + first.File("save.db") + " --script " + first.File("play.txt"))))
      << "F12 crashes the test build";
  const std::vector<std::string> reports = Reports(first.path());
  ASSERT_EQ(reports.size(), 1u);
  const std::string report = Read(reports[0]);
  EXPECT_NE(report.find("Cause: signal SIGSEGV"), std::string::npos) << report;
  EXPECT_NE(report.find("# Build: gearyard compiled"), std::string::npos) << report;
  EXPECT_TRUE(std::regex_search(report, std::regex(R"(# Seed: (\d+)\.[\s\S]*\nat 0 seed \1\n)"))) << report;
  EXPECT_NE(report.find(options), std::string::npos) << "the options to replay it with";
  EXPECT_NE(report.find(" tap "), std::string::npos) << "the input before the fault";

  // From the save it started from (a new one), the report plays the run to the same crash.
  ASSERT_TRUE(Died(RunGame(options + " --save " + second.File("save.db") + " --script " + reports[0])));
  const std::vector<std::string> again = Reports(second.path());
  ASSERT_EQ(again.size(), 1u) << "the replay crashed the same way";
  const std::string replayed = Read(again[0]);
  EXPECT_NE(replayed.find("Cause: signal SIGSEGV"), std::string::npos) << replayed;
  EXPECT_EQ(Recording(replayed), Recording(report));
  EXPECT_FALSE(Recording(report).empty());
}

[[noreturn]] void ThrowNoSuchCar() { throw std::runtime_error("no such car"); }

// Past a function that can't throw, as from a frame callback: the test framework's own catch
// never sees it.
void EscapeUncaught() noexcept { ThrowNoSuchCar(); }

struct FaultCase {
  const char* name;
  std::function<void()> fault;
  const char* cause;
};

class CrashReportFaultTest : public ::testing::TestWithParam<FaultCase> {};

// Each fault in a child process: it dies, and the report names the fault and holds the
// recording so far, ending a moment past the last frame.
TEST_P(CrashReportFaultTest, TheDyingProcessWritesTheRecordingWithItsCause) {
  TempDir dir;
  const FaultCase& c = GetParam();
  EXPECT_EXIT(
      {
        CrashReport::Install(dir.path(), 7, "--headless");
        *CrashReport::RecordingStream() << "at 0 seed 7\nat 1.5 tap Buttons/AddCar\n";
        CrashReport::Prepare(2.0);
        c.fault();
      },
      [](int status) { return Died(status); }, "");
  const std::vector<std::string> reports = Reports(dir.path());
  ASSERT_EQ(reports.size(), 1u);
  const std::string report = Read(reports[0]);
  EXPECT_NE(report.find(std::string("Cause: ") + c.cause), std::string::npos) << report;
  EXPECT_NE(report.find("at 0 seed 7\nat 1.5 tap Buttons/AddCar\nat 3.000 quit\n"), std::string::npos)
      << report;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CrashReportFaultTest,
    ::testing::Values(FaultCase{"UncaughtException", [] { EscapeUncaught(); },
                                "uncaught exception: no such car"},
                      FaultCase{"Abort", [] { std::abort(); }, "signal SIGABRT"},
                      FaultCase{"ArithmeticFault", [] { std::raise(SIGFPE); }, "signal SIGFPE"},
                      FaultCase{"BusError", [] { std::raise(SIGBUS); }, "signal SIGBUS"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrashReportTest, TheNextStartTellsOnceAndKeepsTheNewestFive) {
  engine::SetLogToStderr(false);
  TempDir dir;
  for (int second = 1; second <= 7; ++second)
    std::ofstream(dir.File("crash-20270101-00000" + std::to_string(second) + ".txt")) << "at 0 seed 1\n";
  std::ofstream(dir.File("crash-notes.txt")) << "not a report: kept";
  auto start = [&] {
    engine::CapturingSink log;
    Options options;
    options.headless = true;
    options.width = 120;
    options.height = 260;
    options.seconds = 3.0f;
    options.lang = "en";
    options.savePath = dir.File("save.db");
    EXPECT_EQ(GameApp(options).Run(), 0);
    return log.HasInfo("a crash report was kept: " + dir.File("crash-20270101-000007.txt"));
  };
  EXPECT_TRUE(start()) << "told at the first start";
  std::vector<std::string> names;
  for (const std::string& report : Reports(dir.path()))
    names.push_back(std::filesystem::path(report).filename());
  EXPECT_EQ(names, (std::vector<std::string>{"crash-20270101-000003.txt", "crash-20270101-000004.txt",
                                             "crash-20270101-000005.txt", "crash-20270101-000006.txt",
                                             "crash-20270101-000007.txt"}));
  EXPECT_TRUE(std::filesystem::exists(dir.File("crash-notes.txt")));
  EXPECT_FALSE(start()) << "told once";
  engine::SetLogToStderr(true);
}

}  // namespace
