#pragma once
// Desktop stand-in for the notification plug-in: scheduled notifications are kept in a JSON
// file in the user's data folder (so they outlive the run, as on a phone) and logged.
#include "services/DesktopJavaClass.h"

#include <nlohmann/json.hpp>

#include <string>

class DesktopNotificator : public DesktopJavaClass {
 public:
  // Reads the notifications a previous run left in `path`.
  explicit DesktopNotificator(std::string path);

  const std::string& path() const { return path_; }
  // {"title", "subtitle", "message", "delaySeconds", "repeatDaily", "scheduledAt", "dueAt"} each.
  const nlohmann::json& scheduled() const { return scheduled_; }
  void CallStatic(std::string_view method, std::span<const JavaValue> args) override;

 private:
  void Save() const;

  std::string path_;
  nlohmann::json scheduled_ = nlohmann::json::array();
};
