// Stored levels, car ids and the race level outside their tables: each is brought back into
// range with one error line, stored again, and the game goes on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameControl.h"
#include "core/SaveManager.h"
#include "data/GameData.h"
#include "garage/MainPanel.h"
#include "garage/UICarPosition.h"
#include "support/GarageFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

int TopOf(const auto& table) {
  int top = 0;
  for (const auto& entry : table) top = std::max(top, entry.first);
  return top;
}

struct RangeCase {
  const char* key;
  int stored;
  // -1: the table's top.
  int used;
  bool levelTable = false;
};

// The repair lines; other services log their own.
std::vector<std::string> StoredErrors(const engine::CapturingSink& log) {
  std::vector<std::string> lines;
  for (const std::string& l : log.errorLines()) {
    if (l.starts_with("stored ")) lines.push_back(l);
  }
  return lines;
}

std::string Describe(const RangeCase& c) { return std::string(c.key) + "=" + std::to_string(c.stored); }

class StoredRangeTest : public GarageFixture, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(StoredRangeTest, IsBroughtIntoItsTableWithOneErrorAndStored) {
  const RangeCase& c = GetParam();
  SCOPED_TRACE(Describe(c));
  const int used =
      c.used >= 0 ? c.used : (c.levelTable ? TopOf(GameData::levelData) : TopOf(GameData::shopData));
  Seed({3, 2}, 100, 3);
  SaveManager::Save(c.key, c.stored);
  OpenGarage();
  RunSeconds(1.0f);

  const std::string line = std::string("stored \"") + c.key +
                           "\" is out of range: " + std::to_string(c.stored) + "; using " +
                           std::to_string(used);
  EXPECT_THAT(StoredErrors(log), ElementsAre(line));
  EXPECT_EQ(SaveManager::LoadInt(c.key), used) << "the repaired value is stored";
  GameData& data = GameData::instance();
  const std::string key = c.key;
  if (key == "_level") {
    EXPECT_EQ(data.level(), used);
  }
  if (key == "_maxCarLevel") {
    EXPECT_EQ(data.maxCarLevel(), used);
  }
  if (key == "_selectCar") {
    EXPECT_EQ(data.selectCar(), used);
    EXPECT_EQ(garage().Avatar->child(0)->name(), std::to_string(used));
  }
  if (key == "UICarPosition_3") {
    EXPECT_EQ(Yard()[3], used);
  }

  // A second start reads the stored repair and says nothing more.
  log.Clear();
  GameData::ResetInstance();
  garage().ButtonOpen();
  RunFrames(2);
  EXPECT_THAT(StoredErrors(log), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Values, StoredRangeTest,
                         ::testing::Values(RangeCase{"_maxCarLevel", 99, -1},
                                           RangeCase{"_maxCarLevel", -3, 1}, RangeCase{"_maxCarLevel", 0, 1},
                                           RangeCase{"_selectCar", 99, -1}, RangeCase{"_selectCar", -3, 1},
                                           RangeCase{"UICarPosition_3", 99, -1},
                                           RangeCase{"UICarPosition_3", -1, 0},
                                           RangeCase{"_level", 99999, -1, true},
                                           RangeCase{"_level", -3, 1, true}, RangeCase{"_level", 0, 1, true}),
                         [](const auto& info) {
                           std::string name = Describe(info.param);
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

using ShorterShopTest = GarageFixture;

// A save made with more Shop rows than the table now has (a --data folder with fewer rows).
TEST_F(ShorterShopTest, ASaveBeyondTheTableIsKeptAtItsTopAndPlays) {
  constexpr int kRows = 10;
  std::erase_if(GameData::shopData, [](const auto& entry) { return entry.first > kRows; });
  Seed({20, 5, 0, 36}, 100, 20);
  OpenGarage();
  RunSeconds(1.0f);

  EXPECT_EQ(Yard()[0], kRows);
  EXPECT_EQ(Yard()[1], 5);
  EXPECT_EQ(Yard()[3], kRows);
  EXPECT_EQ(GameData::instance().maxCarLevel(), kRows);
  EXPECT_EQ(GameData::instance().selectCar(), kRows);
  for (const char* key : {"UICarPosition_0", "UICarPosition_3", "_maxCarLevel", "_selectCar"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(SaveManager::LoadInt(key), kRows);
    EXPECT_EQ(std::count_if(
                  log.errorLines().begin(), log.errorLines().end(),
                  [&](const std::string& l) { return l.starts_with(std::string("stored \"") + key + "\""); }),
              1);
  }
  EXPECT_EQ(StoredErrors(log).size(), 4u);
  EXPECT_GT(garage().secondGold, 0) << "the kept cars earn";

  // The two top cars can't merge past the table.
  DragToSlot(0, 3);
  RunSeconds(0.5f);
  EXPECT_EQ(Yard()[0], kRows);
  EXPECT_EQ(Yard()[3], kRows);
  EXPECT_EQ(SaveManager::LoadInt("_maxCarLevel"), kRows);

  // The road's end gate; the rest of the road is not needed to leave the garage.
  GameControl::GetInstance()->menObj = &scene().CreateObject("men");
  garage().StartGame();
  RunSeconds(1.0f);
  EXPECT_FALSE(garage().gameObject().activeSelf());
}

}  // namespace
