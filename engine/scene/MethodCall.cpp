#include "engine/scene/MethodCall.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"

namespace engine {

void MethodCall::operator()() const {
  if (!target) return;
  for (size_t i = 0; i < target->componentCount(); ++i) {
    Component* c = target->component(i);
    if (!c->destroyed() && c->HasMethod(method)) {
      c->CallMethod(method);
      return;
    }
  }
  LogError("no method named " + method + " on " + target->Path());
}

std::vector<MethodCall> MethodCall::Read(const LayoutFields& fields, std::string_view key,
                                         GameObject& owner) {
  std::vector<MethodCall> calls;
  if (!fields.Has(key)) return calls;
  const nlohmann::json& list = fields.raw()[std::string(key)];
  if (!list.is_array()) {
    LogError("layout: " + std::string(key) + " on " + owner.Path() + " is not a list of calls");
    return calls;
  }
  for (const auto& item : list) {
    if (item.is_string()) {
      calls.push_back({&owner, item.get<std::string>()});
    } else if (item.is_object() && item.contains("method") && item["method"].is_string()) {
      // The entry's own reader resolves its target path relative to the owner.
      GameObject* target = item.contains("target") ? LayoutFields(item, owner).Object("target") : &owner;
      if (target) calls.push_back({target, item["method"].get<std::string>()});
    } else {
      LogError("layout: bad call in " + std::string(key) + " on " + owner.Path() + ": " + item.dump());
    }
  }
  return calls;
}

}  // namespace engine
