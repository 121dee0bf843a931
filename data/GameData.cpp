/*
 * Keeps the player's progress in one lazily created object over SaveManager: getters read the
 * store, repair bad numbers and cache the result, and setters write both cache and store. In the
 * caches other than the gold speed time, 0 means not read yet, so a stored 0 is read again at each
 * call. Counters, flags and sign-in values go straight to the store. Car and race levels are
 * checked against the loaded tables, which must be filled before the first read, because an empty
 * table lets any value through. After the store is swapped or erased, ResetInstance makes the
 * caches load afresh.
 */
#include "data/GameData.h"

#include "core/SaveManager.h"
#include "core/StoredKeys.h"
#include "data/ShopData.h"
#include "engine/base/Clock.h"
#include "engine/base/DecimalText.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>

namespace {

std::unique_ptr<GameData> g_instance;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text must be the number, with an optional sign and blanks around it.
template <class T>
std::optional<T> ReadNumberText(std::string_view number) {
  while (!number.empty() && IsBlank(number.front())) number.remove_prefix(1);
  while (!number.empty() && IsBlank(number.back())) number.remove_suffix(1);
  // from_chars takes a minus but no plus; "+-5" stays refused.
  if (number.size() > 1 && number.front() == '+' && number[1] != '-') number.remove_prefix(1);
  T value{};
  const char* end = number.data() + number.size();
  std::from_chars_result read;
  if constexpr (std::is_floating_point_v<T>) {
    read = engine::ReadDecimal(number.data(), end, value);
  } else {
    read = std::from_chars(number.data(), end, value);
  }
  const auto [ptr, ec] = read;
  // The whole text must be used up: "12x" stops at the x, and an integer too large for T sets ec.
  // Both give nullopt, as blank text does.
  bool ok = !number.empty() && ec == std::errc() && ptr == end;
  if constexpr (std::is_floating_point_v<T>) ok = ok && std::isfinite(value);
  if (!ok) return std::nullopt;
  return value;
}

// Anything but a number is reported once and gives `fallback`.
template <class T>
T ParseStored(std::string_view key, const std::string& text, T fallback, std::string_view fallbackText,
              bool& reported) {
  if (const std::optional<T> value = ReadNumberText<T>(text)) return *value;
  // The flag belongs to the caller and outlives this call. Unreadable gold falls back to 0, which
  // counts as not read, so each gold() call comes back here and would log again.
  if (!reported) {
    engine::LogError("stored \"" + std::string(key) + "\" is not a number: \"" + text + "\"; using " +
                     std::string(fallbackText));
    reported = true;
  }
  return fallback;
}

// Shortest text that reads back as the same value.
template <class T>
void SaveAsText(std::string_view key, T value) {
  // An int64_t takes at most 20 characters with its sign, so the integer branch cannot run out of
  // room.
  std::array<char, 32> buffer;
  std::to_chars_result result;
  if constexpr (std::is_floating_point_v<T>) {
    result = engine::WriteDecimal(buffer.data(), buffer.data() + buffer.size(), value);
  } else {
    result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  }
  // to_chars writes no terminating zero, so the length comes from the returned end pointer.
  SaveManager::Save(key, std::string_view(buffer.data(), static_cast<size_t>(result.ptr - buffer.data())));
}

// A missing counter loads as 0, so the first call stores 1.
void AddOne(const std::string& key) { SaveManager::Save(key, SaveManager::LoadInt(key) + 1); }

// Year plus day of month: the game's key for daily counters.
int DayNumber() {
  const engine::LocalDateTime now = engine::Clock().Now();
  return now.year + now.day;
}

// The date is part of the key, so a mark lapses when the day changes and nothing has to clear it:
// title "a" on day 45 of 2024 gives "a452024".
std::string TaskKey(std::string_view title) {
  const engine::LocalDateTime now = engine::Clock().Now();
  return std::string(title) + std::to_string(engine::DayOfYear(now)) + std::to_string(now.year);
}

// A stored index outside its table is brought to the nearest key that exists, so one bad
// number cannot end every start. An empty table checks nothing.
template <class Table>
int FitInTable(int value, const Table& table, int lowest = 1) {
  if (table.empty() || table.contains(value)) return value;
  int low = 0;
  int high = 0;
  bool first = true;
  // Finds the smallest and largest usable key by walking the whole table, so the result does not
  // depend on the table's order.
  for (const auto& entry : table) {
    if (entry.first < lowest) continue;
    if (first || entry.first < low) low = entry.first;
    if (first || entry.first > high) high = entry.first;
    first = false;
  }
  // Only keys below `lowest` were found: there is nothing to fit to, so the value stays as it is.
  if (first) return value;
  // With keys 1, 2, 5 and 9, a value of 0 becomes 1 and 12 becomes 9. A 7 passes this line
  // unchanged and the loop then steps it down to 5.
  int used = value < low ? low : (value > high ? high : value);
  // A gap inside the table: go down to the next key below, the lowest key at worst.
  while (used > low && !table.contains(used)) --used;
  return used;
}

// A repaired value is reported and stored again.
int Kept(std::string_view key, int value, int used) {
  if (used == value) return value;
  engine::LogError("stored \"" + std::string(key) + "\" is out of range: " + std::to_string(value) +
                   "; using " + std::to_string(used));
  SaveManager::Save(key, used);
  return used;
}

template <class Table>
int KeepInTable(std::string_view key, int value, const Table& table) {
  return Kept(key, value, FitInTable(value, table));
}

// The race reads both tables under the level: `fit` brings it into each in turn.
template <class Fit>
int InRaceTables(int value, Fit fit) {
  // The city table has the last word. With levels 1 to 50 and cities 1 to 40, a stored 60 becomes
  // 50 here and 40 on the next line; when `fit` is KeepInTable, each step is logged and saved.
  int v = fit(value, GameData::levelData);
  if (!GameData::CitysData.empty() && !GameData::CitysData.contains(v)) v = fit(v, GameData::CitysData);
  return v;
}

}  // namespace

int GameData::KeepCarLevel(std::string_view key, int value) { return KeepInTable(key, value, shopData); }

int GameData::FitCarLevel(int value) { return FitInTable(value, shopData); }

// 0 is an empty slot; below it there is nothing to keep.
int GameData::FitSlotLevel(int value) { return value <= 0 ? 0 : FitCarLevel(value); }

int GameData::FitRaceLevel(int value) {
  return InRaceTables(value, [](int v, const auto& table) { return FitInTable(v, table); });
}

// Unlike the getters, this neither logs nor falls back: the caller decides what nullopt means.
std::optional<int64_t> GameData::ReadStoredInt64(std::string_view text) {
  return ReadNumberText<int64_t>(text);
}

std::optional<float> GameData::ReadStoredFloat(std::string_view text) { return ReadNumberText<float>(text); }

// A negative stored level is written back as 0, an empty slot; a positive one is fitted to the
// shop table.
int GameData::KeepSlotLevel(std::string_view key, int value) { return Kept(key, value, FitSlotLevel(value)); }

// Gives 0 when the shop table is empty.
int GameData::TopCarLevel() {
  int top = 0;
  for (const auto& entry : shopData) top = std::max(top, entry.first);
  return top;
}

GameData::GameData() = default;
GameData::~GameData() = default;

GameData& GameData::instance() {
  if (!g_instance) g_instance.reset(new GameData());
  return *g_instance;
}

// Destroys the object, so references taken from instance() dangle; the next instance() call builds
// a new one that reads the store again.
void GameData::ResetInstance() { g_instance.reset(); }

int GameData::level() {
  if (_level == 0) {
    _level = InRaceTables(SaveManager::LoadInt(StoredKey::level, 1),
                          [](int v, const auto& table) { return KeepInTable(StoredKey::level, v, table); });
  }
  return _level;
}

// Takes v as given. Only a level read from the store is fitted to the tables, so a doubtful number
// should go through FitRaceLevel first.
void GameData::setLevel(int v) {
  _level = v;
  SaveManager::Save(StoredKey::level, v);
}

int GameData::maxCarLevel() {
  if (_maxCarLevel == 0)
    _maxCarLevel = KeepCarLevel(StoredKey::maxCarLevel, SaveManager::LoadInt(StoredKey::maxCarLevel, 1));
  return _maxCarLevel;
}

// Only a higher level counts: with a record of 4, passing 4 changes nothing and gives false, while
// 5 becomes both the record and the selected car. No listener is told here, so a caller can finish
// its own work before calling CelebrateNewCar.
bool GameData::RecordMaxCarLevel(int v) {
  if (v <= maxCarLevel()) return false;
  // Groups the selected car and the new record into one commit; it must live until both are saved.
  const auto transaction = SaveManager::Transaction();
  _maxCarLevel = v;
  setSelectCar(v);
  SaveManager::Save(StoredKey::maxCarLevel, v);
  return true;
}

void GameData::CelebrateNewCar(int v) { newCarListeners.Invoke(v); }

void GameData::setMaxCarLevel(int v) {
  if (RecordMaxCarLevel(v)) CelebrateNewCar(v);
}

int GameData::selectCar() {
  if (_selectCar == 0)
    _selectCar = KeepCarLevel(StoredKey::selectCar, SaveManager::LoadInt(StoredKey::selectCar, 1));
  return _selectCar;
}

void GameData::setSelectCar(int v) {
  _selectCar = v;
  SaveManager::Save(StoredKey::selectCar, v);
}

int64_t GameData::gold() {
  if (_gold == 0) {
    _gold = ParseStored<int64_t>(StoredKey::gold, SaveManager::LoadString(StoredKey::gold, "0"), 0, "0",
                                 goldReported_);
  }
  return _gold;
}

// A negative amount is stored as 0, so spending more than there is empties the purse instead of
// leaving a debt.
void GameData::setGold(int64_t v) {
  _gold = v < 0 ? 0 : v;
  SaveAsText(StoredKey::gold, _gold);
  // Comes last, so a listener that calls gold() gets the new amount. It runs even when the amount
  // did not change.
  goldListeners.Invoke();
}

float GameData::GetGoldModulus() {
  // A missing or unreadable factor becomes 1, which leaves a product unchanged.
  if (_getGoldModulus == 0.0f) {
    _getGoldModulus =
        ParseStored<float>(StoredKey::getGoldModulus, SaveManager::LoadString(StoredKey::getGoldModulus, "1"),
                           1.0f, "1", goldModulusReported_);
  }
  return _getGoldModulus;
}

void GameData::setGetGoldModulus(float v) {
  _getGoldModulus = v;
  SaveAsText(StoredKey::getGoldModulus, v);
}

// Asked by the garage every frame: a stored 0 (no boost, the usual case) is not read again from
// the store each time. The setter writes through, so the store stays the truth.
int GameData::GetGoldSpeedModulus() {
  if (goldSpeedGeneration_ != SaveManager::Generation()) {
    _getGoldSpeedTime = SaveManager::LoadInt(StoredKey::getGoldSpeedTime, 0);
    goldSpeedGeneration_ = SaveManager::Generation();
  }
  return _getGoldSpeedTime;
}

void GameData::setGetGoldSpeedModulus(int v) {
  _getGoldSpeedTime = v;
  SaveManager::Save(StoredKey::getGoldSpeedTime, v);
  // Marks the cached value as current, so a set made before the first get is not followed by a
  // needless store read.
  goldSpeedGeneration_ = SaveManager::Generation();
}

int GameData::GetSynthesisModulus() {
  if (_getSynthesisTime == 0) _getSynthesisTime = SaveManager::LoadInt(StoredKey::getSynthesisTime, 0);
  return _getSynthesisTime;
}

void GameData::setGetSynthesisModulus(int v) {
  _getSynthesisTime = v;
  SaveManager::Save(StoredKey::getSynthesisTime, v);
}

int GameData::signInTime() { return SaveManager::LoadInt(StoredKey::signInTime, 0); }
void GameData::setSignInTime(int v) { SaveManager::Save(StoredKey::signInTime, v); }

// Without a stored day the answer is one less than today's day of the year, so on day 45 a new
// player gets 44, as if the last sign-in had been yesterday.
int GameData::lastSignInDay() {
  return SaveManager::LoadInt(StoredKey::lastSignInDay, engine::DayOfYear(engine::Clock().Now()) - 1);
}
void GameData::setLastSignInDay(int v) { SaveManager::Save(StoredKey::lastSignInDay, v); }

int GameData::lookADTime() { return SaveManager::LoadInt(StoredKey::lookAdTime, 0); }

// Also raises today's dayAD counter by one, whatever v is, so call it once per advert and not to
// correct the total.
void GameData::setLookADTime(int v) {
  SaveManager::Save(StoredKey::lookAdTime, v);
  AddDayAD();
}

int GameData::totalBuyNum() { return SaveManager::LoadInt(StoredKey::totalBuyNum, 0); }
void GameData::setTotalBuyNum(int v) { SaveManager::Save(StoredKey::totalBuyNum, v); }

int GameData::totalMergerNum() { return SaveManager::LoadInt(StoredKey::totalMergerNum, 0); }
void GameData::setTotalMergerNum(int v) { SaveManager::Save(StoredKey::totalMergerNum, v); }

float GameData::gitfMoney() { return SaveManager::LoadFloat(StoredKey::giftMoney, 0.0f); }
void GameData::setGitfMoney(float v) { SaveManager::Save(StoredKey::giftMoney, v); }

bool GameData::haveGigt() { return SaveManager::LoadBool(StoredKey::haveGift); }
void GameData::setHaveGigt(bool v) { SaveManager::Save(StoredKey::haveGift, v); }

// The shop is built and loaded on first use. This object owns it, so the reference must not
// outlive a ResetInstance.
ShopData& GameData::GetShop() {
  if (!shop) {
    shop = std::make_unique<ShopData>();
    shop->Load();
  }
  return *shop;
}

// Writes the starting values over whatever is stored, so it is for a first start only. It leaves
// the caches alone: a level read earlier stays in memory.
void GameData::Init() {
  SaveManager::Save(StoredKey::Slot(0), 1);
  SaveManager::Save(StoredKey::maxCarLevel, 1);
  SaveManager::Save(StoredKey::level, 1);
  // Milliseconds since the epoch do not fit the 32-bit integers SaveManager stores, so the time is
  // kept as text.
  const std::string now = std::to_string(engine::Clock().NowMillis());
  SaveManager::Save(StoredKey::lastRewardOnlineTime, now);
  SaveManager::Save(StoredKey::lastOnlineTime, now);
}

void GameData::AddTotalNumberCars_Buy(int id) {
  AddOne(StoredKey::Buy(id));
  setTotalBuyNum(totalBuyNum() + 1);
}

void GameData::AddTotalNumberCars_Merge(int id) {
  AddOne(StoredKey::Merge(id));
  setTotalMergerNum(totalMergerNum() + 1);
  AddDayMergeCar();
}

void GameData::AddDayMergeCar() {
  AddOne(StoredKey::DayMerge(DayNumber()));
  setTotalBuyNum(totalBuyNum() + 1);
}

void GameData::AddDayAD() { AddOne(StoredKey::DayAd(DayNumber())); }

int GameData::GetTotalNumberCars_Buy(int id) { return SaveManager::LoadInt(StoredKey::Buy(id)); }
int GameData::GetTotalNumberCars_Merge(int id) { return SaveManager::LoadInt(StoredKey::Merge(id)); }
int GameData::GetDayMergeCar() { return SaveManager::LoadInt(StoredKey::DayMerge(DayNumber())); }
int GameData::GetDayAD() { return SaveManager::LoadInt(StoredKey::DayAd(DayNumber())); }

// Holds for the current day only, because TaskKey builds the date into the key.
bool GameData::CheckTask(std::string_view title) { return SaveManager::LoadBool(TaskKey(title)); }
void GameData::TagTask(std::string_view title) { SaveManager::Save(TaskKey(title), true); }

// The title itself is the key, with no date, so the mark stays until the store is erased. A title
// must therefore differ from every key in StoredKeys.
bool GameData::CheckChengjiu(std::string_view title) { return SaveManager::LoadBool(title); }
void GameData::TagChengjiu(std::string_view title) { SaveManager::Save(title, true); }
