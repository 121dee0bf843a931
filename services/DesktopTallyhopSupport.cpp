/*
 * Answers the publisher SDK's support calls in-process. A call is matched by name and argument
 * count: start-up and login get a fixed success, the full-screen video answers when the panel
 * reports its end, and the calls in a small table are only logged. Answers travel as bridge
 * messages, so the caller has returned before its answer arrives on a later frame.
 */
#include "services/DesktopTallyhopSupport.h"

#include "engine/base/Log.h"
#include "services/JavaBridge.h"
#include "services/StandInTexts.h"
#include "services/VideoPanel.h"
#include "services/publisher/TallyhopAPI.h"
#include "services/publisher/TallyhopReceiver.h"

#include <nlohmann/json.hpp>

#include <utility>

using TallyhopSDK::API::TallyhopAPI;

namespace {

std::string LoginJson() {
  return nlohmann::json{{"isSuc", true},
                        {"userId", "desktop-player"},
                        {"userName", "Desktop player"},
                        {"token", "desktop-stand-in-token"},
                        {"provider", 0},
                        {"platform", "desktop"},
                        {"extension", ""},
                        {"msg", "desktop stand-in"}}
      .dump();
}

std::string VideoJson(bool watched, const std::string& msg) {
  return nlohmann::json{{"isSuc", watched}, {"msg", msg}}.dump();
}

}  // namespace

void DesktopTallyhopSupport::CallStatic(std::string_view method, std::span<const JavaValue> args) {
  if ((method == TallyhopAPI::initFunctionName || method == TallyhopAPI::loginFunctionName) && args.empty()) {
    Answer(0, LoginJson());
    return;
  }
  if (method == TallyhopAPI::fullScreenAdsVideoFunctionName && args.empty()) {
    const bool shown =
        panel_.Show(std::string(StandInCaption(StandInText::PublisherVideo)), [this](bool watchedToEnd) {
          Answer(1, VideoJson(watchedToEnd, watchedToEnd ? "watched" : "closed early"));
        });
    // When the panel refuses the video, the failure is answered here in place of the callback, so
    // the caller is not left waiting.
    if (!shown) Answer(1, VideoJson(false, "a video is already showing"));
    return;
  }
  // Store pages, ratings, events and window videos have no stand-in beyond a log line.
  static constexpr std::pair<std::string_view, size_t> kLogged[] = {
      {TallyhopAPI::storePageViewFunctionName, 1},  {TallyhopAPI::ratingViewFunctionName, 0},
      {TallyhopAPI::reportEventFunctionName, 2},    {TallyhopAPI::reportEventFunctionName, 3},
      {TallyhopAPI::openWindwosAdsFunctionName, 4}, {TallyhopAPI::closeWindowAdsFunctionName, 0},
  };
  // Event reports are listed twice, as they may come with two or three texts; another count falls
  // through to NoSuchMethod.
  for (const auto& [name, count] : kLogged) {
    if (method == name && AreTexts(args, count)) {
      engine::LogInfo("desktop publisher stand-in: " + Describe(method, args));
      return;
    }
  }
  NoSuchMethod(method, args);
}

void DesktopTallyhopSupport::Answer(int code, const std::string& json) {
  // The code and the JSON are joined by a bar, such as 1|{"isSuc":false,"msg":"closed early"} for
  // a video closed early.
  bridge_.SendMessage(std::string(TallyhopSDK::API::TallyhopReceiver::Callback_Object_Name), "DoCallBack",
                      std::to_string(code) + "|" + json);
}
