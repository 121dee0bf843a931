/*
 * Holds the engine's own number-to-text code to the results of std::to_chars and std::from_chars,
 * for float and double alike. Values from a table of edge cases and from random bits are written,
 * compared with the standard text, then read back and compared bit for bit. A second group feeds
 * hand-picked texts, many of them malformed or out of range, to both readers and compares the
 * stopping place, the error and the value. A few fixed texts, a short buffer and a partial range
 * are checked without the standard library.
 */
#include "engine/base/DecimalText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::DecimalText;
using engine::ReadDecimal;
using engine::WriteDecimal;

// The standard library's own text, where the toolchain has it: ours must be the same.
template <class T>
std::string StandardText(T value) {
  // The shortest text of a double takes at most 24 characters, as in "-1.7976931348623157e+308",
  // so 64 leave room and the error code needs no check.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Comparing with == would call 0 and -0 equal and a NaN different from itself. Bits settle the
// first; for NaN just the sign is compared, since the text does not carry the rest of its bits.
template <class T>
bool SameBits(T a, T b) {
  if (std::isnan(a) && std::isnan(b)) return std::signbit(a) == std::signbit(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A failed ASSERT leaves this helper but not the test, so the calling loop goes on to the next
// value. The bits are printed because the text itself may be what is wrong.
template <class T>
void ExpectWrittenAndReadBack(T value) {
  const std::string text = DecimalText(value);
  ASSERT_EQ(text, StandardText(value))
      << "bits " << std::bit_cast<std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>(value);
  T back = 0;
  const auto read = ReadDecimal(text.data(), text.data() + text.size(), back);
  ASSERT_EQ(read.ec, std::errc()) << text;
  ASSERT_EQ(read.ptr, text.data() + text.size()) << text;
  ASSERT_TRUE(SameBits(back, value)) << text;
}

template <class T>
std::vector<T> EdgeValues() {
  using L = std::numeric_limits<T>;
  std::vector<T> values = {0,
                           -T(0),
                           1,
                           -1,
                           T(0.1),
                           T(0.4),
                           T(0.3),
                           100,
                           T(1e20),
                           T(1e-4),
                           T(1e-5),
                           T(123456789),
                           T(1e7),
                           T(1e16),
                           T(1.5e-5),
                           T(30),
                           T(1800.5),
                           L::min(),
                           L::max(),
                           L::lowest(),
                           L::denorm_min(),
                           L::epsilon(),
                           L::infinity(),
                           -L::infinity(),
                           L::quiet_NaN(),
                           -L::quiet_NaN(),
                           T(9.5),
                           T(0.95),
                           T(99999.99),
                           T(5e-7)};
  // Runs over the powers of two from the smallest subnormal up, for float from 2^-149 (-125 - 24)
  // to 2^127. The spacing of values changes at a power of two, so the neighbour below is closer
  // than the one above, a case that shortest-digit code has to treat specially. The neighbour
  // below the first power is 0.
  for (int e = L::min_exponent - L::digits; e < L::max_exponent; ++e) {
    values.push_back(std::ldexp(T(1), e));
    values.push_back(std::nextafter(std::ldexp(T(1), e), T(0)));
  }
  // Starts one below min_exponent10 so that a subnormal power is included, 1e-38 for float. The
  // neighbours on both sides matter because the number of digits jumps there: the power itself
  // needs one digit, those beside it many.
  for (int e = L::min_exponent10 - 1; e <= L::max_exponent10; ++e) {
    const T power = static_cast<T>(std::pow(10.0L, e));
    values.push_back(power);
    values.push_back(std::nextafter(power, T(0)));
    values.push_back(std::nextafter(power, L::infinity()));
  }
  return values;
}

TEST(DecimalText, WritesTheStandardShortestTextAndReadsItBack) {
  for (float value : EdgeValues<float>()) ExpectWrittenAndReadBack(value);
  for (double value : EdgeValues<double>()) ExpectWrittenAndReadBack(value);
}

TEST(DecimalText, RoundTripsRandomBitPatterns) {
  // The fixed seed gives the same values on each run, so a failure can be repeated. Raw bits
  // spread over the whole range of exponents and can also give subnormals, infinities and NaNs,
  // which evenly drawn numbers would hardly reach.
  std::mt19937_64 random(20261225);
  for (int i = 0; i < 50000; ++i) {
    ExpectWrittenAndReadBack(std::bit_cast<float>(static_cast<uint32_t>(random())));
    ExpectWrittenAndReadBack(std::bit_cast<double>(random()));
  }
}

TEST(DecimalText, KnownTexts) {
  struct Case {
    double value;
    const char* text;
  };
  // The shorter of plain and exponent form wins: 0.0001 takes six characters against five for
  // "1e-04", while 100 takes three against five for "1e+02".
  for (const Case& c :
       {Case{0.4, "0.4"}, Case{30, "30"}, Case{1800.5, "1800.5"}, Case{100, "100"}, Case{1e20, "1e+20"},
        Case{0.0001, "1e-04"}, Case{-0.0, "-0"}, Case{0.001234, "0.001234"}}) {
    EXPECT_EQ(DecimalText(c.value), c.text);
  }
  // The float must be written as a float. Widened to double first, it would need
  // 0.10000000149011612 to read back the same.
  EXPECT_EQ(DecimalText(0.1f), "0.1");
  EXPECT_EQ(DecimalText(16777216.0f), "16777216");
}

TEST(DecimalText, TooSmallABufferIsRefused) {
  // "1800.5" needs six characters and is refused, while "0.25" fills all four, so no room is asked
  // for a terminating zero.
  char buffer[4];
  EXPECT_EQ(WriteDecimal(buffer, buffer + sizeof buffer, 1800.5).ec, std::errc::value_too_large);
  EXPECT_EQ(WriteDecimal(buffer, buffer + sizeof buffer, 0.25f).ec, std::errc());
}

// Every text is read as the standard library reads it: how far, which error, which value,
// and an untouched value on an error.
template <class T>
void ExpectReadLikeStandard(const std::string& text) {
  // Both start from the same 42, so if one reader stores something on an error and the other does
  // not, the bits differ.
  T ours = T(42), standard = T(42);
  const auto a = ReadDecimal(text.data(), text.data() + text.size(), ours);
  const auto b = std::from_chars(text.data(), text.data() + text.size(), standard);
  EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
  EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
  EXPECT_TRUE(SameBits(ours, standard)) << '"' << text << "\": " << ours << " vs " << standard;
}

TEST(DecimalText, ReadsLikeTheStandardLibrary) {
  // The texts go from signs and lone points through unfinished exponents, where "1e" is read as 1
  // and stops before the e, to the words for infinity and NaN. After them come the limits of both
  // types: "1e39" is too large for float but not for double. The long ones test rounding: 16777217
  // is 2^24 + 1, halfway between two floats, 9007199254740993 is the same for doubles, and
  // 1.000000059604644775390625 is exactly 1 + 2^-24, again a tie for float.
  const char* cases[] = {"0",
                         "-0",
                         "1",
                         "-1",
                         "0.4",
                         ".5",
                         "-.5",
                         "5.",
                         ".",
                         "-",
                         "-.",
                         "",
                         " 1",
                         "+1",
                         "1 ",
                         "1e5",
                         "1E5",
                         "1e+5",
                         "1e-5",
                         "1e",
                         "1e+",
                         "1e-",
                         "1ex",
                         "1e+5x",
                         ".e5",
                         "e5",
                         "00012",
                         "0x10",
                         "0X1p3",
                         "1.2.3",
                         "1,5",
                         "inf",
                         "-inf",
                         "INF",
                         "infinity",
                         "Infinity",
                         "infin",
                         "infinityx",
                         "nan",
                         "-nan",
                         "NaN",
                         "nan()",
                         "nan(abc_1)",
                         "nan(",
                         "nan(a b)",
                         "nanx",
                         "1e38",
                         "1e39",
                         "3.4028235e38",
                         "3.4028236e38",
                         "1e308",
                         "1e309",
                         "1.7976931348623157e308",
                         "1.7976931348623159e308",
                         "1e-38",
                         "1e-39",
                         "1e-45",
                         "7e-46",
                         "1e-46",
                         "4.9e-324",
                         "2.5e-324",
                         "2e-324",
                         "1e-400",
                         "-1e-400",
                         "1e400",
                         "0e999999",
                         "0.0000e-999999",
                         "1e999999999999",
                         "1e-999999999999",
                         "123456789012345678901234567890",
                         "0.000000000000000000000000000000000001",
                         "9007199254740993",
                         "16777217",
                         "2.2250738585072011e-308",
                         "1.00000005960464477539",
                         "1.000000059604644775390625",
                         "0.1e1",
                         "-0.0e-0",
                         "1-",
                         "--1",
                         "-+1"};
  for (const char* text : cases) {
    ExpectReadLikeStandard<float>(text);
    ExpectReadLikeStandard<double>(text);
  }
}

TEST(DecimalText, ReadsOnlyInsideTheGivenRange) {
  const std::string text = "12345";
  double value = 0;
  // More digits follow the end of the range, so a reader that ran on to the string's terminating
  // zero would give 12345 instead of 12.
  const auto read = ReadDecimal(text.data(), text.data() + 2, value);
  EXPECT_EQ(read.ptr, text.data() + 2);
  EXPECT_EQ(value, 12);
}

}  // namespace
