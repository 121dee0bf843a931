/*
 * Finds handlers by searching in the order of registration, so of two under one name the first
 * answers and the second is not reached.
 */
#include "services/JavaMessageTarget.h"

bool JavaMessageTarget::ReceiveMessage(std::string_view method, const std::string& text) {
  for (const auto& [name, fn] : messages_) {
    if (name == method) {
      fn(text);
      return true;
    }
  }
  return false;
}

void JavaMessageTarget::RegisterMessage(std::string name, std::function<void(const std::string&)> method) {
  messages_.emplace_back(std::move(name), std::move(method));
}
