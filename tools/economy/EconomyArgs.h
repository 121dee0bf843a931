#pragma once
// The command line of gearyard-economy.
#include <optional>
#include <string>
#include <vector>

namespace economy {

struct Args {
  std::string dataDir;  // holds Excel/ and layouts/
  std::string outDir;
  std::vector<std::string> policies;
  std::string winRates;  // "level,win_rate" of the human driver
  double spanSeconds = 4 * 3600;
  // The span was given in days (--days): the charts count days, one more per player.
  bool inDays = false;
  double sampleSeconds = 30;
  unsigned seed = 1;
};

// The options in a few lines.
std::string Usage();

// Reads the arguments after the program name; nothing, with `error` set, on a bad line.
std::optional<Args> ParseArgs(const std::vector<std::string>& argv, std::string& error);

// "90" (seconds), "90s", "15m", "4h"; nothing for anything else or a span not above 0.
std::optional<double> ParseSpan(const std::string& text);

}  // namespace economy
