#include "core/GameControl.h"
#include "engine/base/Time.h"
#include "services/NotificationManager.h"
#include "services/SDKManager.h"
#include "services/ServicesFixture.h"
#include "services/publisher/TallyhopAPI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A device without one of the Java classes or methods the game calls: each call the game makes
// goes on without it, and its failure is one error line however often the call is made.
class JavaFailureTest : public ServicesFixture {
 protected:
  void SetUp() override {
    CreateController();
    sdk = &CreateSdkManager();
  }
  int ErrorsMentioning(const std::string& text) const {
    return static_cast<int>(
        std::count_if(log.errorLines().begin(), log.errorLines().end(),
                      [&](const std::string& line) { return line.find(text) != std::string::npos; }));
  }

  SDKManager* sdk = nullptr;
};

TEST_F(JavaFailureTest, AMissingVibrationAgentIsLoggedOnceAndTheGameGoesOn) {
  bridge.MarkMissing(std::string(SDKManager::AGENTCLASS));
  for (int i = 0; i < 5; ++i) EXPECT_NO_THROW(sdk->zhendong(4));
  EXPECT_EQ(ErrorsMentioning("ClassNotFoundException: " + std::string(SDKManager::AGENTCLASS)), 1);
  EXPECT_EQ(sdk->agent, nullptr);
}

TEST_F(JavaFailureTest, EveryCallTheGameMakesSurvivesAMissingMethod) {
  struct Case {
    const char* method;
    std::function<void()> call;
  };
  const std::vector<Case> cases = {
      {"SDKzhendong", [this] { sdk->zhendong(1); }},
      {"ShowNotification", [] { NotificationManager::NotificationMessage("daily", 10, true); }},
      {"ClearNotification", [] { NotificationManager::CleanNotification(); }},
      {"SendLoginJsonDataEvent", [] { GameControl::GetInstance()->OnApplicationQuit(); }},
      {"SendVantixAdsJsonDataEvent", [this] { sdk->OnMediationCloseAds("reward_1", "closed"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    bridge.MarkMethodMissing(c.method);
    log.Clear();
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(c.call());
    EXPECT_EQ(ErrorsMentioning("NoSuchMethodError: " + std::string(c.method)), 1);
  }
}

// The fallback video can't be asked for: nothing shows, so the next ask is not refused.
TEST_F(JavaFailureTest, AFailedPublisherVideoAskLeavesNoVideoShowing) {
  bridge.MarkMethodMissing("OpenLocalADVideo");
  AskingPanel panel;
  EXPECT_NO_THROW(panel.AskForVideo(*sdk));
  EXPECT_FALSE(sdk->videoShowing());
  EXPECT_EQ(ErrorsMentioning("NoSuchMethodError: OpenLocalADVideo"), 1);
}

}  // namespace
