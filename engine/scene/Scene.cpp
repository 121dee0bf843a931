/*
 * Drives component life cycles over a tree of objects. Sync compares a component's flags with its
 * active state and calls Awake, OnEnable or OnDisable to match; enabling also queues it for
 * RunStart, and the update phases skip it until it has started. Destroy only queues, and
 * FlushDestroyed runs an item's last hooks before freeing it. The flat components_ list holds raw
 * pointers into objects the tree owns, so a retired component's slot there is set to null before
 * its memory goes.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/store/ActionAudit.h"

namespace engine {

Scene::Scene() : root_(std::make_unique<GameObject>(*this, "")) {
  root_->activeInHierarchy_ = true;
  components_.reserve(1024);
  pendingStart_.reserve(256);
}

Scene::Scene(Inert) : Scene() { inert_ = true; }

Scene::~Scene() {
  // The flag stops Sync, so an OnDestroy that toggles objects sets off no further hooks. The tree
  // is still allocated while these run, since root_ is released last.
  tearingDown_ = true;
  for (Component* c : components_) {
    if (c && !c->destroyed_ && !inert_) {
      c->destroyed_ = true;
      c->OnDestroy();
    }
  }
  timers_.Clear();
  root_.reset();
}

Scene::BuildScope::~BuildScope() {
  // With two nested scopes the count goes 2, 1, 0, and only the last step wakes the waiting
  // components.
  if (--scene_.buildDepth_ == 0) scene_.FlushCreated();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  if (!parent) parent = root_.get();
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = object.get();
  raw->parent_ = parent;
  parent->children_.push_back(std::move(object));
  raw->activeInHierarchy_ = parent->activeInHierarchy_;
  return *raw;
}

void Scene::Register(Component* component) {
  components_.push_back(component);
  Sync(component);
}

void Scene::Sync(Component* c) {
  if (c->destroyed_ || tearingDown_ || inert_) return;
  if (!c->awoken_) {
    if (buildDepth_ > 0) {
      if (std::find(pendingCreate_.begin(), pendingCreate_.end(), c) == pendingCreate_.end()) {
        pendingCreate_.push_back(c);
      }
      return;
    }
    c->awoken_ = true;
    c->Awake();
    if (c->destroyed_) return;
  }
  const bool shouldRun = c->enabled_ && c->owner_->activeInHierarchy_;
  // The flag changes before the hook is called, so a Sync reached from inside OnEnable or
  // OnDisable sees the new state and does not repeat that hook.
  if (shouldRun && !c->enabledNotified_) {
    c->enabledNotified_ = true;
    if (!c->started_) pendingStart_.push_back(c);
    c->OnEnable();
  } else if (!shouldRun && c->enabledNotified_) {
    c->enabledNotified_ = false;
    c->OnDisable();
  }
}

void Scene::FlushCreated() {
  // Awake may build more objects; those join the end of the list.
  for (size_t i = 0; i < pendingCreate_.size(); ++i) Sync(pendingCreate_[i]);
  pendingCreate_.clear();
}

template <class Hook>
void Scene::ForEachRunning(std::string_view kind, Hook hook) {
  // Components added meanwhile join the end and run from the next phase on.
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    const ActionScope action(kind, c->gameObject().name());
    hook(c);
  }
}

void Scene::RunStart() {
  // Indexing lets a component enabled during a Start join this same pass. One switched on, off and
  // on again before its first frame is listed twice, and started_ skips the second entry. An
  // inactive one is dropped here; Sync queues it again when it is next enabled.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
}

void Scene::RunFixedUpdate() {
  ForEachRunning("FixedUpdate of", [](Component* c) { c->FixedUpdate(); });
}
void Scene::RunUpdate() {
  ForEachRunning("Update of", [](Component* c) { c->Update(); });
}
void Scene::RunLateUpdate() {
  ForEachRunning("LateUpdate of", [](Component* c) { c->LateUpdate(); });
}
void Scene::RunGUI() {
  ForEachRunning("OnGUI of", [](Component* c) { c->OnGUI(); });
}

template <class Hook>
void Scene::ForEachLive(std::string_view kind, Hook hook) {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (!c || !c->awoken_ || !c->isActiveAndEnabled()) continue;
    const ActionScope action(kind, c->gameObject().name());
    hook(c);
  }
}

// App events reach every live component, also one whose first frame has not come yet.
void Scene::BroadcastPause(bool paused) {
  ForEachLive("app pause of", [paused](Component* c) { c->OnApplicationPause(paused); });
}

void Scene::BroadcastFocus(bool focused) {
  ForEachLive("app focus of", [focused](Component* c) { c->OnApplicationFocus(focused); });
}

void Scene::BroadcastQuit() {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    // Unlike pause and focus, this also reaches disabled components, as long as they have been
    // awoken.
    if (c && !c->destroyed_ && c->awoken_) c->OnApplicationQuit();
  }
}

void Scene::Destroy(GameObject* object) {
  if (!object || object == root_.get() || object->destroyed_) return;
  // Queued twice, an object would also appear twice among the tops in FlushDestroyed, where the
  // second turn would read parent_ of a freed object.
  if (std::find(destroyQueue_.begin(), destroyQueue_.end(), object) == destroyQueue_.end()) {
    destroyQueue_.push_back(object);
  }
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  if (std::find(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), component) ==
      componentDestroyQueue_.end()) {
    componentDestroyQueue_.push_back(component);
  }
}

void Scene::RetireComponent(Component* c) {
  if (c->destroyed_) return;
  if (c->enabledNotified_) {
    c->enabledNotified_ = false;
    c->OnDisable();
  }
  c->destroyed_ = true;
  c->OnDestroy();
  // -1 matches every method, so no timer of this component is left to call into it once it is
  // freed.
  timers_.Cancel(c, -1);
  std::erase(pendingStart_, c);
  std::erase(pendingCreate_, c);
  // The slot becomes null instead of being erased, so positions hold for the index loops until
  // FlushDestroyed compacts the list.
  std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
}

void Scene::DestroyNow(GameObject* object) {
  for (size_t i = 0; i < object->children_.size(); ++i) DestroyNow(object->children_[i].get());
  for (auto& c : object->components_) RetireComponent(c.get());
  object->destroyed_ = true;
  object->activeInHierarchy_ = false;
}

void Scene::FlushDestroyed() {
  // Hooks run here may queue more, so this repeats until both queues are empty; the swap lets them
  // append without disturbing the batch being walked.
  while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
    std::vector<Component*> components;
    components.swap(componentDestroyQueue_);
    for (Component* c : components) {
      RetireComponent(c);
      auto& list = c->owner_->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
                 list.end());
    }

    std::vector<GameObject*> objects;
    objects.swap(destroyQueue_);
    // Retire every doomed subtree first, then free it: a queued child of a queued parent
    // is still alive while its hooks run.
    for (GameObject* o : objects) {
      if (!o->destroyed_) DestroyNow(o);
    }
    // Only the topmost queued objects are freed; their subtrees go with them.
    std::vector<GameObject*> tops;
    // If A and its grandchild B are both queued, B finds A on its way up and is left out; erasing
    // A from its parent's children frees both.
    for (GameObject* o : objects) {
      bool ancestorQueued = false;
      for (GameObject* up = o->parent_; up && !ancestorQueued; up = up->parent_) {
        ancestorQueued = std::find(objects.begin(), objects.end(), up) != objects.end();
      }
      if (!ancestorQueued) tops.push_back(o);
    }
    for (GameObject* o : tops) {
      auto& siblings = o->parent_->children_;
      siblings.erase(
          std::remove_if(siblings.begin(), siblings.end(), [o](const auto& p) { return p.get() == o; }),
          siblings.end());
    }
  }
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
}

}  // namespace engine
