#pragma once
// The one scene: owns the object tree, runs the component hooks in frame order, defers
// destruction to the end of the frame, and keeps the named timers.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/TimerQueue.h"

namespace engine {

class Scene {
 public:
  Scene();
  // A scene whose components never run a hook (not even Awake or OnDestroy): layouts built into
  // it can be looked at, for a check, without touching the game.
  enum Inert { kInert };
  explicit Scene(Inert);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The invisible root; top-level objects are its children.
  GameObject& root() { return *root_; }
  // A new object under parent (nullptr: the root), as its last child.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject* Find(std::string_view path) const { return root_->Find(path); }

  // Destruction happens at the end of the frame; hooks OnDisable and OnDestroy run then.
  void Destroy(GameObject* object);
  void Destroy(Component* component);

  TimerQueue& timers() { return timers_; }

  // While a build scope is open, new components wait to be created (Awake) until the
  // outermost scope closes, so a whole tree exists before any of it runs.
  class BuildScope {
   public:
    explicit BuildScope(Scene& scene) : scene_(scene) { ++scene_.buildDepth_; }
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene& scene_;
  };

  // Frame phases, in the order the engine calls them.
  void RunStart();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void RunGUI();
  void FlushDestroyed();

  void BroadcastPause(bool paused);
  void BroadcastFocus(bool focused);
  void BroadcastQuit();

 private:
  friend class GameObject;
  friend class Component;

  void Register(Component* component);
  // Brings a component's Awake/OnEnable/OnDisable in line with its state.
  void Sync(Component* component);
  void FlushCreated();
  void DestroyNow(GameObject* object);
  void RetireComponent(Component* component);
  template <class Hook>
  void ForEachRunning(std::string_view kind, Hook hook);
  template <class Hook>
  void ForEachLive(std::string_view kind, Hook hook);

  std::unique_ptr<GameObject> root_;
  std::vector<Component*> components_;
  std::vector<Component*> pendingCreate_;
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  TimerQueue timers_;
  int buildDepth_ = 0;
  bool tearingDown_ = false;
  bool inert_ = false;
};

}  // namespace engine
