#pragma once
// Display forms of numbers: gold amounts in the compact K/M/T/B/aa/ab form and seconds as
// clock-style durations.
#include <cstdint>
#include <string>

class ValueTools {
 public:
  // Up to 999 (negatives included) the plain number; above, the amount in its unit with two
  // truncated fraction digits: 1050 gives "1.05K", 2345678901 gives "2.34T".
  static std::string long2show(int64_t value);
  // "mm:ss", minutes not capped ("100:00"); negative seconds count as 0.
  static std::string GetFormatTime(int s);
  // "hh:mm:ss", hours not capped; negative seconds count as 0.
  static std::string GetFormatTimeBig(int s);
};
