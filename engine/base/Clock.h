#pragma once
// The local wall clock, injected so tests can set the date and move time.
#include <cstdint>

namespace engine {

struct LocalDateTime {
  int year = 1;
  int month = 1;  // 1..12
  int day = 1;    // day of month, 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// Day of year, 1 for 1 January (proleptic Gregorian).
int DayOfYear(const LocalDateTime& t);

// Milliseconds since 0001-01-01 00:00:00 of the same calendar, the game's stored time form.
int64_t ToMillisSinceYear1(const LocalDateTime& t);
LocalDateTime FromMillisSinceYear1(int64_t millis);

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual LocalDateTime Now() const = 0;
  int64_t NowMillis() const { return ToMillisSinceYear1(Now()); }
};

// The machine's local time.
class SystemClock : public WallClock {
 public:
  LocalDateTime Now() const override;
};

// A clock that stands still until a test moves it.
class FixedClock : public WallClock {
 public:
  explicit FixedClock(LocalDateTime start = {2026, 12, 17, 12, 0, 0, 0}) : now_(start) {}
  LocalDateTime Now() const override { return now_; }
  void Set(const LocalDateTime& t) { now_ = t; }
  void AdvanceMillis(int64_t ms) { now_ = FromMillisSinceYear1(ToMillisSinceYear1(now_) + ms); }

 private:
  LocalDateTime now_;
};

}  // namespace engine

namespace engine {
// The clock the game reads; the system clock unless a test or the app sets another.
const WallClock& Clock();
// Not owned; nullptr restores the system clock.
void SetClock(const WallClock* clock);
}  // namespace engine
