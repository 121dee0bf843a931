#pragma once
// What gearyard-economy writes: one CSV per run, a chart of all runs, and a summary for the
// console (time to each car level, income gained by each merge, waits between purchases).
#include <ostream>
#include <string>
#include <vector>

#include "EconomySim.h"

namespace economy {

// Seconds as "45 s", "12 min 5 s", "3 h 20 min", "2 d 5 h".
std::string ShowTime(double seconds);

// Columns: seconds, gold, income_per_second, top_car, race_level. False when it can't be written.
bool WriteCsv(const Run& run, const std::string& path);

// The time each policy first reached each car level, one row per level.
void PrintLevelTable(const std::vector<Run>& runs, std::ostream& out);
// Per run: the income each merge added, the waits between purchases, the race rewards and
// the air drops.
void PrintRunSummary(const Run& run, std::ostream& out);
// One row per day: the car levels and tenth race levels reached that day, the highest car and
// race level at its end, the gold gained per minute played, the purchases and their longest
// wait; then the day of the top car, the longest stretch without a new car level and the
// longest wait of the first `firstDays` days.
void PrintDayTable(const Run& run, int firstDays, std::ostream& out);
// The income of the player who takes videos over the idle one's at 10 minutes and 1 hour,
// when both ran.
void PrintIncomeRatios(const std::vector<Run>& runs, std::ostream& out);

// Day of a moment, counted from 1 at the first start.
int DayOf(double seconds);

// Four panels (gold, income per second, highest car, race level), one line per run and one
// legend for all; the time away shaded in the run's colour; hours or, with `inDays`, days
// along the bottom. False when the driver can't write it.
bool WriteChart(const std::vector<Run>& runs, const std::string& path, bool inDays);

}  // namespace economy
