/*
 * Turns each accepted report call into a JSON object with the time, the method name and its text
 * arguments, and appends it to the log file. The file is opened afresh for each report, after a
 * size check that may first move the full one aside.
 */
#include "services/DesktopReportLog.h"

#include "engine/base/Log.h"
#include "engine/base/PlainFile.h"
#include "services/publisher/TallyhopAPI.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

using TallyhopSDK::API::TallyhopAPI;

namespace {
constexpr std::string_view kOwner = "desktop report stand-in";
}  // namespace

DesktopReportLog::DesktopReportLog(std::string path, uintmax_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes), kept_(engine::ClearSideFilePath(path_, kOwner)) {}

void DesktopReportLog::CallStatic(std::string_view method, std::span<const JavaValue> args) {
  // Name and argument count must both match, and the arguments must be texts, because std::get
  // below throws on any other kind.
  const bool known = (method == TallyhopAPI::RpLoginFunctionName && AreTexts(args, 1)) ||
                     (method == TallyhopAPI::RpActFunctionName && AreTexts(args, 1)) ||
                     (method == TallyhopAPI::RpSDKFunctionName && AreTexts(args, 2)) ||
                     (method == TallyhopAPI::RpAdsFunctionName && AreTexts(args, 2));
  if (!known) NoSuchMethod(method, args);

  nlohmann::json line{{"time", LocalTimeText(engine::Clock().Now())}, {"report", method}};
  nlohmann::json& values = line["args"] = nlohmann::json::array();
  for (const JavaValue& arg : args) values.push_back(std::get<std::string>(arg));
  if (!kept_) return;
  // The size is checked before the append, so the last line may carry the file past the limit.
  RotateIfFull();
  std::ofstream out(path_, std::ios::app);
  out << line.dump() << '\n';
  if (!out) engine::LogError("desktop report stand-in: cannot write " + path_);
}

void DesktopReportLog::RotateIfFull() const {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path_, error);
  if (error || size < maxBytes_) return;
  std::filesystem::rename(path_, path_ + ".1", error);
  if (!error) return;
  engine::LogError("desktop report stand-in: cannot move " + path_ + " aside (" + error.message() +
                   "); starting it anew");
  // Emptied in place, so the log does not keep growing when it cannot be moved.
  std::ofstream(path_, std::ios::trunc);
}
