#include "services/DesktopJavaClass.h"

#include "services/JavaException.h"

#include <cstdio>

void DesktopJavaClass::NoSuchMethod(std::string_view method, std::span<const JavaValue> args) {
  throw JavaException("NoSuchMethodError: " + Describe(method, args));
}

void DesktopJavaClass::ExpectCount(std::string_view method, std::span<const JavaValue> args, size_t count) {
  if (args.size() != count) NoSuchMethod(method, args);
}

// Returns false where the getters throw, so a caller can test one signature and go on to another.
bool DesktopJavaClass::AreTexts(std::span<const JavaValue> args, size_t count) {
  if (args.size() != count) return false;
  for (const JavaValue& arg : args) {
    if (!std::holds_alternative<std::string>(arg)) return false;
  }
  return true;
}

// The index is checked before the element is touched. The result refers into the caller's
// arguments and must not outlive them.
const std::string& DesktopJavaClass::TextArg(std::string_view method, std::span<const JavaValue> args,
                                             size_t index) {
  const auto* value = index < args.size() ? std::get_if<std::string>(&args[index]) : nullptr;
  if (!value) NoSuchMethod(method, args);
  return *value;
}

int32_t DesktopJavaClass::IntArg(std::string_view method, std::span<const JavaValue> args, size_t index) {
  const auto* value = index < args.size() ? std::get_if<int32_t>(&args[index]) : nullptr;
  // There is no conversion: a bool or a string in this place counts as a missing method.
  // NoSuchMethod does not return, so the pointer is valid below.
  if (!value) NoSuchMethod(method, args);
  return *value;
}

bool DesktopJavaClass::BoolArg(std::string_view method, std::span<const JavaValue> args, size_t index) {
  const auto* value = index < args.size() ? std::get_if<bool>(&args[index]) : nullptr;
  if (!value) NoSuchMethod(method, args);
  return *value;
}

std::string DesktopJavaClass::Describe(std::string_view method, std::span<const JavaValue> args) {
  std::string text(method);
  text += '(';
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) text += ", ";
    text += JavaValueText(args[i]);
  }
  return text + ')';
}

// Parts are padded with zeros, so 7:04:09 becomes "07:04:09". A four-digit year gives 19
// characters, which fit the buffer with their terminator.
std::string DesktopJavaClass::LocalTimeText(const engine::LocalDateTime& t) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buffer;
}
