#pragma once
// Event kinds, payloads and handlers of the game's event bus.
#include <any>
#include <cstdint>
#include <vector>

enum class IEventType : int32_t {
  changeColor = 0,
  changeTerrainColor = 1,
  updateResouce = 2,
  refeshVideo = 3,
  ReceiveVideoInfo = 4,
  UpdateLanguage = 5,
};

// The loosely typed payload of an event.
using EventArgs = std::vector<std::any>;

// A handler bound to a receiver and one of its operations. Two handlers made separately
// for the same receiver and operation are equal, so a screen can remove its handler by
// building it again.
class eventHandlerObj {
 public:
  eventHandlerObj() = default;

  template <auto Method, class T>
  static eventHandlerObj Bind(T* receiver) {
    eventHandlerObj h;
    h.receiver_ = receiver;
    h.call_ = &Trampoline<Method, T>;
    return h;
  }

  // False for the absent handler.
  explicit operator bool() const { return call_ != nullptr; }
  const void* receiver() const { return receiver_; }
  bool operator==(const eventHandlerObj& o) const { return receiver_ == o.receiver_ && call_ == o.call_; }
  void operator()(const EventArgs& args) const { call_(receiver_, args); }

 private:
  template <auto Method, class T>
  static void Trampoline(void* receiver, const EventArgs& args) {
    (static_cast<T*>(receiver)->*Method)(args);
  }

  void* receiver_ = nullptr;
  void (*call_)(void*, const EventArgs&) = nullptr;
};
