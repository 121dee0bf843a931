// gearyard-economy: plays the real garage headless as each policy from a fresh install, writes
// a CSV per run and economy.png (with --days, economy-<policy>.png too), and prints the time to
// each car level, what each merge adds, the waits between purchases and the daily player's days. Exit codes:
// 0 done, 1 a run or a file failed, 2 bad usage.
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "EconomyArgs.h"
#include "EconomyReport.h"
#include "EconomySim.h"
#include "engine/base/Log.h"

// The chart's libraries keep what they loaded until the process ends (fontconfig its font
// list, ltdl the PLplot driver it opened); the leak checker of the sanitizer build is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libltdl.so\n"; }

namespace {

// The days within which the daily player's waits between purchases are held to a quarter hour.
constexpr int kFirstDays = 21;

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  for (const std::string& arg : arguments) {
    if (arg == "--help" || arg == "-h") {
      std::cout << economy::Usage();
      return 0;
    }
  }
  std::string error;
  const std::optional<economy::Args> args = economy::ParseArgs(arguments, error);
  if (!args) {
    std::cerr << "gearyard-economy: " << error << '\n' << economy::Usage();
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(args->outDir, ec);
  if (!std::filesystem::is_directory(args->outDir)) {
    std::cerr << "gearyard-economy: can't make the folder " << args->outDir << '\n';
    return 1;
  }
  // The game's own lines (loading, saving) would bury the report.
  engine::SetLogToStderr(false);
  engine::CapturingSink log;

  std::map<int, double> winRates;
  std::vector<economy::Run> runs;
  for (const std::string& name : args->policies) {
    const economy::Policy policy = *economy::NamedPolicy(name);
    // Only the daily player races at the human driver's rate: the file is read for it alone.
    if (policy.humanWinRate && winRates.empty()) {
      std::optional<std::map<int, double>> read = economy::ReadWinRates(args->winRates, error);
      if (!read) {
        std::cerr << "gearyard-economy: " << error << '\n';
        return 1;
      }
      winRates = std::move(*read);
    }
    economy::SimOptions options;
    options.winRates = winRates;
    options.assetRoot = args->dataDir;
    options.spanSeconds = args->spanSeconds;
    options.sampleSeconds = args->sampleSeconds;
    options.seed = args->seed;
    std::optional<economy::Run> run = economy::Simulate(options, policy);
    if (!run) {
      std::cerr << "gearyard-economy: the data folder " << args->dataDir << " did not load\n";
      for (const std::string& line : log.errorLines()) std::cerr << "  " << line << '\n';
      return 1;
    }
    const std::string csv = (std::filesystem::path(args->outDir) / ("economy-" + name + ".csv")).string();
    if (!economy::WriteCsv(*run, csv)) {
      std::cerr << "gearyard-economy: can't write " << csv << '\n';
      return 1;
    }
    economy::PrintRunSummary(*run, std::cout);
    runs.push_back(std::move(*run));
  }
  std::cout << "time to reach each car level:\n";
  economy::PrintLevelTable(runs, std::cout);
  economy::PrintIncomeRatios(runs, std::cout);
  for (const economy::Run& run : runs) {
    if (run.policy.name == "daily" || args->inDays) economy::PrintDayTable(run, kFirstDays, std::cout);
  }
  // All players on one chart; for a span in days, one chart per player besides.
  std::vector<std::pair<std::string, std::vector<economy::Run>>> charts{{"economy.png", runs}};
  if (args->inDays) {
    for (const economy::Run& run : runs) charts.push_back({"economy-" + run.policy.name + ".png", {run}});
  }
  for (const auto& [file, chartRuns] : charts) {
    const std::string chart = (std::filesystem::path(args->outDir) / file).string();
    if (!economy::WriteChart(chartRuns, chart, args->inDays)) {
      std::cerr << "gearyard-economy: can't write " << chart << '\n';
      return 1;
    }
    std::cout << "wrote " << chart << '\n';
  }
  return 0;
}
