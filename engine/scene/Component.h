#pragma once
// Base of every behaviour attached to a scene object. The life-cycle hooks are empty
// virtuals: override only the ones you need. Named timers call methods registered by name;
// destroying the component cancels them.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class LayoutFields;
class Collider;
struct Collision;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  // Calls the method registered under `method` after `delay` seconds of game time.
  void Invoke(std::string_view method, float delay);
  // Calls it after `delay`, then every `rate` seconds until cancelled.
  void InvokeRepeating(std::string_view method, float delay, float rate);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;

  // Calls a registered method now; logs an error for an unknown name.
  void CallMethod(std::string_view method);
  bool HasMethod(std::string_view method) const { return FindMethod(method) >= 0; }
  int FindMethod(std::string_view method) const;

  // Life-cycle hooks, called by the scene.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationQuit() {}
  virtual void OnGUI() {}
  // Reads the values a layout file sets on this component, after its whole tree is built.
  virtual void LoadFields(const LayoutFields&) {}

 protected:
  // Makes `fn` callable by name for Invoke, InvokeRepeating and CallMethod.
  void RegisterMethod(std::string name, std::function<void()> fn);

 private:
  friend class Scene;
  friend class GameObject;
  friend class TimerQueue;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool destroyed_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;
  std::vector<std::pair<std::string, std::function<void()>>> methods_;
};

}  // namespace engine
