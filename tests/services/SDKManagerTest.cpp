/*
 * Drives SDKManager's start-up, video and vibration paths while the test decides when each SDK
 * answers. An AskingPanel puts its handler into the controller's events and asks; the manager
 * shows a mediation video if one is ready and otherwise asks for the publisher video over the Java
 * bridge. PlayVideo or AnswerFromJava then brings the result, which reaches the waiting handlers
 * as the ReceiveVideoInfo event. Because the handlers wait in one shared place, a single result
 * can answer several panels, including one whose own video was abandoned.
 */
#include "services/SDKManager.h"

#include "core/GameControl.h"
#include "core/SaveManager.h"
#include "engine/base/Time.h"
#include "services/AdManager.h"
#include "services/ServicesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

class SDKManagerTest : public ServicesFixture {
 protected:
  void SetUp() override {
    CreateController();
    sdk = &CreateSdkManager();
  }

  // Init after the mediation SDK confirmed its start-up, as every garage opening but the first.
  void InitConfirmed() {
    // The first Init starts the mediation SDK, FinishInit(true) sets the manager's mediationInit,
    // and the second Init carries out the steps that wait for it, such as the child flag and the
    // gain report.
    sdk->Init();
    mediation.FinishInit(true);
    sdk->Init();
  }

  SDKManager* sdk = nullptr;
};

TEST_F(SDKManagerTest, TwoPanelsWaitingForOneResultBothPayOnTrue) {
  sdk->Init();
  mediation.videoReady = true;
  AskingPanel first, second;
  first.AskForVideo(*sdk);
  second.AskForVideo(*sdk);
  // The second panel's show request is refused, but its handler was registered before the ask, so
  // the one reward below reaches both panels.
  EXPECT_EQ(mediation.Count("ShowRewardedVideo reward_1"), 1) << "the second ask comes while a video shows";

  mediation.PlayVideo(true);
  EXPECT_EQ(first.results, std::vector<bool>{true});
  EXPECT_EQ(second.results, std::vector<bool>{true});
}

// The mediation SDK has no second video while one shows; the publisher video would answer false
// at once and drop the first asker's handler before its reward came.
TEST_F(SDKManagerTest, ASecondAskWhileAVideoShowsIsRefusedAndTheFirstRewardStands) {
  sdk->Init();
  mediation.videoReady = true;
  AskingPanel first, second;
  first.AskForVideo(*sdk);
  // With no mediation video ready, a second ask that got past the refusal would go to the
  // publisher, which the empty OpenLocalADVideo list rules out.
  mediation.videoReady = false;
  second.AskForVideo(*sdk);
  EXPECT_TRUE(log.HasInfo("CallUpAd: a video is already showing; this ask is refused"));
  EXPECT_TRUE(bridge.CallsTo("OpenLocalADVideo").empty());
  // Answers from Java arrive a frame or two late, so a wrong false result needs these frames to
  // show up.
  RunFrames(3);
  EXPECT_TRUE(first.results.empty());

  mediation.PlayVideo(true);
  EXPECT_EQ(first.results, std::vector<bool>{true});

  // Once it is over, the next ask goes through again.
  AskingPanel later;
  // videoReady is still false, so this ask is seen as the first publisher call of the test.
  later.AskForVideo(*sdk);
  EXPECT_EQ(bridge.CallsTo("OpenLocalADVideo").size(), 1u);
}

TEST_F(SDKManagerTest, APublisherVideoAlsoRefusesASecondAskUntilItAnswers) {
  sdk->Init();
  AskingPanel first, second;
  first.AskForVideo(*sdk);
  second.AskForVideo(*sdk);
  EXPECT_EQ(bridge.CallsTo("OpenLocalADVideo").size(), 1u);
  // The number before the bar tells the answers apart: 1 is the video result here, while the
  // start-up answer further down carries 0. isSuc becomes the bool that the handlers receive.
  AnswerFromJava(R"(1|{"isSuc":true,"msg":"ok"})");
  EXPECT_EQ(first.results, std::vector<bool>{true});
  AskingPanel third;
  third.AskForVideo(*sdk);
  EXPECT_EQ(bridge.CallsTo("OpenLocalADVideo").size(), 2u);
}

TEST_F(SDKManagerTest, AVideoWhoseEndNeverCameStopsBlockingAfterAWhile) {
  sdk->Init();
  AskingPanel first, second;
  first.AskForVideo(*sdk);
  // The clock is moved by hand to one second past the limit, and no answer comes for the first
  // video. Without the limit the second ask would be refused and the count below would stay at 1.
  engine::Time::unscaledTime += SDKManager::kVideoGiveUpSeconds + 1.0;
  second.AskForVideo(*sdk);
  EXPECT_EQ(bridge.CallsTo("OpenLocalADVideo").size(), 2u);
}

TEST_F(SDKManagerTest, AnAbandonedVideoLeavesItsHandlerForTheNextResult) {
  sdk->Init();
  mediation.videoReady = true;
  AskingPanel abandoned, later;
  abandoned.AskForVideo(*sdk);
  // An unearned close still ends the showing state, otherwise the later ask would be refused and
  // the next reward would have no video behind it.
  mediation.PlayVideo(false);
  EXPECT_TRUE(abandoned.results.empty()) << "closing without the reward raises no event";

  later.AskForVideo(*sdk);
  mediation.PlayVideo(true);
  // The abandoned panel is paid by the other panel's video, because a result runs every handler
  // still waiting, whoever asked.
  EXPECT_EQ(abandoned.results, std::vector<bool>{true});
  EXPECT_EQ(later.results, std::vector<bool>{true});
}

TEST_F(SDKManagerTest, AskingTwiceRegistersOnceAndASecondRewardFindsNoHandler) {
  sdk->Init();
  mediation.videoReady = true;
  AskingPanel panel;
  panel.AskForVideo(*sdk);
  // The same panel's handler must not be stored twice: one reward would then add two entries to
  // results. The second PlayVideo checks the other half, that a handler is gone once it has run.
  panel.AskForVideo(*sdk);
  mediation.PlayVideo(true);
  mediation.PlayVideo(true);
  EXPECT_EQ(panel.results, std::vector<bool>{true});
}

TEST_F(SDKManagerTest, WithNoVideoReadyThePublisherVideoPaysLikeAMediationReward) {
  sdk->Init();
  // videoReady is false by default in the scripted SDK, and that alone sends this ask to the
  // publisher.
  AskingPanel panel;
  panel.AskForVideo(*sdk);
  EXPECT_TRUE(log.HasInfo("CallFullScreenAdsVidio"));
  EXPECT_EQ(mediation.Count("ShowRewardedVideo reward_1"), 0);
  const std::vector<JavaCall> asked = bridge.CallsTo("OpenLocalADVideo");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].className, kSupportClass);
  EXPECT_TRUE(asked[0].args.empty());

  AnswerFromJava(R"(1|{"isSuc":true,"msg":"ok"})");
  EXPECT_EQ(panel.results, std::vector<bool>{true});
}

TEST_F(SDKManagerTest, AFailedPublisherVideoRunsEveryPendingHandlerWithFalse) {
  sdk->Init();
  AskingPanel first, second;
  first.AskForVideo(*sdk);
  second.AskForVideo(*sdk);
  AnswerFromJava(R"(1|{"isSuc":false,"msg":"skipped"})");
  EXPECT_EQ(first.results, std::vector<bool>{false});
  EXPECT_EQ(second.results, std::vector<bool>{false});

  mediation.videoReady = true;
  // CallUpAd is called directly so that no new handler is registered. A handler that had outlived
  // the false result would now add a second entry.
  sdk->CallUpAd(1);
  mediation.PlayVideo(true);
  EXPECT_EQ(first.results.size(), 1u) << "the handlers were dropped by the false result";
}

TEST_F(SDKManagerTest, CodesOtherThanOneShowNothingAndRaiseNothing) {
  mediation.videoReady = true;
  AskingPanel panel;
  // The handler is added by hand because AskForVideo would make an ask of its own. A mediation
  // video is ready as well, so only the code passed to CallUpAd can be what stops the video.
  GameControl::GetInstance()->AddEvent(IEventType::ReceiveVideoInfo,
                                       eventHandlerObj::Bind<&AskingPanel::ReceiveVideoInfo>(&panel), false);
  for (int code : {0, 2, 7}) {
    SCOPED_TRACE(code);
    sdk->CallUpAd(code);
    RunFrames(2);
  }
  EXPECT_TRUE(mediation.calls.empty());
  EXPECT_TRUE(bridge.calls().empty());
  EXPECT_FALSE(log.HasInfo("CallFullScreenAdsVidio"));
  EXPECT_TRUE(panel.results.empty());
}

TEST_F(SDKManagerTest, EveryResultClearsHasVideoAndOnlyZeroAndOneRaiseTheEvent) {
  struct Case {
    const char* info;
    std::vector<bool> raised;
  };
  // "1" raises the event with true, "0" raises it with false, and "2" raises nothing yet still
  // clears hasVideo, which is set to true before each case to make the clearing visible.
  for (const Case& c : {Case{"1", {true}}, Case{"0", {false}}, Case{"2", {}}}) {
    SCOPED_TRACE(c.info);
    AdManager::instance().hasVideo = true;
    AskingPanel panel;
    GameControl::GetInstance()->AddEvent(
        IEventType::ReceiveVideoInfo, eventHandlerObj::Bind<&AskingPanel::ReceiveVideoInfo>(&panel), false);
    sdk->ReceiveVideoInfo(c.info);
    EXPECT_FALSE(AdManager::instance().hasVideo);
    EXPECT_EQ(panel.results, c.raised);
    // After "2" the handler has not run and is still registered. It points at this round's panel,
    // which dies at the end of the loop body, so it has to be removed before the next result.
    GameControl::GetInstance()->RemoveEvent(IEventType::ReceiveVideoInfo);
  }
}

TEST_F(SDKManagerTest, VibrationFollowsTheStoredSwitch) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    bool vibrates;
  };
  // A missing setting counts as on, but a stored one must be exactly 1: the value 2 is treated
  // like 0.
  for (const Case& c : {Case{"absent", std::nullopt, true}, Case{"on", 1, true}, Case{"off", 0, false},
                        Case{"not exactly 1", 2, false}}) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    if (c.stored) SaveManager::Save("set_zhendong", int32_t{*c.stored});
    bridge.Clear();
    sdk->zhendong(4);
    // Filtering by method leaves out the agent's own Init call, which the first vibration also
    // sends.
    const std::vector<JavaCall> sent = bridge.CallsTo("SDKzhendong");
    if (!c.vibrates) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].className, SDKManager::AGENTCLASS);
    ASSERT_EQ(sent[0].args.size(), 1u);
    // Comparing JavaValues compares the held type along with the value, so a 4 stored as another
    // type would fail here.
    EXPECT_EQ(sent[0].args[0], JavaValue(int32_t{4})) << "the code goes as a 32-bit integer";
  }
}

TEST_F(SDKManagerTest, VibratingBeforeInitStartsTheAgentFirst) {
  sdk->zhendong(1);
  ASSERT_EQ(bridge.calls().size(), 2u);
  EXPECT_EQ(bridge.calls()[0].method, "Init");
  EXPECT_EQ(bridge.calls()[1].method, "SDKzhendong");
}

TEST_F(SDKManagerTest, TheFirstInitBeforeTheInitCallbackSendsNeitherGainNorInstall) {
  // The start-up callback has not come yet, so this Init logs an error and leaves out the steps
  // that need a confirmed SDK. A later Init has to make up for them.
  sdk->Init();
  EXPECT_TRUE(log.HasError("mediation SDK init reported an error"));
  EXPECT_TRUE(Reports("SendVantixAdsJsonDataEvent").empty());
  EXPECT_TRUE(Reports("SendActJsonDataEvent").empty());
  EXPECT_EQ(SaveManager::LoadInt("install"), 0);
  EXPECT_EQ(mediation.Count("SetChildFlag false"), 0);

  mediation.FinishInit(true);
  EXPECT_TRUE(sdk->mediationInit);
  sdk->Init();
  EXPECT_EQ(mediation.Count("SetChildFlag false"), 1);
  EXPECT_EQ(Reports("SendVantixAdsJsonDataEvent"), (std::vector<Strings>{{"gain", "ready_play_ads"}}));
  EXPECT_EQ(Reports("SendActJsonDataEvent"), (std::vector<Strings>{{"install"}}));
  // The stored 1 is what keeps the third Init from reporting the install again; gain has no such
  // mark and is reported by each confirmed Init.
  EXPECT_EQ(SaveManager::LoadInt("install"), 1);

  sdk->Init();
  EXPECT_EQ(Reports("SendActJsonDataEvent").size(), 1u) << "the install is reported once";
}

TEST_F(SDKManagerTest, InitStartsTheAgentThePublisherAndTheMediationSdk) {
  bridge.SetSecureSetting("android_id", "a1b2c3");
  sdk->Init();
  ASSERT_GE(bridge.calls().size(), 2u);
  EXPECT_EQ(bridge.calls()[0].className, SDKManager::AGENTCLASS);
  EXPECT_EQ(bridge.calls()[0].method, "Init");
  EXPECT_EQ(bridge.calls()[1].className, kSupportClass);
  EXPECT_EQ(bridge.calls()[1].method, "InitSDK");
  // The customer id is read from the android_id setting and has to be set before Initialize.
  EXPECT_EQ(mediation.calls, (Strings{"SetCustomerId a1b2c3", "Initialize 0"}));
}

TEST_F(SDKManagerTest, AFailingStepOfInitIsLoggedAndSkipsTheRest) {
  // The agent is the first step of Init, so its failure also keeps the publisher and the mediation
  // SDK from starting.
  bridge.MarkMissing(std::string(SDKManager::AGENTCLASS));
  sdk->Init();
  EXPECT_TRUE(log.HasError("ClassNotFoundException: " + std::string(SDKManager::AGENTCLASS)));
  EXPECT_TRUE(bridge.CallsTo("InitSDK").empty());
  EXPECT_TRUE(mediation.calls.empty());
}

TEST_F(SDKManagerTest, EachStepOfAMediationVideoIsReportedOnceHoweverOftenInitRan) {
  InitConfirmed();
  // This is the third Init. If each one attached its callbacks again, a single video would be
  // reported several times over.
  sdk->Init();
  mediation.videoReady = true;
  sdk->CallUpAd(1);
  mediation.PlayVideo(true, /*clicked=*/true);
  const std::vector<Strings> reports = Reports("SendVantixAdsJsonDataEvent");
  ASSERT_EQ(reports.size(), 5u);
  // Two confirmed Inits sent one gain report each, so of the five reports the first two are
  // skipped and three remain for the video. The touch report is there because the video was
  // clicked.
  const std::vector<Strings> steps(reports.begin() + 2, reports.end());
  EXPECT_EQ(steps,
            (std::vector<Strings>{
                {"onload", "play_ads_finish"}, {"touch", "play_ads_finish"}, {"onload", "play_ads_return"}}))
      << "after the two gain reports of the confirmed Inits";
}

TEST_F(SDKManagerTest, ThePublisherStartUpAnswerIsOnlyLogged) {
  sdk->Init();
  AnswerFromJava(R"(0|{"isSuc":true,"userId":"u1"})");
  EXPECT_TRUE(log.HasInfo("tallyhop init end"));
}

TEST_F(SDKManagerTest, CloseAdHidesTheBanner) {
  sdk->CloseAd(2);
  EXPECT_EQ(mediation.calls, Strings{"HideBanner"});
}

}  // namespace

namespace {

// The offline panel shows its video button by this flag.
TEST_F(SDKManagerTest, AReadyRewardedVideoIsNotedAtStartUpAndAfterEachVideo) {
  for (const bool ready : {false, true}) {
    SCOPED_TRACE(ready);
    // Cleared in each round, so a true afterwards can only come from the start-up under test.
    AdManager::instance().hasVideo = false;
    mediation.videoReady = ready;
    InitConfirmed();
    EXPECT_EQ(AdManager::instance().hasVideo, ready);
  }
  AskingPanel panel;
  panel.AskForVideo(*sdk);
  // Readiness changes before the video plays because the manager looks again when a video ends.
  // The last part shows that a close without reward refreshes the flag too.
  mediation.videoReady = false;
  mediation.PlayVideo(true);
  EXPECT_FALSE(AdManager::instance().hasVideo) << "the shown video was used up";
  mediation.videoReady = true;
  panel.AskForVideo(*sdk);
  mediation.PlayVideo(false);
  EXPECT_TRUE(AdManager::instance().hasVideo) << "the next one is ready";
}

}  // namespace
