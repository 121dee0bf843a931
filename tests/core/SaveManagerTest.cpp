// The typed save wrapper: what each read gives for each kind of stored value, where writes
// go, and erasing.
#include "core/SaveManager.h"

#include "engine/base/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "tests/engine/FileSizeLimit.h"
#include "tests/engine/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Each test gets its own empty memory store. SaveManager holds the attached store statically, so
// TearDown detaches it before the fixture's destructor destroys store_.
class SaveManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { SaveManager::Attach(&store_); }
  void TearDown() override { SaveManager::Attach(nullptr); }

  engine::MemoryStore store_;
};

// Every read of key "k" after the case's writes.
struct ReadCase {
  const char* name;
  std::function<void()> write;
  // True for a stored integer of exactly 1: the rows for 2 and -1 read false, and so does the
  // float 1.0.
  bool loadBool;
  // False for a stored 0 as well as for an absent key. The IntZero row shows the difference
  // through loadInt, which gives the stored 0 there and not the default -7.
  bool containInt;
  // An empty text counts as not contained, although LoadString then returns "" and not "def".
  bool containString;
  int32_t loadInt;         // with default -7
  std::string loadString;  // with default "def"
  float loadFloat;         // with default -7.5
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class SaveManagerReadTest : public SaveManagerTest, public ::testing::WithParamInterface<ReadCase> {};

// The write runs here, not when the table is built, because the store is attached by SetUp just
// before the body. The defaults differ from every value the table stores, so a fallback can't pass
// for a stored value.
TEST_P(SaveManagerReadTest, EveryReadOfTheStoredValue) {
  const ReadCase& c = GetParam();
  c.write();
  EXPECT_EQ(SaveManager::LoadBool("k"), c.loadBool);
  EXPECT_EQ(SaveManager::ContainInt("k"), c.containInt);
  EXPECT_EQ(SaveManager::ContainString("k"), c.containString);
  EXPECT_EQ(SaveManager::LoadInt("k", -7), c.loadInt);
  EXPECT_EQ(SaveManager::LoadString("k", "def"), c.loadString);
  EXPECT_EQ(SaveManager::LoadFloat("k", -7.5f), c.loadFloat);
}

// A read of another kind falls back to its default and does not convert: the float 1.0 gives -7 as
// an integer, and the text "1" gives -7 too. A bool is the exception, since it is stored as the
// integer 1 or 0.
const ReadCase kReadCases[] = {
    {"Absent", [] {}, false, false, false, -7, "def", -7.5f},
    {"IntOne", [] { SaveManager::Save("k", 1); }, true, true, false, 1, "def", -7.5f},
    {"IntTwo", [] { SaveManager::Save("k", 2); }, false, true, false, 2, "def", -7.5f},
    {"IntMinusOne", [] { SaveManager::Save("k", -1); }, false, true, false, -1, "def", -7.5f},
    {"IntZero", [] { SaveManager::Save("k", 0); }, false, false, false, 0, "def", -7.5f},
    {"FlagTrue", [] { SaveManager::Save("k", true); }, true, true, false, 1, "def", -7.5f},
    {"FlagFalse", [] { SaveManager::Save("k", false); }, false, false, false, 0, "def", -7.5f},
    {"FloatOne", [] { SaveManager::Save("k", 1.0f); }, false, false, false, -7, "def", 1.0f},
    {"TextOne", [] { SaveManager::Save("k", "1"); }, false, false, true, -7, "1", -7.5f},
    {"TextEmpty", [] { SaveManager::Save("k", ""); }, false, false, false, -7, "", -7.5f},
    {"TextFromStdString", [] { SaveManager::Save("k", std::string("12345678901")); }, false, false, true, -7,
     "12345678901", -7.5f},
    {"TextThenInt",
     [] {
       SaveManager::Save("k", "abc");
       // The second write replaces the value and its kind, so the text "abc" is gone and
       // LoadString falls back to "def".
       SaveManager::Save("k", 2);
     },
     false, true, false, 2, "def", -7.5f},
    {"IntThenText",
     [] {
       SaveManager::Save("k", 1);
       SaveManager::Save("k", "abc");
     },
     false, false, true, -7, "abc", -7.5f},
};

// The case names become part of the test names, so each must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Values, SaveManagerReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveManagerTest, ReadsWithoutADefaultGiveTheKindsDefault) {
  struct Case {
    const char* key;
    int32_t loadInt;
    std::string loadString;
    float loadFloat;
  };
  SaveManager::Save("int", 5);
  SaveManager::Save("text", "5");
  SaveManager::Save("float", 2.5f);
  // The text "5" reads as 0 through LoadInt: without an explicit default, a mismatch of kinds
  // looks the same as an absent key.
  const Case cases[] = {
      {"absent", 0, "", 0.0f},
      {"int", 5, "", 0.0f},
      {"text", 0, "5", 0.0f},
      {"float", 0, "", 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(SaveManager::LoadInt(c.key), c.loadInt);
    EXPECT_EQ(SaveManager::LoadString(c.key), c.loadString);
    EXPECT_EQ(SaveManager::LoadFloat(c.key), c.loadFloat);
  }
}

TEST_F(SaveManagerTest, WritesGoToTheAttachedStoreInTheirKind) {
  SaveManager::Save("_level", 3);
  SaveManager::Save("giftmoney", 0.5f);
  // Stored as the integer 1, which the KindOf check below confirms; there is no separate bool kind
  // in the store.
  SaveManager::Save("havegift", true);
  SaveManager::Save("_gold", "1200");
  EXPECT_EQ(&SaveManager::Store(), &store_);
  EXPECT_EQ(store_.GetInt("_level", 0), 3);
  EXPECT_EQ(store_.GetFloat("giftmoney", 0.0f), 0.5f);
  EXPECT_EQ(store_.KindOf("havegift"), engine::ValueKind::Int);
  EXPECT_EQ(store_.GetInt("havegift", 0), 1);
  EXPECT_EQ(store_.GetString("_gold", ""), "1200");

  engine::MemoryStore other;
  SaveManager::Attach(&other);
  SaveManager::Save("_level", 4);
  EXPECT_EQ(other.GetInt("_level", 0), 4);
  // Switching stores affects later writes: the 4 lands in the new store and the old one keeps its
  // 3.
  EXPECT_EQ(store_.GetInt("_level", 0), 3);
}

TEST_F(SaveManagerTest, DeleteAllErasesEveryKey) {
  SaveManager::Save("FirstOpen", 1);
  SaveManager::Save("install", 1);
  SaveManager::Save("_gold", "50");
  SaveManager::Save("giftmoney", 1.5f);
  SaveManager::DeleteAll();
  EXPECT_TRUE(store_.All().empty());
  EXPECT_FALSE(SaveManager::ContainInt("install"));
  EXPECT_EQ(SaveManager::LoadString("_gold", "0"), "0");
}

TEST_F(SaveManagerTest, DetachedWritesStayOutOfTheDetachedStore) {
  // With no store attached a write still succeeds and can be read back, but store_ must not see
  // it; KindOf gives nullopt for a key that is absent.
  SaveManager::Attach(nullptr);
  SaveManager::Save("_level", 9);
  EXPECT_EQ(SaveManager::LoadInt("_level"), 9);
  EXPECT_EQ(store_.KindOf("_level"), std::nullopt);
}

// Saving stops working (a full disk): whoever listens hears it once per spell of failures, not
// per write, also when listening starts after the failure; the values stay readable meanwhile.
TEST(SaveManagerWriteFailure, ToldOncePerSpellAndToALateListenerToo) {
  // The write failures below are expected, so their messages are kept off stderr until the end of
  // the test.
  engine::SetLogToStderr(false);
  engine::CapturingSink log;
  TempDir dir;
  const std::string path = dir.File("save.db");
  auto store = engine::SqliteStore::Open(path);
  ASSERT_NE(store, nullptr);
  SaveManager::Attach(store.get());
  SaveManager::Save("_gold", "1");
  // Takes the larger of the database and its write-ahead log, because either file may be the one
  // that has to grow. Both must exist when this runs, since file_size throws for a missing file;
  // the save of "_gold" above comes first for that reason.
  const auto fullNow = [&] {
    return std::max(std::filesystem::file_size(path), std::filesystem::file_size(path + "-wal"));
  };
  int told = 0;
  {
    // Limits files to the present size, so that the next growth fails as on a full disk. The limit
    // is lifted at the end of the block.
    const ScopedFileSizeLimit full(fullNow());
    SaveManager::Save("_gold", "2");
    SaveManager::Save("UICarPosition_0", 3);
    EXPECT_EQ(told, 0);
    // The two failed saves above had nobody to tell. Registering delivers that one pending report
    // at once, so told goes from 0 to 1 here and not to 2.
    SaveManager::OnWriteFailure([&] { ++told; });
    EXPECT_EQ(told, 1) << "a failure before anyone listened is told to the first listener";
    for (int i = 0; i < 10; ++i) SaveManager::Save("_gold", std::to_string(10 + i));
    {
      // A failed group of writes belongs to the same spell of failures, so told must still be 1
      // after the block.
      const auto action = SaveManager::Transaction();
      SaveManager::Save("_level", 2);
      SaveManager::Save("_gold", "99");
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(SaveManager::LoadString("_gold"), "99");
    EXPECT_EQ(SaveManager::LoadInt("UICarPosition_0"), 3);
    EXPECT_EQ(SaveManager::LoadInt("_level"), 2);
  }
  // The first write with room again also brings down what was held back, hence no unsaved values
  // remain. It ends the spell, which is why the next failure is told anew and told reaches 2.
  SaveManager::Save("install", 1);
  EXPECT_EQ(store->UnsavedCount(), 0u);
  {
    const ScopedFileSizeLimit full(fullNow());
    SaveManager::Save("_gold", "100");
    SaveManager::Save("_gold", "101");
  }
  EXPECT_EQ(told, 2);
  // The listener captures the local told by reference, so it has to be removed before the test
  // returns.
  SaveManager::OnWriteFailure(nullptr);
  // Detached before the store is destroyed below, so that SaveManager doesn't keep a pointer to
  // it.
  SaveManager::Attach(nullptr);
  EXPECT_TRUE(store->RetryUnsaved());
  // Closing and reopening makes the last checks read from the file and not from values the old
  // store still held in memory.
  store.reset();
  store = engine::SqliteStore::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("_gold", ""), "101");
  EXPECT_EQ(store->GetInt("_level", 0), 2);
  engine::SetLogToStderr(true);
}

}  // namespace

namespace {

// At namespace scope so that the report lambdas can count without capturing anything.
int installReports = 0;

// The install check with a counting report in place of the publisher bridge's.
class InstallCheckTest : public SaveManagerTest {
 protected:
  void SetUp() override {
    SaveManagerTest::SetUp();
    installReports = 0;
    // SetInstallReport returns the report it replaces; TearDown puts that one back so that other
    // tests see it unchanged.
    previous_ = SaveManager::SetInstallReport([] { ++installReports; });
  }
  void TearDown() override {
    SaveManager::SetInstallReport(previous_);
    SaveManagerTest::TearDown();
  }

  SaveManager::InstallReport previous_ = nullptr;
};

TEST_F(InstallCheckTest, ReportsThroughTheHookOnceAndMarksTheInstall) {
  SaveManager::CheckInstall();
  // The first call stored "install" as 1, and that mark keeps the second from reporting again.
  SaveManager::CheckInstall();
  EXPECT_EQ(installReports, 1);
  EXPECT_EQ(SaveManager::LoadInt("install"), 1);
}

TEST_F(InstallCheckTest, WithoutAReportTheInstallStaysUnmarkedForALaterStart) {
  SaveManager::SetInstallReport(nullptr);
  // With no report to call, the mark must stay unset. If it were written here, the later call with
  // a report would find the install already marked and the report would be lost.
  SaveManager::CheckInstall();
  EXPECT_FALSE(SaveManager::ContainInt("install"));
  SaveManager::SetInstallReport([] { ++installReports; });
  SaveManager::CheckInstall();
  EXPECT_EQ(installReports, 1);
  EXPECT_EQ(SaveManager::LoadInt("install"), 1);
}

}  // namespace
