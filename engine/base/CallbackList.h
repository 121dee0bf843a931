#pragma once
// Callbacks raised together (button clicks, tween finishes, SDK answers). Adding returns a
// handle that removes exactly that entry; subscribing returns an owner that removes it when it
// goes away, whichever of it and the list dies first. Raising the list is safe against
// callbacks that add, remove or clear entries meanwhile: removed ones stop at once, added ones
// run from the next raise.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// 0 is never handed out. Handles are unique across every list, so a handle cannot remove
// an entry of another list by accident.
using CallbackHandle = uint64_t;

template <class... Args>
class CallbackList {
  // Outlives the list for its subscriptions; holds nullptr once the list is gone.
  using Anchor = std::shared_ptr<CallbackList*>;

 public:
  using Callback = std::function<void(Args...)>;

  // Owns one entry: moving it moves the entry's ownership, destroying it removes the entry.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept
        : anchor_(std::move(other.anchor_)), handle_(std::exchange(other.handle_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
      if (this != &other) {
        Reset();
        anchor_ = std::move(other.anchor_);
        handle_ = std::exchange(other.handle_, 0);
      }
      return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Whether the entry is still in a living list.
    bool active() const { return anchor_ && *anchor_ && (*anchor_)->Contains(handle_); }
    void Reset() {
      if (anchor_ && *anchor_) (*anchor_)->Remove(handle_);
      anchor_.reset();
      handle_ = 0;
    }

   private:
    friend class CallbackList;
    Subscription(Anchor anchor, CallbackHandle handle) : anchor_(std::move(anchor)), handle_(handle) {}

    Anchor anchor_;
    CallbackHandle handle_ = 0;
  };

  CallbackList() = default;
  // Entries are found by their list's address, so a list stays where it was made.
  CallbackList(const CallbackList&) = delete;
  CallbackList& operator=(const CallbackList&) = delete;
  ~CallbackList() {
    if (anchor_) *anchor_ = nullptr;
  }

  // The same callable may be added twice; each addition is its own entry with its own handle.
  CallbackHandle Add(Callback callback);
  [[nodiscard]] Subscription Subscribe(Callback callback) {
    if (!anchor_) anchor_ = std::make_shared<CallbackList*>(this);
    return Subscription(anchor_, Add(std::move(callback)));
  }
  // False when the handle is not (or no longer) in this list.
  bool Remove(CallbackHandle handle);
  bool Contains(CallbackHandle handle) const { return Find(handle) != nullptr; }
  // Removes the oldest entry, if any.
  void RemoveFirst();
  void Clear();
  size_t size() const { return live_; }
  bool empty() const { return live_ == 0; }

  // Calls every entry in the order added.
  void Invoke(Args... args);

 private:
  struct Entry {
    CallbackHandle handle;
    Callback callback;
  };
  Entry* Find(CallbackHandle handle) const;
  void Retire(Entry& entry);
  void Compact();

  static inline CallbackHandle nextHandle_ = 1;
  Anchor anchor_;
  // Entries stay put while the vector grows, so a running callback is never moved.
  std::vector<std::unique_ptr<Entry>> entries_;
  size_t live_ = 0;
  int raising_ = 0;
  bool retired_ = false;
};

template <class... Args>
CallbackHandle CallbackList<Args...>::Add(Callback callback) {
  const CallbackHandle handle = nextHandle_++;
  entries_.push_back(std::make_unique<Entry>(Entry{handle, std::move(callback)}));
  ++live_;
  return handle;
}

template <class... Args>
typename CallbackList<Args...>::Entry* CallbackList<Args...>::Find(CallbackHandle handle) const {
  if (handle == 0) return nullptr;
  for (const auto& e : entries_) {
    if (e->handle == handle) return e.get();
  }
  return nullptr;
}

template <class... Args>
void CallbackList<Args...>::Retire(Entry& entry) {
  // The callable itself is kept until no raise is running: it may be the one executing.
  entry.handle = 0;
  --live_;
  retired_ = true;
  if (raising_ == 0) Compact();
}

template <class... Args>
bool CallbackList<Args...>::Remove(CallbackHandle handle) {
  Entry* entry = Find(handle);
  if (!entry) return false;
  Retire(*entry);
  return true;
}

template <class... Args>
void CallbackList<Args...>::RemoveFirst() {
  for (auto& e : entries_) {
    if (e->handle != 0) {
      Retire(*e);
      return;
    }
  }
}

template <class... Args>
void CallbackList<Args...>::Clear() {
  // Retired one by one, a compaction would erase entries under this very loop.
  ++raising_;
  for (auto& e : entries_) {
    if (e->handle != 0) Retire(*e);
  }
  if (--raising_ == 0 && retired_) Compact();
}

template <class... Args>
void CallbackList<Args...>::Invoke(Args... args) {
  ++raising_;
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry* e = entries_[i].get();
    if (e->handle != 0) e->callback(args...);
  }
  if (--raising_ == 0 && retired_) Compact();
}

template <class... Args>
void CallbackList<Args...>::Compact() {
  std::erase_if(entries_, [](const auto& e) { return e->handle == 0; });
  retired_ = false;
}

}  // namespace engine
