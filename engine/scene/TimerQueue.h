#pragma once
// Delayed and repeating calls of components' registered methods, on game time.
#include <vector>

namespace engine {

class Component;

class TimerQueue {
 public:
  TimerQueue() { entries_.reserve(64); }

  void Add(Component* target, int method, double due, float rate);
  // method < 0 cancels every timer of the target.
  void Cancel(const Component* target, int method);
  bool Has(const Component* target, int method) const;
  // Fires what is due at `now`; a repeating timer fires at most once per call.
  void RunDue(double now);
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    Component* target;
    int method;
    double due;
    float rate;  // 0: once
    bool cancelled;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
