#pragma once
// The advertising mediation SDK as the game uses it: start-up, rewarded videos, the banner and
// interstitial placements, and callbacks delivered on the main thread. The desktop attaches a
// stand-in, the tests a scripted fake.
#include "engine/base/CallbackList.h"

#include <string>

class MediationSdk {
 public:
  using InitFinished = engine::CallbackList<bool, const std::string&>;  // success, message
  using AdCallback = engine::CallbackList<const std::string&, const std::string&>;

  virtual ~MediationSdk() = default;

  // The attached SDK. Until one is attached no video is ever ready and no callback comes.
  static MediationSdk& Current();
  // Not owned; nullptr detaches.
  static void Attach(MediationSdk* sdk);

  // Starts the SDK; onInitFinished follows later.
  virtual void Initialize(int regionCode) = 0;
  virtual void SetCustomerId(const std::string& id) = 0;
  virtual void SetChildFlag(bool isChild) = 0;
  virtual bool IsRewardedVideoReady() = 0;
  // onRewardGiven comes only when the viewer earned the reward.
  virtual void ShowRewardedVideo(const std::string& placeId) = 0;
  virtual void ShowBanner(const std::string& placeId) = 0;
  virtual void HideBanner() = 0;
  virtual void ShowInterstitial(const std::string& placeId) = 0;
  virtual void ShowInterstitialDebugView() = 0;

  InitFinished onInitFinished;
  AdCallback onRewardGiven;  // place id, message
  AdCallback onWillOpen;     // result, message
  AdCallback onClicked;
  AdCallback onClosed;
};
