#pragma once
// The desktop stand-in for the advertising mediation SDK: its start-up reports success at
// once, its rewarded video is the stand-in video panel, and whether a video is ready
// follows a setting, so the publisher's fallback video can be played too.
#include "engine/scene/Engine.h"
#include "services/MediationSdk.h"

#include <optional>
#include <string>
#include <string_view>

class VideoPanel;

enum class AdReadiness { Always, Never, Sometimes };

// "always", "never" or "sometimes"; nullopt for anything else.
std::optional<AdReadiness> ParseAdReadiness(std::string_view text);

class DesktopMediationSdk : public MediationSdk, public engine::FrameSystem {
 public:
  DesktopMediationSdk(VideoPanel& panel, AdReadiness readiness);

  AdReadiness readiness() const { return readiness_; }
  void SetReadiness(AdReadiness readiness) { readiness_ = readiness; }

  void Initialize(int regionCode) override;
  void SetCustomerId(const std::string& id) override;
  void SetChildFlag(bool isChild) override;
  // Sometimes: each ask is a coin toss of the game's random source.
  bool IsRewardedVideoReady() override;
  void ShowRewardedVideo(const std::string& placeId) override;
  void ShowBanner(const std::string& placeId) override;
  void HideBanner() override;
  void ShowInterstitial(const std::string& placeId) override;
  void ShowInterstitialDebugView() override;

 private:
  VideoPanel& panel_;
  AdReadiness readiness_;
};
