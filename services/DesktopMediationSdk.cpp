#include "services/DesktopMediationSdk.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "services/StandInTexts.h"
#include "services/VideoPanel.h"

namespace {

void Note(const std::string& what) { engine::LogInfo("desktop mediation stand-in: " + what); }

}  // namespace

std::optional<AdReadiness> ParseAdReadiness(std::string_view text) {
  if (text == "always") return AdReadiness::Always;
  if (text == "never") return AdReadiness::Never;
  if (text == "sometimes") return AdReadiness::Sometimes;
  return std::nullopt;
}

DesktopMediationSdk::DesktopMediationSdk(VideoPanel& panel, AdReadiness readiness)
    : panel_(panel), readiness_(readiness) {}

void DesktopMediationSdk::Initialize(int regionCode) {
  Note("initialising for region " + std::to_string(regionCode));
  // Nothing to wait for on this machine: the start-up is confirmed before Initialize returns,
  // so the first start goes on as a confirmed one and logs no error.
  onInitFinished.Invoke(true, "desktop stand-in ready");
}

// Nothing on this machine targets adverts by customer or age.
void DesktopMediationSdk::SetCustomerId(const std::string&) {}
void DesktopMediationSdk::SetChildFlag(bool) {}

bool DesktopMediationSdk::IsRewardedVideoReady() {
  // Comes before the switch so that even Always says no while the panel is busy, and Sometimes
  // draws no random number then.
  if (panel_.showing()) return false;
  switch (readiness_) {
    case AdReadiness::Always:
      return true;
    case AdReadiness::Never:
      return false;
    case AdReadiness::Sometimes:
      return engine::Random().Range(0, 2) == 0;
  }
  return false;
}

void DesktopMediationSdk::ShowRewardedVideo(const std::string& placeId) {
  const bool shown = panel_.Show(
      std::string(StandInCaption(StandInText::RewardedVideo)),
      [this, placeId](bool watchedToEnd) {
        // The reward is raised before the close. A video closed early skips the reward, so a
        // listener must not take onClosed alone for a reward.
        if (watchedToEnd) onRewardGiven.Invoke(placeId, "reward given");
        onClosed.Invoke(placeId, watchedToEnd ? "watched" : "closed early");
      },
      [this, placeId] { onClicked.Invoke(placeId, "clicked"); });
  if (!shown) {
    Note("a video is already showing; " + placeId + " not shown");
    return;
  }
  // Waits until the panel has accepted the video; a refused one raises no event here.
  onWillOpen.Invoke(placeId, "will open");
}

void DesktopMediationSdk::ShowBanner(const std::string& placeId) { Note("banner " + placeId + " shown"); }

void DesktopMediationSdk::HideBanner() { Note("banner hidden"); }

void DesktopMediationSdk::ShowInterstitial(const std::string& placeId) {
  // The empty callback means an interstitial raises none of the events a rewarded video does.
  if (!panel_.Show(std::string(StandInCaption(StandInText::Interstitial)) + " " + placeId, {}))
    Note("a video is already showing; " + placeId + " not shown");
}

void DesktopMediationSdk::ShowInterstitialDebugView() {
  Note("interstitial debug view: nothing to inspect here");
}
