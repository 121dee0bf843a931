/*
 * Converts between calendar fields and one count of milliseconds since the start of year 1, and
 * holds the clock that the rest of the program reads. Both directions use DaysBeforeYear and the
 * same month table, so a valid date survives the round trip. Clock() picks between the injected
 * clock and the system one at each call, so SetClock takes effect from the next read.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Days from 0001-01-01 to the first day of year y.
int64_t DaysBeforeYear(int y) {
  // Counts the full years before y, with a leap day for every fourth, less the centuries, plus
  // every fourth century. For 2001 that is 730000 + 500 - 20 + 5 = 730485.
  const int64_t p = y - 1;
  return p * 365 + p / 4 - p / 100 + p / 400;
}

}  // namespace

int DayOfYear(const LocalDateTime& t) {
  // The month indexes the table, so it must be 1..12. 1 March 2024 gives 59 + 1, then 1 more for
  // the leap day: 61.
  int doy = kDaysBeforeMonth[t.month - 1] + t.day;
  if (t.month > 2 && IsLeap(t.year)) ++doy;
  return doy;
}

int64_t ToMillisSinceYear1(const LocalDateTime& t) {
  const int64_t days = DaysBeforeYear(t.year) + DayOfYear(t) - 1;
  const int64_t seconds = days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
  return seconds * 1000 + t.millisecond;
}

LocalDateTime FromMillisSinceYear1(int64_t millis) {
  LocalDateTime t;
  int64_t days = millis / 86'400'000;
  int64_t rest = millis % 86'400'000;
  t.hour = static_cast<int>(rest / 3'600'000);
  t.minute = static_cast<int>(rest / 60'000 % 60);
  t.second = static_cast<int>(rest / 1000 % 60);
  t.millisecond = static_cast<int>(rest % 1000);
  // No year is longer than 366 days, so this guess is never too late and the loop only has to step
  // forward. Day 730485 starts at 1996 and climbs to 2001.
  int year = static_cast<int>(days / 366) + 1;
  while (DaysBeforeYear(year + 1) <= days) ++year;
  t.year = year;
  int doy = static_cast<int>(days - DaysBeforeYear(year)) + 1;
  // Walks back from December to the month that doy falls in. If none matches it is January, and
  // doy is already the day of the month.
  int month = 12;
  while (month > 1) {
    int before = kDaysBeforeMonth[month - 1] + (month > 2 && IsLeap(year) ? 1 : 0);
    if (doy > before) {
      doy -= before;
      break;
    }
    --month;
  }
  t.month = month;
  t.day = doy;
  return t;
}

LocalDateTime SystemClock::Now() const {
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&secs, &tm);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  return {tm.tm_year + 1900,           tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
          static_cast<int>(ms.count())};
}

}  // namespace engine

namespace engine {
namespace {
const WallClock* g_clock = nullptr;
}

const WallClock& Clock() {
  static const SystemClock system;
  return g_clock ? *g_clock : system;
}

void SetClock(const WallClock* clock) { g_clock = clock; }
}  // namespace engine
