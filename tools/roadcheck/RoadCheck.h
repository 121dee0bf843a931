#pragma once
// The road checker's command line, its table and its CSV file.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/roadcheck/RoadRace.h"

namespace roadcheck {

inline constexpr const char* kUsage =
    "usage: gearyard-roadcheck DATA_DIR --levels LIST --seeds N [--drivers LIST] [--csv FILE]\n"
    "  DATA_DIR      the asset folder holding Excel/ and layouts/\n"
    "  --levels LIST levels as 1-60 or 1,10,30,60 (ranges and single levels, comma-separated)\n"
    "  --seeds N     roads 1 to N of every level (N from 1 to 10000)\n"
    "  --drivers LIST planner, human and never, comma-separated (default all three): the planner\n"
    "                sees every car; the human reacts 0.25 s late to the cars in view; never\n"
    "                never brakes\n"
    "  --csv FILE    also write one row per level, seed and driver\n";

inline constexpr const char* kCsvHeader = "level,seed,driver,won,seconds,brakes,longest_wait,tightest_gap";

struct Args {
  std::string dataDir;
  std::vector<int> levels;
  uint32_t seeds = 0;
  std::string csv;  // empty: no file
  std::vector<Driver> drivers{Driver::planner, Driver::human, Driver::never};
};

// Ascending, without repeats; none for a malformed list (empty parts, a range running
// down, a level below 1 or above 100000).
std::optional<std::vector<int>> ParseLevels(std::string_view list);
// The command line without the program name; on a fault, none and the reason in `error`.
std::optional<Args> ParseArgs(const std::vector<std::string>& args, std::string& error);

std::string CsvRow(const RaceResult& r);
// One line per level band of ten (1-10, 11-20, ...): wins of every driver, the planner's
// mean and worst longest wait and its mean brakes.
void PrintSummary(const std::vector<RaceResult>& results, std::ostream& out);

// The whole check: data checked first, then every level, seed and driver. Exit code: 0 when
// the planner won every race, 1 when it lost one or the data is broken, 2 for bad arguments.
int RunRoadCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace roadcheck
