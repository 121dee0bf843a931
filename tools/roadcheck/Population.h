#pragma once
// A population of players through the levels: each has a reaction time and a persistence (how
// many lost runs in a row it takes before giving up on the game), plays a level on a fresh road
// until it wins or gives up, and revives once per run for a video. The roads' outcomes come
// from the human driver at the player's reaction time.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace roadcheck {

// Reactions are driven at these steps, from the quickest player's to the slowest's; a player's
// reaction is rounded to the nearest.
inline constexpr float kQuickestReaction = 0.18f;
inline constexpr float kSlowestReaction = 0.40f;
inline constexpr int kReactionSteps = 6;
float ReactionOfStep(int step);
inline constexpr int kLeastPersistence = 3;
inline constexpr int kMostPersistence = 8;

// Whether the run on road `seed` (1 to seeds) of the level at index `level` in the list, by a
// player of reaction step `step`, ends at the gate (its one revival included).
using RunWon = std::function<bool(size_t level, int step, uint32_t seed)>;

struct LevelShare {
  int level = 0;
  double reached = 0.0;   // share of the population that plays the level
  double firstTry = 0.0;  // share of the population that wins it on its first run
  double quit = 0.0;      // share of those who reach it that give up on it
};

// Players drawn from `populationSeed`, so a population repeats exactly.
std::vector<LevelShare> SimulatePopulation(const std::vector<int>& levels, uint32_t seeds, uint32_t players,
                                           const RunWon& won, uint32_t populationSeed = 1);

// One line per level (still playing, first-run wins, giving up, in per cent), then the shares
// still playing at levels 20 and 60 and the level that loses the most.
void PrintPopulation(const std::vector<LevelShare>& curve, uint32_t players, std::ostream& out);

// The curve as a PNG chart (PLplot): still playing and first-try passes per level. False when
// the file can't be written.
bool WritePopulationChart(const std::vector<LevelShare>& curve, uint32_t players, const std::string& path);

}  // namespace roadcheck
