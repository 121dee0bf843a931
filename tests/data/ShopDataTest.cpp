/*
 * Checks the shop's prices, its stored purchase counts and its choice of the quick-buy car. Tests
 * put rows built by ShopRow into GameData::shopData, optionally store count texts, and then call
 * Load before asking for prices. A purchase raises the level's count and writes the whole list
 * back to the store, and the next price is derived from the table row and that count. The
 * quick-buy choice combines these prices with the highest car level and the car currently offered
 * for a video.
 */
#include "data/ShopData.h"

#include "core/SaveManager.h"
#include "data/GameData.h"
#include "support/GameFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A Shop row with the columns prices read: 4 gold base, 5 gold factor, 6 diamond base,
// 7 diamond step, 8 suggested level.
Row ShopRow(int level, int64_t goldBase, const std::string& factor = "1.5", int64_t diamondBase = 10,
            const std::string& step = "2.5", int suggested = 1) {
  // The table holds text, so the numbers are converted. The position is what counts: the first
  // four entries only push the gold base to column 4.
  return {std::to_string(level),
          "Car",
          "10",
          "2",
          std::to_string(goldBase),
          factor,
          std::to_string(diamondBase),
          step,
          std::to_string(suggested)};
}

class ShopDataTest : public GameFixture {
 protected:
  // videoCarOffered is static, so a value set by one test would otherwise carry over into the
  // next.
  ~ShopDataTest() override { ShopData::videoCarOffered = 0; }

  // Fill the store before calling this: once the shop is loaded, a further Load() ignores changed
  // texts.
  ShopData& Loaded() {
    shop.Load();
    return shop;
  }

  ShopData shop;
};

TEST_F(ShopDataTest, WithoutPurchasesThePriceIsTheBase) {
  GameData::shopData[2] = ShopRow(2, 777, "1.5", 40);
  EXPECT_EQ(Loaded().getNeedGold(2), 777);
  EXPECT_EQ(shop.getNeedDiamond(2), 40);
}

// The factor is applied once per purchase: 100 × 1.5 = 150, × 1.5 = 225, × 1.5 = 337.5, and the
// fraction is cut off.
TEST_F(ShopDataTest, GoldPriceRisesByTheFactorPerPurchaseTruncated) {
  GameData::shopData[1] = ShopRow(1, 100, "1.5");
  Loaded();
  std::vector<int64_t> prices;
  for (int i = 0; i < 3; ++i) {
    shop.GoldBuyCar(1);
    prices.push_back(shop.getNeedGold(1));
  }
  EXPECT_THAT(prices, ElementsAre(150, 225, 337));
}

// The step is multiplied by the count and added to the base before cutting: 12.5, 15 and 17.5 give
// 12, 15 and 17. Adding 2.5 to the price already cut would give 14 for the second purchase.
TEST_F(ShopDataTest, DiamondPriceRisesByTheStepPerPurchaseTruncated) {
  GameData::shopData[1] = ShopRow(1, 100, "1.5", 10, "2.5");
  Loaded();
  std::vector<int64_t> prices;
  for (int i = 0; i < 3; ++i) {
    shop.DiamondBuyCar(1);
    prices.push_back(shop.getNeedDiamond(1));
  }
  EXPECT_THAT(prices, ElementsAre(12, 15, 17));
  EXPECT_EQ(shop.getNeedGold(1), 100) << "diamond purchases leave the gold price";
}

// 4e18 × 3 is 1.2e19, above the int64_t maximum of about 9.22e18. The price has to stop there,
// because a wrapped value could turn negative and make the car affordable.
TEST_F(ShopDataTest, HugePriceStaysAtTheTopOfTheRange) {
  GameData::shopData[1] = ShopRow(1, 4'000'000'000'000'000'000, "3");
  Loaded().GoldBuyCar(1);
  EXPECT_EQ(shop.getNeedGold(1), std::numeric_limits<int64_t>::max());
}

// The text is a flat list of level,count pairs. Buying level 3 again raises its count in place, so
// it stays ahead of level 5 and "3,2,5,1" means two of level 3 and one of level 5. The reloaded
// shop keeps that order when it writes again.
TEST_F(ShopDataTest, CountsAreStoredInFirstPurchaseOrderAndReadBack) {
  Loaded();
  shop.GoldBuyCar(3);
  shop.GoldBuyCar(5);
  shop.GoldBuyCar(3);
  shop.DiamondBuyCar(12);
  EXPECT_EQ(SaveManager::LoadString("_goldBuyCount"), "3,2,5,1");
  EXPECT_EQ(SaveManager::LoadString("_diamondBuyCount"), "12,1");

  ShopData reloaded;
  reloaded.Load();
  EXPECT_THAT(reloaded.goldBuyCount, ElementsAre(std::pair{3, 2}, std::pair{5, 1}));
  EXPECT_THAT(reloaded.diamondBuyCount, ElementsAre(std::pair{12, 1}));
  reloaded.GoldBuyCar(5);
  EXPECT_EQ(SaveManager::LoadString("_goldBuyCount"), "3,2,5,2");
}

// A second Load() must not replace counts that are already in memory with the store's text.
TEST_F(ShopDataTest, LoadingTwiceKeepsWhatWasLoaded) {
  SaveManager::Save("_goldBuyCount", "3,2");
  Loaded();
  SaveManager::Save("_goldBuyCount", "7,7");
  shop.Load();
  EXPECT_THAT(shop.goldBuyCount, ElementsAre(std::pair{3, 2}));
}

TEST_F(ShopDataTest, NoStoredTextMeansNoPurchases) {
  SaveManager::Save("_goldBuyCount", "");
  Loaded();
  EXPECT_THAT(shop.goldBuyCount, IsEmpty());
  EXPECT_THAT(shop.diamondBuyCount, IsEmpty());
  EXPECT_THAT(log.errorLines(), IsEmpty());
}

// A stored text, the pairs that survive it, and the number of pairs reported as bad.
struct DamagedCounts {
  const char* text;
  ShopData::LevelCounts kept;
  int badPairs;
};

class DamagedCountsTest : public ShopDataTest, public ::testing::WithParamInterface<DamagedCounts> {};

// One summary line is logged for the whole text, not one per bad pair. The intact diamond text
// shows that damage in one list does not stop the other from loading.
TEST_P(DamagedCountsTest, BadPairsAreLoggedAndSkipped) {
  const DamagedCounts& c = GetParam();
  SaveManager::Save("_goldBuyCount", c.text);
  SaveManager::Save("_diamondBuyCount", "4,1");
  Loaded();
  EXPECT_EQ(shop.goldBuyCount, c.kept);
  EXPECT_THAT(shop.diamondBuyCount, ElementsAre(std::pair{4, 1})) << "the other map still loads";
  EXPECT_THAT(log.errorLines(), ElementsAre(std::string("stored \"_goldBuyCount\" is damaged: \"") + c.text +
                                            "\"; skipped " + std::to_string(c.badPairs) + " bad pair(s)"));
}

// Texts are taken two entries at a time. An odd entry at the end is one bad pair, and so is the
// empty one after a trailing comma. A repeated level keeps its first count, so "3,2,3,4" leaves
// {3, 2}. Negative counts, blanks inside an entry and levels too large for int are refused as
// well, and good pairs after a bad one are still read.
INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedCountsTest,
    ::testing::Values(DamagedCounts{"3,2,5", {{3, 2}}, 1}, DamagedCounts{"3,x,5,1", {{5, 1}}, 1},
                      DamagedCounts{"a,b,c,d", {}, 2}, DamagedCounts{"3,2,3,4", {{3, 2}}, 1},
                      DamagedCounts{"3,-2,5,1", {{5, 1}}, 1}, DamagedCounts{"3,2,", {{3, 2}}, 1},
                      DamagedCounts{",", {}, 1}, DamagedCounts{"3 ,2", {}, 1},
                      DamagedCounts{"99999999999,1", {}, 1}));

// Quick-buy choice. Every level has the same factor; prices differ per level.
struct FirstCarCase {
  const char* name;
  int maxCarLevel;
  int suggested;
  std::map<int, int64_t> prices;  // levels not listed cost 1e9
  int videoCar;
  int expected;
};

class FirstCarTest : public ShopDataTest, public ::testing::WithParamInterface<FirstCarCase> {};

// A lower car is compared by what enough copies to merge up to the suggested level cost, doubling
// per level: level 5 at 200 costs 4 × 200 = 800 and beats 1000, while at 250 it ties and the
// suggestion stays. Levels are tried upwards, so 4 at 100 × 8 wins over 6 at 400 × 2. A car
// offered for a video is skipped as a candidate, but not as the suggestion.
TEST_P(FirstCarTest, PicksTheCheapestWayToTheSuggestedLevel) {
  const FirstCarCase& c = GetParam();
  // All levels get a row, and the unlisted ones are priced so high that they cannot win.
  for (int level = 1; level <= 16; ++level) {
    const auto it = c.prices.find(level);
    GameData::shopData[level] = ShopRow(level, it == c.prices.end() ? 1'000'000'000 : it->second);
  }
  // The suggestion is read from the row of the highest owned level, not from the row of the
  // suggested car.
  GameData::shopData[c.maxCarLevel][8] = std::to_string(c.suggested);
  SaveManager::Save("_maxCarLevel", c.maxCarLevel);
  ShopData::videoCarOffered = c.videoCar;
  EXPECT_EQ(Loaded().getFirstCarId(), c.expected);
}

// With M = 10 the window is levels 2..6. Suggested level 7 at 1000: level 6 costs 2x its
// price, level 5 4x, level 4 8x, level 3 16x, level 2 32x.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstCarTest,
    ::testing::Values(
        FirstCarCase{"SuggestedWhenNothingIsCheaper", 10, 7, {{7, 1000}}, 0, 7},
        FirstCarCase{"CheaperLowerLevel", 10, 7, {{7, 1000}, {5, 200}}, 0, 5},
        FirstCarCase{"CheapestOfSeveral", 10, 7, {{7, 1000}, {6, 450}, {5, 200}, {3, 40}}, 0, 3},
        FirstCarCase{"TieKeepsTheSuggested", 10, 7, {{7, 1000}, {5, 250}}, 0, 7},
        FirstCarCase{"TieKeepsTheLowerFoundFirst", 10, 7, {{7, 1000}, {4, 100}, {6, 400}}, 0, 4},
        FirstCarCase{"BelowTheWindowIsIgnored", 10, 7, {{7, 1000}, {1, 1}}, 0, 7},
        FirstCarCase{"LowestInTheWindow", 10, 7, {{7, 1000}, {2, 31}}, 0, 2},
        FirstCarCase{"AboveTheWindowIsIgnored", 10, 8, {{8, 1000}, {7, 1}}, 0, 8},
        FirstCarCase{"HighestInTheWindow", 10, 8, {{8, 1000}, {6, 249}}, 0, 6},
        FirstCarCase{"VideoCarIsNotOffered", 10, 7, {{7, 1000}, {5, 200}, {6, 400}}, 5, 6},
        FirstCarCase{"SuggestedIsOfferedEvenAsVideoCar", 10, 7, {{7, 1000}}, 7, 7},
        FirstCarCase{"SmallHighestLevelHasNoCandidates", 4, 3, {{3, 1000}, {1, 1}, {2, 1}}, 0, 3},
        FirstCarCase{"SuggestedBelowTwo", 10, 1, {{1, 1000}, {2, 1}}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Level 5 wins at first with 200 × 4 = 800 against 1000. The choice has to use the current price,
// so one purchase is enough to tip it back to the suggested level 7.
TEST_F(ShopDataTest, PurchasesMakeAQuickBuyCandidateDearer) {
  for (int level = 1; level <= 10; ++level) GameData::shopData[level] = ShopRow(level, 1'000'000'000);
  // This sets the suggestion for highest level 10. Rows 7 and 5 are then replaced by cheap ones,
  // and the rest stay out of reach.
  GameData::shopData[10][8] = "7";
  GameData::shopData[7] = ShopRow(7, 1000);
  GameData::shopData[5] = ShopRow(5, 200, "1.5");
  SaveManager::Save("_maxCarLevel", 10);
  Loaded();
  EXPECT_EQ(shop.getFirstCarId(), 5);
  shop.GoldBuyCar(5);  // 300 × 4 = 1200 > 1000
  EXPECT_EQ(shop.getFirstCarId(), 7);
}

}  // namespace
