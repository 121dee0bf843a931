#pragma once
// Desktop stand-in for the notification plug-in: scheduled notifications are kept in a JSON
// file beside the save (so they outlive the run, as on a phone) and logged.
#include "services/DesktopJavaClass.h"

#include <nlohmann/json.hpp>

#include <string>

class DesktopNotificator : public DesktopJavaClass {
 public:
  // Reads the notifications a previous run left in `path`; those already due by now are gone,
  // as they would be from a phone.
  explicit DesktopNotificator(std::string path);

  const std::string& path() const { return path_; }
  // {"title", "subtitle", "message", "delaySeconds", "repeatDaily", "scheduledAt", "dueAt"} each.
  const nlohmann::json& scheduled() const { return scheduled_; }
  // A notification of the same title and text replaces the one scheduled before, as a phone
  // shows one notification for it.
  void CallStatic(std::string_view method, std::span<const JavaValue> args) override;

 private:
  // Through a temporary file and a rename, so a crash mid-write leaves the old list whole.
  void Save() const;

  std::string path_;
  // False when something that is no file stands at `path_` and could not be moved: the list
  // then lives in memory only.
  bool kept_ = true;
  nlohmann::json scheduled_ = nlohmann::json::array();
};
