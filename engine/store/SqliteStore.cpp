#include "engine/store/SqliteStore.h"

#include "engine/base/Log.h"
#include "engine/base/PlainFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Kind codes as written to the file; never renumber them.
constexpr int kIntCode = 0;
constexpr int kFloatCode = 1;
constexpr int kTextCode = 2;

int CodeOf(ValueKind kind) {
  switch (kind) {
    case ValueKind::Int:
      return kIntCode;
    case ValueKind::Float:
      return kFloatCode;
    case ValueKind::Text:
      return kTextCode;
  }
  return kIntCode;
}

std::optional<ValueKind> KindOfCode(int code) {
  switch (code) {
    case kIntCode:
      return ValueKind::Int;
    case kFloatCode:
      return ValueKind::Float;
    case kTextCode:
      return ValueKind::Text;
    default:
      return std::nullopt;
  }
}

// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DbPtr = std::unique_ptr<sqlite3, CloseDb>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Leaves a statement ready for its next use however the current one ends.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  // An empty view may have no data pointer, which SQLite would bind as NULL.
  void BindText(int index, std::string_view text) {
    sqlite3_bind_text(statement_, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
  }
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_;
};

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (!text) return {};
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// Empty when the database passes; otherwise what the check found. `damaged` tells a file the
// check found broken from a check that could not run.
std::string QuickCheck(sqlite3* db, bool& damaged) {
  damaged = false;
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
  const StatementPtr statement(raw);
  std::string found;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const std::string row = ColumnText(raw, 0);
    if (row != "ok" && found.empty()) found = "integrity check failed: " + row;
  }
  if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
  damaged = !found.empty();
  return found;
}

struct OpenFailure {
  std::string reason;
  bool damaged = false;  // corrupt or not a database: the only case for moving the file aside
};

// One value to write, borrowed from the caller.
struct ValueRef {
  std::string_view key;
  ValueKind kind = ValueKind::Int;
  int32_t intValue = 0;
  float floatValue = 0.0f;
  std::string_view text;
};

void CopyInto(StoredValue& to, const ValueRef& from) {
  to.key.assign(from.key);
  to.kind = from.kind;
  to.intValue = from.intValue;
  to.floatValue = from.floatValue;
  to.text.assign(from.text);
}

// SQLite reads "file:..." as a URI when URIs are enabled in the library; "./" keeps it a name.
std::string PlainName(const std::string& path) { return path.rfind("file:", 0) == 0 ? "./" + path : path; }

}  // namespace

struct SqliteStore::Impl {
  std::string path;
  DbPtr db;
  StatementPtr upsert;
  StatementPtr select;
  StatementPtr deleteAll;
  StatementPtr selectAll;
  StatementPtr begin;
  StatementPtr commit;
  StatementPtr rollback;
  int transactionDepth = 0;
  // The open scope's writes could not all be stored: it was rolled back and the rest of its
  // writes go to `unsaved` only, so the action is stored whole later or not at all.
  bool transactionFailed = false;
  // `unsaved` has been written into the open transaction: the file answers reads again.
  bool unsavedInTransaction = false;
  // The open transaction's writes since its start (or its erase), kept should its commit
  // fail. Entries are reused, so a steady run of actions does not allocate.
  std::vector<StoredValue> journal;
  size_t journalSize = 0;
  bool journalErased = false;
  // Values not yet on disk; reads see them and the next write stores them first.
  std::map<std::string, StoredValue, std::less<>> unsaved;
  bool unsavedErase = false;  // an erase of every key is still to be stored before `unsaved`
  bool failing = false;
  std::function<void()> onWriteFailure;

  // Opens the file and readies every statement; nullptr, with the reason, on any failure.
  static std::unique_ptr<Impl> TryOpen(const std::string& path, OpenFailure& failure);

  bool Prepare(const char* sql, StatementPtr& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc == SQLITE_OK;
  }

  bool Step(const StatementPtr& statement) {
    StatementUse use(statement.get());
    return sqlite3_step(use.get()) == SQLITE_DONE;
  }

  bool WriteRow(const ValueRef& v) {
    StatementUse use(upsert.get());
    use.BindText(1, v.key);
    sqlite3_bind_int(use.get(), 2, CodeOf(v.kind));
    switch (v.kind) {
      case ValueKind::Int:
        sqlite3_bind_int(use.get(), 3, v.intValue);
        break;
      case ValueKind::Float:
        sqlite3_bind_double(use.get(), 3, v.floatValue);
        break;
      case ValueKind::Text:
        use.BindText(3, v.text);
        break;
    }
    return sqlite3_step(use.get()) == SQLITE_DONE;
  }

  // `readValue` takes the value from the found row when `key` holds one of `kind`; else `def`.
  template <typename T, typename ReadValue>
  T Read(std::string_view key, ValueKind kind, T def, ReadValue readValue) const {
    StatementUse use(select.get());
    use.BindText(1, key);
    const int rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW) {
      return KindOfCode(sqlite3_column_int(use.get(), 0)) == kind ? readValue(use.get()) : def;
    }
    if (rc != SQLITE_DONE) {
      LogError("save store: cannot read \"" + std::string(key) + "\" from " + path + ": " +
               sqlite3_errmsg(db.get()));
    }
    return def;
  }

  bool HasUnsaved() const { return unsavedErase || !unsaved.empty(); }
  // Whether reads must look at `unsaved` before the file.
  bool ReadsUnsaved() const { return HasUnsaved() && !unsavedInTransaction; }

  // nullopt when the file decides; otherwise the unsaved entry, or nullptr for a key that an
  // unsaved erase removed.
  std::optional<const StoredValue*> Pending(std::string_view key) const {
    if (!ReadsUnsaved()) return std::nullopt;
    const auto it = unsaved.find(key);
    if (it != unsaved.end()) return &it->second;
    if (unsavedErase) return nullptr;
    return std::nullopt;
  }

  void Keep(const ValueRef& v) {
    auto it = unsaved.find(v.key);
    if (it == unsaved.end()) it = unsaved.emplace(std::string(v.key), StoredValue{}).first;
    CopyInto(it->second, v);
  }

  void Journal(const ValueRef& v) {
    if (journalSize == journal.size()) journal.emplace_back();
    CopyInto(journal[journalSize++], v);
  }

  // Writing has just failed: one error line and one call of the listener per spell of failures.
  void NoteFailure(std::string_view key, const std::string& reason) {
    if (failing) return;
    failing = true;
    std::string line = "save store: cannot write ";
    if (!key.empty()) line += "\"" + std::string(key) + "\" ";
    LogError(line + "to " + path + ": " + reason +
             "; unsaved values are kept and written again once writing works");
    if (onWriteFailure) onWriteFailure();
  }

  void NoteSaved() {
    if (!failing || HasUnsaved()) return;
    failing = false;
    LogInfo("save store: writing to " + path + " works again; every kept value is stored");
  }

  // Rolls the open transaction back and keeps everything it wrote in memory.
  void FailTransaction(std::string_view key) {
    const std::string reason = sqlite3_errmsg(db.get());
    if (!sqlite3_get_autocommit(db.get())) Step(rollback);
    unsavedInTransaction = false;
    if (journalErased) {
      unsaved.clear();
      unsavedErase = true;
    }
    for (size_t i = 0; i < journalSize; ++i) {
      const StoredValue& e = journal[i];
      Keep({e.key, e.kind, e.intValue, e.floatValue, e.text});
    }
    journalSize = 0;
    journalErased = false;
    transactionFailed = true;
    NoteFailure(key, reason);
  }

  void Begin() {
    if (transactionDepth++ > 0) return;
    transactionFailed = false;
    unsavedInTransaction = false;
    journalSize = 0;
    journalErased = false;
    if (!Step(begin)) {
      transactionFailed = true;
      NoteFailure({}, sqlite3_errmsg(db.get()));
      return;
    }
    if (!HasUnsaved()) return;
    // What earlier failures left in memory goes into this commit, before the action's own writes.
    if (unsavedErase && !Step(deleteAll)) return FailTransaction({});
    for (const auto& [key, e] : unsaved) {
      if (!WriteRow({e.key, e.kind, e.intValue, e.floatValue, e.text})) return FailTransaction(key);
    }
    unsavedInTransaction = true;
  }

  void End() {
    if (transactionDepth == 0 || --transactionDepth > 0) return;
    if (transactionFailed) {
      transactionFailed = false;
      return;
    }
    if (!Step(commit)) {
      FailTransaction({});
      transactionFailed = false;
      return;
    }
    journalSize = 0;
    journalErased = false;
    if (unsavedInTransaction) {
      unsaved.clear();
      unsavedErase = false;
      unsavedInTransaction = false;
    }
    NoteSaved();
  }

  void Write(const ValueRef& v) {
    if (transactionDepth > 0) {
      if (!transactionFailed) {
        if (WriteRow(v)) return Journal(v);
        FailTransaction(v.key);
      }
      return Keep(v);
    }
    if (HasUnsaved()) {
      // The kept values and this one are stored together or not at all.
      Begin();
      Write(v);
      End();
      return;
    }
    if (!WriteRow(v)) {
      Keep(v);
      NoteFailure(v.key, sqlite3_errmsg(db.get()));
    }
  }

  void EraseAll() {
    if (transactionDepth > 0) {
      if (!transactionFailed) {
        if (Step(deleteAll)) {
          journalSize = 0;
          journalErased = true;
          return;
        }
        FailTransaction({});
      }
      unsaved.clear();
      unsavedErase = true;
      return;
    }
    if (HasUnsaved()) {
      Begin();
      EraseAll();
      End();
      return;
    }
    if (!Step(deleteAll)) {
      unsavedErase = true;
      NoteFailure({}, sqlite3_errmsg(db.get()));
    }
  }

  // Outside an action, stores what is kept as one commit; true when nothing is left unsaved.
  bool RetryUnsaved() {
    if (transactionDepth == 0 && HasUnsaved()) {
      Begin();
      End();
    }
    return !HasUnsaved();
  }
};

std::unique_ptr<SqliteStore::Impl> SqliteStore::Impl::TryOpen(const std::string& path, OpenFailure& failure) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  sqlite3* raw = nullptr;
  const int openRc =
      sqlite3_open_v2(PlainName(path).c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  impl->db.reset(raw);
  sqlite3* db = raw;
  const auto fail = [&](std::string reason, std::optional<bool> damaged = std::nullopt) {
    const int code = db ? sqlite3_extended_errcode(db) : openRc;
    failure = {std::move(reason), damaged.value_or(IsDamagedFileCode(code))};
    return nullptr;
  };
  if (openRc != SQLITE_OK) return fail(db ? sqlite3_errmsg(db) : sqlite3_errstr(openRc));
  // SQLite falls back to reading a file it may not write; such a save is not ours to replace.
  if (sqlite3_db_readonly(db, "main") == 1) return fail("the file is read-only", false);
  // Another instance may still be shutting down; give it a moment before giving up.
  sqlite3_busy_timeout(db, 1000);
  // A damaged file is kept as it was found: nothing is written before the check passes, and
  // closing after a failed check must not fold the -wal into the main file and delete it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // One process owns the save: holding the lock spares every read and write its locking
  // calls (about four times faster reads) and keeps a second instance from writing too.
  if (sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail(sqlite3_errmsg(db));
  }
  bool damaged = false;
  if (std::string problem = QuickCheck(db, damaged); !problem.empty()) {
    return fail(problem, damaged ? std::optional<bool>(true) : std::nullopt);
  }
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS entries ("
      " key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
      "BEGIN EXCLUSIVE; COMMIT;";
  if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return fail(sqlite3_errmsg(db));
  const std::pair<const char*, StatementPtr Impl::*> statements[] = {
      {"INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3)"
       " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
       &Impl::upsert},
      {"SELECT kind, value FROM entries WHERE key = ?1", &Impl::select},
      {"DELETE FROM entries", &Impl::deleteAll},
      {"SELECT key, kind, value FROM entries ORDER BY key", &Impl::selectAll},
      {"BEGIN", &Impl::begin},
      {"COMMIT", &Impl::commit},
      {"ROLLBACK", &Impl::rollback},
  };
  for (const auto& [sql, statement] : statements) {
    if (!impl->Prepare(sql, (*impl).*statement)) return fail(sqlite3_errmsg(db));
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return impl;
}

namespace {

bool Exists(const fs::path& file) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(file, ec));
}

// The first "<path>.corrupt-<n>" that is free together with all its side files.
std::string FreeAsideName(const std::string& path) {
  for (int n = 1;; ++n) {
    const std::string candidate = path + ".corrupt-" + std::to_string(n);
    bool taken = Exists(candidate);
    for (const char* suffix : kSideSuffixes) taken = taken || Exists(candidate + suffix);
    if (!taken) return candidate;
  }
}

// Renames the database and whichever side files it has; the error of the first failed rename.
std::error_code MoveAside(const std::string& path, const std::string& aside) {
  std::error_code ec;
  fs::rename(path, aside, ec);
  for (const char* suffix : kSideSuffixes) {
    if (!ec && Exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
  }
  return ec;
}

}  // namespace

bool SqliteStore::IsDamagedFileCode(int sqliteCode) {
  const int primary = sqliteCode & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path) {
  const fs::path file(path);
  std::error_code ec;
  // A name that reads like an SQLite URI gets no folders made for it: "file:a/b?mode=ro" is
  // far likelier a mistaken option than a wish for a folder called "file:a".
  const bool uriLike = path.rfind("file:", 0) == 0;
  if (file.has_parent_path() && !uriLike) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    LogError("save store: cannot create the folder of " + path + ": " + ec.message());
    return nullptr;
  }

  // A folder or a FIFO in the save's place (or a companion's) would fail or block every read.
  std::vector<std::string> files{path};
  for (const char* suffix : kSideSuffixes) files.push_back(path + suffix);
  for (const std::string& file : files) {
    if (const std::optional<std::string> what = NotAPlainFile(file)) {
      LogError("save store: cannot open " + path + ": " + file + " is " + *what + "; it is left as it is");
      return nullptr;
    }
  }
  OpenFailure failure;
  auto impl = Impl::TryOpen(path, failure);
  if (impl) return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
  if (!failure.damaged || !fs::is_regular_file(file, ec)) {
    LogError("save store: cannot open " + path + " for writing: " + failure.reason +
             (Exists(file) ? "; the file is left as it is" : ""));
    return nullptr;
  }

  const std::string aside = FreeAsideName(path);
  const std::string damage = "save store: " + path + " is unusable (" + failure.reason + ")";
  if (const std::error_code moveError = MoveAside(path, aside)) {
    LogError(damage + " and cannot be moved to " + aside + ": " + moveError.message());
    return nullptr;
  }
  impl = Impl::TryOpen(path, failure);
  if (!impl) {
    LogError(damage + "; moved it to " + aside + " but cannot start a fresh store: " + failure.reason);
    return nullptr;
  }
  LogError(damage + "; moved it to " + aside + " and started a fresh store");
  return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
}

std::string SqliteStore::DefaultPath() {
  // Relative values are to be ignored, as the XDG base directory rules say.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/gearyard/save.db";
  const char* home = std::getenv("HOME");
  return std::string(home && home[0] ? home : ".") + "/.local/share/gearyard/save.db";
}

SqliteStore::SqliteStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SqliteStore::~SqliteStore() {
  while (impl_->transactionDepth > 0) impl_->End();
  if (!impl_->HasUnsaved()) return;
  impl_->RetryUnsaved();
  if (impl_->HasUnsaved()) {
    LogError("save store: closing " + impl_->path + " with " + std::to_string(UnsavedCount()) +
             " value(s) that could not be written");
  }
}

void SqliteStore::SetInt(std::string_view key, int32_t value) {
  impl_->Write({key, ValueKind::Int, value, 0.0f, {}});
}

void SqliteStore::SetFloat(std::string_view key, float value) {
  impl_->Write({key, ValueKind::Float, 0, value, {}});
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
  impl_->Write({key, ValueKind::Text, 0, 0.0f, value});
}

int32_t SqliteStore::GetInt(std::string_view key, int32_t def) const {
  if (const auto kept = impl_->Pending(key))
    return *kept && (*kept)->kind == ValueKind::Int ? (*kept)->intValue : def;
  return impl_->Read(key, ValueKind::Int, def, [](sqlite3_stmt* row) { return sqlite3_column_int(row, 1); });
}

float SqliteStore::GetFloat(std::string_view key, float def) const {
  if (const auto kept = impl_->Pending(key)) {
    return *kept && (*kept)->kind == ValueKind::Float ? (*kept)->floatValue : def;
  }
  return impl_->Read(key, ValueKind::Float, def,
                     [](sqlite3_stmt* row) { return static_cast<float>(sqlite3_column_double(row, 1)); });
}

std::string SqliteStore::GetString(std::string_view key, std::string_view def) const {
  if (const auto kept = impl_->Pending(key)) {
    return *kept && (*kept)->kind == ValueKind::Text ? (*kept)->text : std::string(def);
  }
  return impl_->Read(key, ValueKind::Text, std::string(def),
                     [](sqlite3_stmt* row) { return ColumnText(row, 1); });
}

std::optional<ValueKind> SqliteStore::KindOf(std::string_view key) const {
  if (const auto kept = impl_->Pending(key)) {
    if (!*kept) return std::nullopt;
    return (*kept)->kind;
  }
  StatementUse use(impl_->select.get());
  use.BindText(1, key);
  if (sqlite3_step(use.get()) != SQLITE_ROW) return std::nullopt;
  return KindOfCode(sqlite3_column_int(use.get(), 0));
}

void SqliteStore::DeleteAll() { impl_->EraseAll(); }

std::vector<StoredValue> SqliteStore::All() const {
  std::vector<StoredValue> all;
  const bool overlay = impl_->ReadsUnsaved();
  if (!overlay || !impl_->unsavedErase) {
    StatementUse use(impl_->selectAll.get());
    sqlite3_stmt* row = use.get();
    while (sqlite3_step(row) == SQLITE_ROW) {
      const std::optional<ValueKind> kind = KindOfCode(sqlite3_column_int(row, 1));
      if (!kind) continue;
      StoredValue& entry = all.emplace_back();
      entry.key = ColumnText(row, 0);
      entry.kind = *kind;
      switch (*kind) {
        case ValueKind::Int:
          entry.intValue = sqlite3_column_int(row, 2);
          break;
        case ValueKind::Float:
          entry.floatValue = static_cast<float>(sqlite3_column_double(row, 2));
          break;
        case ValueKind::Text:
          entry.text = ColumnText(row, 2);
          break;
      }
    }
  }
  if (!overlay) return all;
  // The kept values replace what the file holds under the same keys.
  std::map<std::string, StoredValue, std::less<>> merged;
  for (StoredValue& entry : all) merged.emplace(entry.key, std::move(entry));
  for (const auto& [key, entry] : impl_->unsaved) merged.insert_or_assign(key, entry);
  all.clear();
  for (auto& [key, entry] : merged) all.push_back(std::move(entry));
  return all;
}

void SqliteStore::BeginTransaction() { impl_->Begin(); }

void SqliteStore::EndTransaction() { impl_->End(); }

void SqliteStore::NoteOutsideWriteFailure(const std::string& reason) {
  // The caller knows when its storage works again: each call is a new spell of failures.
  LogError("save store: what was written to " + impl_->path + " did not reach the storage under it: " +
           reason + "; the save is kept in memory and written again");
  if (impl_->onWriteFailure) impl_->onWriteFailure();
}

void SqliteStore::SetWriteFailureListener(std::function<void()> listener) {
  impl_->onWriteFailure = std::move(listener);
}

size_t SqliteStore::UnsavedCount() const { return impl_->unsaved.size() + (impl_->unsavedErase ? 1 : 0); }

bool SqliteStore::RetryUnsaved() { return impl_->RetryUnsaved(); }

void SqliteStore::DropUnsaved() {
  if (impl_->transactionDepth > 0) return;
  impl_->unsaved.clear();
  impl_->unsavedErase = false;
  impl_->failing = false;
}

bool SqliteStore::QuickCheckOk() const {
  bool damaged = false;
  return QuickCheck(impl_->db.get(), damaged).empty();
}

const std::string& SqliteStore::path() const { return impl_->path; }

}  // namespace engine
