/*
 * Decides which keys a save may hold, of which kind, and with which values. RuleFor is the centre:
 * it matches a key against the fixed table, then the gifts, then the key patterns built from
 * levels, days and slots. KindOf and Fault both ask it, so they can't disagree about a key. A
 * check returns nothing for a good value, or a phrase that continues a sentence about it. Level
 * checks go through GameData's Fit functions and need the data tables loaded, while slot names are
 * passed in, as SlotNamesIn gathers them from the layouts.
 */
#include "app/StoredKeyRules.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <functional>
#include <system_error>
#include <utility>
#include "engine/base/PlainFile.h"

#include <nlohmann/json.hpp>

#include "core/GameTables.h"
#include "core/StoredKeys.h"
#include "data/GameData.h"
#include "data/ShopData.h"

namespace {

using engine::StoredValue;
using engine::ValueKind;
using Problem = std::optional<std::string>;

// Year plus day of month, as the daily counters name themselves: 1 + 1 to 9999 + 31.
constexpr int kLowestDayNumber = 2;
constexpr int kHighestDayNumber = 9999 + 31;

// A number written as the game writes one: decimal, no sign, no leading zero.
std::optional<int> PlainNumber(std::string_view text) {
  const std::optional<int> n = ParseInt(text);
  // Turning the number back into text catches other spellings: "007" reads as 7, which prints as
  // "7" and doesn't match. Otherwise "7" and "007" could pass as two different keys for one
  // counter.
  if (!n || *n < 0 || std::to_string(*n) != text) return std::nullopt;
  return n;
}

Problem NotNegative(const StoredValue& v) {
  if (v.intValue < 0) return "is negative";
  return std::nullopt;
}

// Accepts every integer, for keys where only the kind matters. The table still needs a function
// here, because Fault calls the check without testing for an empty one.
Problem AnyInt(const StoredValue&) { return std::nullopt; }

Problem Flag(const StoredValue& v) {
  if (v.intValue != 0 && v.intValue != 1) return "is a flag: 0 or 1";
  return std::nullopt;
}

// `fit` is the game's own repair; a value it would change is refused, naming what it would use.
Problem Fitted(int value, int fitted, const char* what) {
  if (fitted == value) return std::nullopt;
  // If the repair turned 99 into 30, this would read "is not a car level of the Shop table (the
  // game would use 30)".
  return std::string("is not ") + what + " (the game would use " + std::to_string(fitted) + ")";
}

Problem CarLevel(const StoredValue& v) {
  return Fitted(v.intValue, GameData::FitCarLevel(v.intValue), "a car level of the Shop table");
}

Problem SlotLevel(const StoredValue& v) {
  return Fitted(v.intValue, GameData::FitSlotLevel(v.intValue), "0 (empty) or a car level of the Shop table");
}

Problem RaceLevel(const StoredValue& v) {
  return Fitted(v.intValue, GameData::FitRaceLevel(v.intValue), "a level of the Level and City tables");
}

Problem CashAmount(const StoredValue& v) {
  // Infinity passes the sign test and nan compares false with 0, so both need the isfinite test.
  if (!std::isfinite(v.floatValue) || v.floatValue < 0) return "is not an amount of 0 or more";
  return std::nullopt;
}

Problem Gold(const StoredValue& v) {
  // Gold is a number kept as text, so the kind check alone says nothing about its content and it
  // has to be parsed here.
  const std::optional<int64_t> gold = GameData::ReadStoredInt64(v.text);
  if (!gold || *gold < 0) return "is not a whole amount of gold of 0 or more";
  return std::nullopt;
}

Problem Multiplier(const StoredValue& v) {
  // Zero is refused along with negatives and unreadable text, unlike the amounts above, where 0 is
  // fine.
  const std::optional<float> modulus = GameData::ReadStoredFloat(v.text);
  if (!modulus || *modulus <= 0) return "is not a multiplier above 0";
  return std::nullopt;
}

// Empty is no time, as the offline panel reads it.
Problem ClockTime(const StoredValue& v) {
  if (v.text.empty()) return std::nullopt;
  const std::optional<int64_t> millis = ParseInt64(v.text);
  if (!millis || *millis < 0) return "is not a time in milliseconds";
  return std::nullopt;
}

Problem PurchaseCounts(const StoredValue& v) {
  size_t badPairs = 0;
  const ShopData::LevelCounts counts = ShopData::ParseCounts(v.text, badPairs);
  // Malformed pairs are reported first; the loop below looks only at pairs that could be read.
  if (badPairs > 0) return "has " + std::to_string(badPairs) + " pair(s) that are not a level and a count";
  for (const auto& [level, count] : counts) {
    // A level is in the table when the repair leaves it unchanged, the same test as in CarLevel.
    if (GameData::FitCarLevel(level) != level)
      return "counts level " + std::to_string(level) + ", not in the Shop table";
  }
  return std::nullopt;
}

// One fixed key with its kind and check. A check may read only the field that belongs to its kind,
// because Fault compares the kinds before calling it.
struct NamedRule {
  std::string_view key;
  ValueKind kind;
  Problem (*check)(const StoredValue&);
};

// The keys of the player state, each as the game writes it.
constexpr NamedRule kNamedRules[] = {
    {StoredKey::level, ValueKind::Int, RaceLevel},
    {StoredKey::maxCarLevel, ValueKind::Int, CarLevel},
    {StoredKey::selectCar, ValueKind::Int, CarLevel},
    {StoredKey::gold, ValueKind::Text, Gold},
    {StoredKey::getGoldModulus, ValueKind::Text, Multiplier},
    {StoredKey::getGoldSpeedTime, ValueKind::Int, NotNegative},
    {StoredKey::getSynthesisTime, ValueKind::Int, NotNegative},
    {StoredKey::signInTime, ValueKind::Int, NotNegative},
    // The developer key Z counts it down past any day.
    {StoredKey::lastSignInDay, ValueKind::Int, AnyInt},
    {StoredKey::lookAdTime, ValueKind::Int, NotNegative},
    {StoredKey::totalBuyNum, ValueKind::Int, NotNegative},
    {StoredKey::totalMergerNum, ValueKind::Int, NotNegative},
    {StoredKey::giftMoney, ValueKind::Float, CashAmount},
    {StoredKey::haveGift, ValueKind::Int, Flag},
    {StoredKey::lastOnlineTime, ValueKind::Text, ClockTime},
    {StoredKey::lastRewardOnlineTime, ValueKind::Text, ClockTime},
    {StoredKey::firstOpen, ValueKind::Int, Flag},
    {StoredKey::setMusic, ValueKind::Int, Flag},
    {StoredKey::setYinxiao, ValueKind::Int, Flag},
    {StoredKey::setZhendong, ValueKind::Int, Flag},
    {StoredKey::goldBuyCount, ValueKind::Text, PurchaseCounts},
    {StoredKey::diamondBuyCount, ValueKind::Text, PurchaseCounts},
    {StoredKey::install, ValueKind::Int, Flag},
};

// Walks the whole JSON tree and adds a name for each string in the position list of a MainPanel. A
// node of another shape adds nothing itself, but its children are still searched. Names may
// repeat, which makes no difference, as they are only looked up.
void CollectSlotNames(const nlohmann::json& node, std::vector<std::string>& names) {
  if (node.is_object()) {
    const auto type = node.find("type");
    const auto fields = node.find("fields");
    if (type != node.end() && *type == "MainPanel" && fields != node.end() && fields->is_object()) {
      const auto list = fields->find("postionList");
      if (list != fields->end() && list->is_array()) {
        for (const nlohmann::json& path : *list) {
          if (!path.is_string()) continue;
          const std::string text = path.get<std::string>();
          // Keeps what follows the last slash: "Yard/Slots/3" gives "3". Without a slash, rfind
          // returns npos, and adding 1 wraps to 0, so the whole text is kept.
          names.push_back(text.substr(text.rfind('/') + 1));
        }
      }
    }
  }
  if (node.is_structured()) {
    for (const nlohmann::json& child : node) CollectSlotNames(child, names);
  }
}

}  // namespace

// Holds a std::function where the table has a plain pointer, because the gifts check captures the
// object. Such a rule must not outlive the StoredKeyRules that made it; KindOf and Fault use
// theirs up before returning.
struct StoredKeyRules::Rule {
  ValueKind kind;
  std::function<Problem(const StoredValue&)> check;
};

StoredKeyRules::StoredKeyRules(std::vector<std::string> slotNames) : slotNames_(std::move(slotNames)) {}

std::optional<StoredKeyRules::Rule> StoredKeyRules::RuleFor(std::string_view key) const {
  // Exact names come first, so a fixed key is never taken for one of the patterns below.
  for (const NamedRule& rule : kNamedRules) {
    if (rule.key == key) return Rule{rule.kind, rule.check};
  }
  if (key == StoredKey::yardGifts) {
    return Rule{ValueKind::Text, [this](const StoredValue& v) { return GiftsFault(v); }};
  }
  // Counters named after a car level or a day, and the yard's slots.
  for (const std::string_view prefix : {StoredKey::buyPrefix, StoredKey::mergePrefix}) {
    if (!key.starts_with(prefix)) continue;
    const std::optional<int> level = PlainNumber(key.substr(prefix.size()));
    // The level must be one the Shop table has. A key with the right prefix and a wrong level
    // matches nothing here and goes on to the remaining patterns.
    if (level && *level >= 1 && GameData::FitCarLevel(*level) == *level)
      return Rule{ValueKind::Int, NotNegative};
  }
  for (const std::string_view suffix : {StoredKey::dayMergeSuffix, StoredKey::dayAdSuffix}) {
    if (!key.ends_with(suffix)) continue;
    // Here the number stands before the fixed part. A day of 2024 + 15 is 2039, well inside the
    // limits of 2 and 10030.
    const std::optional<int> day = PlainNumber(key.substr(0, key.size() - suffix.size()));
    if (day && *day >= kLowestDayNumber && *day <= kHighestDayNumber)
      return Rule{ValueKind::Int, NotNegative};
  }
  // What follows the prefix must equal a slot name exactly. With no slot names loaded, every slot
  // key is unknown.
  if (key.starts_with(StoredKey::slotPrefix) &&
      std::find(slotNames_.begin(), slotNames_.end(), key.substr(StoredKey::slotPrefix.size())) !=
          slotNames_.end()) {
    return Rule{ValueKind::Int, SlotLevel};
  }
  return std::nullopt;
}

std::optional<std::string> StoredKeyRules::GiftsFault(const engine::StoredValue& v) const {
  size_t badPairs = 0;
  // The parser for purchase counts is reused: the first number of a pair is a slot here and the
  // second a car level.
  const ShopData::LevelCounts gifts = ShopData::ParseCounts(v.text, badPairs);
  if (badPairs > 0) return "has " + std::to_string(badPairs) + " pair(s) that are not a slot and a car level";
  for (const auto& [slot, level] : gifts) {
    // Slots are numbers in the gifts but text in the layouts, so the number is printed for the
    // comparison: slot 3 matches only a name "3".
    if (std::find(slotNames_.begin(), slotNames_.end(), std::to_string(slot)) == slotNames_.end())
      return "holds a gift on slot " + std::to_string(slot) + ", not in the yard";
    if (GameData::FitCarLevel(level) != level)
      return "holds a gift of level " + std::to_string(level) + ", not in the Shop table";
  }
  return std::nullopt;
}

// Nothing means that the key is unknown, which lets ParseSaveFile report that before it looks at
// the value.
std::optional<engine::ValueKind> StoredKeyRules::KindOf(std::string_view key) const {
  const std::optional<Rule> rule = RuleFor(key);
  if (!rule) return std::nullopt;
  return rule->kind;
}

std::optional<std::string> StoredKeyRules::Fault(const engine::StoredValue& value) const {
  const std::optional<Rule> rule = RuleFor(value.key);
  if (!rule) return "is not a key of the game";
  // Must come before the check: a value of another kind has its content in a different field from
  // the one the check reads.
  if (rule->kind != value.kind) return "has the wrong kind";
  return rule->check(value);
}

std::vector<std::string> StoredKeyRules::SlotNamesIn(const std::string& layoutDir) {
  std::vector<std::string> names;
  std::error_code failure;
  // With the error code, a folder that can't be opened gives an empty range instead of an
  // exception, and so no slot names.
  for (const auto& entry : std::filesystem::directory_iterator(layoutDir, failure)) {
    // A folder or a FIFO named like a layout is none; the game refuses to start on it.
    if (entry.path().extension() != ".json" || engine::NotAPlainFile(entry.path().string())) continue;
    std::ifstream in(entry.path());
    // The last argument turns exceptions off: a file that isn't valid JSON becomes a discarded
    // value, which is neither object nor array, and adds no names.
    CollectSlotNames(nlohmann::json::parse(in, nullptr, false), names);
  }
  return names;
}
