#pragma once
// The bubble over each traffic car, looked up by its car: a few at a time, in one array that
// keeps its room, so showing and removing bubbles all race long allocates nothing.
#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}
class NPC;

class BubbleMap {
 public:
  using Entry = std::pair<NPC*, engine::GameObject*>;
  using iterator = std::vector<Entry>::iterator;

  BubbleMap() { entries_.reserve(32); }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  iterator find(const NPC* npc) {
    return std::find_if(entries_.begin(), entries_.end(), [npc](const Entry& e) { return e.first == npc; });
  }
  size_t count(const NPC* npc) const {
    return std::any_of(entries_.begin(), entries_.end(), [npc](const Entry& e) { return e.first == npc; });
  }
  engine::GameObject* at(const NPC* npc) const {
    for (const Entry& e : entries_) {
      if (e.first == npc) return e.second;
    }
    throw std::out_of_range("no bubble over that car");
  }
  engine::GameObject*& operator[](NPC* npc) {
    if (auto it = find(npc); it != end()) return it->second;
    return entries_.emplace_back(npc, nullptr).second;
  }
  void erase(iterator it) {
    *it = entries_.back();
    entries_.pop_back();
  }
  void clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<Entry> entries_;
};
