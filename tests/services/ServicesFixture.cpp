/*
 * Gives each test fresh services and detaches them afterwards. The constructor clears the static
 * state, attaches both test doubles and adds the Java recorder to the engine's systems, which is
 * why messages sent through it need frames to arrive.
 */
#include "services/ServicesFixture.h"

#include "core/GameControl.h"
#include "services/AdManager.h"
#include "services/JavaGuard.h"
#include "services/NotificationManager.h"
#include "services/SDKManager.h"
#include "services/publisher/TallyhopAPI.h"
#include "services/publisher/TallyhopReceiver.h"

#include <any>

void AskingPanel::AskForVideo(SDKManager& sdk) {
  // Registering comes before asking, so that even an immediate answer finds the handler.
  GameControl::GetInstance()->AddEvent(IEventType::ReceiveVideoInfo,
                                       eventHandlerObj::Bind<&AskingPanel::ReceiveVideoInfo>(this), false);
  sdk.CallUpAd(1);
}

void AskingPanel::ReceiveVideoInfo(const EventArgs& objs) {
  results.push_back(std::any_cast<bool>(objs.at(0)));
}

ServicesFixture::ServicesFixture() {
  ResetJavaCallFailures();
  TallyhopSDK::API::TallyhopAPI::Reset();
  NotificationManager::Reset();
  AdManager::instance().hasVideo = false;
  JavaBridge::Attach(&bridge);
  MediationSdk::Attach(&mediation);
  engine().AddSystem(&bridge);
}

ServicesFixture::~ServicesFixture() {
  // The doubles are members and die after this body, so the engine and the static pointers must
  // let go of them first.
  engine().RemoveSystem(&bridge);
  MediationSdk::Attach(nullptr);
  JavaBridge::Attach(nullptr);
  TallyhopSDK::API::TallyhopAPI::Reset();
  NotificationManager::Reset();
}

SDKManager& ServicesFixture::CreateSdkManager() {
  SDKManager& sdk = scene().CreateObject("SDKManager").AddComponent<SDKManager>();
  RunFrames(1);
  return sdk;
}

void ServicesFixture::AnswerFromJava(const std::string& message) {
  bridge.SendMessage(std::string(TallyhopSDK::API::TallyhopReceiver::Callback_Object_Name), "DoCallBack",
                     message);
  RunFrames(2);
}

std::vector<std::vector<std::string>> ServicesFixture::Reports(const std::string& method) const {
  std::vector<std::vector<std::string>> out;
  for (const JavaCall& call : bridge.CallsTo(method)) {
    // A method of the same name on another class is not a report.
    if (call.className == kReportClass) out.push_back(call.argStrings());
  }
  return out;
}
