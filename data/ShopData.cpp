/*
 * Keeps purchase counts per car level and turns them into prices and a quick-buy choice. Load
 * fills both lists from the save store, and it has to run before a purchase is recorded, because
 * each purchase rewrites the whole stored text from the list in memory. The price methods look up
 * the car's Shop row and scale its base price by the count. getFirstCarId compares those gold
 * prices across levels, so each gold purchase can change what it offers next.
 */
#include "data/ShopData.h"

#include "core/GameTables.h"
#include "core/SaveManager.h"
#include "core/StoredKeys.h"
#include "core/TableColumns.h"
#include "data/GameData.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Gives 0 for a level that has no entry, which the price methods take as never bought.
int CountOf(const ShopData::LevelCounts& counts, int level) {
  const auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& p) { return p.first == level; });
  return it == counts.end() ? 0 : it->second;
}

// Truncates toward zero; prices past the 64-bit range stay at its top instead of wrapping.
int64_t TruncateToInt64(double value) {
  // As a double this constant rounds to 2^63, one past the largest int64_t, so the test below with
  // >= catches the first value the cast could not hold.
  constexpr double kTop = 9223372036854775807.0;
  if (value >= kTop) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(value);
}

ShopData::LevelCounts ReadCounts(std::string_view key) {
  const std::string text = SaveManager::LoadString(key);
  size_t badPairs = 0;
  ShopData::LevelCounts counts = ShopData::ParseCounts(text, badPairs);
  if (badPairs > 0) {
    engine::LogError("stored \"" + std::string(key) + "\" is damaged: \"" + text + "\"; skipped " +
                     std::to_string(badPairs) + " bad pair(s)");
  }
  return counts;
}

// Raises the level's count or appends it with 1, then stores the full list. Buying level 5 with
// {3: 2} in memory stores "3,2,5,1".
void CountPurchase(ShopData::LevelCounts& counts, int id, std::string_view key) {
  const auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& p) { return p.first == id; });
  if (it != counts.end()) {
    ++it->second;
  } else {
    counts.emplace_back(id, 1);
  }
  std::string text;
  for (const auto& [level, count] : counts) {
    if (!text.empty()) text.push_back(',');
    text += std::to_string(level);
    text.push_back(',');
    text += std::to_string(count);
  }
  SaveManager::Save(key, text);
}

}  // namespace

// "3,2,5,1": level, count, level, count.
ShopData::LevelCounts ShopData::ParseCounts(std::string_view text, size_t& badPairs) {
  LevelCounts counts;
  badPairs = 0;
  if (text.empty()) return counts;
  const std::vector<std::string_view> fields = SplitOn(text, ",");
  for (size_t i = 0; i < fields.size(); i += 2) {
    const std::optional<int> level = ParseInt(fields[i]);
    // A last level without a count is a bad pair: "3,2,5" keeps level 3 with 2 and reports one.
    const std::optional<int> count = i + 1 < fields.size() ? ParseInt(fields[i + 1]) : std::nullopt;
    if (!level || !count || *count < 0 || CountOf(counts, *level) != 0) {
      ++badPairs;
      continue;
    }
    counts.emplace_back(*level, *count);
  }
  return counts;
}

void ShopData::Load() {
  // A second read would replace the lists in memory, so only the first call reaches the store.
  if (loaded_) return;
  loaded_ = true;
  goldBuyCount = ReadCounts(StoredKey::goldBuyCount);
  diamondBuyCount = ReadCounts(StoredKey::diamondBuyCount);
}

void ShopData::GoldBuyCar(int id) { CountPurchase(goldBuyCount, id, StoredKey::goldBuyCount); }

void ShopData::DiamondBuyCar(int id) { CountPurchase(diamondBuyCount, id, StoredKey::diamondBuyCount); }

int64_t ShopData::getNeedGold(int carId) const {
  const auto found = GameData::shopData.find(carId);
  // A level the table lacks can't be bought: a 0 would make it free.
  if (found == GameData::shopData.end()) return std::numeric_limits<int64_t>::max();
  const Row& row = found->second;
  const int64_t base = FieldInt64(row, ShopCol::goldPrice);
  const int n = CountOf(goldBuyCount, carId);
  // Returning the integer itself keeps large base prices exact, with no detour through double.
  if (n == 0) return base;
  // Growth compounds: base 100, growth 1.5 and two purchases give 100 * 2.25 = 225.
  return TruncateToInt64(static_cast<double>(base) * std::pow(FieldDouble(row, ShopCol::goldPriceGrowth), n));
}

int64_t ShopData::getNeedDiamond(int carId) const {
  const auto found = GameData::shopData.find(carId);
  if (found == GameData::shopData.end()) return std::numeric_limits<int64_t>::max();
  const Row& row = found->second;
  const int64_t base = FieldInt64(row, ShopCol::diamondPrice);
  const int n = CountOf(diamondBuyCount, carId);
  if (n == 0) return base;
  // Growth is linear here: base 10, step 5 and three purchases give 25.
  return TruncateToInt64(static_cast<double>(base) + FieldDouble(row, ShopCol::diamondPriceStep) * n);
}

int ShopData::getFirstCarId() const {
  const int m = GameData::instance().maxCarLevel();
  const auto found = GameData::shopData.find(m);
  if (found == GameData::shopData.end()) return 1;
  // The suggestion stays a level of the table.
  const int suggested =
      std::clamp(FieldInt(found->second, ShopCol::topBuyableLevel), 1, std::max(1, GameData::TopCarLevel()));
  if (suggested < 2) return suggested;
  int best = suggested;
  int64_t bestCost = getNeedGold(suggested);
  // Looks four to eight levels below the highest car and always under the suggestion. With a
  // highest car below level 5 the range is empty and the suggestion stands.
  for (int carId = std::max(1, m - 8); carId <= std::min(suggested - 1, m - 4); ++carId) {
    const int k = suggested - carId;
    // Prices all 2^k cars at the current price. With 7 suggested at 250, level 5 at 40 costs 4 *
    // 40 = 160 and wins. The strict comparison below leaves a tie with the earlier choice.
    const int64_t cost = TruncateToInt64(std::ldexp(static_cast<double>(getNeedGold(carId)), k));
    if (cost < bestCost && carId != videoCarOffered) {
      best = carId;
      bestCost = cost;
    }
  }
  return best;
}
