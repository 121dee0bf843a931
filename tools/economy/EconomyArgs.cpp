/*
 * Turns the words of the command line into an Args, or into an error text and no result. ParseArgs
 * goes through the words once, pairing each option with the word after it, and leaves the checks
 * between options until all are read. Times go through ParseSpan and numbers through Number or
 * from_chars, and each must use up its whole text. Values not given keep the defaults of Args, the
 * two build-time paths, or the full list from PolicyNames.
 */
#include "EconomyArgs.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "EconomySim.h"

namespace economy {

namespace {

constexpr double kDaySeconds = 24 * 3600;
// The longest span that still plays in reasonable time: thirty days.
constexpr double kMaxSpanSeconds = 30 * kDaySeconds;

// Accepts the text only as a whole: from_chars stops at the first character that doesn't fit, so
// "12x" fails on `ptr != end`. It also reads "inf" and "nan", which the isfinite test turns away.
std::optional<double> Number(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
  // getline gives no part after a final comma, so it is added here: "a," becomes "a" and an empty
  // name, which ParseArgs then looks up like the others.
  if (!text.empty() && text.back() == ',') parts.emplace_back();
  return parts;
}

}  // namespace

std::string Usage() {
  std::string names;
  for (const std::string& name : PolicyNames()) names += (names.empty() ? "" : ",") + name;
  return "usage: gearyard-economy [DATA_DIR] --out DIR [options]\n"
         "  DATA_DIR, --data DIR   asset folder with Excel/ and layouts/ (default: the shipped assets)\n"
         "  --out DIR              where the CSV files and economy.png go (made if missing)\n"
         "  --policy LIST          comma-separated players, of " +
         names +
         " (default: all)\n"
         "  --span T               time to play from a fresh install: 3600, 90m, 4h (default 4h)\n"
         "  --days N               play N days (at most 30) instead; a chart per player over the days\n"
         "  --win-rates FILE       the human driver's wins per race level, for the daily player\n"
         "                         (default: docs/human-win-rate.csv)\n"
         "  --sample T             time between two rows of the CSV (default 30s)\n"
         "  --seed N               fixes the game's draws and the race outcomes (default 1)\n";
}

// Takes off a unit letter and multiplies: "90m" leaves "90" with unit 60, giving 5400 seconds. Any
// other last character stays in the digits, so "90x" fails in Number, as does a lone "h" with
// nothing before it.
std::optional<double> ParseSpan(const std::string& text) {
  if (text.empty()) return std::nullopt;
  double unit = 1;
  std::string digits = text;
  switch (text.back()) {
    case 's':
      unit = 1;
      digits.pop_back();
      break;
    case 'm':
      unit = 60;
      digits.pop_back();
      break;
    case 'h':
      unit = 3600;
      digits.pop_back();
      break;
    default:
      break;
  }
  const std::optional<double> value = Number(digits);
  // The limit applies after the unit: "720h" is exactly thirty days and passes, "721h" does not.
  if (!value || *value <= 0 || *value * unit > kMaxSpanSeconds) return std::nullopt;
  return *value * unit;
}

std::optional<Args> ParseArgs(const std::vector<std::string>& argv, std::string& error) {
  Args args;
  args.dataDir = GEARYARD_ASSET_DIR;
  args.winRates = GEARYARD_WIN_RATE_FILE;
  bool spanGiven = false;
  std::optional<std::string> positional;
  std::optional<std::string> dataOption;
  bool outGiven = false;
  for (size_t i = 0; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    // A lone "--" or a word such as "-o" is not an option here; the branch below refuses it
    // because of its dash.
    const bool option = arg.size() > 2 && arg.starts_with("--");
    if (!option) {
      if (positional || arg.empty() || arg.starts_with("-")) {
        error = "unexpected argument '" + arg + "'";
        return std::nullopt;
      }
      positional = arg;
      continue;
    }
    if (i + 1 >= argv.size()) {
      // An empty error marks a call for help, as opposed to a faulty line, when --help is the last
      // word.
      error = arg == "--help" ? "" : "missing value after " + arg;
      return std::nullopt;
    }
    const std::string& value = argv[++i];
    if (arg == "--out") {
      if (value.empty()) {
        error = "--out needs a folder";
        return std::nullopt;
      }
      args.outDir = value;
      outGiven = true;
    } else if (arg == "--data") {
      dataOption = value;
    } else if (arg == "--policy") {
      // A second --policy replaces the first list instead of adding to it.
      args.policies.clear();
      for (const std::string& name : SplitCommas(value)) {
        if (!NamedPolicy(name)) {
          error = "unknown policy '" + name + "'";
          return std::nullopt;
        }
        args.policies.push_back(name);
      }
    } else if (arg == "--span" || arg == "--sample") {
      const std::optional<double> span = ParseSpan(value);
      if (!span) {
        error = "bad time '" + value + "' for " + arg;
        return std::nullopt;
      }
      (arg == "--span" ? args.spanSeconds : args.sampleSeconds) = *span;
      // The span has a default, so its value can't tell whether the option was given; the check
      // against --days needs this flag.
      if (arg == "--span") spanGiven = true;
    } else if (arg == "--days") {
      const std::optional<double> days = Number(value);
      // Only whole days pass: 1.5 differs from its floor and is refused, while 3 becomes 259200
      // seconds.
      if (!days || *days < 1 || *days != std::floor(*days) || *days * kDaySeconds > kMaxSpanSeconds) {
        error = "bad number of days '" + value + "' (1 to 30)";
        return std::nullopt;
      }
      args.spanSeconds = *days * kDaySeconds;
      args.inDays = true;
    } else if (arg == "--win-rates") {
      if (value.empty()) {
        error = "--win-rates needs a file";
        return std::nullopt;
      }
      args.winRates = value;
    } else if (arg == "--seed") {
      unsigned seed = 0;
      const char* end = value.data() + value.size();
      // For an unsigned target from_chars takes no minus sign and reports a number too large for
      // the type, so both end in the error below.
      const auto [ptr, ec] = std::from_chars(value.data(), end, seed);
      if (value.empty() || ec != std::errc() || ptr != end) {
        error = "bad seed '" + value + "'";
        return std::nullopt;
      }
      args.seed = seed;
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  if (spanGiven && args.inDays) {
    error = "--span and --days both give the time to play";
    return std::nullopt;
  }
  // Naming the folder both ways is allowed when the texts are identical; "assets" and "assets/"
  // count as different.
  if (positional && dataOption && *positional != *dataOption) {
    error = "two different data folders: " + *positional + " and " + *dataOption;
    return std::nullopt;
  }
  if (positional) args.dataDir = *positional;
  if (dataOption) args.dataDir = *dataOption;
  if (args.dataDir.empty()) {
    error = "the data folder is empty";
    return std::nullopt;
  }
  if (!outGiven) {
    error = "--out DIR is required";
    return std::nullopt;
  }
  // The list is empty when --policy was not given or had an empty value.
  if (args.policies.empty()) args.policies = PolicyNames();
  return args;
}

}  // namespace economy
