/*
 * Writes floating-point values as their shortest round-trip text and reads them back, using
 * snprintf, strtof and strtod for the exact rounding. Writing finds the shortest digits first,
 * lays them out both as fixed and as scientific text, and copies the shorter one into the caller's
 * buffer. Reading checks the grammar by hand and passes only the accepted characters to the C
 * library, which would otherwise also take blanks, a plus sign or hex.
 */
#include "engine/base/DecimalText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

// Floats go through strtof, because parsing as double and then narrowing rounds twice and can land
// on a neighbouring float.
template <class T>
T ReadBack(const char* text) {
  if constexpr (std::is_same_v<T, float>) {
    return std::strtof(text, nullptr);
  } else {
    return std::strtod(text, nullptr);
  }
}

// Significant digits and the decimal exponent of the first one: 0.0123 is {"123", -2}.
struct Digits {
  std::string digits;
  int exponent = 0;
};

// printf's "%.*e" rounds exactly; the shortest precision whose text reads back wins. Of the
// texts of that length, the nearest to the value; its neighbours in the last digit are tried
// too, since at a power of two the rounding interval is lopsided.
template <class T>
Digits ShortestDigits(T value) {
  // 9 digits for float and 17 for double are enough for any value to read back, so the search ends
  // there at the latest.
  constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
  std::array<char, 64> text{};
  for (int precision = 1; precision <= kMaxDigits; ++precision) {
    // One digit stands before the point, hence precision - 1. Write has already dealt with sign,
    // zero, infinity and NaN, so the value here is positive and finite.
    std::snprintf(text.data(), text.size(), "%.*e", precision - 1, static_cast<double>(value));
    const char* e = std::strchr(text.data(), 'e');
    std::string digits;
    for (const char* c = text.data(); c < e; ++c) {
      if (std::isdigit(static_cast<unsigned char>(*c))) digits.push_back(*c);
    }
    const int exponent = std::atoi(e + 1);
    // The correctly rounded text is tried before its neighbours, so it wins whenever it reads
    // back.
    if (ReadBack<T>(text.data()) == value) return {digits, exponent};
    if (precision == kMaxDigits) return {digits, exponent};
    // The neighbours one unit away in the last digit.
    for (const int step : {-1, 1}) {
      std::string other = digits;
      int otherExponent = exponent;
      int at = static_cast<int>(other.size()) - 1;
      if (step > 0) {
        while (at >= 0 && other[static_cast<size_t>(at)] == '9') other[static_cast<size_t>(at--)] = '0';
        // All digits were nines: 999 became 000, so a 1 goes in front and the last zero is
        // dropped. That gives 100 with the exponent one higher, and the length stays the same.
        if (at < 0) {
          other.insert(other.begin(), '1');
          other.pop_back();
          ++otherExponent;
        } else {
          ++other[static_cast<size_t>(at)];
        }
      } else {
        while (at >= 0 && other[static_cast<size_t>(at)] == '0') other[static_cast<size_t>(at--)] = '9';
        // Borrowing turns 200 into 199. A lone 1 would become zero, which has no leading digit, so
        // it is passed over.
        if (at < 0 || (at == 0 && other[0] == '1' && other.size() == 1)) continue;
        --other[static_cast<size_t>(at)];
        if (other[0] == '0') continue;  // 1.0e5 - 1 unit: fewer digits, found at a smaller precision
      }
      const std::string candidate =
          other.substr(0, 1) + "." + other.substr(1) + "e" + std::to_string(otherExponent);
      if (ReadBack<T>(candidate.c_str()) == value) return {other, otherExponent};
    }
  }
  return {};
}

// The exponent gets a sign and at least two digits, as printf writes it: 1e+20, 1e-07.
std::string Scientific(const Digits& d) {
  std::string out(1, d.digits[0]);
  if (d.digits.size() > 1) {
    out.push_back('.');
    out.append(d.digits, 1);
  }
  const int magnitude = std::abs(d.exponent);
  out += d.exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) out.push_back('0');
  out += std::to_string(magnitude);
  return out;
}

std::string Fixed(const Digits& d) {
  const int count = static_cast<int>(d.digits.size());
  // No fraction is left, so zeros fill up to the units place: "1" with exponent 2 becomes 100.
  if (d.exponent >= count - 1)
    return d.digits + std::string(static_cast<size_t>(d.exponent - (count - 1)), '0');
  if (d.exponent >= 0) {
    // The exponent counts the digits after the first that belong before the point: "1234" with
    // exponent 1 becomes 12.34.
    const size_t point = static_cast<size_t>(d.exponent) + 1;
    return d.digits.substr(0, point) + "." + d.digits.substr(point);
  }
  // "123" with exponent -2 gets one zero after the point: 0.0123.
  return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
}

template <class T>
std::to_chars_result Write(char* first, char* last, T value) {
  // signbit also sees the sign of negative zero and of NaN, which a comparison with 0 would miss.
  std::string text = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) {
    text += "nan";
  } else if (std::isinf(value)) {
    text += "inf";
  } else if (value == 0) {
    text += "0";
  } else {
    const Digits digits = ShortestDigits(std::fabs(value));
    const std::string fixed = Fixed(digits), scientific = Scientific(digits);
    // A tie goes to fixed: 10000 and 1e+04 are both five characters, so 10000 is written, while
    // 100000 loses to 1e+05.
    if (fixed.size() > scientific.size()) {
      // True when Fixed had to pad with zeros: 268435456 as a float has the 8 digits 26843546 and
      // exponent 8, so its ninth place is only filler.
      text += scientific;
    } else if (digits.exponent >= static_cast<int>(digits.digits.size())) {
      // A whole number past its shortest digits is written exactly, as the standard library does:
      // 268435456, not 268435460. Same length, and it reads back the same.
      std::array<char, 400> whole{};
      std::snprintf(whole.data(), whole.size(), "%.0f", static_cast<double>(std::fabs(value)));
      text += whole.data();
    } else {
      text += fixed;
    }
  }
  // Text that does not fit is not written even in part. On success the returned pointer marks the
  // end, and no terminator is added.
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  return {std::copy(text.begin(), text.end(), first), std::errc()};
}

// Only the text is lowered, so the word must be given in lower case.
bool StartsWithWord(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Moves `at` past each accepted part of the number and assigns value only on success. Trailing
// characters are no error; the returned pointer shows where reading stopped.
template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
  const std::string_view all(first, static_cast<size_t>(last - first));
  size_t at = 0;
  const bool negative = !all.empty() && all[0] == '-';
  if (negative) ++at;
  const std::string_view rest = all.substr(at);
  if (StartsWithWord(rest, "inf")) {
    // "infinity" is tested first, as its first three letters would match "inf" too. "info"
    // consumes just three characters.
    const size_t length = StartsWithWord(rest, "infinity") ? 8 : 3;
    value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return {first + at + length, std::errc()};
  }
  if (StartsWithWord(rest, "nan")) {
    size_t length = 3;
    // "nan(chars)" only with its closing bracket.
    if (rest.size() > 3 && rest[3] == '(') {
      size_t end = 4;
      while (end < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[end])) || rest[end] == '_'))
        ++end;
      // "nan(12)" is consumed whole, seven characters; "nan(12" stops after "nan".
      if (end < rest.size() && rest[end] == ')') length = end + 1;
    }
    value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
    return {first + at + length, std::errc()};
  }
  // nonZero remembers whether the digits before the exponent hold anything but zeros, which later
  // tells a true zero from a value too small to represent.
  bool anyDigit = false, nonZero = false;
  for (; at < all.size() && IsDigit(all[at]); ++at) {
    anyDigit = true;
    nonZero = nonZero || all[at] != '0';
  }
  // "5." and ".5" are both accepted with their point. A lone "." leaves `at` unmoved and fails
  // below.
  if (at < all.size() && all[at] == '.') {
    size_t after = at + 1;
    bool fraction = false;
    for (; after < all.size() && IsDigit(all[after]); ++after) {
      fraction = true;
      nonZero = nonZero || all[after] != '0';
    }
    if (anyDigit || fraction) at = after;
    anyDigit = anyDigit || fraction;
  }
  if (!anyDigit) return {first, std::errc::invalid_argument};
  // An exponent only counts with a digit in it: "1e+" reads as 1.
  if (at < all.size() && (all[at] == 'e' || all[at] == 'E')) {
    size_t after = at + 1;
    if (after < all.size() && (all[after] == '+' || all[after] == '-')) ++after;
    if (after < all.size() && IsDigit(all[after])) {
      while (after < all.size() && IsDigit(all[after])) ++after;
      at = after;
    }
  }
  // The copy gives strtof and strtod the terminator they need, which the caller's range may lack,
  // and ends the text where the grammar did. It includes the minus sign.
  const std::string number(all.substr(0, at));
  const T read = ReadBack<T>(number.c_str());
  const char* end = first + at;
  // Too large becomes infinity, too small for the type's smallest step becomes zero.
  if (std::isinf(read) || (read == 0 && nonZero)) return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc()};
}

template <class T>
std::string Text(T value) {
  // The result of Write needs no check: fixed text is used only when no longer than scientific,
  // and that takes at most 24 characters for a double, such as 17 digits with a sign and a
  // three-digit exponent.
  std::array<char, 64> buffer{};
  const auto result = Write(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::to_chars_result WriteDecimal(char* first, char* last, float value) { return Write(first, last, value); }
std::to_chars_result WriteDecimal(char* first, char* last, double value) { return Write(first, last, value); }
std::from_chars_result ReadDecimal(const char* first, const char* last, float& value) {
  return Read(first, last, value);
}
std::from_chars_result ReadDecimal(const char* first, const char* last, double& value) {
  return Read(first, last, value);
}
std::string DecimalText(float value) { return Text(value); }
std::string DecimalText(double value) { return Text(value); }

}  // namespace engine
