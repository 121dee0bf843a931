#include "services/AdMediationTester.h"

#include "engine/ImGuiLayer.h"
#include "engine/Resources.h"
#include "services/DebugGui.h"
#include "services/JavaBridge.h"

namespace {

constexpr float kButtonW = 150.0f;
constexpr float kButtonH = 75.0f;
constexpr float kToggle = 75.0f;
constexpr float kFieldW = 200.0f;
constexpr float kFieldH = 25.0f;

}  // namespace

std::string AdMediationTester::Captions() {
  std::string all;
  for (const char* caption :
       {kInitCaption, kBannerCaption, kInterstitialCaption, kRewardCaption, kDebugCaption, kClearCaption}) {
    all += caption;
  }
  return all;
}

AdMediationTester::AdMediationTester() { engine::AttachLogSink(this); }

AdMediationTester::~AdMediationTester() { OnDestory(); }

void AdMediationTester::OnDestory() { engine::DetachLogSink(this); }

void AdMediationTester::OnDestroy() { OnDestory(); }

void AdMediationTester::LoadFields(const engine::LayoutFields& fields) {
  debugLog = fields.Bool("debugLog", debugLog);
  showInterstitialAdPlaceId = fields.String("showInterstitialAdPlaceId", showInterstitialAdPlaceId);
  showBannerADPlaceId = fields.String("showBannerADPlaceId", showBannerADPlaceId);
  showRewardADPlaceId = fields.String("showRewardADPlaceId", showRewardADPlaceId);
}

void AdMediationTester::Write(engine::LogLevel, std::string_view line) { HandlerLog(line); }

void AdMediationTester::HandlerLog(std::string_view logString) {
  allDebug += '\n';
  allDebug += logString;
}

void AdMediationTester::AndroidSDKInit() {
  RegisterCallBack();
  MediationSdk& sdk = MediationSdk::Current();
  sdk.Initialize(0);
  if (!mediationInit) {
    engine::LogError("mediation SDK init reported an error");
    return;
  }
  sdk.SetChildFlag(false);
  if (debugLog) engine::LogInfo("mediation SDK init succeeded");
}

bool AdMediationTester::RegisterCallBack() {
  SetAndroidID();
  if (!initFinished_.active()) {
    initFinished_ = MediationSdk::Current().onInitFinished.Add(
        [this](bool result, const std::string& msg) { OnMediationFinishInitCallBack(result, msg); });
  }
  return true;
}

bool AdMediationTester::SetAndroidID() {
  const std::string id = JavaBridge::Current().SecureSetting("android_id");
  MediationSdk::Current().SetCustomerId(id);
  if (debugLog) engine::LogInfo("set android id  is:" + id);
  return !id.empty();
}

void AdMediationTester::OnMediationFinishInitCallBack(bool result, const std::string& msg) {
  if (debugLog) engine::LogInfo(msg);
  mediationInit = result;
}

void AdMediationTester::OnGUI() {
  if (!engine::ImGuiLayer::FrameOpen()) return;
  const engine::Vec2 screen = DebugGui::ScreenSize();
  const engine::RectF toggle{screen.x - kToggle, screen.y - kToggle, kToggle, kToggle};
  if (DebugGui::Button("##MediationToggle", disPlayGUI ? "Off" : "On", toggle)) disPlayGUI = !disPlayGUI;
  DebugGui::Label("##MediationPackage", "Package: " + std::string(kPackageName),
                  {toggle.x - 125.0f, toggle.y, 125.0f, kToggle});
  if (!disPlayGUI) return;

  const float fieldX = screen.x - kFieldW;
  DebugGui::TextField("##MediationInterstitialId", showInterstitialAdPlaceId, {fieldX, 20, kFieldW, kFieldH});
  DebugGui::TextField("##MediationBannerId", showBannerADPlaceId, {fieldX, 70, kFieldW, kFieldH});
  DebugGui::TextField("##MediationRewardId", showRewardADPlaceId, {fieldX, 120, kFieldW, kFieldH});

  MediationSdk& sdk = MediationSdk::Current();
  float x = 15.0f;
  const auto next = [&x](float gap) {
    const engine::RectF rect{x, 25, kButtonW, kButtonH};
    x += kButtonW + gap;
    return rect;
  };
  if (DebugGui::Button("##MediationInit", kInitCaption, next(5))) AndroidSDKInit();
  if (DebugGui::Button("##MediationBanner", kBannerCaption, next(5))) {
    sdk.ShowBanner(showBannerADPlaceId);
    engine::LogInfo(showBannerADPlaceId);
  }
  if (DebugGui::Button("##MediationInterstitial", kInterstitialCaption, next(5)))
    sdk.ShowInterstitial(showInterstitialAdPlaceId);
  if (DebugGui::Button("##MediationReward", kRewardCaption, next(15)))
    sdk.ShowRewardedVideo(showRewardADPlaceId);
  if (DebugGui::Button("##MediationDebug", kDebugCaption, next(5))) sdk.ShowInterstitialDebugView();

  if (allDebug.empty()) return;
  const engine::RectF log{15, 25 + kButtonH, screen.x / 2, screen.y};
  DebugGui::Label("##MediationLog", allDebug, log, {1, 1, 1, 1}, 1.0f, true);
  if (DebugGui::Button("##MediationClear", kClearCaption, {log.x + log.w, log.y, 75, 45}))
    allDebug = "DebugMsg:";
}
