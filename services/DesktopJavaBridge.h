#pragma once
// The Java bridge of the desktop: the phone's Java classes played by in-process stand-ins
// (publisher support and report classes, the app's agent, the notification plug-in). Their
// files live in the folder they are given: the save file's.
#include "services/DesktopJavaClass.h"
#include "services/JavaBridge.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

class VideoPanel;

class DesktopJavaBridge : public JavaBridge {
 public:
  static constexpr std::string_view kAndroidId = "desktop-stand-in";

  // Creates `dataFolder` when it is missing.
  DesktopJavaBridge(VideoPanel& panel, std::string dataFolder);
  ~DesktopJavaBridge() override;

  // The folder of a save file: the stand-ins' files go beside it.
  static std::string FolderOf(const std::string& savePath);
  const std::string& dataFolder() const { return dataFolder_; }

  bool HasClass(std::string_view className) const override;
  void CallStatic(std::string_view className, std::string_view method,
                  std::span<const JavaValue> args) override;
  std::string SecureSetting(std::string_view name) override;

 private:
  std::string dataFolder_;
  std::unordered_map<std::string, std::unique_ptr<DesktopJavaClass>> classes_;
};
