#pragma once
// Desktop stand-in for the publisher SDK's report class: each of the four analytics reports
// becomes one JSON line in a log file beside the save. The file is kept small: past its limit
// it moves to "<path>.1" (replacing the one before) and a fresh file starts.
#include "services/DesktopJavaClass.h"

#include <cstdint>
#include <string>

class DesktopReportLog : public DesktopJavaClass {
 public:
  static constexpr uintmax_t kMaxBytes = 1024 * 1024;

  // Something at `path` that is no file (a folder, a FIFO) is moved aside first.
  explicit DesktopReportLog(std::string path, uintmax_t maxBytes = kMaxBytes);

  const std::string& path() const { return path_; }
  void CallStatic(std::string_view method, std::span<const JavaValue> args) override;

 private:
  void RotateIfFull() const;

  std::string path_;
  uintmax_t maxBytes_;
  bool kept_;  // false when that could not be moved: reports are then only logged
};
