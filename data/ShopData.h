#pragma once
// How many cars of each level were bought with gold and with diamonds, the prices that rise
// with those counts, and the car the main screen's quick-buy button offers.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

class ShopData {
 public:
  // Pairs of car level and count, in the order the levels were first bought (the stored order).
  using LevelCounts = std::vector<std::pair<int, int>>;

  // Level of the car the main screen currently offers for a video, 0 while no offer is
  // active. The main screen keeps it up to date; the quick-buy choice never suggests it.
  static inline int videoCarOffered = 0;

  LevelCounts goldBuyCount;
  LevelCounts diamondBuyCount;

  // Reads both counts from the store once; later calls keep what is loaded. A damaged
  // stored text is logged and its bad pairs are skipped.
  void Load();
  // A stored count text as Load reads it; `badPairs` counts the pairs it skips.
  static LevelCounts ParseCounts(std::string_view text, size_t& badPairs);
  void GoldBuyCar(int id);
  void DiamondBuyCar(int id);
  // Shop column 4 raised by column 5 for every gold purchase of the level.
  int64_t getNeedGold(int carId) const;
  // Shop column 6 plus column 7 for every diamond purchase of the level.
  int64_t getNeedDiamond(int carId) const;
  // The level the Shop table suggests for the highest car, or a cheaper lower level that
  // merges up to it (2^k cars of level L make one of level L + k).
  int getFirstCarId() const;

 private:
  bool loaded_ = false;
};
