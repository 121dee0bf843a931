/*
 * Checks a list that builds its records in place: their addresses survive growth, each record is
 * deleted exactly once, and the iterators serve the standard algorithms. Counted supplies the
 * evidence through a static count of live objects, which the fixture sets to zero before each test
 * because the tests share it.
 */
#include "engine/base/RecordList.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Counts the records alive, so a lost or doubled delete shows.
struct Counted {
  static inline int alive = 0;
  int value = 0;
  explicit Counted(int v = 0) : value(v) { ++alive; }
  // Deleting the copy also leaves no implicit move, so a list that relocated its records by
  // copying or moving them would not compile with this type.
  Counted(const Counted&) = delete;
  ~Counted() { --alive; }
};

class RecordListTest : public ::testing::Test {
 protected:
  void SetUp() override { Counted::alive = 0; }
};

TEST_F(RecordListTest, RecordsStayWhereTheyAreWhileMoreAreAdded) {
  RecordList<Counted> list;
  Counted& first = list.emplace_back(7);
  std::vector<const Counted*> addresses{&first};
  for (int i = 1; i < 200; ++i) addresses.push_back(&list.emplace_back(i));
  ASSERT_EQ(list.size(), 200u);
  for (size_t i = 0; i < addresses.size(); ++i) EXPECT_EQ(&list[i], addresses[i]) << i;
  EXPECT_EQ(first.value, 7);
  EXPECT_EQ(&list.front(), &first);
  EXPECT_EQ(list.back().value, 199);
}

TEST_F(RecordListTest, ClearAndDestructionDeleteEveryRecordOnce) {
  {
    RecordList<Counted> list;
    for (int i = 0; i < 5; ++i) list.emplace_back(i);
    EXPECT_EQ(Counted::alive, 5);
    list.clear();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_TRUE(list.empty());
    list.clear();
    EXPECT_EQ(Counted::alive, 0) << "a second clear deletes nothing";
    // Refilling shows that the list can be used after clear. These three stay in it, so the
    // closing brace puts the destructor to work.
    for (int i = 0; i < 3; ++i) list.emplace_back(i);
    EXPECT_EQ(Counted::alive, 3);
  }
  EXPECT_EQ(Counted::alive, 0) << "the list deletes what it still holds";
}

TEST_F(RecordListTest, WalksInOrderAddedWithTheStandardAlgorithms) {
  RecordList<Counted> list;
  for (int v : {4, 1, 6, 3}) list.emplace_back(v);
  std::vector<int> seen;
  for (Counted& record : list) seen.push_back(record.value);
  EXPECT_EQ(seen, (std::vector<int>{4, 1, 6, 3}));
  // 4, 6 and 3 exceed 2 and 1 does not, hence three.
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const Counted& c) { return c.value > 2; }), 3);
  EXPECT_EQ(list.end() - list.begin(), 4);
  EXPECT_EQ(list.begin()[2].value, 6);
  auto last = list.end();
  --last;
  EXPECT_EQ(last->value, 3);
  EXPECT_EQ(std::find_if(list.begin(), list.end(), [](const Counted& c) { return c.value == 9; }),
            list.end());
}

}  // namespace
