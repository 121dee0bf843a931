#pragma once
// Desktop stand-in for the publisher SDK's support class: start-up and login answer with a
// code 0 message, the full-screen video plays in the stand-in video panel and answers with
// exactly one code 1 message, the rest is logged.
#include "services/DesktopJavaClass.h"

class JavaBridge;
class VideoPanel;

class DesktopTallyhopSupport : public DesktopJavaClass {
 public:
  DesktopTallyhopSupport(JavaBridge& bridge, VideoPanel& panel) : bridge_(bridge), panel_(panel) {}

  void CallStatic(std::string_view method, std::span<const JavaValue> args) override;

 private:
  void Answer(int code, const std::string& json);

  JavaBridge& bridge_;
  VideoPanel& panel_;
};
