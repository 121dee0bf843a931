/*
 * Routes a method name and its texts to one of two Java classes, whose full names are built from
 * the shared package prefix.
 */
#include "services/publisher/TallyhopCall.h"

namespace TallyhopSDK::API {
namespace {

void StaticCall(const JavaClass& handle, std::string_view functionName,
                const std::vector<std::string>& args) {
  // Wraps each text in order; an empty list makes a call without arguments.
  const std::vector<JavaValue> values(args.begin(), args.end());
  handle.CallStatic(functionName, values);
}

}  // namespace

TallyhopCall::TallyhopCall() { Init(); }

void TallyhopCall::Init() {
  if (andriodBridge && andriodReporter) return;
  const std::string prefix = std::string(package) + ".";
  andriodBridge = std::make_unique<JavaClass>(prefix + std::string(className));
  andriodReporter = std::make_unique<JavaClass>(prefix + std::string(reportClassName));
}

void TallyhopCall::Call(std::string_view functionName) { Call(functionName, {}); }

void TallyhopCall::Call(std::string_view functionName, const std::vector<std::string>& args) {
  // The handles are public and may have been reset since construction; Init then replaces both,
  // not just the missing one.
  if (!andriodBridge) Init();
  StaticCall(*andriodBridge, functionName, args);
}

void TallyhopCall::Report(std::string_view functionName, const std::vector<std::string>& args) {
  if (!andriodReporter) Init();
  StaticCall(*andriodReporter, functionName, args);
}

}  // namespace TallyhopSDK::API
