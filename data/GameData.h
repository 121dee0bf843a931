#pragma once
// The one player state: race level, cars, gold, boosts, counters and flags, each backed by
// its key in the save store so progress survives restarts. Also home of the data tables.
#include "core/GameTables.h"
#include "engine/base/CallbackList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ShopData;

class GameData {
 public:
  // Created on first use.
  static GameData& instance();
  // Forgets the cached state and the shop; for tests.
  static void ResetInstance();

  ~GameData();
  GameData(const GameData&) = delete;
  GameData& operator=(const GameData&) = delete;

  // The data tables, filled by the loader and read-only afterwards.
  static inline GameTables tables;
  static inline std::unordered_map<int, std::vector<Row>>& levelData = tables.levelData;
  static inline std::unordered_map<int, Row>& carData = tables.carData;
  static inline std::unordered_map<int, Row>& crossData = tables.crossData;
  static inline std::unordered_map<int, Row>& shopData = tables.shopData;
  static inline std::optional<Row>& configData = tables.configData;
  static inline std::unordered_map<int, Row>& CitysData = tables.CitysData;
  static inline std::unordered_map<int, std::string>& LanguageData = tables.LanguageData;
  static inline std::optional<Row>& Basic = tables.Basic;
  static inline std::unordered_map<int, Row>& wheelData = tables.wheelData;
  static inline std::unordered_map<int, Row>& challengeData = tables.challengeData;

  static constexpr std::string_view version = "1.0.0";
  static constexpr std::string_view versionUrl = "http://192.168.1.100/gearyard/version.txt";

  // Cached properties: the field is reloaded from the store while it is 0.
  int level();
  void setLevel(int v);
  int maxCarLevel();
  // Only a new highest level counts: it also becomes the selected car, and the new-car panel
  // and effect celebrate it.
  void setMaxCarLevel(int v);
  // The stored half of setMaxCarLevel: true when v is a new highest level (now stored and
  // selected). CelebrateNewCar is the shown half: it tells newCarListeners.
  bool RecordMaxCarLevel(int v);
  static void CelebrateNewCar(int v);
  // Told the new highest car level to celebrate; the garage subscribes when it is created.
  static inline engine::CallbackList<int> newCarListeners;
  // A stored car level brought into the Shop table (logged and stored again when it was not).
  static int KeepCarLevel(std::string_view key, int value);
  // The same for a yard slot, where 0 (empty) is valid too and a negative level empties it.
  static int KeepSlotLevel(std::string_view key, int value);
  // What those repairs would make of a stored value, without logging or storing: the value
  // itself when it is sound. The race level must be a key of the Level and City tables.
  static int FitCarLevel(int value);
  static int FitSlotLevel(int value);
  static int FitRaceLevel(int value);
  // A stored 64-bit or float text as the getters read it; nullopt for text they would not.
  static std::optional<int64_t> ReadStoredInt64(std::string_view text);
  static std::optional<float> ReadStoredFloat(std::string_view text);
  // The highest level of the Shop table; 0 while it is empty.
  static int TopCarLevel();
  int selectCar();
  void setSelectCar(int v);
  int64_t gold();
  // Negative amounts store 0; every change tells goldListeners (the controller raises
  // updateResouce).
  void setGold(int64_t v);
  // Told of every change of the balance; the controller subscribes when it is created.
  static inline engine::CallbackList<> goldListeners;
  float GetGoldModulus();
  void setGetGoldModulus(float v);
  // Seconds left of the doubled-income boost.
  int GetGoldSpeedModulus();
  void setGetGoldSpeedModulus(int v);
  int GetSynthesisModulus();
  void setGetSynthesisModulus(int v);

  // Stored properties: read from the store on every call.
  int signInTime();
  void setSignInTime(int v);
  int lastSignInDay();
  void setLastSignInDay(int v);
  int lookADTime();
  // Also counts one advert for today.
  void setLookADTime(int v);
  int totalBuyNum();
  void setTotalBuyNum(int v);
  int totalMergerNum();
  void setTotalMergerNum(int v);
  float gitfMoney();
  void setGitfMoney(float v);
  bool haveGigt();
  void setHaveGigt(bool v);

  // The shop's counters, loaded from the store on the first call.
  ShopData& GetShop();
  // First-run values, written to the store only (the cached fields keep what they hold).
  static void Init();

  void AddTotalNumberCars_Buy(int id);
  // Also counts today's merge.
  void AddTotalNumberCars_Merge(int id);
  // Counts today's merge and, as the game always has, adds it to the buy total.
  void AddDayMergeCar();
  void AddDayAD();
  int GetTotalNumberCars_Buy(int id);
  int GetTotalNumberCars_Merge(int id);
  int GetDayMergeCar();
  int GetDayAD();

  // A task flag holds for the calendar day it was set on.
  bool CheckTask(std::string_view title);
  void TagTask(std::string_view title);
  // An achievement flag never expires.
  bool CheckChengjiu(std::string_view title);
  void TagChengjiu(std::string_view title);

 private:
  GameData();

  int _level = 0;
  int _maxCarLevel = 0;
  int64_t _gold = 0;
  int _selectCar = 0;
  float _getGoldModulus = 0.0f;
  int _getGoldSpeedTime = 0;
  uint64_t goldSpeedGeneration_ = 0;  // SaveManager's generation _getGoldSpeedTime was read in; 0: never
  int _getSynthesisTime = 0;
  std::unique_ptr<ShopData> shop;

  // A damaged stored number is reported once, not on every re-read of the 0 it gives.
  bool goldReported_ = false;
  bool goldModulusReported_ = false;
};
