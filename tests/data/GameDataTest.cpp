/*
 * Checks the player's saved data: defaults, caching, the key each setter writes, damaged values,
 * daily counters and listener calls. GameData sits between the game and the store behind
 * SaveManager, so tests write through one side and read through the other. Restarted() discards
 * the cached fields while keeping the store, which separates what was merely remembered from what
 * was saved. Dates come from a clock the tests set, because several keys are built from the day.
 * Listeners and tables are static and outlast a restart, so a test that adds a listener removes it
 * again.
 */
#include "data/GameData.h"

#include "core/GameControl.h"
#include "core/SaveManager.h"
#include "data/ShopData.h"
#include "engine/base/Clock.h"
#include "engine/store/MemoryStore.h"
#include "support/GameFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GameDataTest : public GameFixture {
 protected:
  // Fetches the instance on each call, so that tests use the new one after Restarted().
  GameData& data() { return GameData::instance(); }
  // A restart: the cached fields are gone, the store stays.
  GameData& Restarted() {
    GameData::ResetInstance();
    return GameData::instance();
  }
};

// Counts updateResouce raisings seen through the controller.
struct ResourceWatcher {
  int calls = 0;
  void updateResouce(const EventArgs&) { ++calls; }
};

TEST_F(GameDataTest, FreshInstallReadsTheDefaults) {
  // The date matters for lastSignInDay, whose default is the day before today.
  clock.Set({2026, 12, 17, 12, 0, 0, 0});
  EXPECT_EQ(data().level(), 1);
  EXPECT_EQ(data().maxCarLevel(), 1);
  EXPECT_EQ(data().selectCar(), 1);
  EXPECT_EQ(data().gold(), 0);
  EXPECT_EQ(data().GetGoldModulus(), 1.0f);
  EXPECT_EQ(data().GetGoldSpeedModulus(), 0);
  EXPECT_EQ(data().lastSignInDay(), 350);  // 17 December is day 351
  EXPECT_EQ(data().gitfMoney(), 0.0f);
  EXPECT_FALSE(data().haveGigt());
  EXPECT_THAT(store.All(), IsEmpty()) << "reading writes nothing";
}

TEST_F(GameDataTest, CachedGetterReReadsAStoredZeroButNotAValue) {
  SaveManager::Save("_level", 0);
  // The cache uses 0 to mean not yet read, so a stored 0 is read again each time. Once 7 has been
  // read it stays, and the 9 written past GameData shows only after a restart.
  EXPECT_EQ(data().level(), 0);
  SaveManager::Save("_level", 7);
  EXPECT_EQ(data().level(), 7) << "0 is never cached";
  SaveManager::Save("_level", 9);
  EXPECT_EQ(data().level(), 7) << "a value once read is kept";
  EXPECT_EQ(Restarted().level(), 9);
}

TEST_F(GameDataTest, StoredGetterReadsTheStoreEveryTime) {
  EXPECT_EQ(data().signInTime(), 0);
  SaveManager::Save("signInTime", 4);
  EXPECT_EQ(data().signInTime(), 4);
  SaveManager::Save("havegift", 2);
  EXPECT_FALSE(data().haveGigt()) << "only exactly 1 is true";
  SaveManager::Save("havegift", 1);
  EXPECT_TRUE(data().haveGigt());
}

// One property: how to set it, and two checks that look at it from both sides.
struct SetterCase {
  const char* name;
  std::function<void(GameData&)> set;
  std::function<void(GameData&)> expectStored;  // reads the key directly
  std::function<void(GameData&)> expectRead;    // reads the property after a restart
};

class GameDataSetterTest : public GameDataTest, public ::testing::WithParamInterface<SetterCase> {};

// The order is the point: the key is checked right after the setter, with no save step between,
// and the restart then forces the getter to read the store.
TEST_P(GameDataSetterTest, WritesItsKeyAtOnce) {
  GetParam().set(data());
  GetParam().expectStored(data());
  GetParam().expectRead(Restarted());
}

// Gold is kept as text because LoadInt returns 32 bits and a balance may need 64. The modulus is
// text too, and 3e-7 checks that a very small one survives the round trip. lastSignInDay is read
// with a default of 99, so the -1 can't come from a fallback.
INSTANTIATE_TEST_SUITE_P(
    Properties, GameDataSetterTest,
    ::testing::Values(
        SetterCase{"level", [](GameData& d) { d.setLevel(4); },
                   [](GameData&) { EXPECT_EQ(SaveManager::LoadInt("_level"), 4); },
                   [](GameData& d) { EXPECT_EQ(d.level(), 4); }},
        SetterCase{"selectCar", [](GameData& d) { d.setSelectCar(6); },
                   [](GameData&) { EXPECT_EQ(SaveManager::LoadInt("_selectCar"), 6); },
                   [](GameData& d) { EXPECT_EQ(d.selectCar(), 6); }},
        SetterCase{"gold", [](GameData& d) { d.setGold(std::numeric_limits<int64_t>::max()); },
                   [](GameData&) { EXPECT_EQ(SaveManager::LoadString("_gold"), "9223372036854775807"); },
                   [](GameData& d) { EXPECT_EQ(d.gold(), std::numeric_limits<int64_t>::max()); }},
        SetterCase{"GetGoldModulus", [](GameData& d) { d.setGetGoldModulus(1.1f); },
                   [](GameData&) { EXPECT_EQ(SaveManager::LoadString("_getGoldModulus"), "1.1"); },
                   [](GameData& d) { EXPECT_EQ(d.GetGoldModulus(), 1.1f); }},
        SetterCase{"GetGoldModulusSmall", [](GameData& d) { d.setGetGoldModulus(3e-7f); },
                   [](GameData&) { EXPECT_FALSE(SaveManager::LoadString("_getGoldModulus").empty()); },
                   [](GameData& d) { EXPECT_EQ(d.GetGoldModulus(), 3e-7f); }},
        SetterCase{"GetGoldSpeedModulus", [](GameData& d) { d.setGetGoldSpeedModulus(90); },
                   [](GameData&) { EXPECT_EQ(SaveManager::LoadInt("_getGoldSpeedTime"), 90); },
                   [](GameData& d) { EXPECT_EQ(d.GetGoldSpeedModulus(), 90); }},
        SetterCase{"GetSynthesisModulus", [](GameData& d) { d.setGetSynthesisModulus(150); },
                   [](GameData&) { EXPECT_EQ(SaveManager::LoadInt("_getSynthesisTime"), 150); },
                   [](GameData& d) { EXPECT_EQ(d.GetSynthesisModulus(), 150); }},
        SetterCase{"signInTime", [](GameData& d) { d.setSignInTime(3); },
                   [](GameData&) { EXPECT_EQ(SaveManager::LoadInt("signInTime"), 3); },
                   [](GameData& d) { EXPECT_EQ(d.signInTime(), 3); }},
        SetterCase{"lastSignInDay", [](GameData& d) { d.setLastSignInDay(-1); },
                   [](GameData&) { EXPECT_EQ(SaveManager::LoadInt("lastSignInDay", 99), -1); },
                   [](GameData& d) { EXPECT_EQ(d.lastSignInDay(), -1); }},
        SetterCase{"totalBuyNum", [](GameData& d) { d.setTotalBuyNum(12); },
                   [](GameData&) { EXPECT_EQ(SaveManager::LoadInt("totalBuyNum"), 12); },
                   [](GameData& d) { EXPECT_EQ(d.totalBuyNum(), 12); }},
        SetterCase{"totalMergerNum", [](GameData& d) { d.setTotalMergerNum(13); },
                   [](GameData&) { EXPECT_EQ(SaveManager::LoadInt("totalMergerNum"), 13); },
                   [](GameData& d) { EXPECT_EQ(d.totalMergerNum(), 13); }},
        SetterCase{"gitfMoney", [](GameData& d) { d.setGitfMoney(84.5f); },
                   [](GameData&) { EXPECT_EQ(SaveManager::LoadFloat("giftmoney"), 84.5f); },
                   [](GameData& d) { EXPECT_EQ(d.gitfMoney(), 84.5f); }},
        SetterCase{"haveGigt", [](GameData& d) { d.setHaveGigt(true); },
                   [](GameData&) { EXPECT_EQ(SaveManager::LoadInt("havegift"), 1); },
                   [](GameData& d) { EXPECT_TRUE(d.haveGigt()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameDataTest, NegativeGoldStoresZeroAndStillRaisesUpdateResouce) {
  GameControl& control = CreateController();
  ResourceWatcher watcher;
  control.AddEvent(IEventType::updateResouce,
                   eventHandlerObj::Bind<&ResourceWatcher::updateResouce>(&watcher), true);
  data().setGold(500);
  // The balance is held at 0 instead of going negative, and the event is still raised, so the
  // watcher has counted both calls.
  data().setGold(-5);
  EXPECT_EQ(SaveManager::LoadString("_gold"), "0");
  EXPECT_EQ(data().gold(), 0);
  EXPECT_EQ(watcher.calls, 2);
}

TEST_F(GameDataTest, GoldChangesWithoutAControllerAreStillStored) {
  // The event goes through the controller; with none present the setter must skip that part and
  // still write the value.
  ASSERT_EQ(GameControl::GetInstance(), nullptr);
  data().setGold(42);
  EXPECT_EQ(SaveManager::LoadString("_gold"), "42");
}

struct DamagedCase {
  const char* key;
  const char* text;
};

class DamagedNumberTest : public GameDataTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedNumberTest, IsLoggedOnceAndReadsAsTheDefault) {
  const DamagedCase& c = GetParam();
  const bool isGold = std::string(c.key) == "_gold";
  SaveManager::Save(c.key, c.text);
  // Three reads but one expected log line, so the complaint must not repeat with every read.
  for (int i = 0; i < 3; ++i) {
    if (isGold) {
      EXPECT_EQ(data().gold(), 0);
    } else {
      EXPECT_EQ(data().GetGoldModulus(), 1.0f);
    }
  }
  // The default named in the message is the value the getter returned: 0 for gold and 1 for the
  // modulus.
  const std::string expected = std::string("stored \"") + c.key + "\" is not a number: \"" + c.text +
                               "\"; using " + (isGold ? "0" : "1");
  EXPECT_THAT(log.errorLines(), ElementsAre(expected));
  EXPECT_EQ(SaveManager::LoadString(c.key), c.text) << "the damaged text is left for inspection";
}

// A stored empty text counts as damaged, unlike an absent key, which gives the default without an
// error. 9223372036854775808 is one more than 64 bits can hold, and 1e999 is beyond a float. "nan"
// is refused although C's number parsing accepts it, and gold refuses "1.5" because it must be a
// whole number.
INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedNumberTest,
    ::testing::Values(DamagedCase{"_gold", "12abc"}, DamagedCase{"_gold", "abc"}, DamagedCase{"_gold", ""},
                      DamagedCase{"_gold", "1.5"}, DamagedCase{"_gold", "+"}, DamagedCase{"_gold", "  "},
                      DamagedCase{"_gold", "+-12"}, DamagedCase{"_gold", "1 2"}, DamagedCase{"_gold", "++12"},
                      DamagedCase{"_gold", "9223372036854775808"}, DamagedCase{"_getGoldModulus", "x1"},
                      DamagedCase{"_getGoldModulus", "1.5.2"}, DamagedCase{"_getGoldModulus", "1,5"},
                      DamagedCase{"_getGoldModulus", "1e999"}, DamagedCase{"_getGoldModulus", "nan"}));

struct SignedCase {
  const char* text;
  int64_t gold;
};

class SignedGoldTest : public GameDataTest, public ::testing::WithParamInterface<SignedCase> {};

// A sign and blanks around the number are still the number: the balance survives them.
TEST_P(SignedGoldTest, ReadsAsTheNumberWithoutAnError) {
  const SignedCase& c = GetParam();
  SaveManager::Save("_gold", c.text);
  EXPECT_EQ(data().gold(), c.gold);
  EXPECT_TRUE(log.errorLines().empty());
  // Reading, adding and saving is what the game does with a balance. If " 100" were taken for
  // damaged, this would save 1 instead of 101.
  data().setGold(data().gold() + 1);
  EXPECT_EQ(Restarted().gold(), c.gold + 1) << "the next write keeps the balance";
}

// The last value is one below the 64-bit maximum, so the test's own addition of 1 still fits.
INSTANTIATE_TEST_SUITE_P(Texts, SignedGoldTest,
                         ::testing::Values(SignedCase{"+100", 100}, SignedCase{" 100", 100},
                                           SignedCase{"100 ", 100}, SignedCase{" +100 ", 100},
                                           SignedCase{"\t12\n", 12},
                                           SignedCase{"9223372036854775806", 9223372036854775806}));

TEST_F(GameDataTest, SignedModulusReadsAsTheNumber) {
  SaveManager::Save("_getGoldModulus", " +1.5 ");
  EXPECT_EQ(data().GetGoldModulus(), 1.5f);
  EXPECT_TRUE(log.errorLines().empty());
}

TEST_F(GameDataTest, DamagedGoldIsForgottenOnceGoldIsSet) {
  SaveManager::Save("_gold", "12abc");
  EXPECT_EQ(data().gold(), 0);
  // A new balance replaces the damaged text, so the read after the restart succeeds and the error
  // count stays at 1.
  data().setGold(30);
  EXPECT_EQ(Restarted().gold(), 30);
  EXPECT_EQ(log.errorLines().size(), 1u);
}

TEST_F(GameDataTest, NewHighestCarLevelIsSelectedAndStored) {
  // Raising the highest level also selects that car, and both keys are written.
  data().setMaxCarLevel(5);
  EXPECT_EQ(data().maxCarLevel(), 5);
  EXPECT_EQ(data().selectCar(), 5);
  EXPECT_EQ(SaveManager::LoadInt("_maxCarLevel"), 5);
  EXPECT_EQ(SaveManager::LoadInt("_selectCar"), 5);
}

TEST_F(GameDataTest, OnlyANewHighestCarLevelIsToldToTheListeners) {
  std::vector<int> told;
  const engine::CallbackHandle handle = GameData::newCarListeners.Add([&told](int level) {
    // Told after the level is stored and selected.
    EXPECT_EQ(SaveManager::LoadInt("_maxCarLevel"), level);
    EXPECT_EQ(GameData::instance().selectCar(), level);
    told.push_back(level);
  });
  data().setMaxCarLevel(5);
  // None of these is above 5, so none may reach the listeners.
  for (int v : {5, 3, 0, -1}) data().setMaxCarLevel(v);
  data().setMaxCarLevel(6);
  EXPECT_FALSE(data().RecordMaxCarLevel(6)) << "already the highest";
  // Recording stores and selects the level and returns whether it was a new highest, but leaves
  // the listeners to CelebrateNewCar. setMaxCarLevel does both in one call.
  EXPECT_TRUE(data().RecordMaxCarLevel(7));
  EXPECT_THAT(told, ElementsAre(5, 6)) << "the stored half alone tells nobody";
  GameData::CelebrateNewCar(7);
  EXPECT_THAT(told, ElementsAre(5, 6, 7));
  // The listener list is static and the callback holds a reference to the local told, so it must
  // be removed before the test ends.
  GameData::newCarListeners.Remove(handle);
}

TEST_F(GameDataTest, EveryGoldChangeIsToldToTheListeners) {
  int told = 0;
  const engine::CallbackHandle handle = GameData::goldListeners.Add([&told] { ++told; });
  data().setGold(5);
  // Setting the same amount again is told too, and so is a negative amount that is stored as 0.
  data().setGold(5);
  data().setGold(-3);
  EXPECT_EQ(told, 3);
  GameData::goldListeners.Remove(handle);
  data().setGold(1);
  EXPECT_EQ(told, 3);
}

TEST_F(GameDataTest, CarLevelNotAboveTheHighestChangesNothing) {
  data().setMaxCarLevel(5);
  // Picks a car other than the highest, so that a rejected level which still changed the selection
  // would be noticed.
  data().setSelectCar(2);
  for (int v : {5, 3, 0, -1}) {
    data().setMaxCarLevel(v);
    EXPECT_EQ(data().maxCarLevel(), 5) << v;
    EXPECT_EQ(data().selectCar(), 2) << v;
    EXPECT_EQ(SaveManager::LoadInt("_maxCarLevel"), 5) << v;
  }
}

TEST_F(GameDataTest, CarLevelIsComparedWithTheStoredHighest) {
  // Written straight to the store before GameData has read anything: the setter must look up the 8
  // and not compare 6 with an unread field. The selection stays at its default of 1.
  SaveManager::Save("_maxCarLevel", 8);
  data().setMaxCarLevel(6);
  EXPECT_EQ(data().maxCarLevel(), 8);
  EXPECT_EQ(data().selectCar(), 1);
}

TEST_F(GameDataTest, TwoMergesOnOneDayCountTwiceEverywhere) {
  clock.Set({2026, 12, 17, 9, 0, 0, 0});
  data().AddTotalNumberCars_Merge(3);
  clock.Set({2026, 12, 17, 23, 59, 59, 999});
  // The last millisecond of the same day, so both merges fall under one day key.
  data().AddTotalNumberCars_Merge(3);
  EXPECT_EQ(data().GetTotalNumberCars_Merge(3), 2);
  EXPECT_EQ(SaveManager::LoadInt("merge3"), 2);
  EXPECT_EQ(data().totalMergerNum(), 2);
  EXPECT_EQ(data().GetDayMergeCar(), 2);
  // The number in the key is the year plus the day of the month: 2026 + 17 = 2043.
  EXPECT_EQ(SaveManager::LoadInt("2043daymerge"), 2);
  EXPECT_EQ(data().totalBuyNum(), 2) << "the day counter adds to the buy total";
  EXPECT_EQ(data().GetTotalNumberCars_Buy(3), 0);
}

TEST_F(GameDataTest, BuyingCountsTheLevelAndTheTotal) {
  data().AddTotalNumberCars_Buy(4);
  data().AddTotalNumberCars_Buy(4);
  data().AddTotalNumberCars_Buy(1);
  EXPECT_EQ(data().GetTotalNumberCars_Buy(4), 2);
  EXPECT_EQ(SaveManager::LoadInt("buy1"), 1);
  // Two purchases at level 4 and one at level 1; the total runs across levels and the day's merge
  // count isn't touched.
  EXPECT_EQ(data().totalBuyNum(), 3);
  EXPECT_EQ(data().GetDayMergeCar(), 0);
}

TEST_F(GameDataTest, WatchingAnAdvertCountsItForToday) {
  clock.Set({2026, 12, 17, 9, 0, 0, 0});
  data().setLookADTime(3);
  EXPECT_EQ(data().lookADTime(), 3);
  EXPECT_EQ(SaveManager::LoadInt("lookAdTime"), 3);
  // The call adds one to today's count whatever number it is given: 3 is stored as the total, yet
  // the day shows 1.
  EXPECT_EQ(data().GetDayAD(), 1);
  EXPECT_EQ(SaveManager::LoadInt("2043dayAD"), 1);
  clock.Set({2026, 12, 18, 9, 0, 0, 0});
  // The next day builds another key, 2044dayAD, which has no value yet; nothing is reset.
  EXPECT_EQ(data().GetDayAD(), 0);
}

// Two dates and whether the counters written on the first are seen on the second.
struct DayPair {
  const char* name;
  engine::LocalDateTime first;
  engine::LocalDateTime second;
  bool shared;
};

class DayCounterTest : public GameDataTest, public ::testing::WithParamInterface<DayPair> {};

TEST_P(DayCounterTest, DaysWithTheSameYearPlusDayShareACounter) {
  clock.Set(GetParam().first);
  data().AddDayMergeCar();
  data().AddDayAD();
  clock.Set(GetParam().second);
  EXPECT_EQ(data().GetDayMergeCar(), GetParam().shared ? 1 : 0);
  EXPECT_EQ(data().GetDayAD(), GetParam().shared ? 1 : 0);
}

// Different dates can give the same sum: 17 January and 17 February 2026 both give 2043, and so
// does 18 December 2025, as 2025 + 18. 17 December 2027 gives 2044 and starts from 0.
INSTANTIATE_TEST_SUITE_P(Dates, DayCounterTest,
                         ::testing::Values(DayPair{"SameDay", {2026, 12, 17, 1}, {2026, 12, 17, 22}, true},
                                           DayPair{"NextDay", {2026, 12, 17}, {2026, 12, 18}, false},
                                           DayPair{"SameDayOfMonth", {2026, 1, 17}, {2026, 2, 17}, true},
                                           DayPair{"YearBackDayOn", {2026, 12, 17}, {2025, 12, 18}, true},
                                           DayPair{"NextYear", {2026, 12, 17}, {2027, 12, 17}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameDataTest, TaskFlagHoldsForTheDayItWasSetOn) {
  clock.Set({2026, 12, 17, 0, 0, 0, 0});
  EXPECT_FALSE(data().CheckTask("x"));
  data().TagTask("x");
  // The key is the name, the day of the year and the year written one after another: "x", 351,
  // 2026. Unlike the sum used by the day counters, this tells the same day in different months or
  // years apart.
  EXPECT_EQ(SaveManager::LoadInt("x3512026"), 1);
  clock.Set({2026, 12, 17, 23, 59, 59, 999});
  EXPECT_TRUE(data().CheckTask("x"));
  EXPECT_FALSE(data().CheckTask("y"));
  clock.Set({2026, 12, 18, 0, 0, 0, 0});
  EXPECT_FALSE(data().CheckTask("x"));
  clock.Set({2027, 12, 17, 12, 0, 0, 0});
  EXPECT_FALSE(data().CheckTask("x")) << "same day of year, another year";
}

TEST_F(GameDataTest, AchievementNeverExpires) {
  clock.Set({2026, 12, 17});
  data().TagChengjiu("firstRace");
  clock.Set({2031, 3, 2});
  // The key is the bare name with no date in it, so moving the clock by years makes no difference.
  EXPECT_TRUE(data().CheckChengjiu("firstRace"));
  EXPECT_FALSE(data().CheckChengjiu("firstRac"));
  EXPECT_EQ(SaveManager::LoadInt("firstRace"), 1);
}

TEST_F(GameDataTest, InitWritesTheFirstRunValuesToTheStoreOnly) {
  // Puts 5 in both the cache and the store, so the checks below can tell which of the two Init
  // overwrites.
  data().setLevel(5);
  clock.Set({2026, 12, 17, 10, 30, 0, 0});
  GameData::Init();
  const std::string now = std::to_string(clock.NowMillis());
  EXPECT_EQ(SaveManager::LoadInt("UICarPosition_0"), 1);
  EXPECT_EQ(SaveManager::LoadInt("_maxCarLevel"), 1);
  EXPECT_EQ(SaveManager::LoadInt("_level"), 1);
  EXPECT_EQ(SaveManager::LoadString("_lastOnlineTime"), now);
  EXPECT_EQ(SaveManager::LoadString("_lastRewardOnlineTime"), now);
  // The store now holds 1, so the two disagree until a restart drops the cached 5.
  EXPECT_EQ(data().level(), 5) << "the cached level is kept";
}

TEST_F(GameDataTest, ShopIsLoadedOnceAndKept) {
  SaveManager::Save("_goldBuyCount", "3,2");
  ShopData& shop = data().GetShop();
  EXPECT_THAT(shop.goldBuyCount, ElementsAre(std::pair{3, 2}));
  SaveManager::Save("_goldBuyCount", "4,1");
  // The same object comes back, so references to it stay usable, and the changed key isn't parsed
  // again.
  EXPECT_EQ(&data().GetShop(), &shop);
  EXPECT_THAT(data().GetShop().goldBuyCount, ElementsAre(std::pair{3, 2}));
}

TEST_F(GameDataTest, TablesAreReachedThroughTheirOwnNames) {
  GameData::shopData[1] = {"1", "Mini"};
  // Filled through the GameData names and read through tables: both lead to the same data, and
  // clearing tables empties both views.
  GameData::configData = Row{"200"};
  EXPECT_EQ(GameData::tables.shopData.at(1).at(1), "Mini");
  EXPECT_EQ(GameData::tables.configData->at(0), "200");
  GameData::tables.Clear();
  EXPECT_TRUE(GameData::shopData.empty());
}

// The memory store, counting the reads of one key.
class CountingStore : public engine::MemoryStore {
 public:
  explicit CountingStore(std::string key) : key_(std::move(key)) {}
  int32_t GetInt(std::string_view key, int32_t def) const override {
    if (key == key_) ++reads;
    return MemoryStore::GetInt(key, def);
  }
  // Mutable because GetInt is const and still has to count.
  mutable int reads = 0;

 private:
  std::string key_;
};

// The garage asks for the boost every frame; no boost (0) must not mean a store read each time,
// and what it keeps must still follow every write, an erase and a store swapped in.
TEST_F(GameDataTest, GoldSpeedIsKeptInMemoryAndFollowsTheStore) {
  CountingStore counted("_getGoldSpeedTime");
  // Attached before the first read, so that every read of the key goes through the counter.
  SaveManager::Attach(&counted);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(data().GetGoldSpeedModulus(), 0);
  EXPECT_EQ(counted.reads, 1);

  // Includes 0 between other values and a negative one, so that neither is mistaken for a value
  // not yet read.
  const std::vector<int> writes = {30, 0, 1, -5, 0};
  for (int v : writes) {
    data().setGetGoldSpeedModulus(v);
    EXPECT_EQ(data().GetGoldSpeedModulus(), v);
    EXPECT_EQ(SaveManager::LoadInt("_getGoldSpeedTime"), v);
  }
  // One read from the loop at the start plus five from the LoadInt checks makes 6; the getter
  // added none after the writes.
  EXPECT_EQ(counted.reads, 1 + static_cast<int>(writes.size()));  // only the checks above read it

  data().setGetGoldSpeedModulus(40);
  // Erasing goes through SaveManager and not through the setter, yet the remembered 40 must be
  // dropped.
  SaveManager::DeleteAll();
  EXPECT_EQ(data().GetGoldSpeedModulus(), 0);

  engine::MemoryStore other;
  // Set on the store directly before it is attached, so the getter can learn of the 45 only by
  // reading again after the switch.
  other.SetInt("_getGoldSpeedTime", 45);
  SaveManager::Attach(&other);
  EXPECT_EQ(data().GetGoldSpeedModulus(), 45);
  EXPECT_EQ(Restarted().GetGoldSpeedModulus(), 45);
  // Puts the fixture's store back, because counted and other are destroyed when the test body
  // ends.
  SaveManager::Attach(&auditedStore);
}

}  // namespace
