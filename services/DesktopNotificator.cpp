#include "services/DesktopNotificator.h"

#include "engine/Log.h"

#include <cstdint>
#include <fstream>
#include <utility>

DesktopNotificator::DesktopNotificator(std::string path) : path_(std::move(path)) {
  std::ifstream in(path_);
  if (!in) return;
  const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
  if (file.is_object() && file.contains("notifications") && file["notifications"].is_array()) {
    scheduled_ = file["notifications"];
  } else {
    engine::LogError("desktop notification stand-in: " + path_ +
                     " is not a notification list; starting empty");
  }
}

void DesktopNotificator::CallStatic(std::string_view method, std::span<const JavaValue> args) {
  if (method == "ShowNotification") {
    ExpectCount(method, args, 5);
    const engine::LocalDateTime now = engine::Clock().Now();
    const int32_t delay = IntArg(method, args, 3);
    const bool daily = BoolArg(method, args, 4);
    const std::string& message = TextArg(method, args, 2);
    scheduled_.push_back({{"title", TextArg(method, args, 0)},
                          {"subtitle", TextArg(method, args, 1)},
                          {"message", message},
                          {"delaySeconds", delay},
                          {"repeatDaily", daily},
                          {"scheduledAt", LocalTimeText(now)},
                          {"dueAt", LocalTimeText(engine::FromMillisSinceYear1(
                                        engine::ToMillisSinceYear1(now) + int64_t{delay} * 1000))}});
    Save();
    engine::LogInfo("desktop notification stand-in: \"" + message + "\" in " + std::to_string(delay) + " s" +
                    (daily ? ", then daily" : ""));
  } else if (method == "ClearNotification") {
    ExpectCount(method, args, 0);
    const size_t cleared = scheduled_.size();
    scheduled_ = nlohmann::json::array();
    Save();
    engine::LogInfo("desktop notification stand-in: cleared " + std::to_string(cleared));
  } else {
    NoSuchMethod(method, args);
  }
}

void DesktopNotificator::Save() const {
  std::ofstream out(path_, std::ios::trunc);
  out << nlohmann::json{{"notifications", scheduled_}}.dump(2) << '\n';
  if (!out) engine::LogError("desktop notification stand-in: cannot write " + path_);
}
