#pragma once
// A component that the Java side can address by its object's name: message methods are
// registered by name and take the message text.
#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class JavaMessageTarget : public engine::Component {
 public:
  // Calls the message method registered under `method`; false when there is none.
  bool ReceiveMessage(std::string_view method, const std::string& text);

 protected:
  void RegisterMessage(std::string name, std::function<void(const std::string&)> method);

 private:
  std::vector<std::pair<std::string, std::function<void(const std::string&)>>> messages_;
};
