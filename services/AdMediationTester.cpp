/*
 * Draws an overlay whose buttons call the mediation SDK and whose text fields hold the place ids
 * those calls use. The object is also a log sink from construction until it is destroyed: lines
 * handed to Write pile up in allDebug, which the overlay prints. The init button subscribes to the
 * SDK's result before starting it, and that result is what sets mediationInit.
 */
#include "services/AdMediationTester.h"

#include "engine/platform/ImGuiLayer.h"
#include "engine/scene/Resources.h"
#include "services/DebugGui.h"
#include "services/DebugOverlayLayout.h"
#include "services/JavaBridge.h"

std::string AdMediationTester::Captions() {
  std::string all;
  for (const char* caption :
       {kInitCaption, kBannerCaption, kInterstitialCaption, kRewardCaption, kDebugCaption, kClearCaption}) {
    all += caption;
  }
  return all;
}

AdMediationTester::AdMediationTester() { engine::AttachLogSink(this); }

// Detaches here too, so an object deleted without OnDestroy leaves no dangling sink behind; after
// a normal OnDestroy the detach runs a second time.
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
  // The line break goes first because the text starts with a heading: one logged line "a" gives
  // "DebugMsg:", then "a" on the next row. The text grows until the clear button is pressed.
  allDebug += '\n';
  allDebug += logString;
}

void AdMediationTester::AndroidSDKInit() {
  // Must come before Initialize: mediationInit changes only in the callback subscribed here, so a
  // result delivered earlier would be lost.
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
  // Pressing init again finds the subscription active and keeps it, so one result is not handled
  // twice.
  if (!initFinished_.active()) {
    initFinished_ = MediationSdk::Current().onInitFinished.Subscribe(
        [this](bool result, const std::string& msg) { OnMediationFinishInitCallBack(result, msg); });
  }
  return true;
}

bool AdMediationTester::SetAndroidID() {
  const std::string id = JavaBridge::Current().SecureSetting("android_id");
  // An empty id is passed on as well; only the return value tells the difference, and
  // RegisterCallBack ignores it.
  MediationSdk::Current().SetCustomerId(id);
  if (debugLog) engine::LogInfo("set android id  is:" + id);
  return !id.empty();
}

void AdMediationTester::OnMediationFinishInitCallBack(bool result, const std::string& msg) {
  if (debugLog) engine::LogInfo(msg);
  mediationInit = result;
}

void AdMediationTester::OnGUI() {
  // The DebugGui pieces may be called only while a frame is open.
  if (!engine::ImGuiLayer::FrameOpen()) return;
  const DebugOverlayLayout layout = LayoutDebugOverlays(DebugGui::ScreenSize());
  if (DebugGui::Button("##MediationToggle", disPlayGUI ? "Off" : "On", layout.mediationToggle)) {
    disPlayGUI = !disPlayGUI;
  }
  DebugGui::Label("##MediationPackage", "Package: " + std::string(kPackageName), layout.mediationPackage,
                  {1, 1, 1, 1}, layout.scale);
  // While switched off, only the toggle and the package label are drawn.
  if (!disPlayGUI) return;

  // The fields edit the members in place, so a button further down uses the text as it stands in
  // this same pass.
  DebugGui::TextField("##MediationInterstitialId", showInterstitialAdPlaceId, layout.mediationFields[0],
                      layout.scale);
  DebugGui::TextField("##MediationBannerId", showBannerADPlaceId, layout.mediationFields[1], layout.scale);
  DebugGui::TextField("##MediationRewardId", showRewardADPlaceId, layout.mediationFields[2], layout.scale);

  MediationSdk& sdk = MediationSdk::Current();
  const auto& buttons = layout.mediationButtons;
  if (DebugGui::Button("##MediationInit", kInitCaption, buttons[0])) AndroidSDKInit();
  if (DebugGui::Button("##MediationBanner", kBannerCaption, buttons[1])) {
    sdk.ShowBanner(showBannerADPlaceId);
    engine::LogInfo(showBannerADPlaceId);
  }
  if (DebugGui::Button("##MediationInterstitial", kInterstitialCaption, buttons[2]))
    sdk.ShowInterstitial(showInterstitialAdPlaceId);
  if (DebugGui::Button("##MediationReward", kRewardCaption, buttons[3]))
    sdk.ShowRewardedVideo(showRewardADPlaceId);
  if (DebugGui::Button("##MediationDebug", kDebugCaption, buttons[4])) sdk.ShowInterstitialDebugView();

  if (allDebug.empty()) return;
  DebugGui::Label("##MediationLog", allDebug, layout.mediationLog, {1, 1, 1, 1}, layout.scale, true);
  // Clearing puts the heading back instead of emptying the text, so the log area and this button
  // stay on screen.
  if (DebugGui::Button("##MediationClear", kClearCaption, layout.mediationClear)) allDebug = "DebugMsg:";
}
