#pragma once
// What gearyard-economy writes: one CSV per run, a chart of all runs, and a summary for the
// console (time to each car level, income gained by each merge, waits between purchases).
#include <ostream>
#include <string>
#include <vector>

#include "EconomySim.h"

namespace economy {

// Seconds as "45 s", "12 min 5 s", "3 h 20 min".
std::string ShowTime(double seconds);

// Columns: seconds, gold, income_per_second, top_car, race_level. False when it can't be written.
bool WriteCsv(const Run& run, const std::string& path);

// The time each policy first reached each car level, one row per level.
void PrintLevelTable(const std::vector<Run>& runs, std::ostream& out);
// Per run: the income each merge added and the waits between purchases.
void PrintRunSummary(const Run& run, std::ostream& out);

// Four panels (gold, income per second, highest car, race level over hours), one line per
// run, drawn by PLplot's PNG driver. False when the driver can't write it.
bool WriteChart(const std::vector<Run>& runs, const std::string& path);

}  // namespace economy
