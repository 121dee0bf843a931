#include "data/GameData.h"

#include "core/GameControl.h"
#include "core/SaveManager.h"
#include "data/ShopData.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "garage/MainPanel.h"
#include "garage/NewCarPanel.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>

namespace {

std::unique_ptr<GameData> g_instance;

// updateResouce carries nothing; one shared empty payload keeps the gold setter allocation-free.
const EventArgs kNoArgs;

// The whole text must be the number; anything else is reported once and gives `fallback`.
template <class T>
T ParseStored(std::string_view key, const std::string& text, T fallback, std::string_view fallbackText,
              bool& reported) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  bool ok = ec == std::errc() && ptr == end;
  if constexpr (std::is_floating_point_v<T>) ok = ok && std::isfinite(value);
  if (ok) return value;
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
  std::array<char, 32> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  SaveManager::Save(key, std::string_view(buffer.data(), static_cast<size_t>(result.ptr - buffer.data())));
}

void AddOne(const std::string& key) { SaveManager::Save(key, SaveManager::LoadInt(key) + 1); }

// Year plus day of month: the game's key for daily counters.
std::string DayNumber() {
  const engine::LocalDateTime now = engine::Clock().Now();
  return std::to_string(now.year + now.day);
}

std::string TaskKey(std::string_view title) {
  const engine::LocalDateTime now = engine::Clock().Now();
  return std::string(title) + std::to_string(engine::DayOfYear(now)) + std::to_string(now.year);
}

}  // namespace

GameData::GameData() = default;
GameData::~GameData() = default;

GameData& GameData::instance() {
  if (!g_instance) g_instance.reset(new GameData());
  return *g_instance;
}

void GameData::ResetInstance() { g_instance.reset(); }

int GameData::level() {
  if (_level == 0) _level = SaveManager::LoadInt("_level", 1);
  return _level;
}

void GameData::setLevel(int v) {
  _level = v;
  SaveManager::Save("_level", v);
}

int GameData::maxCarLevel() {
  if (_maxCarLevel == 0) _maxCarLevel = SaveManager::LoadInt("_maxCarLevel", 1);
  return _maxCarLevel;
}

void GameData::setMaxCarLevel(int v) {
  if (v <= maxCarLevel()) return;
  _maxCarLevel = v;
  setSelectCar(v);
  SaveManager::Save("_maxCarLevel", v);
  if (NewCarPanel* panel = NewCarPanel::instance()) panel->ButtonOpen(v);
  if (MainPanel* garage = MainPanel::instance()) garage->OpenNewCarEffect();
}

int GameData::selectCar() {
  if (_selectCar == 0) _selectCar = SaveManager::LoadInt("_selectCar", 1);
  return _selectCar;
}

void GameData::setSelectCar(int v) {
  _selectCar = v;
  SaveManager::Save("_selectCar", v);
}

int64_t GameData::gold() {
  if (_gold == 0) {
    _gold = ParseStored<int64_t>("_gold", SaveManager::LoadString("_gold", "0"), 0, "0", goldReported_);
  }
  return _gold;
}

void GameData::setGold(int64_t v) {
  _gold = v < 0 ? 0 : v;
  SaveAsText("_gold", _gold);
  if (GameControl* control = GameControl::GetInstance()) control->SendEvent(IEventType::updateResouce, kNoArgs);
}

float GameData::GetGoldModulus() {
  if (_getGoldModulus == 0.0f) {
    _getGoldModulus = ParseStored<float>("_getGoldModulus", SaveManager::LoadString("_getGoldModulus", "1"), 1.0f,
                                         "1", goldModulusReported_);
  }
  return _getGoldModulus;
}

void GameData::setGetGoldModulus(float v) {
  _getGoldModulus = v;
  SaveAsText("_getGoldModulus", v);
}

int GameData::GetGoldSpeedModulus() {
  if (_getGoldSpeedTime == 0) _getGoldSpeedTime = SaveManager::LoadInt("_getGoldSpeedTime", 0);
  return _getGoldSpeedTime;
}

void GameData::setGetGoldSpeedModulus(int v) {
  _getGoldSpeedTime = v;
  SaveManager::Save("_getGoldSpeedTime", v);
}

int GameData::GetSynthesisModulus() {
  if (_getSynthesisTime == 0) _getSynthesisTime = SaveManager::LoadInt("_getSynthesisTime", 0);
  return _getSynthesisTime;
}

void GameData::setGetSynthesisModulus(int v) {
  _getSynthesisTime = v;
  SaveManager::Save("_getSynthesisTime", v);
}

int GameData::signInTime() { return SaveManager::LoadInt("signInTime", 0); }
void GameData::setSignInTime(int v) { SaveManager::Save("signInTime", v); }

int GameData::lastSignInDay() {
  return SaveManager::LoadInt("lastSignInDay", engine::DayOfYear(engine::Clock().Now()) - 1);
}
void GameData::setLastSignInDay(int v) { SaveManager::Save("lastSignInDay", v); }

int GameData::lookADTime() { return SaveManager::LoadInt("lookAdTime", 0); }

void GameData::setLookADTime(int v) {
  SaveManager::Save("lookAdTime", v);
  AddDayAD();
}

int GameData::totalBuyNum() { return SaveManager::LoadInt("totalBuyNum", 0); }
void GameData::setTotalBuyNum(int v) { SaveManager::Save("totalBuyNum", v); }

int GameData::totalMergerNum() { return SaveManager::LoadInt("totalMergerNum", 0); }
void GameData::setTotalMergerNum(int v) { SaveManager::Save("totalMergerNum", v); }

float GameData::gitfMoney() { return SaveManager::LoadFloat("giftmoney", 0.0f); }
void GameData::setGitfMoney(float v) { SaveManager::Save("giftmoney", v); }

bool GameData::haveGigt() { return SaveManager::LoadBool("havegift"); }
void GameData::setHaveGigt(bool v) { SaveManager::Save("havegift", v); }

ShopData& GameData::GetShop() {
  if (!shop) {
    shop = std::make_unique<ShopData>();
    shop->Load();
  }
  return *shop;
}

void GameData::Init() {
  SaveManager::Save("UICarPosition_0", 1);
  SaveManager::Save("_maxCarLevel", 1);
  SaveManager::Save("_level", 1);
  const std::string now = std::to_string(engine::Clock().NowMillis());
  SaveManager::Save("_lastRewardOnlineTime", now);
  SaveManager::Save("_lastOnlineTime", now);
}

void GameData::AddTotalNumberCars_Buy(int id) {
  AddOne("buy" + std::to_string(id));
  setTotalBuyNum(totalBuyNum() + 1);
}

void GameData::AddTotalNumberCars_Merge(int id) {
  AddOne("merge" + std::to_string(id));
  setTotalMergerNum(totalMergerNum() + 1);
  AddDayMergeCar();
}

void GameData::AddDayMergeCar() {
  AddOne(DayNumber() + "daymerge");
  setTotalBuyNum(totalBuyNum() + 1);
}

void GameData::AddDayAD() { AddOne(DayNumber() + "dayAD"); }

int GameData::GetTotalNumberCars_Buy(int id) { return SaveManager::LoadInt("buy" + std::to_string(id)); }
int GameData::GetTotalNumberCars_Merge(int id) { return SaveManager::LoadInt("merge" + std::to_string(id)); }
int GameData::GetDayMergeCar() { return SaveManager::LoadInt(DayNumber() + "daymerge"); }
int GameData::GetDayAD() { return SaveManager::LoadInt(DayNumber() + "dayAD"); }

bool GameData::CheckTask(std::string_view title) { return SaveManager::LoadBool(TaskKey(title)); }
void GameData::TagTask(std::string_view title) { SaveManager::Save(TaskKey(title), true); }

bool GameData::CheckChengjiu(std::string_view title) { return SaveManager::LoadBool(title); }
void GameData::TagChengjiu(std::string_view title) { SaveManager::Save(title, true); }
