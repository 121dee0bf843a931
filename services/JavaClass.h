#pragma once
// A handle on one Java class through the attached bridge, for static calls. It holds only the
// class name, so it stays valid when a test swaps the bridge.
#include "services/JavaValue.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

class JavaClass {
 public:
  // Throws JavaException when the Java side has no such class.
  explicit JavaClass(std::string className);

  const std::string& name() const { return name_; }
  // Throws JavaException for a missing method.
  void CallStatic(std::string_view method, std::span<const JavaValue> args) const;
  void CallStatic(std::string_view method, std::initializer_list<JavaValue> args = {}) const {
    CallStatic(method, std::span<const JavaValue>(args.begin(), args.size()));
  }

 private:
  std::string name_;
};
