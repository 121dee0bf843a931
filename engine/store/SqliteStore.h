#pragma once
// The player's durable key-value store: one SQLite file in WAL mode, every write its own
// commit, so killing the app loses nothing already written. A damaged file is moved aside,
// never overwritten, and a fresh store starts in its place; a file that merely can't be
// written is left alone. Writes that fail are kept in memory and tried again.
#include "engine/store/KeyValueStore.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SqliteStore : public KeyValueStore {
 public:
  // Opens or creates the store at `path`, a plain file name (never an SQLite URI), creating its
  // folders. A file SQLite finds corrupt or not a database, or that fails the integrity check,
  // is renamed to "<path>.corrupt-<n>" (with its -wal and -shm) and one error line names both
  // files. A file that can't be opened for writing (read-only file or folder, no permission,
  // I/O error) is left untouched. nullptr, with an error line saying why, when no store can be
  // used at `path`.
  static std::unique_ptr<SqliteStore> Open(const std::string& path);
  // Whether an SQLite result code (primary or extended) says the file itself is damaged, so
  // moving it aside is the cure; anything else leaves the file where it is.
  static bool IsDamagedFileCode(int sqliteCode);
  // $XDG_DATA_HOME/gearyard/save.db, or $HOME/.local/share/gearyard/save.db.
  static std::string DefaultPath();

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // A failed write (disk full and the like) logs one error line when writing starts to fail,
  // keeps the value for reads and is tried again with the next write; one info line when
  // writing works again.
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
  void SetWriteFailureListener(std::function<void()> listener) override;
  // What was written to the file did not reach the storage under it (the browser's): told as a
  // write failure; the caller calls once per spell of failures.
  void NoteOutsideWriteFailure(const std::string& reason);
  size_t UnsavedCount() const override;
  bool RetryUnsaved() override;
  void DropUnsaved() override;

  // Runs SQLite's quick integrity check on the open file.
  bool QuickCheckOk() const;
  const std::string& path() const;

 private:
  struct Impl;
  explicit SqliteStore(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
