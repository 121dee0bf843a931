#pragma once
// One Java class of the phone, played on the desktop by in-process code that answers its
// static methods as the real class is described to. Argument helpers throw JavaException for
// a call the class does not have, as the phone would.
#include "engine/base/Clock.h"
#include "services/JavaValue.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class DesktopJavaClass {
 public:
  virtual ~DesktopJavaClass() = default;
  // Throws JavaException for a method the class does not have.
  virtual void CallStatic(std::string_view method, std::span<const JavaValue> args) = 0;

 protected:
  [[noreturn]] static void NoSuchMethod(std::string_view method, std::span<const JavaValue> args);
  // Throws unless there are exactly `count` arguments.
  static void ExpectCount(std::string_view method, std::span<const JavaValue> args, size_t count);
  // Whether there are exactly `count` arguments, all strings.
  static bool AreTexts(std::span<const JavaValue> args, size_t count);
  static const std::string& TextArg(std::string_view method, std::span<const JavaValue> args, size_t index);
  static int32_t IntArg(std::string_view method, std::span<const JavaValue> args, size_t index);
  static bool BoolArg(std::string_view method, std::span<const JavaValue> args, size_t index);
  // "method(a, b)" for log lines.
  static std::string Describe(std::string_view method, std::span<const JavaValue> args);
  // "2026-12-17 09:59:30", local time.
  static std::string LocalTimeText(const engine::LocalDateTime& t);
};
