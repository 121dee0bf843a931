#pragma once
// A failure on the Java side (a missing class or method), surfaced to the caller as it would
// be on the phone.
#include <stdexcept>
#include <string>

class JavaException : public std::runtime_error {
 public:
  explicit JavaException(const std::string& what) : std::runtime_error(what) {}
};
