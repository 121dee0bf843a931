#pragma once
// Decimal text of floats and doubles, written and read like std::to_chars and std::from_chars
// (shortest text that reads back as the same value; the plain decimal grammar, no '+', no
// blanks), but on top of the C library, so every toolchain the game builds with has it: the
// browser build's C++ library has no floating-point <charconv>.
#include <charconv>
#include <string>

namespace engine {

// Like std::to_chars(first, last, value): the shortest text that reads back as `value`, fixed
// or scientific, whichever is shorter ("0.4", "100", "1e+20", "-0", "inf", "nan").
std::to_chars_result WriteDecimal(char* first, char* last, float value);
std::to_chars_result WriteDecimal(char* first, char* last, double value);

// Like std::from_chars(first, last, value): reads the longest number at `first`; nothing read
// is invalid_argument, a finite text beyond the type's range is result_out_of_range, and in
// both cases `value` is left as it was.
std::from_chars_result ReadDecimal(const char* first, const char* last, float& value);
std::from_chars_result ReadDecimal(const char* first, const char* last, double& value);

// WriteDecimal into a string.
std::string DecimalText(float value);
std::string DecimalText(double value);

}  // namespace engine
