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
    "                          [--population N [--chart FILE.png]]\n"
    "  DATA_DIR      the asset folder holding Excel/ and layouts/\n"
    "  --levels LIST levels as 1-60 or 1,10,30,60 (ranges and single levels, comma-separated)\n"
    "  --seeds N     roads 1 to N of every level (N from 1 to 10000)\n"
    "  --drivers LIST planner, human and never, comma-separated (default all three): the planner\n"
    "                sees every car; the human reacts 0.25 s late to the cars in view; never\n"
    "                never brakes\n"
    "  --csv FILE    also write one row per level, seed and driver\n"
    "  --population N instead of the drivers' table, N players through the levels in turn (the\n"
    "                human rule at reactions from 0.18 to 0.40 s, one revival a run, giving up\n"
    "                after 3 to 8 lost runs in a row): per level the share still playing, the\n"
    "                share winning on the first run and the share giving up (N up to 1000000)\n"
    "  --chart FILE.png with --population, the curve as a chart\n";

inline constexpr const char* kCsvHeader =
    "level,seed,driver,won,seconds,brakes,longest_wait,tightest_gap,warning_lead,unmarked";

struct Args {
  std::string dataDir;
  std::vector<int> levels;
  uint32_t seeds = 0;
  std::string csv;  // empty: no file
  std::vector<Driver> drivers{Driver::planner, Driver::human, Driver::never};
  uint32_t population = 0;  // 0: the drivers' table
  std::string chart;        // empty: no chart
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

// The whole check: data checked first, then every level, seed and driver (or the population).
// Exit code: 0 when the planner won every race, 1 when it lost one, the data is broken or a file
// can't be written, 2 for bad arguments.
int RunRoadCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace roadcheck
