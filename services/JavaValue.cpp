/*
 * Tries text, then number; what remains of the three alternatives is the flag.
 */
#include "services/JavaValue.h"

std::string JavaValueText(const JavaValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<int32_t>(&value)) return std::to_string(*number);
  return std::get<bool>(value) ? "true" : "false";
}
