#pragma once
// The player's durable key-value store: one SQLite file in WAL mode, every write its own
// commit, so killing the app loses nothing already written. A damaged file is moved aside,
// never overwritten, and a fresh store starts in its place.
#include "engine/KeyValueStore.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SqliteStore : public KeyValueStore {
 public:
  // Opens or creates the store at `path`, creating its folders. A file that cannot be opened,
  // is not a database or fails the integrity check is renamed to "<path>.corrupt-<n>" (with its
  // -wal and -shm) and one error line names both files. nullptr, with an error line, only when
  // no store can be made at `path`.
  static std::unique_ptr<SqliteStore> Open(const std::string& path);
  // $XDG_DATA_HOME/gearyard/save.db, or $HOME/.local/share/gearyard/save.db.
  static std::string DefaultPath();

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // Write failures (disk full and the like) are logged at error level; the old value stays.
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;

  int32_t GetInt(std::string_view key, int32_t def) const override;
  float GetFloat(std::string_view key, float def) const override;
  std::string GetString(std::string_view key, std::string_view def) const override;

  std::optional<ValueKind> KindOf(std::string_view key) const override;
  void DeleteAll() override;
  std::vector<StoredValue> All() const override;
  void BeginTransaction() override;
  void EndTransaction() override;

  // Runs SQLite's quick integrity check on the open file.
  bool QuickCheckOk() const;
  const std::string& path() const;

 private:
  struct Impl;
  explicit SqliteStore(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
