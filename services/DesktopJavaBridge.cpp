#include "services/DesktopJavaBridge.h"

#include "engine/base/Log.h"
#include "services/DesktopAgent.h"
#include "services/DesktopNotificator.h"
#include "services/DesktopReportLog.h"
#include "services/DesktopTallyhopSupport.h"
#include "services/JavaException.h"
#include "services/NotificationManager.h"
#include "services/SDKManager.h"
#include "services/publisher/TallyhopCall.h"

#include <filesystem>
#include <system_error>
#include <utility>

using TallyhopSDK::API::TallyhopCall;

DesktopJavaBridge::DesktopJavaBridge(VideoPanel& panel, std::string dataFolder)
    : dataFolder_(std::move(dataFolder)) {
  std::error_code error;
  // With an error code this does not throw: a failure is logged and construction goes on. A folder
  // that already exists is no error.
  std::filesystem::create_directories(dataFolder_, error);
  if (error) engine::LogError("desktop stand-ins: cannot create " + dataFolder_ + ": " + error.message());
  const std::filesystem::path folder(dataFolder_);
  // Lookup is an exact text match, so the publisher keys are full names: package, dot, class name.
  const std::string publisher = std::string(TallyhopCall::package) + ".";
  classes_[publisher + std::string(TallyhopCall::className)] =
      std::make_unique<DesktopTallyhopSupport>(*this, panel);
  classes_[publisher + std::string(TallyhopCall::reportClassName)] =
      std::make_unique<DesktopReportLog>((folder / "reports.log").string());
  classes_[std::string(SDKManager::AGENTCLASS)] = std::make_unique<DesktopAgent>();
  classes_[std::string(NotificationManager::kPluginClass)] =
      std::make_unique<DesktopNotificator>((folder / "notifications.json").string());
}

DesktopJavaBridge::~DesktopJavaBridge() = default;

std::string DesktopJavaBridge::FolderOf(const std::string& savePath) {
  const std::filesystem::path folder = std::filesystem::path(savePath).parent_path();
  // A bare file name has no parent: "save.json" gives ".", while "data/save.json" gives "data".
  return folder.empty() ? std::string(".") : folder.string();
}

bool DesktopJavaBridge::HasClass(std::string_view className) const {
  return classes_.contains(std::string(className));
}

void DesktopJavaBridge::CallStatic(std::string_view className, std::string_view method,
                                   std::span<const JavaValue> args) {
  const auto it = classes_.find(std::string(className));
  // An unknown class throws, named after Java's own exception, instead of being ignored.
  if (it == classes_.end()) throw JavaException("ClassNotFoundException: " + std::string(className));
  it->second->CallStatic(method, args);
}

std::string DesktopJavaBridge::SecureSetting(std::string_view name) {
  // Any other setting name yields an empty string, not an exception.
  return name == "android_id" ? std::string(kAndroidId) : std::string();
}
