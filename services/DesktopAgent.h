#pragma once
// Desktop stand-in for the app's own Android agent class: start-up and vibration codes are
// logged, since a desktop has nothing to vibrate.
#include "services/DesktopJavaClass.h"

class DesktopAgent : public DesktopJavaClass {
 public:
  void CallStatic(std::string_view method, std::span<const JavaValue> args) override;
};
