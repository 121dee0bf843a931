#pragma once
// The headless game with the phone's services replaced by test doubles: the recorder for the
// Java side and the scripted mediation SDK. Every static of the services starts clean.
#include "core/EventTypes.h"
#include "services/JavaCallRecorder.h"
#include "services/ScriptedMediationSdk.h"
#include "support/GameFixture.h"

#include <string>
#include <vector>

class SDKManager;

// A screen that pays for videos the way every panel does: registers its one-shot handler, then asks.
class AskingPanel {
 public:
  void AskForVideo(SDKManager& sdk);
  void ReceiveVideoInfo(const EventArgs& objs);

  std::vector<bool> results;  // one per call of the handler
};

// The publisher SDK's two Java classes.
inline constexpr const char* kSupportClass = "com.tallyhop.sdk.support.TallyhopSupport";
inline constexpr const char* kReportClass = "com.tallyhop.sdk.support.GetCutomEventJson";

class ServicesFixture : public GameFixture {
 protected:
  ServicesFixture();
  ~ServicesFixture() override;

  // An SDKManager on its own object, started (its instance is set).
  SDKManager& CreateSdkManager();
  // Delivers an answer of the publisher SDK's Java side, as the phone does: a frame or two later.
  void AnswerFromJava(const std::string& message);
  // The report class calls of one report method, as argument strings.
  std::vector<std::vector<std::string>> Reports(const std::string& method) const;

  JavaCallRecorder bridge;
  ScriptedMediationSdk mediation;
};
