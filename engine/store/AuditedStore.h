#pragma once
// A store that tells ActionAudit of every commit of the store it wraps: each write outside a
// transaction, each outermost transaction that wrote, each erase. Everything else is passed on.
// `afterWrite`, when set, runs after each value or erase has reached the store and after each
// transaction's commit (the crash test kills the game there), told whether that was a commit.
#include "engine/store/KeyValueStore.h"

#include <functional>
#include <string>
#include <utility>

namespace engine {

class AuditedStore : public KeyValueStore {
 public:
  explicit AuditedStore(KeyValueStore& inner, std::function<void(bool committed)> afterWrite = {})
      : inner_(inner), afterWrite_(std::move(afterWrite)) {}

  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;

  int32_t GetInt(std::string_view key, int32_t def) const override { return inner_.GetInt(key, def); }
  float GetFloat(std::string_view key, float def) const override { return inner_.GetFloat(key, def); }
  std::string GetString(std::string_view key, std::string_view def) const override {
    return inner_.GetString(key, def);
  }

  std::optional<ValueKind> KindOf(std::string_view key) const override { return inner_.KindOf(key); }
  void DeleteAll() override;
  std::vector<StoredValue> All() const override { return inner_.All(); }
  void BeginTransaction() override;
  void EndTransaction() override;
  void SetWriteFailureListener(std::function<void()> listener) override {
    inner_.SetWriteFailureListener(std::move(listener));
  }
  size_t UnsavedCount() const override { return inner_.UnsavedCount(); }
  bool RetryUnsaved() override { return inner_.RetryUnsaved(); }
  void DropUnsaved() override { inner_.DropUnsaved(); }

 private:
  void Wrote(std::string_view what);

  KeyValueStore& inner_;
  std::function<void(bool committed)> afterWrite_;
  int depth_ = 0;
  std::string transactionWrites_;  // the keys written in the open transaction
};

}  // namespace engine
