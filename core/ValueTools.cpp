/*
 * Builds display text by appending integers to a string. Amounts pick the largest unit that fits,
 * and their fraction shares one two-digit padding helper with both time forms.
 */
#include "core/ValueTools.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace {

// fractionDivisor is a hundredth of unit, so the remainder divided by it lies in 0 to 99. The
// first row that fits is taken, so the order of the table matters.
struct Unit {
  int64_t unit;
  int64_t fractionDivisor;
  const char* suffix;
};

// Largest first. "T" is thousands of millions and comes before "B".
constexpr std::array<Unit, 6> kUnits = {{
    {1'000'000'000'000'000'000, 10'000'000'000'000'000, "ab"},
    {1'000'000'000'000'000, 10'000'000'000'000, "aa"},
    {1'000'000'000'000, 10'000'000'000, "B"},
    {1'000'000'000, 10'000'000, "T"},
    {1'000'000, 10'000, "M"},
    {1'000, 10, "K"},
}};

void AppendNumber(std::string& out, int64_t value) {
  std::array<char, 24> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), result.ptr);
}

// At least two digits: a leading zero below 10.
void AppendTwoDigits(std::string& out, int64_t value) {
  if (value < 10) out.push_back('0');
  AppendNumber(out, value);
}

}  // namespace

std::string ValueTools::long2show(int64_t value) {
  std::string out;
  if (value <= 999) {
    AppendNumber(out, value);
    return out;
  }
  // The search cannot fail: a value that gets here is at least 1000, which the last row accepts.
  const Unit& row =
      *std::find_if(kUnits.begin(), kUnits.end(), [&](const Unit& u) { return value >= u.unit; });
  AppendNumber(out, value / row.unit);
  out.push_back('.');
  // For 1050 this is 50 / 10 = 5, padded to "05". 999999 gives "999.99K", as nothing rounds up
  // into the next unit.
  AppendTwoDigits(out, value % row.unit / row.fractionDivisor);
  out.append(row.suffix);
  return out;
}

std::string ValueTools::GetFormatTime(int s) {
  s = std::max(s, 0);
  std::string out;
  AppendTwoDigits(out, s / 60);
  out.push_back(':');
  AppendTwoDigits(out, s % 60);
  return out;
}

std::string ValueTools::GetFormatTimeBig(int s) {
  s = std::max(s, 0);
  std::string out;
  AppendTwoDigits(out, s / 3600);
  out.push_back(':');
  // For 3725 this is 125 / 60 = 2, giving "01:02:05".
  AppendTwoDigits(out, s % 3600 / 60);
  out.push_back(':');
  AppendTwoDigits(out, s % 60);
  return out;
}
