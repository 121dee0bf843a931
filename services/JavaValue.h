#pragma once
// One argument of a call to the phone's Java side: a string, a 32-bit integer or a flag.
#include <cstdint>
#include <string>
#include <variant>

using JavaValue = std::variant<std::string, int32_t, bool>;

// The argument as Java would print it: the string itself, decimal digits, "true" or "false".
std::string JavaValueText(const JavaValue& value);
