// The SQLite store's own duties: values survive reopening, damaged files are moved aside
// and never overwritten, write failures are logged, and the default file location.
#include "engine/SqliteStore.h"

#include "engine/Log.h"
#include "tests/engine/StoreExpectations.h"
#include "tests/engine/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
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
#include <sstream>
#include <ostream>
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

// Caps the size of any file this process writes, as a full disk would.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~ScopedFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

TEST_F(SqliteStoreTest, FailedWriteIsLoggedAndKeepsTheOldValue) {
  auto store = Reopen();
  ASSERT_NE(store, nullptr);
  store->SetString("_gold", "100");
  {
    const ScopedFileSizeLimit full(256 * 1024);
    store->SetString("_gold", std::string(1024 * 1024, '9'));
  }
  ASSERT_EQ(log_.errorLines().size(), 1u);
  EXPECT_NE(log_.errorLines()[0].find("\"_gold\""), std::string::npos) << log_.errorLines()[0];
  EXPECT_EQ(store->GetString("_gold", ""), "100");

  store->SetString("_gold", "101");
  EXPECT_EQ(store->GetString("_gold", ""), "101");
  EXPECT_TRUE(store->QuickCheckOk());
  store.reset();
  store = Reopen();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("_gold", ""), "101");
  EXPECT_EQ(log_.errorLines().size(), 1u);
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
