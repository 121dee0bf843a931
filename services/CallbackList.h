#pragma once
// A list of subscribers to one SDK callback. Adding returns a subscription that removes its
// callback when it goes away, so a destroyed subscriber is never called, whichever of the
// two dies first.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class... Args>
class CallbackList {
  struct State {
    int nextId = 1;
    std::vector<std::pair<int, std::function<void(Args...)>>> entries;
  };

 public:
  using Callback = std::function<void(Args...)>;

  class Subscription {
   public:
    Subscription() = default;
    Subscription(std::weak_ptr<State> state, int id) : state_(std::move(state)), id_(id) {}
    Subscription(Subscription&& other) noexcept : state_(std::move(other.state_)), id_(other.id_) {
      other.id_ = 0;
    }
    Subscription& operator=(Subscription&& other) noexcept {
      if (this != &other) {
        Reset();
        state_ = std::move(other.state_);
        id_ = other.id_;
        other.id_ = 0;
      }
      return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    bool active() const { return id_ != 0 && !state_.expired(); }
    void Reset() {
      if (auto state = state_.lock()) {
        std::erase_if(state->entries, [this](const auto& entry) { return entry.first == id_; });
      }
      state_.reset();
      id_ = 0;
    }

   private:
    std::weak_ptr<State> state_;
    int id_ = 0;
  };

  [[nodiscard]] Subscription Add(Callback callback) {
    const int id = state_->nextId++;
    state_->entries.emplace_back(id, std::move(callback));
    return Subscription(state_, id);
  }

  // Calls every subscriber in the order they were added; one added meanwhile waits for the next call.
  void Invoke(Args... args) const {
    if (state_->entries.empty()) return;
    const auto entries = state_->entries;
    for (const auto& entry : entries) entry.second(args...);
  }

  size_t size() const { return state_->entries.size(); }
  // Drops every subscriber; their subscriptions become inert.
  void Clear() { state_ = std::make_shared<State>(); }

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>();
};
