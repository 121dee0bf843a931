/*
 * Turns finished runs into a CSV file, console tables and a PNG chart. All of it reads the Run
 * records the simulator filled and changes none of them. The text output shares ShowTime and
 * Median for durations, while the chart goes through PLplot, whose settings are global and must be
 * made in a fixed order. The file writers report failure by returning false.
 */
#include "EconomyReport.h"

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
constexpr int kFirstLineColour = 2;
// WriteChart wraps run numbers by this count, so a sixth run would get the first colour again.
constexpr int kLineColourCount = static_cast<int>(std::size(kLineColours));

// Takes a copy because it sorts. An even count averages the middle two: waits of 10, 20, 40 and 60
// give 30 s.
std::string Median(std::vector<double> values) {
  if (values.empty()) return "-";
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return ShowTime(n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// A power of ten on a log axis, with the exponent raised.
void PowerOfTenLabel(PLINT axis, PLFLT value, char* label, PLINT length, PLPointer) {
  // On a log axis the value is already the exponent. PLplot reads #u as up and #d as down, so 3
  // becomes "10#u3#d", a ten with a raised 3.
  if (axis != PL_Y_AXIS || length <= 0) return;
  std::snprintf(label, static_cast<size_t>(length), "10#u%lld#d",
                static_cast<long long>(std::llround(value)));
}

}  // namespace

std::string ShowTime(double seconds) {
  // Rounding comes before the split, so 59.6 shows as "1 min 0 s" and not "60 s". From an hour up
  // the seconds are dropped: 12059 shows as "3 h 20 min".
  const auto total = static_cast<long long>(std::llround(seconds));
  const long long h = total / 3600, m = total % 3600 / 60, s = total % 60;
  std::ostringstream out;
  if (h > 0) {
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
  // Flushed before the stream is tested, so a write that fails late, as on a full disk, still
  // shows in the result.
  out.flush();
  return static_cast<bool>(out);
}

void PrintLevelTable(const std::vector<Run>& runs, std::ostream& out) {
  int top = 0;
  for (const Run& run : runs) {
    // The map is ordered by level, so its last key is the highest level this run reached.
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
      // A level the run never reached prints "-", which keeps the same number of cells in every
      // row.
      const auto found = run.reached.find(level);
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
  // The pointers refer into run.merges, which stays unchanged while they are in use. Merges are
  // stored in play order, so the front of each list is the first merge to that level.
  for (const MergeGain& m : run.merges) byLevel[m.level].push_back(&m);
  out << "income gained by a merge (per second, first merge to each level):\n";
  for (const auto& [level, merges] : byLevel) {
    const MergeGain& m = *merges.front();
    // The gain can be negative; the number then brings its own minus sign, and only zero or more
    // needs the "+".
    const int64_t gain = m.perSecondAfter - m.perSecondBefore;
    out << "  to level " << level << ": " << m.perSecondBefore << " -> " << m.perSecondAfter << " ("
        << (gain >= 0 ? "+" : "") << gain << "), " << merges.size() << " merges\n";
  }
  std::vector<double> waits;
  for (const Purchase& p : run.purchases) waits.push_back(p.waited);
  out << "wait between purchases: median " << Median(waits) << ", longest "
      << (waits.empty() ? "-" : ShowTime(*std::max_element(waits.begin(), waits.end()))) << '\n';
  // The waits as the game goes on, a line per hour of play.
  std::map<long long, std::vector<double>> byHour;
  // The division is cut down to whole hours: a purchase at 3599 s falls in hour 0 and one at 3600
  // s in hour 1, printed as 1 and 2. An hour without purchases has no line.
  for (const Purchase& p : run.purchases)
    byHour[static_cast<long long>(p.seconds / 3600)].push_back(p.waited);
  for (const auto& [hour, hourWaits] : byHour) {
    out << "  hour " << hour + 1 << ": " << hourWaits.size() << " purchases, median wait "
        << Median(hourWaits) << '\n';
  }
}

bool WriteChart(const std::vector<Run>& runs, const std::string& path) {
  if (runs.empty()) return false;
  // The getter is a plain function pointer, so the lambdas in the table can't capture anything.
  struct Panel {
    const char* title;
    bool logScale;
    double (*value)(const Sample&);
  };
  const Panel panels[] = {
      {"Gold", true, [](const Sample& s) { return static_cast<double>(s.gold); }},
      {"Income per second", true, [](const Sample& s) { return static_cast<double>(s.perSecond); }},
      {"Highest car", false, [](const Sample& s) { return static_cast<double>(s.topCar); }},
      {"Race level", false, [](const Sample& s) { return static_cast<double>(s.raceLevel); }},
  };
  double hours = 0;
  for (const Run& run : runs) {
    if (!run.samples.empty()) hours = std::max(hours, run.samples.back().seconds / 3600);
  }
  // Without samples past zero the time axis would have no width, so it gets one hour.
  if (hours <= 0) hours = 1;
  // PLplot stops the whole program on a file it can't open: try the file first, and leave no
  // old chart behind to pass for a new one.
  std::error_code removed;
  std::filesystem::remove(path, removed);
  // The temporary stream closes at once and leaves an empty file. If the driver then writes
  // nothing, the size test at the end returns false.
  if (!std::ofstream(path, std::ios::trunc)) return false;

  // Device, file name, page size, colours and the two-by-two split are all set before plinit,
  // which opens the page with them.
  plsdev("pngcairo");
  plsfnam(path.c_str());
  plspage(0, 0, 1400, 1000, 0, 0);
  plscol0(0, 255, 255, 255);
  plscol0(1, 30, 30, 30);
  for (int i = 0; i < kLineColourCount; ++i)
    plscol0(kFirstLineColour + i, kLineColours[i].r, kLineColours[i].g, kLineColours[i].b);
  plssub(2, 2);
  plinit();
  for (const Panel& panel : panels) {
    // On a log panel the huge start value lets the first sample set the floor; a linear panel
    // keeps its floor at 0. With no samples at all, low stays above high and is put back to 0
    // below.
    double low = panel.logScale ? 1e300 : 0, high = 1;
    std::vector<std::vector<double>> xs, ys;
    for (const Run& run : runs) {
      std::vector<double> x, y;
      for (const Sample& s : run.samples) {
        double v = panel.value(s);
        // Zero has no logarithm: it sits on the axis's floor.
        if (panel.logScale) v = std::log10(std::max(1.0, v));
        x.push_back(s.seconds / 3600);
        y.push_back(v);
        low = std::min(low, v);
        high = std::max(high, v);
      }
      // A run without samples still adds an empty pair, so index r means the same run in xs, ys
      // and the colours.
      xs.push_back(std::move(x));
      ys.push_back(std::move(y));
    }
    if (low > high) low = 0;
    // Levels are whole numbers, so a top of 12 makes the axis reach 13 before the five percent of
    // headroom.
    if (!panel.logScale) high = std::ceil(high) + 1;
    plcol0(1);
    pladv(0);
    plvsta();
    plwind(0, hours, low, high + (high - low) * 0.05);
    // A label every few decades, so the powers of ten don't run into each other.
    const double decades = panel.logScale ? std::max(1.0, std::ceil((high - low) / 6)) : 0;
    if (panel.logScale) plslabelfunc(&PowerOfTenLabel, nullptr);
    // The "o" in the y options switches on the label function set just before. For exponents from
    // 0 to 13 the step is ceil(13 / 6) = 3, so labels stand three decades apart; a step of 0 on
    // linear panels leaves the choice to PLplot.
    plbox("bcnst", 0, 0, panel.logScale ? "bcnstvo" : "bcnstv", decades, panel.logScale ? 1 : 0);
    // Cleared again because the function is global to PLplot and would stay set for the later
    // panels.
    plslabelfunc(nullptr, nullptr);
    pllab("hours since the first start", "", panel.title);
    for (size_t r = 0; r < runs.size(); ++r) {
      plcol0(kFirstLineColour + static_cast<int>(r % kLineColourCount));
      plwidth(2);
      plline(static_cast<PLINT>(xs[r].size()), xs[r].data(), ys[r].data());
      plwidth(1);
    }
    if (&panel == &panels[2]) {
      // The legend once, in the corner the climbing lines leave empty.
      std::vector<PLINT> options(runs.size(), PL_LEGEND_LINE), textColours, lineColours,
          styles(runs.size(), 1);
      std::vector<PLFLT> widths(runs.size(), 2);
      std::vector<std::string> names;
      std::vector<const char*> texts;
      for (size_t r = 0; r < runs.size(); ++r) {
        const PLINT c = kFirstLineColour + static_cast<int>(r % kLineColourCount);
        textColours.push_back(c);
        lineColours.push_back(c);
        names.push_back(runs[r].policy.name);
      }
      // The C strings are taken only once names is complete: a growing vector moves its strings
      // and would leave earlier pointers dangling.
      for (const std::string& n : names) texts.push_back(n.c_str());
      PLFLT width = 0, height = 0;
      pllegend(&width, &height, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
               PL_POSITION_RIGHT | PL_POSITION_BOTTOM | PL_POSITION_INSIDE, 0.02, 0.02, 0.1, 0, 1, 1, 0, 0,
               static_cast<PLINT>(runs.size()), options.data(), 1.0, 1.0, 1.5, 0, textColours.data(),
               texts.data(), nullptr, nullptr, nullptr, nullptr, lineColours.data(), styles.data(),
               widths.data(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  // Ends the plot and closes the file, so this must come before its size is read.
  plend();
  std::error_code ec;
  // On an error file_size returns the largest value, which would pass the first test, so ec is
  // checked as well.
  return std::filesystem::file_size(path, ec) > 0 && !ec;
}

}  // namespace economy
