/*
 * Reads lists of named calls from layout fields and runs them later by looking the method up on
 * the target's components. The lookup happens at call time, so a component may register its method
 * after the list was read. While a Recording is alive, Read also notes its entries there,
 * including those whose target was not found.
 */
#include "engine/scene/MethodCall.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

// The innermost live Recording, or nullptr. Each one saves its predecessor in outer_ and restores
// it on destruction, so they must end in reverse order of creation.
MethodCall::Recording* g_recording = nullptr;

Component* Receiver(const GameObject& target, const std::string& method) {
  for (size_t i = 0; i < target.componentCount(); ++i) {
    Component* c = target.component(i);
    if (!c->destroyed() && c->HasMethod(method)) return c;
  }
  return nullptr;
}

}  // namespace

void MethodCall::Record(GameObject& owner, GameObject* target, std::string targetPath,
                        const std::string& method) {
  // Entries hold raw pointers, so they must be examined while the objects still exist.
  if (g_recording) g_recording->entries_.push_back({&owner, target, std::move(targetPath), method});
}

MethodCall::Recording::Recording() : outer_(g_recording) { g_recording = this; }
MethodCall::Recording::~Recording() { g_recording = outer_; }

void MethodCall::operator()() const {
  if (!target) return;
  if (Component* c = Receiver(*target, method)) {
    c->CallMethod(method);
    return;
  }
  LogError("no method named " + method + " on " + target->Path());
}

bool MethodCall::Reaches() const { return target && Receiver(*target, method); }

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
    // The short form is a bare method name and targets the owner itself.
    if (item.is_string()) {
      calls.push_back({&owner, item.get<std::string>()});
      Record(owner, &owner, ".", calls.back().method);
    } else if (item.is_object() && item.contains("method") && item["method"].is_string()) {
      // The entry's own reader resolves its target path relative to the owner.
      GameObject* target = item.contains("target") ? LayoutFields(item, owner).Object("target") : &owner;
      const std::string method = item["method"].get<std::string>();
      const nlohmann::json* path = item.contains("target") ? &item["target"] : nullptr;
      // Recorded before the null test below: an unresolved target gives no usable call, but the
      // wiring check still has to see it.
      Record(owner, target, path && path->is_string() ? path->get<std::string>() : ".", method);
      if (target) calls.push_back({target, method});
    } else {
      LogError("layout: bad call in " + std::string(key) + " on " + owner.Path() + ": " + item.dump());
    }
  }
  return calls;
}

}  // namespace engine
