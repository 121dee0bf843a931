/*
 * Keeps event handlers by type in two pools, one used up when its event fires and one for saved
 * handlers, and calls them with the event's arguments. Firing copies both lists into a snapshot
 * first, so handlers may add or remove others without disturbing the running loop.
 */
#include "core/EventDispatcher.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <exception>
#include <string>

namespace {

bool Holds(const std::vector<eventHandlerObj>& list, const eventHandlerObj& eh) {
  return std::find(list.begin(), list.end(), eh) != list.end();
}

}  // namespace

void EventDispatcher::AddEvent(IEventType type, eventHandlerObj eh, bool save) {
  Handlers& list = (save ? savedPool : eventPool)[type];
  // Adding the same handler twice to one pool has no effect.
  if (!Holds(list, eh)) list.push_back(eh);
}

void EventDispatcher::DoEvent(IEventType type, const EventArgs& objs) {
  // Each nesting level has its own list: an event at depth 0 fills snapshots_[0], and one fired
  // from its handlers fills snapshots_[1], leaving the outer loop's list intact.
  if (depth_ == snapshots_.size()) snapshots_.emplace_back();
  Handlers& snapshot = snapshots_[depth_];
  snapshot.clear();

  const auto oneShot = eventPool.find(type);
  const bool hadOneShot = oneShot != eventPool.end();
  if (hadOneShot) {
    for (const eventHandlerObj& eh : oneShot->second) {
      if (!Holds(snapshot, eh)) snapshot.push_back(eh);
    }
  }
  if (const auto kept = savedPool.find(type); kept != savedPool.end()) {
    for (const eventHandlerObj& eh : kept->second) {
      // A handler present in both pools is called once, in its one-shot place.
      if (!Holds(snapshot, eh)) snapshot.push_back(eh);
    }
  }
  // Removal comes before the calls, so a handler that registers again while running stays for the
  // next event.
  if (hadOneShot) RemoveEvent(type);
  if (snapshot.empty()) return;

  // Restores the depth however the calls end, so a stray exception cannot leak a level.
  struct DepthGuard {
    DepthGuard() { ++depth_; }
    ~DepthGuard() { --depth_; }
  } guard;
  for (const eventHandlerObj& eh : snapshot) {
    if (eh.receiver() == nullptr) continue;
    try {
      eh(objs);
    } catch (const std::exception& e) {
      engine::LogError("event " + std::to_string(static_cast<int>(type)) + " handler failed: " + e.what());
    } catch (...) {
      // Not every throw is a std::exception; the next handlers run all the same.
      engine::LogError("event " + std::to_string(static_cast<int>(type)) +
                       " handler failed: unknown exception");
    }
  }
}

void EventDispatcher::RemoveEvent(IEventType type, eventHandlerObj eh) {
  // An empty handler stands for the whole type, in both pools.
  if (!eh) {
    eventPool.erase(type);
    savedPool.erase(type);
    return;
  }
  for (Pool* pool : {&eventPool, &savedPool}) {
    const auto it = pool->find(type);
    if (it == pool->end()) continue;
    Handlers& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), eh), list.end());
    if (list.empty()) {
      RemoveEvent(type);
      return;
    }
  }
}

void EventDispatcher::ClearEvent(IEventType type, bool isAll) {
  // Without isAll, a type with only saved handlers is left alone.
  if (eventPool.contains(type) || (isAll && savedPool.contains(type))) RemoveEvent(type);
}

size_t EventDispatcher::HandlerCount() {
  size_t count = 0;
  for (const Pool* pool : {&eventPool, &savedPool}) {
    // A handler held in both pools counts twice.
    for (const auto& [type, handlers] : *pool) count += handlers.size();
  }
  return count;
}

void EventDispatcher::ResetPools() {
  eventPool.clear();
  savedPool.clear();
  snapshots_.clear();
}
