#pragma once
// Plays the real garage headless as one kind of player over a span of time, on the shipped
// tables or another data folder, and records what the player sees: gold, income per second,
// the highest car and the race level, the time each car level was first reached, what each
// merge added to the income and the wait before each purchase.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace economy {

struct Policy {
  std::string name;
  // Races every `raceEverySeconds` of play, winning `winRate` of them.
  bool races = false;
  double raceEverySeconds = 0;
  double raceSeconds = 0;
  double winRate = 0;
  // Takes every rewarded video: the race reward, the new-car bonus, the air drop, the boost.
  bool videos = false;
  // Plays `sessionSeconds`, is away `awaySeconds`, comes back; 0 = plays the whole span.
  double sessionSeconds = 0;
  double awaySeconds = 0;
};

// The three players the tool knows: "idle", "active", "returning"; nothing for another name.
std::optional<Policy> NamedPolicy(const std::string& name);
const std::vector<std::string>& PolicyNames();

struct Sample {
  double seconds = 0;  // since the first start, away time included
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
  double waited = 0;  // since the previous purchase (or the start)
};

struct Run {
  Policy policy;
  std::vector<Sample> samples;
  // Car level → seconds when it was first reached.
  std::map<int, double> reached;
  std::vector<MergeGain> merges;
  std::vector<Purchase> purchases;
  int racesWon = 0;
  int racesLost = 0;
};

struct SimOptions {
  // Holds Excel/ and layouts/.
  std::string assetRoot;
  double spanSeconds = 3600;
  double sampleSeconds = 10;
  uint32_t seed = 1;
};

// Plays one policy from a fresh install. Returns nothing (logged) when the data folder does
// not load.
std::optional<Run> Simulate(const SimOptions& options, const Policy& policy);

}  // namespace economy
