#include "services/DesktopServices.h"

#include "core/GameControl.h"
#include "engine/TempDir.h"
#include "services/DebugGui.h"
#include "services/DesktopNotificator.h"
#include "services/DesktopReportLog.h"
#include "services/JavaException.h"
#include "services/NotificationManager.h"
#include "services/SDKManager.h"
#include "services/ServicesFixture.h"
#include "services/StandInTexts.h"
#include "services/publisher/TallyhopAPI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

class DesktopServicesTest : public GameFixture {
 protected:
  DesktopServicesTest() {
    // Both hold static state that outlives a test, so it is reset here and again in the
    // destructor; otherwise one test's set-up could leak into the next.
    TallyhopSDK::API::TallyhopAPI::Reset();
    NotificationManager::Reset();
  }
  ~DesktopServicesTest() override {
    TallyhopSDK::API::TallyhopAPI::Reset();
    NotificationManager::Reset();
  }

  void SetUp() override {
    BootToRunning();
    // The game must be running before the services are attached, and the services must be there
    // before SDKManager gets its first frame. Never makes the publisher's video the default; tests
    // of the mediation switch it to Always before Init.
    services = std::make_unique<DesktopServices>(engine(), AdReadiness::Never, dir.path());
    sdk = &scene().CreateObject("SDKManager").AddComponent<SDKManager>();
    RunFrames(1);
  }
  void TearDown() override {
    // The services were built on the engine, so they go before the base fixture takes the game
    // down.
    services.reset();
    GameFixture::TearDown();
  }

  // Press and release each get a frame of their own, so the video sees both.
  void Tap(engine::Vec2 at) {
    engine().input().PointerDown(at);
    RunFrames(1);
    engine().input().PointerUp(at);
    RunFrames(1);
  }
  // Asks the video's own layout for the current display size, so the tap follows the button when
  // the layout changes.
  engine::Vec2 CloseButton() const {
    const engine::RectF r =
        VideoPanel::LayoutFor(static_cast<float>(display.width()), static_cast<float>(display.height()))
            .closeButton;
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  // The arguments of every line the report stand-in wrote for `report`.
  std::vector<Strings> ReportLines(const std::string& report) const {
    std::vector<Strings> out;
    std::ifstream in(dir.File("reports.log"));
    for (std::string line; std::getline(in, line);) {
      // Each line of the log is one JSON object with the report's name and its arguments. A
      // damaged line makes parse throw, which fails the test. The order of the file is kept, so
      // back() is the newest report.
      const nlohmann::json json = nlohmann::json::parse(line);
      if (json.at("report") == report) out.push_back(json.at("args").get<Strings>());
    }
    return out;
  }
  // Reads the file afresh on each call; a file that is missing or empty makes parse throw.
  nlohmann::json Notifications() const {
    std::ifstream in(dir.File("notifications.json"));
    return nlohmann::json::parse(in).at("notifications");
  }

  TempDir dir;
  std::unique_ptr<DesktopServices> services;
  SDKManager* sdk = nullptr;
};

TEST_F(DesktopServicesTest, APublisherVideoWatchedToTheEndPaysOnceWithTrue) {
  sdk->Init();
  AskingPanel panel;
  panel.AskForVideo(*sdk);
  EXPECT_TRUE(services->capturesInput());
  // Stops half a second before the end, when no answer may have come. The next second passes the
  // end by half a second.
  RunSeconds(VideoPanel::kSeconds - 0.5f);
  EXPECT_TRUE(panel.results.empty());
  EXPECT_TRUE(services->capturesInput());
  RunSeconds(1.0f);
  EXPECT_FALSE(services->capturesInput());
  // Two further frames give the answer time to reach the panel that asked.
  RunFrames(2);
  EXPECT_EQ(panel.results, std::vector<bool>{true});
  // The panel's result alone would not show a doubled answer from the publisher, so its log lines
  // are counted too.
  EXPECT_EQ(std::count(log.errorLines().begin(), log.errorLines().end(), "True|watched"), 1)
      << "exactly one code 1 answer";
}

TEST_F(DesktopServicesTest, ClosingThePublisherVideoEarlyAnswersFalse) {
  sdk->Init();
  AskingPanel panel;
  panel.AskForVideo(*sdk);
  RunFrames(10);
  Tap(CloseButton());
  RunFrames(2);
  // Here an early close is answered with false; the mediation's video, tested below, gives no
  // answer at all in that case.
  EXPECT_EQ(panel.results, std::vector<bool>{false});
  EXPECT_FALSE(services->capturesInput());
}

TEST_F(DesktopServicesTest, AMediationVideoWatchedToTheEndGivesTheRewardThenCloses) {
  services->mediation().SetReadiness(AdReadiness::Always);
  sdk->Init();
  AskingPanel panel;
  panel.AskForVideo(*sdk);
  RunSeconds(VideoPanel::kSeconds + 0.1f);
  EXPECT_EQ(panel.results, std::vector<bool>{true});
  // The whole list is compared, so a missing, doubled or misplaced report fails as well.
  EXPECT_EQ(ReportLines("SendVantixAdsJsonDataEvent"),
            (std::vector<Strings>{
                {"gain", "ready_play_ads"}, {"onload", "play_ads_finish"}, {"onload", "play_ads_return"}}))
      << "the confirmed start-up, then the video's steps";
}

TEST_F(DesktopServicesTest, ClosingTheMediationVideoEarlyOnlyCloses) {
  services->mediation().SetReadiness(AdReadiness::Always);
  sdk->Init();
  AskingPanel panel;
  panel.AskForVideo(*sdk);
  RunFrames(10);
  Tap(CloseButton());
  // Runs on for the full length of the video, so a closed one that went on counting and paid late
  // would be caught.
  RunSeconds(VideoPanel::kSeconds);
  EXPECT_TRUE(panel.results.empty());
  EXPECT_EQ(ReportLines("SendVantixAdsJsonDataEvent").back(), (Strings{"onload", "play_ads_return"}));
}

TEST_F(DesktopServicesTest, ATapOnTheVideoOutsideTheCloseButtonIsAClick) {
  services->mediation().SetReadiness(AdReadiness::Always);
  sdk->Init();
  AskingPanel panel;
  panel.AskForVideo(*sdk);
  RunFrames(10);
  // The middle of the display lies outside the close button, so the video must go on and the tap
  // is reported as a touch.
  Tap({static_cast<float>(display.width()) / 2, static_cast<float>(display.height()) / 2});
  EXPECT_TRUE(services->capturesInput());
  EXPECT_EQ(ReportLines("SendVantixAdsJsonDataEvent").back(), (Strings{"touch", "play_ads_finish"}));
}

TEST_F(DesktopServicesTest, AShowingVideoBlocksTheDebugOverlays) {
  sdk->Init();
  // Checked before, during and after the video, because a block left behind would keep the
  // overlays dead from then on.
  EXPECT_FALSE(DebugGui::InputBlocked());
  AskingPanel panel;
  panel.AskForVideo(*sdk);
  EXPECT_TRUE(DebugGui::InputBlocked());
  RunSeconds(VideoPanel::kSeconds + 0.5f);
  EXPECT_FALSE(DebugGui::InputBlocked());
}

// While it shows, the video hides the game, whose layers are then not drawn; after it, they are.
TEST_F(DesktopServicesTest, AShowingVideoCoversThePicture) {
  sdk->Init();
  EXPECT_FALSE(services->videoLayer().coversPicture());
  AskingPanel panel;
  panel.AskForVideo(*sdk);
  EXPECT_TRUE(services->videoLayer().coversPicture());
  RunSeconds(VideoPanel::kSeconds + 0.5f);
  EXPECT_FALSE(services->videoLayer().coversPicture());
}

TEST_F(DesktopServicesTest, TheTapThatAskedForTheVideoDoesNotCloseIt) {
  sdk->Init();
  AskingPanel panel;
  // The pointer is already down where the close button will appear when the video opens. That
  // press belongs to the game, so the video must still be showing one frame later.
  engine().input().PointerDown(CloseButton());
  panel.AskForVideo(*sdk);
  RunFrames(1);
  EXPECT_TRUE(services->capturesInput());
}

// A healthy start logs no error: the stand-in confirms its start-up before the first Init goes on.
TEST_F(DesktopServicesTest, TheMediationStartUpIsConfirmedAtOnce) {
  sdk->Init();
  EXPECT_TRUE(sdk->mediationInit);
  EXPECT_FALSE(log.HasError("mediation SDK init reported an error"));
  // One start-up report and no more, even though Init has gone on past the confirmation.
  EXPECT_EQ(ReportLines("SendVantixAdsJsonDataEvent"), (std::vector<Strings>{{"gain", "ready_play_ads"}}));
  EXPECT_EQ(ReportLines("SendActJsonDataEvent"), (std::vector<Strings>{{"install"}}));
  // Three more frames would bring out an error that is logged late.
  RunFrames(3);
  EXPECT_EQ(log.errorLines(), (Strings{"True|desktop-player"})) << "only the login line, at error level";
}

TEST_F(DesktopServicesTest, ScheduledNotificationsAreKeptInTheDataFolderUntilCleared) {
  // Moving to the background is what schedules the notifications; coming back clears them.
  engine().SetAppPaused(true);
  const nlohmann::json scheduled = Notifications();
  ASSERT_EQ(scheduled.size(), 2u);
  EXPECT_EQ(scheduled[1].at("repeatDaily"), true);
  // A second notificator on the same path has just the file to go by, so equal lists show that
  // everything needed is stored there.
  EXPECT_EQ(DesktopNotificator(dir.File("notifications.json")).scheduled(), scheduled)
      << "they outlive the run";

  engine().SetAppPaused(false);
  EXPECT_TRUE(Notifications().empty());
}

TEST_F(DesktopServicesTest, TheStandInVideosSpeakTheGamesLanguage) {
  sdk->Init();
  struct Case {
    int languageid;
    AdReadiness readiness;
    std::string title;
  };
  for (const Case& c :
       {Case{1, AdReadiness::Always, "激励视频"}, Case{2, AdReadiness::Always, "Rewarded video"},
        Case{1, AdReadiness::Never, "发行商视频"}, Case{2, AdReadiness::Never, "Publisher video"}}) {
    SCOPED_TRACE(c.title);
    // The language is switched while the services are running, so a title has to be chosen when
    // the video opens and not at start-up. Readiness decides which of the two videos that is.
    GameControl::GetInstance()->languageid = c.languageid;
    services->mediation().SetReadiness(c.readiness);
    sdk->CallUpAd(1);
    EXPECT_EQ(services->videoPanel().title(), c.title);
    EXPECT_EQ(StandInCaption(StandInText::Close), c.languageid == 1 ? "关闭" : "Close");
    RunSeconds(VideoPanel::kSeconds + 0.5f);
    // The next case may start only after this video has ended; a failure here stops the loop.
    ASSERT_FALSE(services->videoPanel().showing());
  }
}

TEST_F(DesktopServicesTest, VibrationAndAgentStartAreLogged) {
  sdk->zhendong(3);
  EXPECT_TRUE(log.HasInfo("desktop agent stand-in: Init"));
  EXPECT_TRUE(log.HasInfo("desktop agent stand-in: vibrate 3"));
}

TEST_F(DesktopServicesTest, AStandInRefusesWhatThePhoneWouldNotHave) {
  DesktopJavaBridge& bridge = services->bridge();
  // A wrong method, a wrong class and an argument of the wrong type each throw, so a mistaken call
  // shows up on the desktop too.
  EXPECT_THROW(bridge.CallStatic(kSupportClass, "Nope", {}), JavaException);
  EXPECT_THROW(bridge.CallStatic("com.example.Missing", "Init", {}), JavaException);
  const JavaValue wrongType[] = {int32_t{1}};
  EXPECT_THROW(bridge.CallStatic(kReportClass, "SendActJsonDataEvent", wrongType), JavaException);
  EXPECT_EQ(bridge.SecureSetting("android_id"), DesktopJavaBridge::kAndroidId);
}

TEST_F(DesktopServicesTest, SometimesReadyIsACoinTossOfTheGamesRandomSource) {
  services->mediation().SetReadiness(AdReadiness::Sometimes);
  // Each question draws one number: 0 means ready and 1 means not ready.
  random.PushInt(0);
  random.PushInt(1);
  EXPECT_TRUE(services->mediation().IsRewardedVideoReady());
  EXPECT_FALSE(services->mediation().IsRewardedVideoReady());
}

TEST(AdReadinessTest, ParsesTheThreeSettingsOnly) {
  EXPECT_EQ(ParseAdReadiness("always"), AdReadiness::Always);
  EXPECT_EQ(ParseAdReadiness("never"), AdReadiness::Never);
  EXPECT_EQ(ParseAdReadiness("sometimes"), AdReadiness::Sometimes);
  // The match is exact, capitals included, and anything else gives nullopt and no default.
  EXPECT_EQ(ParseAdReadiness("Always"), std::nullopt);
  EXPECT_EQ(ParseAdReadiness(""), std::nullopt);
}

}  // namespace

// The stand-ins' files, each test in a folder of its own.
class DesktopFilesTest : public GameFixture {
 protected:
  // What the game controller schedules on a move to the background.
  static void ScheduleBackground(DesktopNotificator& notificator) {
    // The last argument says whether the notification repeats daily: false here, true in the
    // second set.
    const JavaValue cap[] = {std::string("Gearyard"), std::string(), std::string("cap"), int32_t{3600},
                             false};
    const JavaValue daily[] = {std::string("Gearyard"), std::string(), std::string("daily"), int32_t{7200},
                               true};
    notificator.CallStatic("ShowNotification", cap);
    notificator.CallStatic("ShowNotification", daily);
  }
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // next line reads it.
  static void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

  TempDir dir;
};

TEST_F(DesktopFilesTest, BackgroundThenQuitOverManyRunsKeepsTwoNotifications) {
  // Each run starts from the file of the run before and schedules the same two again without
  // clearing. The count must stay at 2, where adding to the old entries would give 2, 4, 6 and 8.
  for (int run = 0; run < 4; ++run) {
    SCOPED_TRACE(run);
    DesktopNotificator notificator(dir.File("notifications.json"));
    ScheduleBackground(notificator);
    EXPECT_EQ(notificator.scheduled().size(), 2u);
    EXPECT_EQ(DesktopNotificator(dir.File("notifications.json")).scheduled().size(), 2u);
  }
}

TEST_F(DesktopFilesTest, NotificationsAlreadyDueAreDroppedAtStart) {
  // Set before the notificator is built, because that is when entries are checked. One due at
  // exactly 12:00:00 counts as past, so 12:00:01 is the first to survive. Entries with no time,
  // with an unreadable time or that are not objects are dropped without an error.
  clock.Set({2026, 12, 17, 12, 0, 0, 0});
  WriteText(dir.File("notifications.json"), R"({"notifications":[
      {"message":"past","dueAt":"2026-12-17 11:59:59"},
      {"message":"now","dueAt":"2026-12-17 12:00:00"},
      {"message":"later","dueAt":"2026-12-17 12:00:01"},
      {"message":"no time"},
      {"message":"bad time","dueAt":"tomorrow"},
      7]})");
  DesktopNotificator notificator(dir.File("notifications.json"));
  ASSERT_EQ(notificator.scheduled().size(), 1u);
  EXPECT_EQ(notificator.scheduled()[0].at("message"), "later");
  EXPECT_EQ(DesktopNotificator(dir.File("notifications.json")).scheduled(), notificator.scheduled())
      << "the file is written without them";
}

// A file rewritten in place is lost when the game dies mid-write; a new file renamed over the old
// one is not, and it is a different file afterwards.
TEST_F(DesktopFilesTest, TheNotificationFileIsReplacedNotRewrittenInPlace) {
  const std::string path = dir.File("notifications.json");
  DesktopNotificator notificator(path);
  ScheduleBackground(notificator);
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  notificator.CallStatic("ClearNotification", {});
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  // The new file is created while the old one still exists, so the two cannot share an inode
  // number; an equal number would mean that the file was rewritten in place.
  EXPECT_NE(before.st_ino, after.st_ino);
  // The temporary file has been renamed, so nothing is left under its name.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  EXPECT_TRUE(DesktopNotificator(path).scheduled().empty());
}

TEST_F(DesktopFilesTest, TheReportLogIsMovedAsideOnceFull) {
  // Small enough for a hundred lines to fill the log several times over, so the file already set
  // aside has to be replaced as well.
  constexpr uintmax_t kLimit = 400;
  DesktopReportLog reports(dir.File("reports.log"), kLimit);
  const JavaValue args[] = {std::string("install")};
  for (int i = 0; i < 100; ++i) reports.CallStatic("SendActJsonDataEvent", args);
  const uintmax_t size = std::filesystem::file_size(dir.File("reports.log"));
  EXPECT_GT(size, 0u);
  // The line that reaches the limit may go past it, so 200 bytes of slack are allowed here and for
  // the old file.
  EXPECT_LT(size, kLimit + 200);
  ASSERT_TRUE(std::filesystem::exists(dir.File("reports.log.1")));
  EXPECT_LT(std::filesystem::file_size(dir.File("reports.log.1")), kLimit + 200);
  // Counts the entries in the folder: the current log and the one moved aside.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
      2)
      << "one old file at most";
}

TEST(DesktopJavaBridgeTest, TheStandInsFilesGoBesideTheSave) {
  EXPECT_EQ(DesktopJavaBridge::FolderOf("/tmp/run/save.db"), "/tmp/run");
  // A bare file name has no folder part, and the result must still be a usable path, so it is the
  // current folder.
  EXPECT_EQ(DesktopJavaBridge::FolderOf("save.db"), ".");
}
