#include "services/MediationSdk.h"

namespace {

// Stands in until the app or a test attaches an SDK: nothing is ever ready.
class UnattachedSdk final : public MediationSdk {
 public:
  void Initialize(int) override {}
  void SetCustomerId(const std::string&) override {}
  void SetChildFlag(bool) override {}
  bool IsRewardedVideoReady() override { return false; }
  void ShowRewardedVideo(const std::string&) override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner() override {}
  void ShowInterstitial(const std::string&) override {}
  void ShowInterstitialDebugView() override {}
};

MediationSdk* attached = nullptr;

}  // namespace

MediationSdk& MediationSdk::Current() {
  static UnattachedSdk unattached;
  return attached ? *attached : unattached;
}

void MediationSdk::Attach(MediationSdk* sdk) { attached = sdk; }
