#pragma once
// The game's static API to the publisher SDK: every operation becomes a static call on the
// support or the report class, and the SDK's answers reach the two subscriber lists.
#include "engine/base/CallbackList.h"
#include "services/publisher/LoginResult.h"
#include "services/publisher/LookLocakAdResult.h"

#include <memory>
#include <string>
#include <string_view>

namespace TallyhopSDK::API {

class TallyhopCall;

class TallyhopAPI {
 public:
  // Report names: the member's name is the text reported.
  enum class loginAction { login = 0, logout = 1 };
  enum class actAction { install = 0, validuser = 1 };
  enum class adsAction { gain = 0, onload = 1, touch = 2 };
  enum class adsEvent { ready_play_ads = 0, play_ads_finish = 1, play_ads_return = 2 };
  enum class sdkAction { error = 0, signin = 1, purchase = 2 };

  static std::string_view NameOf(loginAction action);
  static std::string_view NameOf(actAction action);
  static std::string_view NameOf(adsAction action);
  static std::string_view NameOf(adsEvent event);
  static std::string_view NameOf(sdkAction action);

  // Support class methods.
  static constexpr std::string_view initFunctionName = "InitSDK";
  static constexpr std::string_view loginFunctionName = "GuestLogin";
  static constexpr std::string_view storePageViewFunctionName = "StorePageView";
  static constexpr std::string_view ratingViewFunctionName = "RatingView";
  static constexpr std::string_view reportEventFunctionName = "ReportEvent";
  static constexpr std::string_view fullScreenAdsVideoFunctionName = "OpenLocalADVideo";
  static constexpr std::string_view openWindwosAdsFunctionName = "ShowWindowADVideo";
  static constexpr std::string_view closeWindowAdsFunctionName = "RemoveWindowADVideo";
  // Report class methods.
  static inline std::string RpLoginFunctionName = "SendLoginJsonDataEvent";
  static inline std::string RpSDKFunctionName = "SendSDKJsonDataEvent";
  static inline std::string RpActFunctionName = "SendActJsonDataEvent";
  static inline std::string RpAdsFunctionName = "SendVantixAdsJsonDataEvent";

  // The SDK's start-up or login answer, and the end of its full-screen video.
  static inline engine::CallbackList<const Mode::LoginResult&> OnSDKInitCompleteCallBack;
  static inline engine::CallbackList<const Mode::LookLocakAdResult&> OnLookLocalAdEndCallBack;

  // The wrapper; the first call creates it and the receiver object.
  static TallyhopCall& GetCall();

  static void TallyhopInit();
  static void TallyhopLogin();
  static void ReportEvent(const std::string& type, const std::string& eventName);
  static void ReportEvent(const std::string& eventName, const std::string& value1, const std::string& value2);
  static void ToStorePageView(const std::string& packagemeName);
  static void ToRatingView();
  // The publisher's own full-screen video; its end arrives as a code 1 answer.
  static void CallFullScreenAdsVidio();
  static void CallWindowAds(float x, float y, float scaleX, float scaleY);
  static void RemoveWindowAds();
  static void ReportLoginEvent(loginAction action);
  static void ReportActEvent(actAction action);
  static void ReportSDKEvent(sdkAction action, const std::string& errorMsg);
  static void ReportAdsEvent(adsAction action, adsEvent adsEvent);

  // Forgets the wrapper and every subscriber, as at process start; tests start clean with this.
  static void Reset();

 private:
  static std::unique_ptr<TallyhopCall> caller;
};

}  // namespace TallyhopSDK::API
