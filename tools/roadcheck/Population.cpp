/*
 * Plays a population of simulated players through a list of levels and reports where they drop
 * out. SimulatePopulation draws each player and each run's road from one seeded generator, asks
 * the caller's won function for the outcome and turns the counts into one LevelShare per level.
 * PrintPopulation writes that curve as text and WritePopulationChart draws it with PLplot; both
 * turn the shares, held as 0 to 1, into per cent. ReactionOfStep gives the reaction time behind a
 * step number, so a caller can prepare outcomes for the steps that won will be asked about.
 */
#include "tools/roadcheck/Population.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>

#include <plplot.h>

namespace roadcheck {

// Both ends are included, hence the division by kReactionSteps - 1: step 0 gives 0.18, step 1
// gives 0.224 and step 5 gives 0.40.
float ReactionOfStep(int step) {
  return kQuickestReaction + (kSlowestReaction - kQuickestReaction) * static_cast<float>(step) /
                                 static_cast<float>(kReactionSteps - 1);
}

std::vector<LevelShare> SimulatePopulation(const std::vector<int>& levels, uint32_t seeds, uint32_t players,
                                           const RunWon& won, uint32_t populationSeed) {
  std::vector<LevelShare> curve(levels.size());
  for (size_t i = 0; i < levels.size(); ++i) curve[i].level = levels[i];
  std::vector<uint32_t> reached(levels.size(), 0), firstTry(levels.size(), 0), quit(levels.size(), 0);
  // Reactions, persistence and roads share this generator, so adding or reordering a draw changes
  // the players that follow.
  std::mt19937 random(populationSeed);
  std::uniform_real_distribution<float> reaction(kQuickestReaction, kSlowestReaction);
  std::uniform_int_distribution<int> persistence(kLeastPersistence, kMostPersistence);
  // The distribution needs its upper bound to be at least the lower one, so 0 seeds is raised to
  // 1.
  std::uniform_int_distribution<uint32_t> road(1, std::max(seeds, 1u));
  const float stepWidth = (kSlowestReaction - kQuickestReaction) / static_cast<float>(kReactionSteps - 1);
  for (uint32_t p = 0; p < players; ++p) {
    // A reaction of 0.25 lies (0.25 - 0.18) / 0.044 = 1.59 steps up and becomes step 2. The two
    // end steps catch half a step's width each, so they get about 10 % of the players and the
    // inner ones about 20 %. The clamp keeps the step a valid index at the edges.
    const int step =
        std::clamp(static_cast<int>(std::lround((reaction(random) - kQuickestReaction) / stepWidth)), 0,
                   kReactionSteps - 1);
    const int patience = persistence(random);
    int lostInARow = 0;
    for (size_t level = 0; level < levels.size(); ++level) {
      ++reached[level];
      bool first = true;
      bool passed = false;
      // A win resets the count, so each level starts from 0 losses and is run at least once. With
      // a patience of 3, two losses and a win pass the level; three losses end the game there.
      while (lostInARow < patience) {
        if (won(level, step, road(random))) {
          passed = true;
          lostInARow = 0;
          firstTry[level] += first;
          break;
        }
        ++lostInARow;
        first = false;
      }
      if (!passed) {
        ++quit[level];
        break;
      }
    }
  }
  // Being a double, it also keeps the divisions below from being cut to whole numbers.
  const double n = std::max(players, 1u);
  for (size_t i = 0; i < levels.size(); ++i) {
    // If 400 of 1000 players reach a level and 100 give up there, reached is 0.4 but quit is 0.25,
    // as it is measured against the 400.
    curve[i].reached = reached[i] / n;
    curve[i].firstTry = firstTry[i] / n;
    curve[i].quit = reached[i] ? static_cast<double>(quit[i]) / reached[i] : 0.0;
  }
  return curve;
}

void PrintPopulation(const std::vector<LevelShare>& curve, uint32_t players, std::ostream& out) {
  out << players << " players; per level, in per cent of all players: still playing, won on the first run;\n"
      << "and of those who reached it, gave up on it\n";
  out << "level   playing  first    gave up\n";
  char line[96];
  const LevelShare* worst = nullptr;
  for (const LevelShare& s : curve) {
    std::snprintf(line, sizeof line, "%-7d %6.1f %6.1f %9.1f\n", s.level, 100.0 * s.reached,
                  100.0 * s.firstTry, 100.0 * s.quit);
    out << line;
    // On a tie the earlier level stays the worst.
    if (!worst || s.quit > worst->quit) worst = &s;
  }
  for (int level : {20, 60}) {
    const auto at =
        std::find_if(curve.begin(), curve.end(), [&](const LevelShare& s) { return s.level == level; });
    if (at == curve.end()) continue;
    std::snprintf(line, sizeof line, "still playing at level %d: %.1f %%\n", level, 100.0 * at->reached);
    out << line;
  }
  if (worst) {
    std::snprintf(line, sizeof line, "the most a level loses: %.1f %% of those who reach it (level %d)\n",
                  100.0 * worst->quit, worst->level);
    out << line;
  }
}

bool WritePopulationChart(const std::vector<LevelShare>& curve, uint32_t players, const std::string& path) {
  if (curve.empty()) return false;
  // PLplot stops the whole program on a file it can't open: try the file first, and leave no
  // old chart behind to pass for a new one.
  std::error_code removed;
  std::filesystem::remove(path, removed);
  if (!std::ofstream(path, std::ios::trunc)) return false;
  std::vector<double> level, playing, first;
  for (const LevelShare& s : curve) {
    level.push_back(s.level);
    playing.push_back(100.0 * s.reached);
    first.push_back(100.0 * s.firstTry);
  }
  // PLplot reads the device, file name, page size and the background colour 0 when it starts, so
  // these are set before plinit.
  plsdev("pngcairo");
  plsfnam(path.c_str());
  plspage(0, 0, 1200, 700, 0, 0);
  plscol0(0, 255, 255, 255);
  plscol0(1, 30, 30, 30);
  plscol0(2, 31, 119, 180);
  plscol0(3, 255, 127, 14);
  plinit();
  pladv(0);
  plvsta();
  // Half a level of margin on both sides gives a single level a window of some width. The ends are
  // taken from the first and last entries, so the curve has to be in ascending order.
  plwind(level.front() - 0.5, level.back() + 0.5, 0, 105);
  plcol0(1);
  plbox("bcnstg", 0, 0, "bcnstvg", 10, 0);
  const std::string title = std::to_string(players) + " players (reaction 0.18-0.40 s, give up after " +
                            std::to_string(kLeastPersistence) + "-" + std::to_string(kMostPersistence) +
                            " lost runs in a row)";
  pllab("level", "% of the players", title.c_str());
  const PLINT n = static_cast<PLINT>(level.size());
  plwidth(2);
  plcol0(2);
  plline(n, level.data(), playing.data());
  plcol0(3);
  plline(n, level.data(), first.data());
  plwidth(1);
  PLINT options[] = {PL_LEGEND_LINE, PL_LEGEND_LINE};
  // These are the plcol0 numbers the two lines were drawn with and have to change together with
  // them.
  PLINT colours[] = {2, 3};
  PLINT styles[] = {1, 1};
  PLFLT widths[] = {2, 2};
  const char* texts[] = {"still playing at the level", "won it on the first run"};
  PLFLT width = 0, height = 0;
  pllegend(&width, &height, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
           PL_POSITION_LEFT | PL_POSITION_BOTTOM | PL_POSITION_INSIDE, 0.02, 0.03, 0.1, 0, 1, 1, 0, 0, 2,
           options, 1.0, 1.0, 1.5, 0, colours, texts, nullptr, nullptr, nullptr, nullptr, colours, styles,
           widths, nullptr, nullptr, nullptr, nullptr);
  // Ending the plot finishes and closes the file, so its size means nothing before this.
  plend();
  std::error_code ec;
  // The trial opening above leaves an empty file, so existence alone proves nothing. On an error
  // file_size returns a huge value, which is why ec is checked too.
  return std::filesystem::file_size(path, ec) > 0 && !ec;
}

}  // namespace roadcheck
