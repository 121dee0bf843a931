#pragma once
// Owns the two handles on the publisher SDK's Java classes: the support class, which starts
// the SDK, logs in and plays videos, and the report class, which sends analytics reports.
#include "services/JavaClass.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TallyhopSDK::API {

class TallyhopCall {
 public:
  static constexpr std::string_view package = "com.tallyhop.sdk.support";
  static constexpr std::string_view className = "TallyhopSupport";
  static constexpr std::string_view reportClassName = "GetCutomEventJson";

  // Creates both handles; throws JavaException when a class is missing.
  TallyhopCall();

  // Creates both handles anew unless both exist.
  void Init();
  // Static calls on the support class.
  void Call(std::string_view functionName);
  void Call(std::string_view functionName, const std::vector<std::string>& args);
  // A static call on the report class.
  void Report(std::string_view functionName, const std::vector<std::string>& args);

  std::unique_ptr<JavaClass> andriodBridge;
  std::unique_ptr<JavaClass> andriodReporter;
};

}  // namespace TallyhopSDK::API
