#pragma once
// A key-value store that lives in memory only: for tests and for runs that must not
// touch the player's save file. Nothing survives the object.
#include "engine/store/KeyValueStore.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class MemoryStore : public KeyValueStore {
 public:
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;

  int32_t GetInt(std::string_view key, int32_t def) const override;
  float GetFloat(std::string_view key, float def) const override;
  std::string GetString(std::string_view key, std::string_view def) const override;

  std::optional<ValueKind> KindOf(std::string_view key) const override;
  void DeleteAll() override;
  std::vector<StoredValue> All() const override;

 private:
  // Lets the map be searched with a string_view without building a std::string.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  // The entry for `key`, created when absent; its old value is cleared.
  StoredValue& Replace(std::string_view key, ValueKind kind);
  const StoredValue* Find(std::string_view key, ValueKind kind) const;

  std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>> values_;
};

}  // namespace engine
