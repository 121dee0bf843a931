#pragma once
// Debug overlay that drives the advertising mediation SDK by hand: start-up, banner,
// interstitial and rewarded video with editable place ids, and the game's log on screen.
#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "services/MediationSdk.h"

#include <string>
#include <string_view>

class AdMediationTester : public engine::Component, public engine::LogSink {
 public:
  // The app's package identifier, shown next to the toggle.
  static constexpr std::string_view kPackageName = "com.gearyard.game";

  static constexpr const char* kInitCaption = "初始化SDK";
  static constexpr const char* kBannerCaption = "展示Banner广告";
  static constexpr const char* kInterstitialCaption = "展示插屏广告";
  static constexpr const char* kRewardCaption = "展示激励广告";
  static constexpr const char* kDebugCaption = "调试插屏";
  static constexpr const char* kClearCaption = "清空";
  // Every caption, for the GUI font's glyphs: some are outside the common Chinese set.
  static std::string Captions();

  AdMediationTester();
  ~AdMediationTester() override;

  void AndroidSDKInit();
  bool RegisterCallBack();
  // Passes the device's Android ID to the SDK; whether one was found.
  bool SetAndroidID();
  void OnMediationFinishInitCallBack(bool result, const std::string& msg);
  void HandlerLog(std::string_view logString);
  void OnDestory();

  bool debugLog = true;
  bool disPlayGUI = false;
  std::string showInterstitialAdPlaceId = "interstitial_1";
  std::string showBannerADPlaceId = "banner_1";
  std::string showRewardADPlaceId = "reward_1";
  bool mediationInit = false;
  std::string allDebug = "DebugMsg:";

  void LoadFields(const engine::LayoutFields& fields) override;
  void OnDestroy() override;
  void OnGUI() override;
  void Write(engine::LogLevel level, std::string_view line) override;

 private:
  MediationSdk::InitFinished::Subscription initFinished_;
};
