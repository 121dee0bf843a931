/*
 * Keeps typed values in one SQLite table, a row per key with a kind code beside the value. Open
 * tries the file through TryOpen, moves a damaged one aside and tries once more, so a store object
 * exists only with an open database and its statements prepared. Setters go through Upsert and
 * typed getters through Read. Both borrow a prepared statement through StatementUse, which resets
 * it afterwards. The methods share that one connection and a transaction depth.
 */
#include "engine/SqliteStore.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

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

// Codes come from the file and may be unknown here; nullopt lets readers skip such a row instead
// of misreading its value.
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
  // Reset ends the current run but keeps the bindings, so they are cleared separately: BindText
  // leaves bare pointers to the caller's text, which may be gone by the next use.
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  // An empty view may have no data pointer, which SQLite would bind as NULL.
  void BindText(int index, std::string_view text) {
    // SQLITE_STATIC makes SQLite read the caller's bytes without copying, so the text must outlive
    // this object.
    sqlite3_bind_text(statement_, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
  }
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_;
};

std::string ColumnText(sqlite3_stmt* statement, int column) {
  // Fetch the text before its length: fetching may convert the value to UTF-8 and change the byte
  // count. SQL NULL becomes an empty string.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (!text) return {};
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// Empty when the database passes; otherwise what the check found.
std::string QuickCheck(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
  const StatementPtr statement(raw);
  std::string found;
  int rc = SQLITE_ROW;
  // Runs to the end even after a finding, so the last code tells a finished check from one that
  // broke off; an SQLite error takes precedence over the finding.
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const std::string row = ColumnText(raw, 0);
    if (row != "ok" && found.empty()) found = "integrity check failed: " + row;
  }
  if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
  return found;
}

struct OpenFailure {
  std::string reason;
  bool busy = false;  // another process holds the file: not a damaged file
};

}  // namespace

struct SqliteStore::Impl {
  std::string path;
  DbPtr db;
  // Declared after `db`, so the statements are finalized before the connection closes.
  StatementPtr upsert;
  StatementPtr select;
  StatementPtr deleteAll;
  StatementPtr selectAll;
  StatementPtr begin;
  StatementPtr commit;
  // Begin calls not yet matched by an End; only the outermost pair reaches SQLite.
  int transactionDepth = 0;

  // Opens the file and readies every statement; nullptr, with the reason, on any failure.
  static std::unique_ptr<Impl> TryOpen(const std::string& path, OpenFailure& failure);

  bool Prepare(const char* sql, StatementPtr& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc == SQLITE_OK;
  }

  // `bindValue` must fill parameter 3, or NULL is written. Kind and value are replaced together:
  // SetInt then SetFloat on one key leaves a single Float row, and GetInt then returns its
  // default.
  template <typename BindValue>
  void Upsert(std::string_view key, ValueKind kind, BindValue bindValue) {
    StatementUse use(upsert.get());
    use.BindText(1, key);
    sqlite3_bind_int(use.get(), 2, CodeOf(kind));
    bindValue(use);
    if (sqlite3_step(use.get()) != SQLITE_DONE) {
      LogError("save store: cannot write \"" + std::string(key) + "\" to " + path + ": " +
               sqlite3_errmsg(db.get()));
    }
  }

  // `readValue` takes the value from the found row when `key` holds one of `kind`; else `def`.
  template <typename T, typename ReadValue>
  T Read(std::string_view key, ValueKind kind, T def, ReadValue readValue) const {
    StatementUse use(select.get());
    use.BindText(1, key);
    const int rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW) {
      // A row of another kind gives the default without conversion, and so does an unknown code,
      // since an empty optional equals no kind. The value must be taken before `use` resets the
      // statement.
      return KindOfCode(sqlite3_column_int(use.get(), 0)) == kind ? readValue(use.get()) : def;
    }
    if (rc != SQLITE_DONE) {
      LogError("save store: cannot read \"" + std::string(key) + "\" from " + path + ": " +
               sqlite3_errmsg(db.get()));
    }
    return def;
  }
};

std::unique_ptr<SqliteStore::Impl> SqliteStore::Impl::TryOpen(const std::string& path, OpenFailure& failure) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  sqlite3* raw = nullptr;
  // NOMUTEX means SQLite does not serialise calls on this connection, so threads must not use the
  // store at the same time.
  const int openRc = sqlite3_open_v2(
      path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // Owned before the result is checked, because a failed open can still return a handle that needs
  // closing.
  impl->db.reset(raw);
  sqlite3* db = raw;
  const auto fail = [&](std::string reason) {
    // The low byte is the primary code: SQLITE_BUSY_RECOVERY, 261, becomes 5, SQLITE_BUSY. Without
    // a handle only the open result is left to judge by.
    const int code = db ? sqlite3_errcode(db) & 0xff : openRc;
    failure = {std::move(reason), code == SQLITE_BUSY || code == SQLITE_LOCKED};
    return nullptr;
  };
  if (openRc != SQLITE_OK) return fail(db ? sqlite3_errmsg(db) : sqlite3_errstr(openRc));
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
  if (std::string problem = QuickCheck(db); !problem.empty()) return fail(problem);
  // The untyped value column keeps an integer, double or text as it was bound. The empty exclusive
  // transaction takes the write lock now, and the locking mode holds it past COMMIT, so a second
  // instance is noticed on opening, not at its first write.
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS entries ("
      " key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
      "BEGIN EXCLUSIVE; COMMIT;";
  if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return fail(sqlite3_errmsg(db));
  // These compile only once the entries table exists, so they come after the setup. Each is paired
  // with the member that will own it.
  const std::pair<const char*, StatementPtr Impl::*> statements[] = {
      {"INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3)"
       " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
       &Impl::upsert},
      {"SELECT kind, value FROM entries WHERE key = ?1", &Impl::select},
      {"DELETE FROM entries", &Impl::deleteAll},
      {"SELECT key, kind, value FROM entries ORDER BY key", &Impl::selectAll},
      {"BEGIN", &Impl::begin},
      {"COMMIT", &Impl::commit},
  };
  for (const auto& [sql, statement] : statements) {
    if (!impl->Prepare(sql, (*impl).*statement)) return fail(sqlite3_errmsg(db));
  }
  // Every step has passed, so closing may fold the -wal into the main file again.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return impl;
}

namespace {

// Looks at the link itself, so a dangling symbolic link still counts as taken.
bool Exists(const fs::path& file) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(file, ec));
}

// The first "<path>.corrupt-<n>" that is free together with all its side files.
std::string FreeAsideName(const std::string& path) {
  // If only "save.db.corrupt-1-wal" is left from an earlier move, 1 is refused and 2 is tried;
  // otherwise that leftover could end up beside the wrong database.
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
  // The main file goes first; if that fails, the side files stay with it. The -wal can hold
  // commits the main file lacks, so it must follow under the matching name.
  for (const char* suffix : kSideSuffixes) {
    if (!ec && Exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
  }
  return ec;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path) {
  const fs::path file(path);
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    LogError("save store: cannot create the folder of " + path + ": " + ec.message());
    return nullptr;
  }

  OpenFailure failure;
  auto impl = Impl::TryOpen(path, failure);
  if (impl) return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
  // Renaming a file that another process holds would pull its live save away, and where no regular
  // file exists, as with a directory, there is no database to set aside.
  if (failure.busy || !fs::is_regular_file(file, ec)) {
    LogError("save store: cannot open " + path + ": " + failure.reason);
    return nullptr;
  }

  // The failed TryOpen has already destroyed its Impl, so the connection is closed before the
  // files are renamed.
  const std::string aside = FreeAsideName(path);
  // Built now, because a second failing TryOpen overwrites `failure`.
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
  // A value such as "data" fails the slash test and HOME decides; with HOME unset or empty the
  // path starts at the working directory.
  if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/gearyard/save.db";
  const char* home = std::getenv("HOME");
  return std::string(home && home[0] ? home : ".") + "/.local/share/gearyard/save.db";
}

SqliteStore::SqliteStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying `impl_` needs the complete Impl, which the header only declares.
SqliteStore::~SqliteStore() = default;

void SqliteStore::SetInt(std::string_view key, int32_t value) {
  impl_->Upsert(key, ValueKind::Int, [value](StatementUse& use) { sqlite3_bind_int(use.get(), 3, value); });
}

void SqliteStore::SetFloat(std::string_view key, float value) {
  // Widening a finite float to double is exact, so GetFloat's narrowing returns the same number.
  impl_->Upsert(key, ValueKind::Float,
                [value](StatementUse& use) { sqlite3_bind_double(use.get(), 3, value); });
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
  impl_->Upsert(key, ValueKind::Text, [value](StatementUse& use) { use.BindText(3, value); });
}

int32_t SqliteStore::GetInt(std::string_view key, int32_t def) const {
  return impl_->Read(key, ValueKind::Int, def, [](sqlite3_stmt* row) { return sqlite3_column_int(row, 1); });
}

float SqliteStore::GetFloat(std::string_view key, float def) const {
  return impl_->Read(key, ValueKind::Float, def,
                     [](sqlite3_stmt* row) { return static_cast<float>(sqlite3_column_double(row, 1)); });
}

std::string SqliteStore::GetString(std::string_view key, std::string_view def) const {
  return impl_->Read(key, ValueKind::Text, std::string(def),
                     [](sqlite3_stmt* row) { return ColumnText(row, 1); });
}

std::optional<ValueKind> SqliteStore::KindOf(std::string_view key) const {
  // Shares the `select` statement with Read, so neither may run while the other still has it in
  // use.
  StatementUse use(impl_->select.get());
  use.BindText(1, key);
  if (sqlite3_step(use.get()) != SQLITE_ROW) return std::nullopt;
  return KindOfCode(sqlite3_column_int(use.get(), 0));
}

void SqliteStore::DeleteAll() {
  StatementUse use(impl_->deleteAll.get());
  if (sqlite3_step(use.get()) != SQLITE_DONE) {
    LogError("save store: cannot erase " + impl_->path + ": " + sqlite3_errmsg(impl_->db.get()));
  }
}

std::vector<StoredValue> SqliteStore::All() const {
  std::vector<StoredValue> all;
  StatementUse use(impl_->selectAll.get());
  sqlite3_stmt* row = use.get();
  while (sqlite3_step(row) == SQLITE_ROW) {
    const std::optional<ValueKind> kind = KindOfCode(sqlite3_column_int(row, 1));
    // Skipped before an entry is added, so a row of unknown kind leaves no half-filled value in
    // the result.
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
  return all;
}

void SqliteStore::BeginTransaction() {
  // Two nested Begins take the depth to 1 and 2, and only the first sends BEGIN. The depth rises
  // even if BEGIN fails, so the matching End calls still balance.
  if (impl_->transactionDepth++ > 0) return;
  StatementUse use(impl_->begin.get());
  if (sqlite3_step(use.get()) != SQLITE_DONE) {
    LogError("save store: cannot begin a transaction on " + impl_->path + ": " + sqlite3_errmsg(impl_->db.get()));
  }
}

void SqliteStore::EndTransaction() {
  // An End without a Begin is ignored, keeping the depth from going below zero. From depth 2, the
  // first End only lowers it to 1 and the second goes on to commit.
  if (impl_->transactionDepth == 0 || --impl_->transactionDepth > 0) return;
  if (sqlite3_get_autocommit(impl_->db.get())) return;  // BEGIN failed: every write committed alone
  StatementUse use(impl_->commit.get());
  if (sqlite3_step(use.get()) != SQLITE_DONE) {
    LogError("save store: cannot commit to " + impl_->path + ": " + sqlite3_errmsg(impl_->db.get()));
  }
}

bool SqliteStore::QuickCheckOk() const { return QuickCheck(impl_->db.get()).empty(); }

const std::string& SqliteStore::path() const { return impl_->path; }

}  // namespace engine
