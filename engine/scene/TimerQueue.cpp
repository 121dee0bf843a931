#include "engine/scene/TimerQueue.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/store/ActionAudit.h"

namespace engine {

void TimerQueue::Add(Component* target, int method, double due, float rate) {
  entries_.push_back({target, method, due, rate, false});
}

void TimerQueue::Cancel(const Component* target, int method) {
  for (Entry& e : entries_) {
    if (e.target == target && (method < 0 || e.method == method)) e.cancelled = true;
  }
}

bool TimerQueue::Has(const Component* target, int method) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.cancelled && e.target == target && (method < 0 || e.method == method);
  });
}

void TimerQueue::RunDue(double now) {
  // Callbacks may add or cancel timers: walk by index and copy each entry before calling.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    const Entry e = entries_[i];
    if (e.cancelled || e.due > now) continue;
    if (e.rate > 0) {
      entries_[i].due = e.due + e.rate;
    } else {
      entries_[i].cancelled = true;
    }
    // Methods are registered before a component runs, so the table cannot move under this call.
    const auto& [name, call] = e.target->methods_[e.method];
    const ActionScope action("timer", name);
    call();
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled; }),
                 entries_.end());
}

}  // namespace engine
