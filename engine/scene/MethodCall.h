#pragma once
// A call by name that a layout wires to an event: {"target": "../Panel", "method": "ButtonClose"}
// or just "ButtonClose" for the event's own object. The first component on the target that
// registered the method receives the call.
#include "engine/base/CallbackList.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class LayoutFields;

struct MethodCall {
  GameObject* target = nullptr;
  std::string method;

  // Logs an error when no component on the target knows the method.
  void operator()() const;
  // Whether a live component on the target registered the method.
  bool Reaches() const;

  // While one is alive, every call read is also listed in it (with its owner), so that a
  // wiring check can look at them once the tree they name is built.
  class Recording {
   public:
    struct Entry {
      GameObject* owner;
      GameObject* target;  // nullptr: the path names no object
      std::string targetPath;
      std::string method;
    };
    Recording();
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    const std::vector<Entry>& entries() const { return entries_; }

   private:
    friend struct MethodCall;
    std::vector<Entry> entries_;
    Recording* outer_;
  };

  // The calls listed under `key` (an array); target paths are relative to `owner`.
  static std::vector<MethodCall> Read(const LayoutFields& fields, std::string_view key, GameObject& owner);

  // Adds every call listed under `key` to `list`; event arguments are not passed on.
  template <class... Args>
  static void AddAll(const LayoutFields& fields, std::string_view key, GameObject& owner,
                     CallbackList<Args...>& list) {
    for (MethodCall& call : Read(fields, key, owner)) {
      list.Add([call = std::move(call)](Args...) { call(); });
    }
  }

 private:
  static void Record(GameObject& owner, GameObject* target, std::string targetPath,
                     const std::string& method);
};

}  // namespace engine
