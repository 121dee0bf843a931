/*
 * Records calls in the order made, so that a test can inspect them afterwards. Names marked
 * missing throw instead, which lets a test play a device without them.
 */
#include "services/JavaCallRecorder.h"

#include "services/JavaException.h"

std::vector<std::string> JavaCall::argStrings() const {
  std::vector<std::string> out;
  out.reserve(args.size());
  for (const JavaValue& arg : args) out.push_back(JavaValueText(arg));
  return out;
}

bool JavaCallRecorder::HasClass(std::string_view className) const { return !missing_.contains(className); }

void JavaCallRecorder::CallStatic(std::string_view className, std::string_view method,
                                  std::span<const JavaValue> args) {
  // Both checks come before the recording, so a refused call leaves no trace in the list. The
  // class is checked first and decides the error when both are missing.
  if (!HasClass(className)) throw JavaException("ClassNotFoundException: " + std::string(className));
  if (missingMethods_.contains(method)) throw JavaException("NoSuchMethodError: " + std::string(method));
  // The arguments are copied because a span does not own them.
  calls_.push_back({std::string(className), std::string(method), {args.begin(), args.end()}});
}

std::string JavaCallRecorder::SecureSetting(std::string_view name) {
  const auto it = settings_.find(std::string(name));
  return it == settings_.end() ? std::string() : it->second;
}

// Returns copies, which stay valid after Clear.
std::vector<JavaCall> JavaCallRecorder::CallsTo(std::string_view method) const {
  std::vector<JavaCall> out;
  for (const JavaCall& call : calls_) {
    if (call.method == method) out.push_back(call);
  }
  return out;
}
