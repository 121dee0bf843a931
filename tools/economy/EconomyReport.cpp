/*
 * Reports simulated runs as a CSV file of samples, as text tables and summaries on a stream, and
 * as one PNG chart drawn with PLplot. The functions only read the runs, so they can be called in
 * any order. ShowTime and DayOf are shared, which keeps the wording of times and the numbering of
 * days the same throughout. PLplot keeps its settings in global state, so the steps inside
 * WriteChart depend on their order and two charts must not be drawn at the same time.
 */
#include "EconomyReport.h"

#include "core/ValueTools.h"

#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>

namespace economy {

namespace {

struct Colour {
  int r, g, b;
};
// One colour per run, in order; the first two entries of the map are paper and ink.
constexpr Colour kLineColours[] = {
    {31, 119, 180}, {214, 39, 40}, {44, 160, 44}, {148, 103, 189}, {255, 127, 14}};
// Indexes 0 and 1 hold paper and ink, so the five line colours take 2 to 6.
constexpr int kFirstLineColour = 2;
constexpr int kLineColourCount = static_cast<int>(std::size(kLineColours));

std::string Fixed(double value, int digits) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(digits) << value;
  return out.str();
}

// Takes a copy because it sorts. An even count gives the mean of the middle two: 10, 20, 40 and 60
// seconds show as "30 s".
std::string Median(std::vector<double> values) {
  if (values.empty()) return "-";
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return ShowTime(n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// A power of ten on a log axis, with the exponent raised.
void PowerOfTenLabel(PLINT axis, PLFLT value, char* label, PLINT length, PLPointer) {
  // PLplot calls this for a label on the axis. The plotted values are already logarithms, so
  // `value` is the exponent itself: 3 prints as 10 with a raised 3, where #u moves up and #d back
  // down.
  if (axis != PL_Y_AXIS || length <= 0) return;
  std::snprintf(label, static_cast<size_t>(length), "10#u%lld#d",
                static_cast<long long>(std::llround(value)));
}

}  // namespace

// Rounds to whole seconds before splitting, so 59.6 shows as "1 min 0 s" and not "60 s". Only the
// two largest units are kept: 93784 seconds is "1 d 2 h", without its minutes.
std::string ShowTime(double seconds) {
  const auto total = static_cast<long long>(std::llround(seconds));
  const long long d = total / 86400, h = total % 86400 / 3600, m = total % 3600 / 60, s = total % 60;
  std::ostringstream out;
  if (d > 0) {
    out << d << " d " << h << " h";
  } else if (h > 0) {
    out << h << " h " << m << " min";
  } else if (m > 0) {
    out << m << " min " << s << " s";
  } else {
    out << s << " s";
  }
  return out.str();
}

bool WriteCsv(const Run& run, const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  if (!out) return false;
  out << "seconds,gold,income_per_second,top_car,race_level\n";
  for (const Sample& s : run.samples) {
    out << s.seconds << ',' << s.gold << ',' << s.perSecond << ',' << s.topCar << ',' << s.raceLevel << '\n';
  }
  // Rows may still sit in the stream's buffer; flushing first lets the returned state include a
  // failed last write, such as on a full disk.
  out.flush();
  return static_cast<bool>(out);
}

// Builds a Markdown table with a row per car level and a column per run. The rows go up to the
// highest level that any run reached; if none did, only the heading is printed.
void PrintLevelTable(const std::vector<Run>& runs, std::ostream& out) {
  int top = 0;
  for (const Run& run : runs) {
    if (!run.reached.empty()) top = std::max(top, run.reached.rbegin()->first);
  }
  out << "| Car level |";
  for (const Run& run : runs) out << ' ' << run.policy.name << " |";
  out << "\n|---|";
  for (size_t i = 0; i < runs.size(); ++i) out << "---|";
  out << '\n';
  for (int level = 1; level <= top; ++level) {
    out << "| " << level << " |";
    for (const Run& run : runs) {
      const auto found = run.reached.find(level);
      // A level missing from a run's record shows as "-", which keeps the columns aligned.
      out << ' ' << (found == run.reached.end() ? "-" : ShowTime(found->second)) << " |";
    }
    out << '\n';
  }
}

void PrintRunSummary(const Run& run, std::ostream& out) {
  out << "== " << run.policy.name << ": " << run.merges.size() << " merges, " << run.purchases.size()
      << " purchases";
  if (run.policy.races) out << ", races won " << run.racesWon << ", lost " << run.racesLost;
  out << '\n';
  // The merges to each level, by what they added to the income per second.
  std::map<int, std::vector<const MergeGain*>> byLevel;
  // The lists point into `run.merges` and keep its order, so the front of each is the first merge
  // to that level. A list exists only once something was added, so front() always has an element.
  for (const MergeGain& m : run.merges) byLevel[m.level].push_back(&m);
  out << "income gained by a merge (per second, first merge to each level):\n";
  for (const auto& [level, merges] : byLevel) {
    const MergeGain& m = *merges.front();
    const int64_t gain = m.perSecondAfter - m.perSecondBefore;
    // Only a gain of zero or more needs a sign added, as a negative one prints its own: 100 to 130
    // shows "+30".
    out << "  to level " << level << ": " << m.perSecondBefore << " -> " << m.perSecondAfter << " ("
        << (gain >= 0 ? "+" : "") << gain << "), " << merges.size() << " merges\n";
  }
  std::vector<double> waits;
  for (const Purchase& p : run.purchases) waits.push_back(p.waited);
  out << "wait between purchases (time played): median " << Median(waits) << ", longest "
      << (waits.empty() ? "-" : ShowTime(*std::max_element(waits.begin(), waits.end()))) << '\n';
  if (!run.racePaidMinutes.empty()) {
    const auto [low, high] = std::minmax_element(run.racePaidMinutes.begin(), run.racePaidMinutes.end());
    out << "a won race paid " << Fixed(*low, 2) << " to " << Fixed(*high, 2)
        << " minutes of the garage's income" << (run.policy.videos ? " (doubled by the video)" : "") << '\n';
  }
  if (run.policy.videos) {
    // The cap keeps the value inside the range of int64_t, just over 9.22e18; converting a larger
    // double would be undefined.
    out << "air drops taken: " << run.airDrops << ", paying "
        << ValueTools::long2show(static_cast<int64_t>(std::min(run.airDropGold, 9.2e18))) << " gold\n";
  }
  // A run with time away ends its summary here and gets no hourly lines.
  if (!run.aways.empty()) return;
  // The waits as the game goes on, a line per hour of play.
  std::map<long long, std::vector<double>> byHour;
  // Hours are keyed from 0 and printed from 1: a purchase at 5400 seconds has key 1 and appears
  // under "hour 2". An hour without purchases has no line.
  for (const Purchase& p : run.purchases)
    byHour[static_cast<long long>(p.seconds / 3600)].push_back(p.waited);
  for (const auto& [hour, hourWaits] : byHour) {
    out << "  hour " << hour + 1 << ": " << hourWaits.size() << " purchases, median wait "
        << Median(hourWaits) << '\n';
  }
}

// Days count from 1, and a boundary belongs to the new day: 86399 seconds is day 1, 86400 is day
// 2.
int DayOf(double seconds) { return static_cast<int>(std::floor(seconds / 86400)) + 1; }

// Prints a row per day, then a closing line on the top car and the longest waits. Samples carry
// running totals, so a day's figures are its last sample minus that of the row before.
void PrintDayTable(const Run& run, int firstDays, std::ostream& out) {
  if (run.samples.empty()) return;
  const int topCar = run.topCarLevel;
  // The last sample may fall a frame into the next day.
  const int days = DayOf(run.samples.back().seconds - 1);
  out << "== " << run.policy.name << ", day by day (waits in time played)\n"
      << "| Day | new car levels | highest car | race level | tenth race levels | gold per minute played | "
         "purchases | longest wait |\n|---|---|---|---|---|---|---|---|\n";
  const Sample* previous = nullptr;
  for (int day = 1; day <= days; ++day) {
    const Sample* last = nullptr;
    // The last match wins, which relies on the samples being in order of time.
    for (const Sample& s : run.samples) {
      if (DayOf(s.seconds) == day) last = &s;
    }
    // A day without samples gets no row and leaves `previous` alone, so the next row's totals
    // cover the skipped day too.
    if (!last) continue;
    std::string cars, races;
    for (const auto& [level, when] : run.reached) {
      if (DayOf(when) == day) cars += (cars.empty() ? "" : ", ") + std::to_string(level);
    }
    for (const auto& [level, when] : run.raceReached) {
      if (level % 10 == 0 && DayOf(when) == day) races += (races.empty() ? "" : ", ") + std::to_string(level);
    }
    // With 7200 seconds played at the previous row and 10800 now, the day has 60 minutes of play;
    // 120000 gold earned in them gives 2000 per minute.
    const double played = last->played - (previous ? previous->played : 0);
    const double earned = last->earned - (previous ? previous->earned : 0);
    int bought = 0;
    double longest = 0;
    for (const Purchase& p : run.purchases) {
      if (DayOf(p.seconds) != day) continue;
      ++bought;
      longest = std::max(longest, p.waited);
    }
    const double perMinute = played > 0 ? earned / (played / 60) : 0;
    out << "| " << day << " | " << (cars.empty() ? "-" : cars) << " | " << last->topCar << " | "
        << last->raceLevel << " | " << (races.empty() ? "-" : races) << " | "
        << ValueTools::long2show(static_cast<int64_t>(std::clamp(perMinute, 0.0, 9.2e18))) << " | " << bought
        << " | " << (bought ? ShowTime(longest) : "-") << " |\n";
    previous = last;
  }
  const auto top = run.reached.find(topCar);
  out << "top car (" << topCar
      << "): " << (top == run.reached.end() ? "not reached" : "day " + std::to_string(DayOf(top->second)));
  // The longest stretch without a new car level, up to the top car or the end of the run.
  double gap = 0, since = 0;
  // Starts from 0, so the wait for the first recorded level counts too: levels reached at 100, 400
  // and 1000 seconds give stretches of 100, 300 and 600, and the longest is 600.
  for (const auto& [level, when] : run.reached) {
    gap = std::max(gap, when - since);
    since = when;
  }
  // Without the top car, the stretch still open when the run ends counts as well.
  if (top == run.reached.end()) gap = std::max(gap, run.samples.back().seconds - since);
  double firstWait = 0;
  for (const Purchase& p : run.purchases) {
    if (DayOf(p.seconds) <= firstDays) firstWait = std::max(firstWait, p.waited);
  }
  out << "; longest time without a new car level: " << ShowTime(gap)
      << "; longest wait between purchases in days 1 to " << firstDays << ": " << ShowTime(firstWait)
      << " played\n";
}

// Compares the runs by the policy names "idle" and "active", and prints nothing unless both are
// present.
void PrintIncomeRatios(const std::vector<Run>& runs, std::ostream& out) {
  const Run* idle = nullptr;
  const Run* videos = nullptr;
  for (const Run& run : runs) {
    if (run.policy.name == "idle") idle = &run;
    if (run.policy.name == "active") videos = &run;
  }
  if (!idle || !videos) return;
  // Takes the income of the last sample at or before the given time. A run that ended earlier
  // gives its final income, and one with no sample by then gives 0.
  const auto incomeAt = [](const Run& run, double seconds) -> double {
    double income = 0;
    for (const Sample& s : run.samples) {
      if (s.seconds <= seconds) income = static_cast<double>(s.perSecond);
    }
    return income;
  };
  out << "income of the active player over the idle one's:";
  for (const auto& [seconds, label] : {std::pair{600.0, "10 min"}, std::pair{3600.0, "1 h"}}) {
    const double base = incomeAt(*idle, seconds);
    // An idle income of 0 can't be divided by and shows "-"; otherwise 450 over 300 prints "1.5x".
    out << ' ' << label << ' ' << (base > 0 ? Fixed(incomeAt(*videos, seconds) / base, 1) + "x" : "-");
  }
  out << '\n';
}

// Draws four panels in a two by two grid, with a line per run and a legend above. Returns false
// when there are no runs, the file can't be opened, or it is empty at the end.
bool WriteChart(const std::vector<Run>& runs, const std::string& path, bool inDays) {
  if (runs.empty()) return false;
  struct Panel {
    const char* title;
    bool logScale;
    double (*value)(const Sample&);
  };
  const Panel panels[] = {
      {"Gold in hand (gold, log scale)", true, [](const Sample& s) { return static_cast<double>(s.gold); }},
      {"Income (gold per second, log scale)", true,
       [](const Sample& s) { return static_cast<double>(s.perSecond); }},
      {"Highest car (car level)", false, [](const Sample& s) { return static_cast<double>(s.topCar); }},
      {"Race level (level)", false, [](const Sample& s) { return static_cast<double>(s.raceLevel); }},
  };
  // Where each panel sits on the page, leaving the top for the legend.
  constexpr double kColumns[2][2] = {{0.06, 0.48}, {0.56, 0.98}};
  // Page fractions count from the bottom, so the first pair is the upper row.
  constexpr double kRows[2][2] = {{0.59, 0.88}, {0.09, 0.38}};
  const double unit = inDays ? 86400 : 3600;
  double span = 0;
  for (const Run& run : runs) {
    if (!run.samples.empty()) span = std::max(span, run.samples.back().seconds / unit);
  }
  // PLplot can't draw a window of zero width, which runs without samples would otherwise give.
  if (span <= 0) span = 1;
  // PLplot stops the whole program on a file it can't open: try the file first, and leave no
  // old chart behind to pass for a new one.
  std::error_code removed;
  std::filesystem::remove(path, removed);
  if (!std::ofstream(path, std::ios::trunc)) return false;

  // The device, file name and page size must be set before plinit, which starts the output with
  // them.
  plsdev("pngcairo");
  plsfnam(path.c_str());
  plspage(0, 0, 1400, 1060, 0, 0);
  plscol0(0, 255, 255, 255);
  plscol0(1, 30, 30, 30);
  // Each run's colour twice: its line, and a pale wash for its time away.
  const int shadeColour = kFirstLineColour + kLineColourCount;
  for (int i = 0; i < kLineColourCount; ++i) {
    plscol0(kFirstLineColour + i, kLineColours[i].r, kLineColours[i].g, kLineColours[i].b);
    // The washes take indexes 7 to 11, after the lines. Their low opacity keeps overlapping times
    // away visible.
    plscol0a(shadeColour + i, kLineColours[i].r, kLineColours[i].g, kLineColours[i].b, 0.13);
  }
  plinit();
  plschr(0, 0.85);
  pladv(0);
  bool anyAway = false;
  for (size_t p = 0; p < std::size(panels); ++p) {
    const Panel& panel = panels[p];
    // On a log panel the huge start lets the first sample set the floor; the others start at 0.
    // Starting `high` at 1 keeps the range from collapsing when the values are all 0.
    double low = panel.logScale ? 1e300 : 0, high = 1;
    std::vector<std::vector<double>> xs, ys;
    for (const Run& run : runs) {
      std::vector<double> x, y;
      for (const Sample& s : run.samples) {
        double v = panel.value(s);
        // Zero has no logarithm: it sits on the axis's floor.
        if (panel.logScale) v = std::log10(std::max(1.0, v));
        x.push_back(s.seconds / unit);
        y.push_back(v);
        low = std::min(low, v);
        high = std::max(high, v);
      }
      xs.push_back(std::move(x));
      ys.push_back(std::move(y));
    }
    // A log panel without samples still has its starting value here, so the floor goes back to 0.
    if (low > high) low = 0;
    // Leaves a level of room on the plain panels: a highest car of 12 gives 13, and the margin
    // below makes the top 13.65.
    if (!panel.logScale) high = std::ceil(high) + 1;
    const double top = high + (high - low) * 0.05;
    plcol0(1);
    // Panels fill the grid left to right, then down: index 2 lands in column 0 of row 1, the lower
    // left.
    plvpor(kColumns[p % 2][0], kColumns[p % 2][1], kRows[p / 2][0], kRows[p / 2][1]);
    plwind(0, span, low, top);
    // The washes go first, so the axes and lines are drawn over them. The remainder makes a sixth
    // run reuse the first colour.
    for (size_t r = 0; r < runs.size(); ++r) {
      plcol0(shadeColour + static_cast<int>(r % kLineColourCount));
      for (const Away& away : runs[r].aways) {
        PLFLT x[] = {away.from / unit, away.to / unit, away.to / unit, away.from / unit};
        PLFLT y[] = {low, low, top, top};
        plfill(4, x, y);
        anyAway = true;
      }
    }
    plcol0(1);
    // A label every few decades, so the powers of ten don't run into each other.
    const double decades = panel.logScale ? std::max(1.0, std::ceil((high - low) / 6)) : 0;
    if (panel.logScale) plslabelfunc(&PowerOfTenLabel, nullptr);
    // `decades` is the step between labels: exponents from 0 to 13 give 13 / 6 rounded up, so
    // every third power is labelled. On the plain panels 0 lets PLplot choose the step.
    plbox("bcnst", 0, 0, panel.logScale ? "bcnstvo" : "bcnstv", decades, panel.logScale ? 1 : 0);
    // The label function stays set inside PLplot until cleared, so it is removed before another
    // axis is drawn.
    plslabelfunc(nullptr, nullptr);
    // The title names the unit: no label beside the values.
    pllab(inDays ? "days since the first start" : "hours since the first start", "", panel.title);
    for (size_t r = 0; r < runs.size(); ++r) {
      plcol0(kFirstLineColour + static_cast<int>(r % kLineColourCount));
      plwidth(2);
      // Each run added its lists even when it had no samples, so index `r` matches its run here.
      plline(static_cast<PLINT>(xs[r].size()), xs[r].data(), ys[r].data());
      plwidth(1);
    }
  }
  // One legend for the four panels, above them: the players, and the wash of time away.
  plvpor(0.06, 0.98, 0.94, 0.99);
  plwind(0, 1, 0, 1);
  plcol0(1);
  plbox("bc", 0, 0, "bc", 0, 0);
  const size_t entries = runs.size() + (anyAway ? 1 : 0);
  for (size_t i = 0; i < entries; ++i) {
    // Entries share the width equally: three runs and the wash start at 0.025, 0.275, 0.525 and
    // 0.775.
    const double x = (static_cast<double>(i) + 0.1) / static_cast<double>(entries);
    const bool line = i < runs.size();
    if (line) {
      plcol0(kFirstLineColour + static_cast<int>(i % kLineColourCount));
      plwidth(3);
      pljoin(x, 0.5, x + 0.05, 0.5);
      plwidth(1);
    } else {
      // The first run's wash stands for time away in general.
      plcol0(shadeColour);
      PLFLT bx[] = {x, x + 0.05, x + 0.05, x};
      PLFLT by[] = {0.2, 0.2, 0.8, 0.8};
      plfill(4, bx, by);
      plcol0(1);
    }
    plptex(x + 0.06, 0.5, 1, 0, 0, line ? runs[i].policy.name.c_str() : "time away");
  }
  plend();
  std::error_code ec;
  // The size is read after plend has finished the file. A failed file_size returns the largest
  // value, which is above 0, so `ec` has to be tested too.
  return std::filesystem::file_size(path, ec) > 0 && !ec;
}

}  // namespace economy
