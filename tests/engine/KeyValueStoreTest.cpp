// Behaviour every key-value store shares, run against the in-memory and the SQLite store.
#include "engine/store/KeyValueStore.h"

#include "engine/base/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "tests/engine/StoreExpectations.h"
#include "tests/engine/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace store_test;
using engine::KeyValueStore;
using engine::StoredValue;
using engine::ValueKind;

// One kind of store under test. The maker receives the test's directory so that a store kept on
// disk has somewhere to put its file; the in-memory one ignores it.
struct StoreMaker {
  const char* name;
  std::function<std::unique_ptr<KeyValueStore>(const TempDir&)> make;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const StoreMaker& c, std::ostream* os) { *os << c.name; }

const StoreMaker kMakers[] = {
    {"Memory", [](const TempDir&) { return std::make_unique<engine::MemoryStore>(); }},
    {"Sqlite",
     [](const TempDir& dir) -> std::unique_ptr<KeyValueStore> {
       return engine::SqliteStore::Open(dir.File("save.db"));
     }},
};

// Runs each test body once per maker, on a new fixture and thus a new store. Members are destroyed
// in reverse order, so store_ goes before the directory that may hold its file; keep it declared
// last.
class KeyValueStoreTest : public ::testing::TestWithParam<StoreMaker> {
 protected:
  void SetUp() override {
    engine::SetLogToStderr(false);
    // A fatal failure in SetUp stops gtest from running the test body, which is why the bodies can
    // dereference store_ unchecked.
    ASSERT_FALSE(dir_.path().empty());
    store_ = GetParam().make(dir_);
    ASSERT_NE(store_, nullptr);
  }
  void TearDown() override {
    // An error logged along the way fails the test even if the values came out right. Comparing
    // with an empty list prints the offending lines.
    EXPECT_EQ(log_.errorLines(), std::vector<std::string>{});
    engine::SetLogToStderr(true);
  }

  TempDir dir_;
  engine::CapturingSink log_;
  std::unique_ptr<KeyValueStore> store_;
};

TEST_P(KeyValueStoreTest, EveryValueReadsBackExactlyInItsOwnKindOnly) {
  const auto entries = MixedEntries();
  // Everything is written before the first read, so a write that disturbs another key is noticed.
  WriteAll(*store_, entries);
  for (const auto& v : entries) ExpectHolds(*store_, v);
}

TEST_P(KeyValueStoreTest, AllListsEveryEntrySortedByKey) {
  auto entries = MixedEntries();
  WriteAll(*store_, entries);
  // std::string compares byte by byte, so the expected order puts "B" before "a".
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  EXPECT_EQ(AsTuples(store_->All()), AsTuples(entries));
}

// A value of `kind` under "k" that differs from every first value written there.
StoredValue Replacement(ValueKind kind) {
  // The new values differ from the 42 used first, so a write that was ignored shows up even when
  // the kind stays the same.
  switch (kind) {
    case ValueKind::Int:
      return IntEntry("k", 7);
    case ValueKind::Float:
      return FloatEntry("k", -0.25f);
    case ValueKind::Text:
      return TextEntry("k", "7");
  }
  return {};
}

TEST_P(KeyValueStoreTest, WritingAKeyReplacesItsValueAndKind) {
  // All three spell 42, leaving the kind as the main difference between them.
  const StoredValue firsts[] = {IntEntry("k", 42), FloatEntry("k", 42.0f), TextEntry("k", "42")};
  for (const auto& first : firsts) {
    for (ValueKind kind : {ValueKind::Int, ValueKind::Float, ValueKind::Text}) {
      const StoredValue second = Replacement(kind);
      SCOPED_TRACE(::testing::Message()
                   << "kind " << static_cast<int>(first.kind) << " then " << static_cast<int>(kind));
      // This also overwrites what the previous round left, so the nine rounds need no clearing in
      // between.
      Write(*store_, first);
      Write(*store_, second);
      ExpectHolds(*store_, second);
      // A store that kept one entry per kind would list two here.
      EXPECT_EQ(store_->All().size(), 1u);
    }
  }
}

TEST_P(KeyValueStoreTest, KeysMatchExactly) {
  store_->SetString("_gold", "100");
  // Near misses in case, spaces and length. Matching with SQL LIKE would fail: SQLite ignores
  // ASCII case there and treats an underscore as any one character, so "_Gold" would find "_gold".
  for (const char* near : {"_Gold", "gold", "_gold ", " _gold", "_gol", ""}) ExpectAbsent(*store_, near);
  ExpectHolds(*store_, TextEntry("_gold", "100"));
}

TEST_P(KeyValueStoreTest, DeleteAllErasesEveryKeyAndTheStoreGoesOn) {
  const auto entries = MixedEntries();
  WriteAll(*store_, entries);
  store_->DeleteAll();
  EXPECT_TRUE(store_->All().empty());
  for (const auto& v : entries) ExpectAbsent(*store_, v.key);

  // The store must stay usable after being emptied, without being opened again.
  store_->SetInt("FirstOpen", 1);
  ExpectHolds(*store_, IntEntry("FirstOpen", 1));
}

// The maker's name becomes the suffix of the test name in place of an index. gtest accepts only
// unique names made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreTest, ::testing::ValuesIn(kMakers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
