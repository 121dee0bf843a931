/*
 * Keeps recycled objects in one queue per name, while the queued set holds the same pointers
 * across all names to catch a second recycle. GetObj drains a queue before it builds from a
 * template. The pool stores plain pointers and does not own the objects.
 */
#include "core/ObjectPool.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace {
std::unique_ptr<ObjectPool> g_pool;
}

ObjectPool& ObjectPool::GetInstance() {
  if (!g_pool) g_pool = std::make_unique<ObjectPool>();
  return *g_pool;
}

void ObjectPool::ResetInstance() { g_pool.reset(); }

engine::GameObject* ObjectPool::Queue::PopFront() {
  // The queue must not be empty. Only head_ moves; taking the last item resets both, and the
  // vector keeps its capacity.
  engine::GameObject* object = items_[head_++];
  if (head_ == items_.size()) {
    items_.clear();
    head_ = 0;
  }
  return object;
}

void ObjectPool::Queue::PushBack(engine::GameObject* object) {
  // Used slots are dropped only when the push would otherwise grow the vector: with 8 items,
  // capacity 8 and head_ 3, the five live ones move down and the new one becomes the sixth.
  if (head_ > 0 && items_.size() == items_.capacity()) {
    items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
  items_.push_back(object);
}

engine::GameObject* ObjectPool::GetObj(std::string_view objName) {
  if (auto it = pool.find(objName); it != pool.end() && !it->second.empty()) {
    engine::GameObject* object = it->second.PopFront();
    queued.erase(object);
    object->SetActive(true);
    return object;
  }
  engine::Engine& engine = engine::Engine::Current();
  return engine.resources().Instantiate(objName, engine.scene());
}

void ObjectPool::RecycleObj(engine::GameObject* obj) {
  if (!queued.insert(obj).second) {
    engine::LogError("ObjectPool: \"" + obj->name() + "\" recycled again while already pooled; ignored");
    return;
  }
  obj->SetActive(false);
  auto it = pool.find(obj->name());
  if (it == pool.end()) it = pool.emplace(obj->name(), Queue{}).first;
  it->second.PushBack(obj);
}

size_t ObjectPool::PooledCount(std::string_view objName) const {
  auto it = pool.find(objName);
  return it == pool.end() ? 0 : it->second.size();
}
