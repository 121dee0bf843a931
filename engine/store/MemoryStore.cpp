/*
 * Values live in a hash map whose entries carry their own key and kind. Setters go through one
 * helper that resets the entry before the new value is filled in, and typed getters through
 * another that treats a different kind as absent. Transactions keep the base class's empty
 * versions, so a write is visible at once.
 */
#include "engine/store/MemoryStore.h"

#include <algorithm>

namespace engine {

StoredValue& MemoryStore::Replace(std::string_view key, ValueKind kind) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), StoredValue{}).first;
    // The key is copied into the entry because All() hands out entries without their map keys.
    it->second.key = it->first;
  }
  StoredValue& entry = it->second;
  entry.kind = kind;
  // After an integer 5 is replaced by a text, intValue is 0 again, so All() shows no leftover of
  // the old kind.
  entry.intValue = 0;
  entry.floatValue = 0.0f;
  entry.text.clear();
  return entry;
}

const StoredValue* MemoryStore::Find(std::string_view key, ValueKind kind) const {
  const auto it = values_.find(key);
  return it != values_.end() && it->second.kind == kind ? &it->second : nullptr;
}

void MemoryStore::SetInt(std::string_view key, int32_t value) {
  Replace(key, ValueKind::Int).intValue = value;
}

void MemoryStore::SetFloat(std::string_view key, float value) {
  Replace(key, ValueKind::Float).floatValue = value;
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
  Replace(key, ValueKind::Text).text.assign(value);
}

int32_t MemoryStore::GetInt(std::string_view key, int32_t def) const {
  const StoredValue* entry = Find(key, ValueKind::Int);
  return entry ? entry->intValue : def;
}

float MemoryStore::GetFloat(std::string_view key, float def) const {
  const StoredValue* entry = Find(key, ValueKind::Float);
  return entry ? entry->floatValue : def;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view def) const {
  const StoredValue* entry = Find(key, ValueKind::Text);
  return entry ? entry->text : std::string(def);
}

std::optional<ValueKind> MemoryStore::KindOf(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second.kind;
}

void MemoryStore::DeleteAll() { values_.clear(); }

std::vector<StoredValue> MemoryStore::All() const {
  std::vector<StoredValue> all;
  all.reserve(values_.size());
  for (const auto& [key, entry] : values_) all.push_back(entry);
  // The hash map has no useful order, while the interface promises entries sorted by key; keys are
  // unique, so no ties arise.
  std::sort(all.begin(), all.end(), [](const StoredValue& a, const StoredValue& b) { return a.key < b.key; });
  return all;
}

}  // namespace engine
