#pragma once
// The mediation SDK of the tests: records every operation and plays its callbacks when the
// test says so.
#include "services/MediationSdk.h"

#include <string>
#include <string_view>
#include <vector>

class ScriptedMediationSdk : public MediationSdk {
 public:
  void Initialize(int regionCode) override { calls.push_back("Initialize " + std::to_string(regionCode)); }
  void SetCustomerId(const std::string& id) override { calls.push_back("SetCustomerId " + id); }
  void SetChildFlag(bool isChild) override {
    calls.push_back(isChild ? "SetChildFlag true" : "SetChildFlag false");
  }
  bool IsRewardedVideoReady() override { return videoReady; }
  void ShowRewardedVideo(const std::string& placeId) override {
    calls.push_back("ShowRewardedVideo " + placeId);
  }
  void ShowBanner(const std::string& placeId) override { calls.push_back("ShowBanner " + placeId); }
  void HideBanner() override { calls.push_back("HideBanner"); }
  void ShowInterstitial(const std::string& placeId) override {
    calls.push_back("ShowInterstitial " + placeId);
  }
  void ShowInterstitialDebugView() override { calls.push_back("ShowInterstitialDebugView"); }

  // The start-up callback arrives.
  void FinishInit(bool success) { onInitFinished.Invoke(success, success ? "init ok" : "init failed"); }
  // The shown rewarded video opens, is tapped if `clicked`, and ends, with the reward if `earned`.
  void PlayVideo(bool earned, bool clicked = false);
  int Count(std::string_view call) const;

  bool videoReady = false;
  std::vector<std::string> calls;
};
