#pragma once
// Every key the game stores, named once. Saves on players' phones depend on these strings:
// never change one, only add. The import rules (app/StoredKeyRules) hold a rule for each.
#include <array>
#include <string>
#include <string_view>

namespace StoredKey {

inline constexpr std::string_view level = "_level";
inline constexpr std::string_view maxCarLevel = "_maxCarLevel";
inline constexpr std::string_view selectCar = "_selectCar";
inline constexpr std::string_view gold = "_gold";                      // decimal text
inline constexpr std::string_view getGoldModulus = "_getGoldModulus";  // decimal text
inline constexpr std::string_view getGoldSpeedTime = "_getGoldSpeedTime";
inline constexpr std::string_view getSynthesisTime = "_getSynthesisTime";
inline constexpr std::string_view signInTime = "signInTime";
inline constexpr std::string_view lastSignInDay = "lastSignInDay";
inline constexpr std::string_view lookAdTime = "lookAdTime";
inline constexpr std::string_view totalBuyNum = "totalBuyNum";
inline constexpr std::string_view totalMergerNum = "totalMergerNum";
inline constexpr std::string_view giftMoney = "giftmoney";
inline constexpr std::string_view haveGift = "havegift";
inline constexpr std::string_view lastOnlineTime = "_lastOnlineTime";              // local clock, ms
inline constexpr std::string_view lastRewardOnlineTime = "_lastRewardOnlineTime";  // local clock, ms
inline constexpr std::string_view firstOpen = "FirstOpen";
inline constexpr std::string_view setMusic = "set_music";
inline constexpr std::string_view setYinxiao = "set_yinxiao";
inline constexpr std::string_view setZhendong = "set_zhendong";
inline constexpr std::string_view goldBuyCount = "_goldBuyCount";        // pairs of level and count
inline constexpr std::string_view diamondBuyCount = "_diamondBuyCount";  // pairs of level and count
inline constexpr std::string_view install = "install";
inline constexpr std::string_view yardGifts = "yardGifts";  // pairs of slot name and car level

// The keys above, for code that walks them all.
inline constexpr std::array<std::string_view, 24> named = {
    level,          maxCarLevel,      selectCar,        gold,
    getGoldModulus, getGoldSpeedTime, getSynthesisTime, signInTime,
    lastSignInDay,  lookAdTime,       totalBuyNum,      totalMergerNum,
    giftMoney,      haveGift,         lastOnlineTime,   lastRewardOnlineTime,
    firstOpen,      setMusic,         setYinxiao,       setZhendong,
    goldBuyCount,   diamondBuyCount,  install,          yardGifts};

// Keys made of a fixed part and a name or number.
inline constexpr std::string_view slotPrefix = "UICarPosition_";  // + the yard slot's name
inline constexpr std::string_view buyPrefix = "buy";              // + car level
inline constexpr std::string_view mergePrefix = "merge";          // + car level
inline constexpr std::string_view dayMergeSuffix = "daymerge";    // day number +
inline constexpr std::string_view dayAdSuffix = "dayAD";          // day number +

inline std::string Joined(std::string_view first, std::string_view second) {
  std::string key(first);
  key += second;
  return key;
}

// The key of the yard slot named `slotName`.
inline std::string Slot(std::string_view slotName) { return Joined(slotPrefix, slotName); }
inline std::string Slot(int slotIndex) { return Slot(std::to_string(slotIndex)); }
// The purchase and merge counters of a car level.
inline std::string Buy(int carLevel) { return Joined(buyPrefix, std::to_string(carLevel)); }
inline std::string Merge(int carLevel) { return Joined(mergePrefix, std::to_string(carLevel)); }
// The daily counters of a day number (year plus day of the month).
inline std::string DayMerge(int dayNumber) { return Joined(std::to_string(dayNumber), dayMergeSuffix); }
inline std::string DayAd(int dayNumber) { return Joined(std::to_string(dayNumber), dayAdSuffix); }

}  // namespace StoredKey
