#pragma once
// Reuses scene objects by name: recycled objects are put aside (inactive) and handed out
// again, oldest first; new ones are built from the template of that name.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
class GameObject;
}

class ObjectPool {
 public:
  static ObjectPool& GetInstance();
  // Forgets every pooled object (the scene that owned them is gone); for tests and restarts.
  static void ResetInstance();

  // An active object named objName, or nullptr (logged) when no template has that name.
  engine::GameObject* GetObj(std::string_view objName);
  // Puts obj aside, inactive, where it is; callers move it out of the way first if needed.
  // An object already put aside is refused (logged): queued twice it would be handed out twice.
  void RecycleObj(engine::GameObject* obj);

  size_t PooledCount(std::string_view objName) const;

 private:
  // First in, first out, without freeing storage as it cycles.
  class Queue {
   public:
    bool empty() const { return head_ == items_.size(); }
    size_t size() const { return items_.size() - head_; }
    engine::GameObject* PopFront();
    void PushBack(engine::GameObject* object);

   private:
    std::vector<engine::GameObject*> items_;
    size_t head_ = 0;
  };

  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  std::unordered_map<std::string, Queue, NameHash, std::equal_to<>> pool;
  std::unordered_set<const engine::GameObject*> queued;
};
