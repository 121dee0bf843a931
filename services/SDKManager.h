#pragma once
// Where the game meets the advertising mediation SDK and the publisher SDK's own video: starts
// both, turns every way a rewarded video ends into one ReceiveVideoInfo event, reports each
// step of a video to the publisher, and passes vibration to the app's Android agent.
#include "engine/base/StaticInstance.h"
#include "engine/scene/Component.h"
#include "services/JavaClass.h"
#include "services/MediationSdk.h"
#include "services/publisher/TallyhopAPI.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class SDKManager : public engine::Component {
 public:
  static constexpr std::string_view AGENTCLASS = "com.gearyard.game.GameAgent";
  static constexpr std::string_view showRewardADPlaceId = "reward_1";
  static constexpr std::string_view showInterstitialAdPlaceId = "interstitial_1";
  static constexpr std::string_view showBannerADPlaceId = "banner_1";

  ~SDKManager() override;

  // Set when the component starts.
  static SDKManager* instance() { return _instance; }

  // Starts the agent, the publisher SDK and the mediation SDK; runs at every garage opening.
  void Init();
  // Code 1 plays a rewarded video; every other code shows nothing.
  void CallUpAd(int type);
  // Hides the mediation SDK's bottom banner; the code is not looked at.
  void CloseAd(int type);
  // Vibrates with the agent's pattern `value`, unless the player switched vibration off.
  void zhendong(int value);
  // "1" raises the video result event with true, "0" with false; clears AdManager::hasVideo.
  void ReceiveVideoInfo(std::string_view info);

  void InitAdMediation();
  bool RegisterCallBack();
  // Passes the device's Android ID to the mediation SDK; whether one was found.
  bool SetAndroidID();
  void ShowRewardAd();

  void OnMediationFinishInitCallBack(bool result, const std::string& msg);
  // Sets AdManager::hasVideo when the mediation SDK has a rewarded video ready.
  void NoteVideoReady();
  void OnMediationRewardGiven(const std::string& placeId, const std::string& msg);
  void OnMediationWillOpenAds(const std::string& result, const std::string& msg);
  void OnMediationClickAds(const std::string& result, const std::string& msg);
  void OnMediationCloseAds(const std::string& result, const std::string& msg);
  void OnTallyhopLookAdsComplete(const TallyhopSDK::Mode::LookLocakAdResult& result);
  void OnTallyhopInitComplete(const TallyhopSDK::Mode::LoginResult& result);

  void Start() override;

  // An ask made after this long without an end is taken as lost, in real seconds.
  static constexpr double kVideoGiveUpSeconds = 300.0;
  // True from an ask for a video until its result, or its close, comes.
  bool videoShowing() const;

  std::unique_ptr<JavaClass> agent;
  bool mediationInit = false;

 private:
  static inline engine::StaticInstance<SDKManager> _instance;

  std::optional<double> videoAskedAt_;

  void CreateAgent();

  // Made once per manager; a repeated Init must not deliver a callback twice.
  MediationSdk::InitFinished::Subscription initFinished_;
  MediationSdk::AdCallback::Subscription rewardGiven_, willOpen_, clicked_, closed_;
  decltype(TallyhopSDK::API::TallyhopAPI::OnSDKInitCompleteCallBack)::Subscription tallyhopInit_;
  decltype(TallyhopSDK::API::TallyhopAPI::OnLookLocalAdEndCallBack)::Subscription tallyhopAdEnd_;
};
