/*
 * Checks a call's name and argument count before logging it: Init takes none, SDKzhendong one
 * integer, and any other name ends in a JavaException.
 */
#include "services/DesktopAgent.h"

#include "engine/base/Log.h"

#include <string>

void DesktopAgent::CallStatic(std::string_view method, std::span<const JavaValue> args) {
  if (method == "Init") {
    ExpectCount(method, args, 0);
    engine::LogInfo("desktop agent stand-in: Init");
  } else if (method == "SDKzhendong") {
    ExpectCount(method, args, 1);
    engine::LogInfo("desktop agent stand-in: vibrate " + std::to_string(IntArg(method, args, 0)));
  } else {
    NoSuchMethod(method, args);
  }
}
