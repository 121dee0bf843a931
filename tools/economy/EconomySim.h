#pragma once
// Plays the real garage headless as one kind of player over a span of time, on the shipped
// tables or another data folder, and records what the player sees: gold, income per second,
// the highest car and the race level, the time each car level and race level was first
// reached, what each merge added to the income, the wait before each purchase, the air drops
// taken and the times away.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace economy {

struct Policy {
  std::string name;
  // Races every `raceEverySeconds` of play, winning `winRate` of them, or with
  // `humanWinRate` as often as a human driver wins the race level (SimOptions::winRates).
  bool races = false;
  double raceEverySeconds = 0;
  double raceSeconds = 0;
  double winRate = 0;
  bool humanWinRate = false;
  // Takes every rewarded video: the race reward, the new-car bonus, the upgrade, the offline
  // earnings, the boost, and taps every air drop.
  bool videos = false;
  // Plays `sessionSeconds`, is away `awaySeconds`, comes back; 0 = plays the whole span.
  double sessionSeconds = 0;
  double awaySeconds = 0;
  // Instead of `awaySeconds`: the sessions start at these times of every day, in seconds after
  // the first session's start, and the player is away from the end of one to the next.
  std::vector<double> sessionStarts;
};

// The players the tool knows: "idle", "active", "returning", "daily"; nothing for another name.
std::optional<Policy> NamedPolicy(const std::string& name);
const std::vector<std::string>& PolicyNames();

struct Sample {
  double seconds = 0;  // since the first start, away time included
  double played = 0;   // of those, the seconds played
  // All the gold gained since the first start, what was spent included.
  double earned = 0;
  int64_t gold = 0;
  int64_t perSecond = 0;
  int topCar = 0;
  int raceLevel = 0;
};

struct MergeGain {
  double seconds = 0;
  int level = 0;  // of the car the merge made
  int64_t perSecondBefore = 0;
  int64_t perSecondAfter = 0;
};

struct Purchase {
  double seconds = 0;
  int level = 0;
  int64_t price = 0;
  double waited = 0;  // seconds played since the previous purchase (or the start)
};

struct Away {
  double from = 0;
  double to = 0;
};

struct Run {
  Policy policy;
  int topCarLevel = 0;  // of the tables played
  std::vector<Sample> samples;
  // Car level → seconds when it was first reached.
  std::map<int, double> reached;
  // Race level → seconds when it was first reached.
  std::map<int, double> raceReached;
  std::vector<MergeGain> merges;
  std::vector<Purchase> purchases;
  std::vector<Away> aways;
  int racesWon = 0;
  int racesLost = 0;
  // Each won race's reward as taken (doubled by the video when the player takes videos), in
  // minutes of the garage's income.
  std::vector<double> racePaidMinutes;
  int airDrops = 0;
  double airDropGold = 0;
};

struct SimOptions {
  // Holds Excel/ and layouts/.
  std::string assetRoot;
  double spanSeconds = 3600;
  double sampleSeconds = 10;
  uint32_t seed = 1;
  // Race level → the share of races a human driver wins there (0 to 1); a level past the last
  // row wins as the last row does.
  std::map<int, double> winRates;
};

// Reads "level,win_rate" rows after that header: nothing, with `error` set, for a file that
// can't be read or a row out of form or range.
std::optional<std::map<int, double>> ReadWinRates(const std::string& path, std::string& error);

// Plays one policy from a fresh install. Returns nothing (logged) when the data folder does
// not load.
std::optional<Run> Simulate(const SimOptions& options, const Policy& policy);

}  // namespace economy
