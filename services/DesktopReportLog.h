#pragma once
// Desktop stand-in for the publisher SDK's report class: each of the four analytics reports
// becomes one JSON line in a log file in the user's data folder.
#include "services/DesktopJavaClass.h"

#include <string>
#include <utility>

class DesktopReportLog : public DesktopJavaClass {
 public:
  explicit DesktopReportLog(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  void CallStatic(std::string_view method, std::span<const JavaValue> args) override;

 private:
  std::string path_;
};
