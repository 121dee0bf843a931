#include "engine/tween/TweenSystem.h"

#include "engine/base/Time.h"
#include "engine/scene/AnimatedComponent.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

// Components register whether or not a system exists yet, so the list is the process's; the
// scene unregisters each one before it is freed.
struct Registry {
  Registry() { running.reserve(512); }
  std::vector<AnimatedComponent*> running;  // nullptr: a slot freed during a pass
  size_t live = 0;
  bool holes = false;
};

Registry& registry() {
  static Registry r;
  return r;
}

TweenSystem* g_system = nullptr;

}  // namespace

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {
  assert(!g_system && "one tween system at a time");
  g_system = this;
  engine_.AddSystem(this);
}

TweenSystem::~TweenSystem() {
  engine_.RemoveSystem(this);
  g_system = nullptr;
}

void TweenSystem::Register(AnimatedComponent* animated) {
  if (animated->slot_ >= 0) return;
  Registry& r = registry();
  animated->slot_ = static_cast<int>(r.running.size());
  r.running.push_back(animated);
  ++r.live;
}

void TweenSystem::Unregister(AnimatedComponent* animated) {
  if (animated->slot_ < 0) return;
  Registry& r = registry();
  r.running[animated->slot_] = nullptr;
  animated->slot_ = -1;
  --r.live;
  r.holes = true;
}

size_t TweenSystem::runningCount() { return registry().live; }

void TweenSystem::AfterTimers(float dt) {
  Registry& r = registry();
  // Those that start during the pass (a finish callback replaying a tween) run from the next frame.
  const size_t count = r.running.size();
  for (size_t i = 0; i < count; ++i) {
    if (AnimatedComponent* a = r.running[i]) a->Advance(dt, Time::unscaledDeltaTime);
  }
  if (!r.holes) return;
  size_t kept = 0;
  for (AnimatedComponent* a : r.running) {
    if (!a) continue;
    a->slot_ = static_cast<int>(kept);
    r.running[kept++] = a;
  }
  r.running.resize(kept);
  r.holes = false;
}

}  // namespace engine
