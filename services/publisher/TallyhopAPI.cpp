/*
 * Turns typed operations into static Java calls made by method name, with every argument passed as
 * text. Calls go out through one shared wrapper that GetCall creates on first use, so no separate
 * set-up call is needed. Enum values become their report names through NameOf on the way. None of
 * the operations returns an answer: answers come back later through the receiver, which invokes
 * the two callback lists, so subscribe before starting an operation.
 */
#include "services/publisher/TallyhopAPI.h"

#include "core/SaveManager.h"
#include "engine/base/DecimalText.h"
#include "services/publisher/TallyhopCall.h"
#include "services/publisher/TallyhopReceiver.h"

#include <charconv>

namespace TallyhopSDK::API {
namespace {

// The number's shortest decimal text: 0.4 gives "0.4", 0 gives "0".
std::string DecimalText(float value) { return engine::DecimalText(value); }

}  // namespace

// Defined here because deleting through unique_ptr needs the complete TallyhopCall, which the
// header only forward-declares.
std::unique_ptr<TallyhopCall> TallyhopAPI::caller;

std::string_view TallyhopAPI::NameOf(loginAction action) {
  return action == loginAction::login ? "login" : "logout";
}

std::string_view TallyhopAPI::NameOf(actAction action) {
  return action == actAction::install ? "install" : "validuser";
}

std::string_view TallyhopAPI::NameOf(adsAction action) {
  switch (action) {
    case adsAction::gain:
      return "gain";
    case adsAction::onload:
      return "onload";
    case adsAction::touch:
      return "touch";
  }
  // Reached only by a value outside the enum, such as a cast integer; the report then carries an
  // empty string.
  return {};
}

std::string_view TallyhopAPI::NameOf(adsEvent event) {
  switch (event) {
    case adsEvent::ready_play_ads:
      return "ready_play_ads";
    case adsEvent::play_ads_finish:
      return "play_ads_finish";
    case adsEvent::play_ads_return:
      return "play_ads_return";
  }
  return {};
}

std::string_view TallyhopAPI::NameOf(sdkAction action) {
  switch (action) {
    case sdkAction::error:
      return "error";
    case sdkAction::signin:
      return "signin";
    case sdkAction::purchase:
      return "purchase";
  }
  return {};
}

// If the constructor throws, caller stays empty and the next use tries again. The receiver is set
// up before the wrapper is handed out, so an answer has an object to arrive at.
TallyhopCall& TallyhopAPI::GetCall() {
  if (!caller) {
    caller = std::make_unique<TallyhopCall>();
    TallyhopReceiver::GetORCreateReceiver();
  }
  return *caller;
}

void TallyhopAPI::TallyhopInit() { GetCall().Call(initFunctionName); }

void TallyhopAPI::TallyhopLogin() { GetCall().Call(loginFunctionName); }

void TallyhopAPI::ReportEvent(const std::string& type, const std::string& eventName) {
  GetCall().Call(reportEventFunctionName, {type, eventName});
}

void TallyhopAPI::ReportEvent(const std::string& eventName, const std::string& value1,
                              const std::string& value2) {
  GetCall().Call(reportEventFunctionName, {eventName, value1, value2});
}

void TallyhopAPI::ToStorePageView(const std::string& packagemeName) {
  GetCall().Call(storePageViewFunctionName, {packagemeName});
}

void TallyhopAPI::ToRatingView() { GetCall().Call(ratingViewFunctionName); }

void TallyhopAPI::CallFullScreenAdsVidio() { GetCall().Call(fullScreenAdsVideoFunctionName); }

// The order is positional: x 0.4 and y 0 go first, as "0.4" and "0", then the two scales.
void TallyhopAPI::CallWindowAds(float x, float y, float scaleX, float scaleY) {
  GetCall().Call(openWindwosAdsFunctionName,
                 {DecimalText(x), DecimalText(y), DecimalText(scaleX), DecimalText(scaleY)});
}

void TallyhopAPI::RemoveWindowAds() { GetCall().Call(closeWindowAdsFunctionName); }

void TallyhopAPI::ReportLoginEvent(loginAction action) {
  GetCall().Report(RpLoginFunctionName, {std::string(NameOf(action))});
}

void TallyhopAPI::ReportActEvent(actAction action) {
  GetCall().Report(RpActFunctionName, {std::string(NameOf(action))});
}

void TallyhopAPI::ReportSDKEvent(sdkAction action, const std::string& errorMsg) {
  GetCall().Report(RpSDKFunctionName, {std::string(NameOf(action)), errorMsg});
}

void TallyhopAPI::ReportAdsEvent(adsAction action, adsEvent adsEvent) {
  GetCall().Report(RpAdsFunctionName, {std::string(NameOf(action)), std::string(NameOf(adsEvent))});
}

// The receiver object stays in the scene, and the next GetCall reuses it if it is still alive.
void TallyhopAPI::Reset() {
  caller.reset();
  OnSDKInitCompleteCallBack.Clear();
  OnLookLocalAdEndCallBack.Clear();
}

namespace {

// The save store's install check reports through this bridge; set while the program starts,
// since every program that has the bridge links this file.
[[maybe_unused]] const bool installReportSet = [] {
  // The lambda delays the work: reporting goes through GetCall, which may need the current
  // engine's scene for the receiver.
  SaveManager::SetInstallReport([] { TallyhopAPI::ReportActEvent(TallyhopAPI::actAction::install); });
  return true;
}();

}  // namespace

}  // namespace TallyhopSDK::API
