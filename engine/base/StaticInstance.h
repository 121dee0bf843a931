#pragma once
// The static instance of a screen or manager: `static inline StaticInstance<Car> instance;`
// reads as a `Car*`. The object claims it when it is created and releases it when it dies; only
// the object that holds it can clear it. Every one registers itself at start-up, so that
// ResetAll clears them all between two runs in one process and a new class cannot be forgotten.
namespace engine {

class StaticInstanceBase {
 public:
  // Clears every static instance of the process. Not while a scene is alive.
  static void ResetAll();

  StaticInstanceBase(const StaticInstanceBase&) = delete;
  StaticInstanceBase& operator=(const StaticInstanceBase&) = delete;

 protected:
  StaticInstanceBase();
  ~StaticInstanceBase();

  void* held_ = nullptr;

 private:
  StaticInstanceBase* next_ = nullptr;
};

template <class T>
class StaticInstance : public StaticInstanceBase {
 public:
  operator T*() const { return static_cast<T*>(held_); }
  T* operator->() const { return static_cast<T*>(held_); }

  // The newest claimant holds it: the one created last is the one reached. An earlier one that
  // dies later leaves it to the newer (see Release).
  void Claim(T* claimant) { held_ = claimant; }
  // Clears it when `claimant` holds it; true if it did. Anyone else's release changes nothing.
  bool Release(const T* claimant) {
    if (claimant == nullptr || held_ != claimant) return false;
    held_ = nullptr;
    return true;
  }
};

}  // namespace engine
