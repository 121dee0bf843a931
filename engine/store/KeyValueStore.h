#pragma once
// The durable key-value store: text keys mapped to an integer, a float or a text.
// Writing a key replaces its value and kind; reading a key of another kind gives the default.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ValueKind { Int, Float, Text };

struct StoredValue {
  std::string key;
  ValueKind kind = ValueKind::Int;
  int32_t intValue = 0;
  float floatValue = 0.0f;
  std::string text;
};

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;

  virtual int32_t GetInt(std::string_view key, int32_t def) const = 0;
  virtual float GetFloat(std::string_view key, float def) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view def) const = 0;

  virtual std::optional<ValueKind> KindOf(std::string_view key) const = 0;
  virtual void DeleteAll() = 0;
  // Every stored entry, sorted by key (for --dump-store and tests).
  virtual std::vector<StoredValue> All() const = 0;

  // Groups the writes until the matching End into one commit, so a kill between them stores
  // none or all. Scopes nest: only the outermost End commits. A store without commits of its
  // own (the memory store) ignores both.
  virtual void BeginTransaction() {}
  virtual void EndTransaction() {}

  // A write that cannot reach the disk (full, or the file became unwritable) is kept in memory:
  // reads see it and every later write tries it again, until it is stored. An action whose
  // commit fails is kept whole, so it is stored whole or not at all. `listener` is called once
  // each time writing starts to fail, not for every failed write. A store that cannot fail
  // ignores these.
  virtual void SetWriteFailureListener(std::function<void()> /*listener*/) {}
  // How many values are held in memory only (an erase still to be stored counts as one).
  virtual size_t UnsavedCount() const { return 0; }
  // Tries the unsaved values again now; true when nothing is left unsaved.
  virtual bool RetryUnsaved() { return true; }
  // Forgets the values held in memory only, outside a transaction: reads see the file again and
  // nothing of them is written later (an import whose commit failed must not land at close).
  virtual void DropUnsaved() {}
};

// One player action's writes as one commit, for the lifetime of the scope.
class StoreTransaction {
 public:
  explicit StoreTransaction(KeyValueStore& store) : store_(store) { store_.BeginTransaction(); }
  ~StoreTransaction() { store_.EndTransaction(); }
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;

 private:
  KeyValueStore& store_;
};

}  // namespace engine
