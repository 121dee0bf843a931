/*
 * Runs the road checker's command line: it parses the arguments, checks the data tables, then
 * drives races and reports on them. In the normal mode each level, seed and chosen driver gives
 * one race, whose result goes into the level's Tally, the optional CSV file and the list that
 * PrintSummary groups into bands of ten levels. With a population, RunPopulation instead drives
 * the human over every reaction step first and lets SimulatePopulation look the outcomes up. The
 * exit code is 2 for a bad command line or an unknown level, 1 for a failure in the data, a race
 * or an output file, or for a race the planner lost, and 0 otherwise.
 */
#include "tools/roadcheck/RoadCheck.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>

#include "core/DataCheck.h"
#include "tools/roadcheck/Population.h"

namespace roadcheck {

namespace {

// Checked while parsing: this one stops a range such as 1-2000000000 before it is written out
// level by level.
constexpr int kMaxLevel = 100000;
constexpr uint32_t kMaxSeeds = 10000;
constexpr int kMaxPopulation = 1000000;

// The whole text has to be the number: "12x", "+5", an empty text and a value too big for int give
// nullopt. A minus sign is accepted, so callers check the range themselves.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The format must take exactly one double; a result over 63 characters is cut.
std::string Format(const char* format, double a) {
  char text[64];
  std::snprintf(text, sizeof text, format, a);
  return text;
}

// What one level (or band of levels) came to: every driver's wins, and the planner's race.
struct Tally {
  // Line prints the entries 0, 1 and 2 under the headings planner, human and never, so Driver's
  // values have to keep that order.
  int races[3] = {0, 0, 0};  // by Driver
  int wins[3] = {0, 0, 0};
  double waits = 0.0;
  double worstWait = 0.0;
  double brakes = 0.0;
  double seconds = 0.0;
  // 1e9 stands for no value yet; Line tests against 1e8 to tell it from a real one.
  double tightest = 1e9;
  double shortestLead[3] = {1e9, 1e9, 1e9};  // before a crash, by Driver
  int unmarked = 0;

  void Add(const RaceResult& r) {
    const int d = static_cast<int>(r.driver);
    ++races[d];
    wins[d] += r.won;
    // A negative lead means there is none to record, and it would otherwise win every minimum.
    if (r.warningLead >= 0) shortestLead[d] = std::min(shortestLead[d], static_cast<double>(r.warningLead));
    if (r.driver != Driver::planner) unmarked += r.unmarked;
    // The sums below describe the planner's races alone, which is why Line divides them by the
    // planner's count.
    if (r.driver != Driver::planner) return;
    waits += r.longestWait;
    worstWait = std::max(worstWait, static_cast<double>(r.longestWait));
    brakes += r.brakes;
    seconds += r.seconds;
    // Lost races are left out, so the gap tells how narrowly a race was won.
    if (r.won) tightest = std::min(tightest, static_cast<double>(r.tightestGap));
  }
  std::string Line(const std::string& name) const {
    const int planner = static_cast<int>(Driver::planner);
    // With the planner left out of the drivers, its count is 0; dividing by 1 then prints plain
    // zeros.
    const int n = std::max(races[planner], 1);
    // The shortest warning before a crash of the human and the never-braking driver ("-": none).
    auto lead = [this](Driver driver) {
      const double s = shortestLead[static_cast<int>(driver)];
      return s < 1e8 ? Format("%.2f", s) : std::string("-");
    };
    char text[240];
    std::snprintf(text, sizeof text,
                  "%-7s %4d/%-4d %4d/%-4d %4d/%-4d %7.1f %6.1f %6.2f %6.2f %7.2f %6s %6s %5d", name.c_str(),
                  wins[0], races[0], wins[1], races[1], wins[2], races[2], seconds / n, brakes / n, waits / n,
                  worstWait, tightest < 1e8 ? tightest : 0.0, lead(Driver::human).c_str(),
                  lead(Driver::never).c_str(), unmarked);
    return text;
  }
};

// The column widths follow the format in Tally::Line; change both together.
constexpr const char* kTableHeader =
    "level   planner   human     never     seconds brakes  wait   worst  tightest lead-h lead-n unmarked\n";

// Repeated names are dropped and the rest sorted by enum value, so "human,planner,human" drives
// the same races in the same order as "planner,human". One unknown name rejects the whole list.
std::optional<std::vector<Driver>> ParseDrivers(std::string_view list) {
  std::vector<Driver> drivers;
  while (true) {
    const size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    const Driver all[] = {Driver::planner, Driver::human, Driver::never};
    const Driver* found =
        std::find_if(std::begin(all), std::end(all), [&](Driver d) { return name == DriverName(d); });
    if (found == std::end(all)) return std::nullopt;
    if (std::find(drivers.begin(), drivers.end(), *found) == drivers.end()) drivers.push_back(*found);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  std::sort(drivers.begin(), drivers.end());
  return drivers;
}

}  // namespace

// Takes single levels and ranges: "10,1-3,2" becomes 1, 2, 3, 10. Open or reversed ranges such as
// "5-", "-5" and "3-1" give nullopt, since an empty side is no number and from may not exceed to.
std::optional<std::vector<int>> ParseLevels(std::string_view list) {
  std::vector<int> levels;
  while (true) {
    const size_t comma = list.find(',');
    const std::string_view part = list.substr(0, comma);
    const size_t dash = part.find('-');
    const std::optional<int> from = Number(part.substr(0, dash));
    const std::optional<int> to = dash == std::string_view::npos ? from : Number(part.substr(dash + 1));
    if (!from || !to || *from < 1 || *to > kMaxLevel || *from > *to) return std::nullopt;
    for (int level = *from; level <= *to; ++level) levels.push_back(level);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  // Ascending order without repeats matters later: the population plays the levels in list order,
  // and the chart takes its ends from the first and last.
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  return levels;
}

// The final check returns nullopt whenever error holds text, so the caller has to pass it in
// empty.
std::optional<Args> ParseArgs(const std::vector<std::string>& args, std::string& error) {
  Args parsed;
  bool haveLevels = false;
  bool driversGiven = false;
  std::vector<std::string> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Every option that takes a value has to be listed here: the check below is what keeps
    // args[++i] inside the list.
    const bool option = arg == "--levels" || arg == "--seeds" || arg == "--csv" || arg == "--drivers" ||
                        arg == "--population" || arg == "--chart";
    if (option && i + 1 >= args.size()) {
      error = arg + " needs a value";
      return std::nullopt;
    }
    if (option && std::find(seen.begin(), seen.end(), arg) != seen.end()) {
      error = arg + " given twice";
      return std::nullopt;
    }
    if (option) seen.push_back(arg);
    if (arg == "--levels") {
      const std::optional<std::vector<int>> levels = ParseLevels(args[++i]);
      if (!levels) {
        error = "--levels \"" + args[i] + "\" is not a list like 1-60 or 1,10,30,60";
        return std::nullopt;
      }
      parsed.levels = *levels;
      haveLevels = true;
    } else if (arg == "--seeds") {
      const std::optional<int> seeds = Number(args[++i]);
      // The test for less than 1 comes before the cast, so a negative number can't wrap into a
      // large count. Refusing 0 also leaves it free to mean that the option was not given.
      if (!seeds || *seeds < 1 || static_cast<uint32_t>(*seeds) > kMaxSeeds) {
        error = "--seeds \"" + args[i] + "\" is not a count from 1 to " + std::to_string(kMaxSeeds);
        return std::nullopt;
      }
      parsed.seeds = static_cast<uint32_t>(*seeds);
    } else if (arg == "--drivers") {
      const std::optional<std::vector<Driver>> drivers = ParseDrivers(args[++i]);
      if (!drivers) {
        error = "--drivers \"" + args[i] + "\" is not a list of planner, human and never";
        return std::nullopt;
      }
      parsed.drivers = *drivers;
      // Kept apart from the list itself, so the check at the end sees whether the option was
      // given, not what the list holds.
      driversGiven = true;
    } else if (arg == "--population") {
      const std::optional<int> players = Number(args[++i]);
      if (!players || *players < 1 || *players > kMaxPopulation) {
        error = "--population \"" + args[i] + "\" is not a count from 1 to " + std::to_string(kMaxPopulation);
        return std::nullopt;
      }
      parsed.population = static_cast<uint32_t>(*players);
    } else if (arg == "--chart") {
      parsed.chart = args[++i];
      if (parsed.chart.empty()) {
        error = "--chart needs a file name";
        return std::nullopt;
      }
    } else if (arg == "--csv") {
      parsed.csv = args[++i];
      if (parsed.csv.empty()) {
        error = "--csv needs a file name";
        return std::nullopt;
      }
    } else if (arg.starts_with("-")) {
      error = "unknown option " + arg;
      return std::nullopt;
    } else if (parsed.dataDir.empty()) {
      parsed.dataDir = arg;
    } else {
      error = "a second data folder " + arg;
      return std::nullopt;
    }
  }
  // Rules that need the whole command line wait until here, so options may come in any order. The
  // first one broken is reported.
  if (parsed.dataDir.empty())
    error = "no DATA_DIR";
  else if (!haveLevels)
    error = "no --levels";
  else if (parsed.seeds == 0)
    error = "no --seeds";
  else if (!parsed.chart.empty() && parsed.population == 0)
    error = "--chart needs --population";
  else if (parsed.population > 0 && (!parsed.csv.empty() || driversGiven))
    error = "--population drives the human rule only: no --drivers or --csv with it";
  if (!error.empty()) return std::nullopt;
  return parsed;
}

// The fields have to stay in the order of kCsvHeader, which RunRoadCheck writes as the first line.
std::string CsvRow(const RaceResult& r) {
  return std::to_string(r.level) + "," + std::to_string(r.seed) + "," + DriverName(r.driver) + "," +
         (r.won ? "1" : "0") + "," + Format("%.2f", r.seconds) + "," + std::to_string(r.brakes) + "," +
         Format("%.2f", r.longestWait) + "," + Format("%.3f", r.tightestGap) + "," +
         Format("%.2f", r.warningLead) + "," + std::to_string(r.unmarked);
}

void PrintSummary(const std::vector<RaceResult>& results, std::ostream& out) {
  std::map<int, Tally> bands;
  // Levels 1 to 10 fall into band 0 and 11 to 20 into band 1; the label is worked back from the
  // band, so it reads 11-20 even if just level 15 was driven.
  for (const RaceResult& r : results) bands[(r.level - 1) / 10].Add(r);
  // Skipping 7 characters drops "level" and two of its three spaces, which "levels " replaces at
  // the same width, so the columns stay in line.
  out << "levels " << (kTableHeader + 7);
  for (const auto& [band, tally] : bands)
    out << tally.Line(std::to_string(band * 10 + 1) + "-" + std::to_string(band * 10 + 10)) << "\n";
}

// Every level's roads by every reaction step, revival included, then the players through them.
int RunPopulation(const Args& args, std::ostream& out, std::ostream& err) {
  // won[level][step][seed - 1]
  std::vector<std::vector<std::vector<bool>>> won(args.levels.size());
  // The cost is levels times 6 steps times seeds, whatever the number of players: 60 levels with
  // 100 seeds take 36000 races. The players then just look results up.
  for (size_t i = 0; i < args.levels.size(); ++i) {
    won[i].assign(kReactionSteps, std::vector<bool>(args.seeds, false));
    for (int step = 0; step < kReactionSteps; ++step) {
      for (uint32_t seed = 1; seed <= args.seeds; ++seed) {
        const RaceOutcome outcome =
            DriveRace(args.dataDir, args.levels[i], seed, Driver::human, ReactionOfStep(step), true);
        if (!outcome.result) {
          err << "gearyard-roadcheck: " << outcome.error << "\n";
          return 1;
        }
        // Seeds count from 1 and the table from 0. SimulatePopulation is given the same seed
        // count, so the roads it draws stay inside the table.
        won[i][step][seed - 1] = outcome.result->won;
      }
    }
  }
  const std::vector<LevelShare> curve = SimulatePopulation(
      args.levels, args.seeds, args.population,
      [&](size_t level, int step, uint32_t seed) { return static_cast<bool>(won[level][step][seed - 1]); });
  PrintPopulation(curve, args.population, out);
  // The table is already printed by now, so a chart that can't be written costs the exit code but
  // not the figures.
  if (!args.chart.empty() && !WritePopulationChart(curve, args.population, args.chart)) {
    err << "gearyard-roadcheck: cannot write " << args.chart << "\n";
    return 1;
  }
  return 0;
}

int RunRoadCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<Args> parsed = ParseArgs(args, error);
  if (!parsed) {
    err << "gearyard-roadcheck: " << error << "\n" << kUsage;
    return 2;
  }
  const std::string excelDir = parsed->dataDir + "/Excel";
  // The data is checked before it is loaded, and all problems are listed at once instead of
  // stopping at the first.
  const std::vector<std::string> problems = CheckShippedData(excelDir);
  if (!problems.empty()) {
    for (const std::string& problem : problems) err << problem << "\n";
    err << "gearyard-roadcheck: " << problems.size() << " problem(s) in " << excelDir << "\n";
    return 1;
  }
  GameTables tables;
  if (const std::optional<std::string> broken = LoadTables(excelDir, 2, tables)) {
    err << "gearyard-roadcheck: " << *broken << "\n";
    return 1;
  }
  // All levels are looked up before the first race, so a missing one doesn't end a long run
  // halfway.
  for (int level : parsed->levels) {
    if (tables.levelData.count(level) > 0) continue;
    err << "gearyard-roadcheck: level " << level << " is not in " << excelDir << "/Level.csv\n" << kUsage;
    return 2;
  }
  if (parsed->population > 0) return RunPopulation(*parsed, out, err);
  std::ofstream csv;
  if (!parsed->csv.empty()) {
    // Opened before the races for the same reason: a bad path shows at once.
    csv.open(parsed->csv);
    if (!csv) {
      err << "gearyard-roadcheck: cannot write " << parsed->csv << "\n";
      return 1;
    }
    csv << kCsvHeader << "\n";
  }
  std::vector<RaceResult> results;
  int lost = 0;
  out << kTableHeader;
  for (int level : parsed->levels) {
    Tally tally;
    for (uint32_t seed = 1; seed <= parsed->seeds; ++seed) {
      for (Driver driver : parsed->drivers) {
        const RaceOutcome outcome = DriveRace(parsed->dataDir, level, seed, driver);
        if (!outcome.result) {
          err << "gearyard-roadcheck: " << outcome.error << "\n";
          return 1;
        }
        const RaceResult& r = *outcome.result;
        // Losses of the human and the never-braking driver are counted in the table but don't
        // affect the exit code.
        if (driver == Driver::planner && !r.won) ++lost;
        tally.Add(r);
        results.push_back(r);
        if (csv.is_open()) csv << CsvRow(r) << "\n";
      }
    }
    // The flush shows each level's line as soon as its races are done.
    out << tally.Line(std::to_string(level)) << "\n" << std::flush;
  }
  out << "\n";
  PrintSummary(results, out);
  if (csv.is_open()) {
    // Closing writes out what is still buffered, so a full disk may show up only here; the stream
    // also remembers a failed write from earlier rows.
    csv.close();
    if (!csv) {
      err << "gearyard-roadcheck: cannot write " << parsed->csv << "\n";
      return 1;
    }
  }
  // Tested last, so the table, the summary and the CSV file are complete even when a lost race
  // makes the run fail.
  if (lost > 0) {
    err << "gearyard-roadcheck: the planner lost " << lost << " race(s)\n";
    return 1;
  }
  return 0;
}

}  // namespace roadcheck
