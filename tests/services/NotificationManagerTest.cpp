/*
 * Drives the reminder code from two sides and checks what reaches the Java plugin. Some tests call
 * the static functions directly with a clock set by hand. Others boot the game and pause, resume
 * or quit the engine, so that the game's own handlers make the calls. Results are read from the
 * recorded Java calls, the log and the stored leave time, so tests that count calls depend on the
 * recorder being empty beforehand.
 */
#include "services/NotificationManager.h"

#include "core/GameControl.h"
#include "core/GameTables.h"
#include "core/SaveManager.h"
#include "core/TableColumns.h"
#include "data/GameData.h"
#include "services/ServicesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kPlugin = "com.gearyard.game.AndroidNotificator";

class NotificationManagerTest : public ServicesFixture {
 protected:
  std::vector<JavaCall> Shown() const { return bridge.CallsTo("ShowNotification"); }
  // Argument 3 is the delay in seconds. std::get throws if it was sent as another type, so reading
  // it also checks the type.
  static int32_t Delay(const JavaCall& call) { return std::get<int32_t>(call.args.at(3)); }
};

TEST_F(NotificationManagerTest, TheDailyReminderIsSetForTheNextTenOClock) {
  struct Case {
    engine::LocalDateTime now;
    int32_t delay;
  };
  // At 9:59:30 the next ten o'clock is 30 seconds away. At exactly 10:00:00 it is a full day away,
  // because a time equal to now doesn't count as later. From 23:30 it is 10.5 hours, or 37800
  // seconds, and the last case has the same delay across the end of a year.
  for (const Case& c :
       {Case{{2026, 12, 17, 9, 59, 30, 0}, 30}, Case{{2026, 12, 17, 10, 0, 0, 0}, 24 * 3600},
        Case{{2026, 12, 17, 10, 0, 1, 0}, 24 * 3600 - 1}, Case{{2026, 12, 17, 23, 30, 0, 0}, 37800},
        Case{{2026, 12, 31, 23, 30, 0, 0}, 37800}}) {
    SCOPED_TRACE(std::to_string(c.now.hour) + ":" + std::to_string(c.now.minute) + ":" +
                 std::to_string(c.now.second));
    clock.Set(c.now);
    // Each round expects exactly one call and one info line, so those of the round before must go.
    bridge.Clear();
    log.Clear();
    NotificationManager::NotificationMessage("daily", 10, true);
    const std::vector<JavaCall> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    const JavaCall& call = shown[0];
    EXPECT_EQ(call.className, kPlugin);
    EXPECT_EQ(call.args, (std::vector<JavaValue>{std::string("Gearyard"), std::string(), std::string("daily"),
                                                 int32_t{c.delay}, true}));
    EXPECT_EQ(log.infoLines(), std::vector<std::string>{"InitNotificator true:" + std::to_string(c.delay)});
  }
}

TEST_F(NotificationManagerTest, ATimeNotLaterThanNowIsIgnored) {
  clock.Set({2026, 12, 17, 12, 0, 0, 0});
  // One second before now and exactly now are both dropped, without a call and without a log line.
  NotificationManager::NotificationMessage("late", engine::LocalDateTime{2026, 12, 17, 11, 59, 59, 0}, false);
  NotificationManager::NotificationMessage("now", clock.Now(), false);
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(log.infoLines().empty());
}

TEST_F(NotificationManagerTest, SecondsAreLoggedWithTheirFractionAndSentWhole) {
  clock.Set({2026, 12, 17, 12, 0, 0, 0});
  // The last field is milliseconds, so this time is 1800.5 seconds ahead: the log keeps the half
  // second, while the plugin gets the integer 1800.
  NotificationManager::NotificationMessage("soon", engine::LocalDateTime{2026, 12, 17, 12, 30, 0, 500},
                                           false);
  EXPECT_TRUE(log.HasInfo("InitNotificator true:1800.5"));
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Delay(Shown()[0]), 1800);
}

TEST_F(NotificationManagerTest, WithoutThePluginNothingIsScheduledOrCleared) {
  // The missing plugin is noticed before a call is made, so neither a recorded call nor an error
  // line results.
  bridge.MarkMissing(kPlugin);
  EXPECT_FALSE(NotificationManager::InitNotificator());
  NotificationManager::NotificationMessage("daily", 10, true);
  NotificationManager::CleanNotification();
  EXPECT_TRUE(bridge.calls().empty());
  EXPECT_TRUE(log.errorLines().empty());
}

TEST_F(NotificationManagerTest, LeavingTheGameAt2330SchedulesTheCapReminderAndTheDailyOne) {
  // The reminder texts and the cap come from the game tables, so the game has to be running before
  // it is paused.
  BootToRunning();
  clock.Set({2026, 12, 17, 23, 30, 0, 0});
  engine().SetAppPaused(true);
  // Reading the cap from the table keeps the test valid when the data changes; the plugin takes
  // seconds, hence the factor 60 below.
  const int capMinutes = FieldInt(*GameData::configData, ConfigCol::offlineCapMinutes);
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[0].argStrings(),
            (std::vector<std::string>{"Gearyard", "", GameData::LanguageData.at(1202),
                                      std::to_string(capMinutes * 60), "false"}));
  EXPECT_EQ(Shown()[1].argStrings(),
            (std::vector<std::string>{"Gearyard", "", GameData::LanguageData.at(1201), "37800", "true"}));
  EXPECT_EQ(SaveManager::LoadString("_lastOnlineTime"), std::to_string(clock.NowMillis()));
}

TEST_F(NotificationManagerTest, ComingBackClearsTheNotifications) {
  BootToRunning();
  engine().SetAppPaused(true);
  // Pausing scheduled reminders of its own; dropping them leaves only what coming back does.
  bridge.Clear();
  engine().SetAppPaused(false);
  ASSERT_EQ(bridge.calls().size(), 1u);
  EXPECT_EQ(bridge.calls()[0].className, kPlugin);
  EXPECT_EQ(bridge.calls()[0].method, "ClearNotification");
  EXPECT_TRUE(bridge.calls()[0].args.empty());
}

TEST_F(NotificationManagerTest, LeavingWhileTheTablesLoadSchedulesNothing) {
  // The controller exists but the game hasn't reached its running state, so pausing stores the
  // leave time and skips the reminders.
  CreateController();
  engine().SetAppPaused(true);
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(SaveManager::LoadString("_lastOnlineTime").empty());
}

TEST_F(NotificationManagerTest, QuittingReportsTheLogoutAfterStoringTheLeaveTime) {
  BootToRunning();
  engine().Quit();
  EXPECT_EQ(Reports("SendLoginJsonDataEvent"), (std::vector<std::vector<std::string>>{{"logout"}}));
  EXPECT_EQ(SaveManager::LoadString("_lastOnlineTime"), std::to_string(clock.NowMillis()));
}

}  // namespace
