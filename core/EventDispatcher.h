#pragma once
// The game's event bus. Handlers are one-shot (dropped once their kind is raised) or kept
// (stay until removed); raising calls a snapshot, so handlers may add and remove handlers
// or raise other events while it runs.
#include "core/EventTypes.h"

#include <cstddef>
#include <deque>
#include <unordered_map>
#include <vector>

class EventDispatcher {
 public:
  // Registers `eh` for `type` in the kept pool when `save`, else in the one-shot pool;
  // a handler already in that pool is not added twice.
  void AddEvent(IEventType type, eventHandlerObj eh, bool save);
  // Calls the one-shot handlers of `type`, then the kept ones, each once. When one-shot
  // handlers exist, every handler of the kind (kept ones too) is dropped before the calls.
  // A handler that throws is logged and the rest still run.
  void DoEvent(IEventType type, const EventArgs& objs);
  // Removes `eh` from both pools; a pool list it leaves empty drops the whole kind from
  // both pools. With no handler, drops the whole kind.
  void RemoveEvent(IEventType type, eventHandlerObj eh = {});
  // Drops the kind when it has one-shot handlers, or kept ones and `isAll`.
  void ClearEvent(IEventType type, bool isAll);

  // Empties both pools and the snapshot buffers; they outlive every dispatcher, so tests
  // start clean with this. Not while a raise is running.
  static void ResetPools();
  // Every handler held, one-shot and kept, of every kind.
  static size_t HandlerCount();

 private:
  using Handlers = std::vector<eventHandlerObj>;
  using Pool = std::unordered_map<IEventType, Handlers>;

  // Shared by every dispatcher.
  static inline Pool eventPool;
  static inline Pool savedPool;

  // One reusable snapshot per nesting depth of DoEvent, so raising allocates nothing once
  // warm. A deque keeps an outer raise's snapshot in place when a nested one adds a level.
  static inline std::deque<Handlers> snapshots_;
  static inline size_t depth_ = 0;
};
