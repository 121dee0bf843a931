#pragma once
// The Java bridge of the tests: keeps every static call with its class, method and exact
// arguments, and lets a test send any answer message. Every class exists unless marked missing.
#include "services/JavaBridge.h"

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct JavaCall {
  std::string className;
  std::string method;
  std::vector<JavaValue> args;

  // The arguments as Java would print them.
  std::vector<std::string> argStrings() const;
};

class JavaCallRecorder : public JavaBridge {
 public:
  bool HasClass(std::string_view className) const override;
  void CallStatic(std::string_view className, std::string_view method,
                  std::span<const JavaValue> args) override;
  std::string SecureSetting(std::string_view name) override;

  const std::vector<JavaCall>& calls() const { return calls_; }
  // The calls of one method, in order.
  std::vector<JavaCall> CallsTo(std::string_view method) const;
  void Clear() { calls_.clear(); }

  // Makes the class unknown, as on a device without it: handles on it throw.
  void MarkMissing(std::string className) { missing_.insert(std::move(className)); }
  // Makes the method unknown on every class: calls to it throw.
  void MarkMethodMissing(std::string method) { missingMethods_.insert(std::move(method)); }
  void SetSecureSetting(std::string name, std::string value) {
    settings_[std::move(name)] = std::move(value);
  }

 private:
  std::vector<JavaCall> calls_;
  std::set<std::string, std::less<>> missing_;
  std::set<std::string, std::less<>> missingMethods_;
  std::unordered_map<std::string, std::string> settings_;
};
