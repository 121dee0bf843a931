/*
 * Gives components an enabled state the scene follows, and methods callable by name, at once or
 * through the scene's timers. A name resolves to its index in methods_, and timers receive that
 * index, so a method must be registered before it is invoked. The owner is still null during
 * construction, when registering works but scheduling does not.
 */
#include "engine/scene/Component.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  owner_->scene().Sync(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

int Component::FindMethod(std::string_view method) const {
  for (size_t i = 0; i < methods_.size(); ++i) {
    if (methods_[i].first == method) return static_cast<int>(i);
  }
  return -1;
}

void Component::RegisterMethod(std::string name, std::function<void()> fn) {
  const int existing = FindMethod(name);
  if (existing >= 0) {
    // Registering a name again replaces the function in place, so the index given to timers keeps
    // its meaning.
    methods_[existing].second = std::move(fn);
  } else {
    methods_.emplace_back(std::move(name), std::move(fn));
  }
}

void Component::CallMethod(std::string_view method) {
  const int index = FindMethod(method);
  if (index < 0) {
    LogError("no method named " + std::string(method));
    return;
  }
  methods_[index].second();
}

void Component::Invoke(std::string_view method, float delay) { InvokeRepeating(method, delay, 0.0f); }

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
  const int index = FindMethod(method);
  if (index < 0) {
    LogError("cannot invoke unknown method " + std::string(method));
    return;
  }
  if (destroyed_) return;
  // The queue takes an absolute due time: a delay of 2 at time 10 is due at 12. Invoke passes rate
  // 0 for a single call.
  owner_->scene().timers().Add(this, index, Time::time + delay, rate);
}

void Component::CancelInvoke(std::string_view method) {
  const int index = FindMethod(method);
  if (index >= 0) owner_->scene().timers().Cancel(this, index);
}

// No method has index -1, so it can stand for all of this component's timers.
void Component::CancelInvoke() { owner_->scene().timers().Cancel(this, -1); }

bool Component::IsInvoking(std::string_view method) const {
  const int index = FindMethod(method);
  return index >= 0 && owner_->scene().timers().Has(this, index);
}

}  // namespace engine
