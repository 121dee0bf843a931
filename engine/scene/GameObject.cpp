/*
 * Keeps the scene tree in order: parents own children through unique_ptr, children point back with
 * a raw pointer, and a cached flag says whether an object is active together with its ancestors.
 * SetActive and SetParent end in RefreshActive, which carries a change of that flag down the
 * subtree and has the scene sync the components it passes. Name lookups walk down the child lists,
 * while Path climbs the parent pointers.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  const bool now = activeSelf_ && parentActive && !destroyed_;
  // An unchanged flag ends the walk, since the children depend on nothing else from above.
  // Switching on a parent thus leaves the subtree of a child with activeSelf_ false untouched.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Hooks may change the tree; walk by index over a stable size.
  for (size_t i = 0; i < components_.size(); ++i) scene_.Sync(components_[i].get());
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (!parent_) return;  // the scene root stays where it is
  if (!newParent) newParent = &scene_.root();
  if (newParent == this) return;
  for (GameObject* up = newParent; up; up = up->parent_) {
    if (up == this) return;  // would make a cycle
  }
  // The world pose is read before relinking, while the old parent still determines it.
  const Vec3 worldPos = transform_.position();
  const Quat worldRot = transform_.rotation();
  const Vec3 worldScale = transform_.lossyScale();

  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
  // Ownership waits in this local while the list entry is erased; erasing a filled entry would
  // destroy this object. Moving to the current parent also works and puts the object last.
  std::unique_ptr<GameObject> self = std::move(*it);
  siblings.erase(it);
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));

  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    const Vec3 parentScale = newParent->transform_.lossyScale();
    // World scale 6 under a parent scale of 2 gives local 3. A parent axis of 0 keeps the world
    // value instead of dividing by zero.
    auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
    transform_.localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                             div(worldScale.z, parentScale.z)};
  }
  RefreshActive(newParent->activeInHierarchy_);
}

int GameObject::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const int from = GetSiblingIndex();
  // This object is in the list, so the upper bound is at least 0. SetAsLastSibling passes the
  // count, one past the end, and relies on this clamp.
  const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (from == to) return;
  auto moved = std::move(siblings[from]);
  siblings.erase(siblings.begin() + from);
  // The target counts in the list after removal: moving A from 0 to 2 in A B C D leaves B C D,
  // then gives B C A D.
  siblings.insert(siblings.begin() + to, std::move(moved));
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (!child->destroyed_ && child->name_ == name) return child.get();
  }
  return nullptr;
}

bool GameObject::CallMethod(std::string_view name) {
  for (size_t i = 0; i < componentCount(); ++i) {
    Component* c = component(i);
    if (!c->destroyed() && c->HasMethod(name)) {
      c->CallMethod(name);
      return true;
    }
  }
  return false;
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    // Empty parts are skipped, so "A//B" equals "A/B" and an empty path returns this object.
    if (!part.empty()) {
      at = at->FindChild(part);
      if (!at) return nullptr;
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
  // The root contributes no name, so the result can be given to Find on the root.
  if (!parent_) return {};
  std::string up = parent_->Path();
  return up.empty() ? name_ : up + "/" + name_;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = this;
  components_.push_back(std::move(component));
  scene_.Register(raw);
  return *raw;
}

void GameObject::SetLayerBelow(int layer) {
  layer_ = layer;
  for (const auto& child : children_) child->SetLayerBelow(layer);
}

}  // namespace engine
