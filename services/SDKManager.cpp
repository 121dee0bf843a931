/*
 * Leads a rewarded video from the ask to the game's result event. Init starts the agent and both
 * SDKs and subscribes to their callbacks; CallUpAd then plays the mediation SDK's video or falls
 * back to the publisher's. While an ask is open videoAskedAt_ holds its time, which blocks a
 * second one. A mediation reward and the end of a publisher video both go through
 * ReceiveVideoInfo, which ends the wait and raises the event, while a mediation close ends the
 * wait without an event.
 */
#include "services/SDKManager.h"

#include "core/GameControl.h"
#include "core/GameTables.h"
#include "core/SaveManager.h"
#include "core/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "services/AdManager.h"
#include "services/JavaBridge.h"
#include "services/JavaGuard.h"

#include <any>
#include <exception>

using TallyhopSDK::API::TallyhopAPI;

SDKManager::~SDKManager() { _instance.Release(this); }

void SDKManager::Start() { _instance.Claim(this); }

void SDKManager::Init() {
  // A step that throws skips the ones after it: without an agent neither SDK is started. The next
  // Init tries everything again.
  try {
    CreateAgent();
    TallyhopAPI::TallyhopInit();
    InitAdMediation();
    if (!tallyhopInit_.active()) {
      tallyhopInit_ = TallyhopAPI::OnSDKInitCompleteCallBack.Subscribe(
          [this](const TallyhopSDK::Mode::LoginResult& r) { OnTallyhopInitComplete(r); });
      tallyhopAdEnd_ = TallyhopAPI::OnLookLocalAdEndCallBack.Subscribe(
          [this](const TallyhopSDK::Mode::LookLocakAdResult& r) { OnTallyhopLookAdsComplete(r); });
    }
  } catch (const std::exception& e) {
    engine::LogError(e.what());
  }
}

void SDKManager::CreateAgent() {
  // The old agent goes first and the new one is stored only after its Init call has returned. If
  // anything throws, `agent` stays null, which is what makes zhendong try again.
  agent.reset();
  auto created = std::make_unique<JavaClass>(std::string(AGENTCLASS));
  created->CallStatic("Init");
  agent = std::move(created);
}

void SDKManager::InitAdMediation() {
  // Subscribed ahead of Initialize, so that the init result finds its handler in place.
  RegisterCallBack();
  MediationSdk& sdk = MediationSdk::Current();
  sdk.Initialize(0);
  if (!mediationInit) {
    engine::LogError("mediation SDK init reported an error");
    return;
  }
  sdk.SetChildFlag(false);
  TallyhopAPI::ReportAdsEvent(TallyhopAPI::adsAction::gain, TallyhopAPI::adsEvent::ready_play_ads);
  SaveManager::CheckInstall();
}

bool SDKManager::RegisterCallBack() {
  // Stands before the early return, so each Init passes the ID again although the subscriptions
  // are made once. The five are made together, so initFinished_ answers for the others.
  SetAndroidID();
  if (initFinished_.active()) return true;
  MediationSdk& sdk = MediationSdk::Current();
  initFinished_ = sdk.onInitFinished.Subscribe(
      [this](bool r, const std::string& m) { OnMediationFinishInitCallBack(r, m); });
  rewardGiven_ = sdk.onRewardGiven.Subscribe(
      [this](const std::string& p, const std::string& m) { OnMediationRewardGiven(p, m); });
  willOpen_ = sdk.onWillOpen.Subscribe(
      [this](const std::string& r, const std::string& m) { OnMediationWillOpenAds(r, m); });
  clicked_ = sdk.onClicked.Subscribe(
      [this](const std::string& r, const std::string& m) { OnMediationClickAds(r, m); });
  closed_ = sdk.onClosed.Subscribe(
      [this](const std::string& r, const std::string& m) { OnMediationCloseAds(r, m); });
  return true;
}

bool SDKManager::SetAndroidID() {
  const std::string id = JavaBridge::Current().SecureSetting("android_id");
  // An empty ID is passed on too; only the return value tells the caller that none was found.
  MediationSdk::Current().SetCustomerId(id);
  return !id.empty();
}

void SDKManager::ShowRewardAd() {
  MediationSdk::Current().ShowRewardedVideo(std::string(showRewardADPlaceId));
}

void SDKManager::CallUpAd(int type) {
  // Codes other than 1 show nothing here; the line keeps every request traceable.
  engine::LogInfo("CallUpAd:" + std::to_string(type));
  if (type != 1) return;
  // A second ask while a video shows would fall back to the publisher video, whose refusal
  // answers false at once and so drops every waiting handler, the first asker's too.
  if (videoShowing()) {
    engine::LogInfo("CallUpAd: a video is already showing; this ask is refused");
    return;
  }
  // Noted before either video is started, so that a result arriving during the call clears the
  // mark instead of being overwritten by it.
  videoAskedAt_ = engine::Time::unscaledTime;
  if (MediationSdk::Current().IsRewardedVideoReady()) {
    ShowRewardAd();
    return;
  }
  // The fallback when the mediation SDK has nothing ready; its result comes back through
  // OnTallyhopLookAdsComplete.
  engine::LogInfo("CallFullScreenAdsVidio");
  // No video comes when the call failed, so nothing is waited for.
  if (!GuardJavaCall("OpenLocalADVideo", [] { TallyhopAPI::CallFullScreenAdsVidio(); }))
    videoAskedAt_.reset();
}

// For an ask at second 100 this holds up to, but not including, second 400; from then on CallUpAd
// accepts a new ask.
bool SDKManager::videoShowing() const {
  if (!videoAskedAt_) return false;
  // A video whose end never came must not block every later one.
  return engine::Time::unscaledTime - *videoAskedAt_ < kVideoGiveUpSeconds;
}

void SDKManager::CloseAd(int) { MediationSdk::Current().HideBanner(); }

void SDKManager::zhendong(int value) {
  // The default of 1 leaves vibration on until the player has stored another choice.
  if (SaveManager::LoadInt(StoredKey::setZhendong, 1) != 1) return;
  GuardJavaCall("SDKzhendong", [&] {
    // Creating the agent inside the guard means a missing Java class is logged like a failed call
    // and does not reach the caller.
    if (!agent) CreateAgent();
    agent->CallStatic("SDKzhendong", {JavaValue(int32_t{value})});
  });
}

void SDKManager::ReceiveVideoInfo(std::string_view info) {
  // Both are cleared before the text is parsed, so even an unreadable result ends the wait and
  // lets the next ask through.
  AdManager::instance().hasVideo = false;
  videoAskedAt_.reset();
  const std::optional<int> code = ParseInt(info);
  if (!code) {
    engine::LogError("video result is not a number: " + std::string(info));
    return;
  }
  // Other numbers, such as 2, end the wait as well but raise no event.
  if (*code != 0 && *code != 1) return;
  if (GameControl* control = GameControl::GetInstance()) {
    control->SendEvent(IEventType::ReceiveVideoInfo, {std::any(*code == 1)});
  }
}

void SDKManager::OnMediationFinishInitCallBack(bool result, const std::string&) {
  mediationInit = result;
  NoteVideoReady();
}

// Only ever raises the flag: when no video is ready, an earlier true stays until ReceiveVideoInfo
// clears it.
void SDKManager::NoteVideoReady() {
  // The screens show their video buttons by this; a played video clears it.
  if (MediationSdk::Current().IsRewardedVideoReady()) AdManager::instance().hasVideo = true;
}

void SDKManager::OnMediationRewardGiven(const std::string&, const std::string&) { ReceiveVideoInfo("1"); }

void SDKManager::OnMediationWillOpenAds(const std::string&, const std::string&) {
  // The three mediation reports share one guard name, so a failure in one of them keeps the later
  // ones out of the log as well.
  GuardJavaCall("SendVantixAdsJsonDataEvent", [] {
    TallyhopAPI::ReportAdsEvent(TallyhopAPI::adsAction::onload, TallyhopAPI::adsEvent::play_ads_finish);
  });
}

void SDKManager::OnMediationClickAds(const std::string&, const std::string&) {
  GuardJavaCall("SendVantixAdsJsonDataEvent", [] {
    TallyhopAPI::ReportAdsEvent(TallyhopAPI::adsAction::touch, TallyhopAPI::adsEvent::play_ads_finish);
  });
}

void SDKManager::OnMediationCloseAds(const std::string&, const std::string&) {
  // Closed without the reward: no result comes, but the next ask may show a video.
  videoAskedAt_.reset();
  // A reward has set hasVideo to false by way of ReceiveVideoInfo; if the SDK already has another
  // video, this offers it again.
  NoteVideoReady();
  GuardJavaCall("SendVantixAdsJsonDataEvent", [] {
    TallyhopAPI::ReportAdsEvent(TallyhopAPI::adsAction::onload, TallyhopAPI::adsEvent::play_ads_return);
  });
}

// Unlike a mediation close, a failed publisher video does raise the event, with false.
void SDKManager::OnTallyhopLookAdsComplete(const TallyhopSDK::Mode::LookLocakAdResult& result) {
  ReceiveVideoInfo(result.IsSuc() ? "1" : "0");
}

void SDKManager::OnTallyhopInitComplete(const TallyhopSDK::Mode::LoginResult&) {
  engine::LogInfo("tallyhop init end");
}
