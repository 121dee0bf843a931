// The SQLite store's own duties: values survive reopening, damaged files are moved aside
// and never overwritten, write failures are logged, and the default file location.
#include "engine/store/SqliteStore.h"

#include "engine/base/Log.h"
#include "tests/engine/FileSizeLimit.h"
#include "tests/engine/StoreExpectations.h"
#include "tests/engine/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace store_test;
using engine::SqliteStore;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Whether `line` mentions `file` itself, not merely a longer name that starts with it.
bool NamesFile(const std::string& line, const std::string& file) {
  for (size_t at = line.find(file); at != std::string::npos; at = line.find(file, at + 1)) {
    const size_t end = at + file.size();
    if (end == line.size()) return true;
    const unsigned char next = static_cast<unsigned char>(line[end]);
    if (!std::isalnum(next) && next != '.' && next != '-' && next != '_') return true;
  }
  return false;
}

// A database of several hundred entries spread over many pages, closed cleanly.
void WriteFilledDatabase(const std::string& path) {
  auto store = SqliteStore::Open(path);
  ASSERT_NE(store, nullptr);
  for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLogToStderr(false);
    ASSERT_FALSE(dir_.path().empty());
  }
  void TearDown() override { engine::SetLogToStderr(true); }

  std::unique_ptr<SqliteStore> Reopen() {
    auto store = SqliteStore::Open(path_);
    EXPECT_NE(store, nullptr);
    return store;
  }

  // After one move aside: the line names both files, the old bytes are kept and the fresh
  // store at the old path is empty, sound and durable.
  void ExpectMovedAside(const std::string& aside, const std::string& original, SqliteStore& store) {
    ASSERT_EQ(log_.errorLines().size(), 1u);
    const std::string& line = log_.errorLines()[0];
    EXPECT_TRUE(NamesFile(line, path_)) << line;
    EXPECT_TRUE(NamesFile(line, aside)) << line;
    EXPECT_EQ(ReadFile(aside), original);
    EXPECT_TRUE(store.All().empty());
    EXPECT_TRUE(store.QuickCheckOk());
    EXPECT_EQ(store.path(), path_);
  }

  TempDir dir_;
  const std::string path_ = dir_.File("save.db");
  engine::CapturingSink log_;
};

TEST_F(SqliteStoreTest, ReopenedStoreHoldsEveryValueWritten) {
  auto expected = MixedEntries();
  {
    auto store = Reopen();
    ASSERT_NE(store, nullptr);
    WriteAll(*store, expected);
    store->SetString("zero", "0");
    store->SetInt("_gold", 12);
  }
  for (auto& v : expected) {
    if (v.key == "zero") v = TextEntry("zero", "0");
    if (v.key == "_gold") v = IntEntry("_gold", 12);
  }
  std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.key < b.key; });

  auto store = Reopen();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(AsTuples(store->All()), AsTuples(expected));
  EXPECT_TRUE(store->QuickCheckOk());
  EXPECT_EQ(log_.errorLines(), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
}

TEST_F(SqliteStoreTest, ErasingSurvivesReopen) {
  {
    auto store = Reopen();
    ASSERT_NE(store, nullptr);
    WriteAll(*store, MixedEntries());
    store->DeleteAll();
  }
  auto store = Reopen();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->All().empty());
}

TEST_F(SqliteStoreTest, OpenCreatesMissingFolders) {
  const std::string nested = dir_.File("a/b/c/save.db");
  auto store = SqliteStore::Open(nested);
  ASSERT_NE(store, nullptr);
  store->SetInt("install", 1);
  EXPECT_TRUE(fs::is_regular_file(nested));
  EXPECT_EQ(store->GetInt("install", 0), 1);
}

TEST_F(SqliteStoreTest, FolderThatCannotExistGivesNoStoreAndOneErrorLine) {
  WriteFile(dir_.File("blocker"), "a plain file");
  const std::string path = dir_.File("blocker/save.db");
  EXPECT_EQ(SqliteStore::Open(path), nullptr);
  ASSERT_EQ(log_.errorLines().size(), 1u);
  EXPECT_TRUE(NamesFile(log_.errorLines()[0], path)) << log_.errorLines()[0];
  EXPECT_EQ(ReadFile(dir_.File("blocker")), "a plain file");
}

TEST_F(SqliteStoreTest, StoreHeldOpenIsNotOpenedTwiceNorMovedAside) {
  auto first = Reopen();
  ASSERT_NE(first, nullptr);
  first->SetString("_gold", "77");

  EXPECT_EQ(SqliteStore::Open(path_), nullptr);
  ASSERT_EQ(log_.errorLines().size(), 1u);
  EXPECT_TRUE(NamesFile(log_.errorLines()[0], path_)) << log_.errorLines()[0];
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));

  first->SetString("_gold", "78");
  first.reset();
  auto again = Reopen();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetString("_gold", ""), "78");
}

struct Damage {
  const char* name;
  std::function<void(const std::string& path)> apply;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

const Damage kDamages[] = {
    {"Garbage",
     [](const std::string& path) {
       std::string text;
       for (int i = 0; i < 200; ++i) text += "this is not a database\n";
       WriteFile(path, text);
     }},
    {"TruncatedDatabase",
     [](const std::string& path) {
       WriteFilledDatabase(path);
       fs::resize_file(path, fs::file_size(path) / 2);
     }},
    {"OverwrittenPage",
     [](const std::string& path) {
       WriteFilledDatabase(path);
       std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
       file.seekp(3 * 4096);
       file << std::string(4096, '\xa5');
     }},
};

class SqliteStoreDamageTest : public SqliteStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(SqliteStoreDamageTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  GetParam().apply(path_);
  ASSERT_FALSE(HasFailure());
  const std::string original = ReadFile(path_);
  log_.Clear();

  auto store = Reopen();
  ASSERT_NE(store, nullptr);
  ExpectMovedAside(path_ + ".corrupt-1", original, *store);

  store->SetString("_gold", "5");
  store.reset();
  store = Reopen();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("_gold", ""), "5");
  EXPECT_EQ(log_.errorLines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, SqliteStoreDamageTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, SideFilesMoveWithTheDamagedFile) {
  WriteFile(path_, "garbage main file");
  WriteFile(path_ + "-wal", "old wal");
  WriteFile(path_ + "-shm", "old shm");

  auto store = Reopen();
  ASSERT_NE(store, nullptr);
  const std::string aside = path_ + ".corrupt-1";
  ExpectMovedAside(aside, "garbage main file", *store);
  EXPECT_EQ(ReadFile(aside + "-wal"), "old wal");
  // The -shm is only an index SQLite rebuilds from the -wal; it must move, its bytes need not stay.
  EXPECT_TRUE(fs::exists(aside + "-shm"));
  store->SetInt("FirstOpen", 1);
  EXPECT_NE(ReadFile(path_ + "-wal"), "old wal");
}

TEST_F(SqliteStoreTest, ExistingAsideFilesAreNeverOverwritten) {
  WriteFile(path_ + ".corrupt-1", "first aside");
  WriteFile(path_ + ".corrupt-2-wal", "wal of the second aside");

  struct Round {
    const char* damage;
    const char* asideSuffix;
  };
  for (const Round& round : {Round{"third damage", ".corrupt-3"}, Round{"fourth damage", ".corrupt-4"}}) {
    SCOPED_TRACE(round.damage);
    WriteFile(path_, round.damage);
    log_.Clear();
    auto store = Reopen();
    ASSERT_NE(store, nullptr);
    ExpectMovedAside(path_ + round.asideSuffix, round.damage, *store);
  }
  EXPECT_EQ(ReadFile(path_ + ".corrupt-1"), "first aside");
  EXPECT_EQ(ReadFile(path_ + ".corrupt-2-wal"), "wal of the second aside");
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-2"));
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SqliteStoreDefaultPath, FollowsXdgDataHomeElseHome) {
  struct Case {
    std::optional<std::string> dataHome;
    std::string expected;
  };
  const Case cases[] = {
      {"/data/me", "/data/me/gearyard/save.db"},
      {std::nullopt, "/home/me/.local/share/gearyard/save.db"},
      {"", "/home/me/.local/share/gearyard/save.db"},
      {"relative/data", "/home/me/.local/share/gearyard/save.db"},
  };
  const ScopedEnv home("HOME", "/home/me");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataHome.value_or("(unset)"));
    const ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
    EXPECT_EQ(SqliteStore::DefaultPath(), c.expected);
  }
}

// A full disk: one error line and one call of the listener however many writes fail, reads
// see the values written meanwhile, and the first write once there is room stores them all.
TEST_F(SqliteStoreTest, FailedWritesStayReadableAndAreStoredOnceWritingWorks) {
  auto store = Reopen();
  ASSERT_NE(store, nullptr);
  int told = 0;
  store->SetWriteFailureListener([&] { ++told; });
  store->SetString("_gold", "100");
  store->SetInt("stays", 7);
  const std::string big(1024 * 1024, '9');
  for (int spell = 1; spell <= 2; ++spell) {
    SCOPED_TRACE(::testing::Message() << "spell of failures " << spell);
    log_.Clear();
    {
      const ScopedFileSizeLimit full(256 * 1024);
      store->SetString("_gold", big);
      for (int i = 0; i < 20; ++i) store->SetInt("UICarPosition_" + std::to_string(i % 4), i + spell);
      store->SetFloat("giftmoney", 1.5f);
      EXPECT_FALSE(store->RetryUnsaved());
    }
    ASSERT_EQ(log_.errorLines().size(), 1u);
    EXPECT_NE(log_.errorLines()[0].find("\"_gold\""), std::string::npos) << log_.errorLines()[0];
    EXPECT_EQ(told, spell);
    EXPECT_EQ(store->UnsavedCount(), 6u);
    EXPECT_EQ(store->GetString("_gold", ""), big);
    ExpectHolds(*store, IntEntry("UICarPosition_3", 19 + spell));
    ExpectHolds(*store, FloatEntry("giftmoney", 1.5f));
    ExpectHolds(*store, IntEntry("stays", 7));
    ExpectAbsent(*store, "never");
    const auto all = store->All();
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all[0].key, "UICarPosition_0");
    EXPECT_EQ(all[4].key, "_gold");
    EXPECT_EQ(all[4].text, big);

    store->SetString("_gold", std::to_string(100 + spell));
    EXPECT_EQ(store->UnsavedCount(), 0u);
    EXPECT_TRUE(log_.HasInfo("works again"));
    EXPECT_TRUE(store->QuickCheckOk());
    store.reset();
    store = Reopen();
    ASSERT_NE(store, nullptr);
    store->SetWriteFailureListener([&] { ++told; });
    EXPECT_EQ(store->GetString("_gold", ""), std::to_string(100 + spell));
    ExpectHolds(*store, IntEntry("UICarPosition_3", 19 + spell));
    ExpectHolds(*store, FloatEntry("giftmoney", 1.5f));
    ExpectHolds(*store, IntEntry("stays", 7));
  }
  EXPECT_EQ(told, 2);
}

// The storage under the file lost a write (the browser's IndexedDB): told as a write failure
// with the reason, each spell once; the store's values stay as written.
TEST_F(SqliteStoreTest, AWriteLostUnderTheFileIsToldAsAWriteFailure) {
  auto store = Reopen();
  ASSERT_NE(store, nullptr);
  int told = 0;
  store->SetWriteFailureListener([&] { ++told; });
  store->SetInt("stays", 7);
  store->NoteOutsideWriteFailure("QuotaExceededError");
  EXPECT_EQ(told, 1);
  ASSERT_EQ(log_.errorLines().size(), 1u);
  EXPECT_NE(log_.errorLines()[0].find("QuotaExceededError"), std::string::npos) << log_.errorLines()[0];
  EXPECT_TRUE(NamesFile(log_.errorLines()[0], path_)) << log_.errorLines()[0];
  store->SetInt("stays", 8);
  store->NoteOutsideWriteFailure("no answer");
  EXPECT_EQ(told, 2);
  ExpectHolds(*store, IntEntry("stays", 8));
  EXPECT_EQ(store->UnsavedCount(), 0u);
}

// The commit of an action fails (the file may not grow at all): the whole action stays in
// memory, the file keeps none of it, and a retry once writing works stores all of it.
TEST_F(SqliteStoreTest, AnActionWhoseCommitFailsIsKeptWholeAndStoredWhole) {
  auto store = Reopen();
  ASSERT_NE(store, nullptr);
  store->SetString("_gold", "500");
  store->SetInt("UICarPosition_1", 0);
  store->SetString("_goldBuyCount", "1,3");
  int told = 0;
  store->SetWriteFailureListener([&] { ++told; });
  const auto purchase = [&] {
    const engine::StoreTransaction action(*store);
    store->SetString("_gold", "200");
    store->SetInt("UICarPosition_1", 1);
    store->SetString("_goldBuyCount", "1,4");
    store->SetInt("buy1", 4);
  };
  {
    const ScopedFileSizeLimit full(std::max(fs::file_size(path_), fs::file_size(path_ + "-wal")));
    purchase();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(store->UnsavedCount(), 4u);
    EXPECT_EQ(store->GetString("_gold", ""), "200");
    EXPECT_EQ(store->GetInt("buy1", 0), 4);
    EXPECT_TRUE(store->QuickCheckOk());
    // A second action while the disk is still full joins the kept values, again whole.
    {
      const engine::StoreTransaction action(*store);
      store->SetInt("UICarPosition_1", 0);
      store->SetString("_gold", "260");
    }
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(store->RetryUnsaved());
  }
  ASSERT_EQ(log_.errorLines().size(), 1u) << log_.errorLines()[1];
  // The writes went into the page cache; it was the commit that failed, naming no key.
  EXPECT_NE(log_.errorLines()[0].find("cannot write to " + path_), std::string::npos) << log_.errorLines()[0];
  EXPECT_EQ(store->GetString("_gold", ""), "260");
  EXPECT_EQ(store->GetInt("UICarPosition_1", -1), 0);
  EXPECT_TRUE(store->RetryUnsaved());
  EXPECT_EQ(store->UnsavedCount(), 0u);
  store.reset();
  store = Reopen();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("_gold", ""), "260");
  EXPECT_EQ(store->GetInt("UICarPosition_1", -1), 0);
  EXPECT_EQ(store->GetString("_goldBuyCount", ""), "1,4");
  EXPECT_EQ(store->GetInt("buy1", 0), 4);
}

// What the file holds while writes fail: a process killed before writing works again has
// stored none of the failed action; one killed after the retry has stored all of it.
TEST_F(SqliteStoreTest, AFailedActionIsNeverHalfStoredOnDisk) {
  for (const bool retryBeforeKill : {false, true}) {
    SCOPED_TRACE(retryBeforeKill ? "killed after the retry" : "killed while the disk is full");
    fs::remove(path_);
    fs::remove(path_ + "-wal");
    {
      auto store = Reopen();
      ASSERT_NE(store, nullptr);
      store->SetString("_gold", "500");
      store->SetString("pad", std::string(64 * 1024, 'p'));
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = SqliteStore::Open(path_);
      if (!store) _exit(3);
      {
        const ScopedFileSizeLimit full(16 * 1024);
        const engine::StoreTransaction action(*store);
        store->SetString("_gold", "200");
        store->SetString("big", std::string(256 * 1024, 'b'));
        store->SetInt("UICarPosition_1", 1);
      }
      if (store->UnsavedCount() != 3) _exit(4);
      if (retryBeforeKill && !store->RetryUnsaved()) _exit(5);
      kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);
    auto store = Reopen();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->QuickCheckOk());
    EXPECT_EQ(store->GetString("_gold", ""), retryBeforeKill ? "200" : "500");
    EXPECT_EQ(store->GetInt("UICarPosition_1", -1), retryBeforeKill ? 1 : -1);
    EXPECT_EQ(store->GetString("big", "").size(), retryBeforeKill ? 256u * 1024 : 0u);
  }
}

// An erase that fails is kept too: reads find nothing until writing works, then the file is
// erased before the values written after it are stored.
TEST_F(SqliteStoreTest, AFailedEraseIsKeptAndStoredBeforeLaterWrites) {
  auto store = Reopen();
  ASSERT_NE(store, nullptr);
  for (int i = 0; i < 50; ++i) store->SetString("old" + std::to_string(i), std::string(2000, 'o'));
  {
    const ScopedFileSizeLimit full(std::max(fs::file_size(path_), fs::file_size(path_ + "-wal")));
    store->DeleteAll();
    store->SetInt("FirstOpen", 1);
    ExpectAbsent(*store, "old3");
    ExpectHolds(*store, IntEntry("FirstOpen", 1));
    EXPECT_EQ(AsTuples(store->All()), AsTuples({IntEntry("FirstOpen", 1)}));
    EXPECT_EQ(store->UnsavedCount(), 2u);
  }
  EXPECT_TRUE(store->RetryUnsaved());
  store.reset();
  store = Reopen();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(AsTuples(store->All()), AsTuples({IntEntry("FirstOpen", 1)}));
}

// Which SQLite answers mean a damaged file (moved aside) and which a file we merely can't use
// (left as it is): primary and extended codes.
TEST(SqliteStoreDamageCodes, OnlyCorruptAndNotADatabaseMeanDamage) {
  struct Case {
    int code;
    bool damaged;
  };
  const Case cases[] = {
      {SQLITE_CORRUPT, true},
      {SQLITE_CORRUPT_INDEX, true},
      {SQLITE_CORRUPT_SEQUENCE, true},
      {SQLITE_NOTADB, true},
      {SQLITE_READONLY, false},
      {SQLITE_READONLY_DIRECTORY, false},
      {SQLITE_READONLY_RECOVERY, false},
      {SQLITE_CANTOPEN, false},
      {SQLITE_CANTOPEN_ISDIR, false},
      {SQLITE_IOERR, false},
      {SQLITE_IOERR_WRITE, false},
      {SQLITE_IOERR_SHMOPEN, false},
      {SQLITE_PERM, false},
      {SQLITE_FULL, false},
      {SQLITE_BUSY, false},
      {SQLITE_LOCKED, false},
      {SQLITE_NOMEM, false},
      {SQLITE_OK, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "code " << c.code << " " << sqlite3_errstr(c.code));
    EXPECT_EQ(SqliteStore::IsDamagedFileCode(c.code), c.damaged);
  }
}

// A save that can't be written is never moved aside nor replaced: no store, one line saying
// why, the bytes left as they were. A damaged one is moved aside and a fresh store starts.
struct OpenCase {
  const char* name;
  // Makes the case at `path`; returns false when this machine can't make it (root writes
  // whatever the permissions say).
  std::function<bool(const std::string& path)> make;
  bool movedAside;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

// Permissions stop nobody who may override them (root): then the case can't be made here.
bool PermissionsBite(const std::string& path) { return access(path.c_str(), W_OK) != 0; }

const OpenCase kOpenCases[] = {
    {"ReadOnlyFile",
     [](const std::string& path) {
       WriteFilledDatabase(path);
       fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       return PermissionsBite(path);
     },
     false},
    {"ReadOnlyFolder",
     [](const std::string& path) {
       WriteFilledDatabase(path);
       const fs::path folder = fs::path(path).parent_path();
       fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
       return PermissionsBite(folder.string());
     },
     false},
    {"NotADatabase",
     [](const std::string& path) {
       WriteFile(path, std::string(8192, 'x'));
       return true;
     },
     true},
    {"CorruptPage",
     [](const std::string& path) {
       WriteFilledDatabase(path);
       std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
       file.seekp(2 * 4096);
       file << std::string(4096, '\x5a');
       return true;
     },
     true},
};

class SqliteStoreOpenCaseTest : public SqliteStoreTest, public ::testing::WithParamInterface<OpenCase> {
 protected:
  void TearDown() override {
    fs::permissions(dir_.path(), fs::perms::owner_all);
    SqliteStoreTest::TearDown();
  }
};

TEST_P(SqliteStoreOpenCaseTest, OnlyADamagedFileIsMovedAside) {
  const std::string folder = dir_.File("saves");
  fs::create_directory(folder);
  const std::string path = folder + "/save.db";
  const bool made = GetParam().make(path);
  ASSERT_FALSE(HasFailure());
  if (!made) {
    fs::permissions(folder, fs::perms::owner_all);
    GTEST_SKIP() << "permissions don't stop this user's writes (root); run as another user";
  }
  const std::string original = ReadFile(path);
  log_.Clear();
  auto store = SqliteStore::Open(path);
  fs::permissions(folder, fs::perms::owner_all);
  ASSERT_EQ(log_.errorLines().size(), 1u);
  const std::string& line = log_.errorLines()[0];
  EXPECT_TRUE(NamesFile(line, path)) << line;
  if (GetParam().movedAside) {
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(ReadFile(path + ".corrupt-1"), original);
    EXPECT_TRUE(store->All().empty());
  } else {
    EXPECT_EQ(store, nullptr);
    EXPECT_EQ(line.find("unusable"), std::string::npos) << line;
    EXPECT_NE(line.find("left as it is"), std::string::npos) << line;
    EXPECT_EQ(ReadFile(path), original);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    // Writable again, the same save opens with everything in it.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    store = SqliteStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("key7", ""), std::string(300, 'a' + 7));
  }
}

INSTANTIATE_TEST_SUITE_P(Saves, SqliteStoreOpenCaseTest, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// RAII change of the working folder.
class ScopedWorkingFolder {
 public:
  explicit ScopedWorkingFolder(const std::string& folder) : old_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~ScopedWorkingFolder() { fs::current_path(old_); }
  ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
  ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

 private:
  fs::path old_;
};

// A save path is a file name, never an SQLite URI: "mode=ro" makes nothing read-only, and no
// folder called "file:..." is made.
TEST_F(SqliteStoreTest, ASavePathIsNeverTakenAsAUri) {
  const ScopedWorkingFolder here(dir_.path());
  {
    auto store = SqliteStore::Open("file:save.db?mode=ro");
    ASSERT_NE(store, nullptr);
    store->SetInt("install", 1);
  }
  EXPECT_TRUE(fs::is_regular_file(dir_.File("file:save.db?mode=ro")));
  EXPECT_FALSE(fs::exists(dir_.File("save.db")));
  {
    auto store = SqliteStore::Open("file:save.db?mode=ro");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("install", 0), 1);
  }
  EXPECT_EQ(log_.errorLines(), std::vector<std::string>{});

  const std::string uri = "file:" + dir_.File("deep/save.db") + "?mode=ro";
  EXPECT_EQ(SqliteStore::Open(uri), nullptr);
  ASSERT_EQ(log_.errorLines().size(), 1u);
  EXPECT_NE(log_.errorLines()[0].find(uri), std::string::npos) << log_.errorLines()[0];
  EXPECT_FALSE(fs::exists(dir_.File("file:")));
  EXPECT_FALSE(fs::exists(dir_.File("deep")));
}

}  // namespace

// A process killed inside an action's scope leaves the store as it was before the action;
// killed after the outermost scope ends, every write of the action is there.
TEST_F(SqliteStoreTest, AnActionKilledBeforeItsScopeEndsStoresNoneOfItsWrites) {
  for (const bool killInsideOuterScope : {true, false}) {
    fs::remove(path_);
    { ASSERT_NE(Reopen(), nullptr); }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = SqliteStore::Open(path_);
      if (!store) _exit(3);
      {
        engine::StoreTransaction action(*store);
        store->SetInt("_gold", 10);
        {
          engine::StoreTransaction inner(*store);  // a nested scope commits nothing of its own
          store->SetInt("UICarPosition_0", 2);
        }
        if (killInsideOuterScope) kill(getpid(), SIGKILL);
      }
      kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    auto store = Reopen();
    ASSERT_NE(store, nullptr);
    const int32_t expected = killInsideOuterScope ? -1 : 2;
    EXPECT_EQ(store->GetInt("UICarPosition_0", -1), expected) << killInsideOuterScope;
    EXPECT_EQ(store->GetInt("_gold", -1), killInsideOuterScope ? -1 : 10);
  }
}
