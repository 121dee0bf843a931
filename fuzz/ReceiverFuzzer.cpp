// The publisher SDK's answer messages as they arrive from the Java side ("code|json"): any
// text is dispatched or refused with a log line, never a fault.
#include "engine/base/Log.h"
#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"
#include "services/publisher/TallyhopReceiver.h"

#include <cstdint>
#include <string>

namespace {

struct World {
  World() { engine::SetLogToStderr(false); }
  engine::HeadlessDisplay display{108, 234};
  engine::Engine engine{display, "."};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  using TallyhopSDK::API::TallyhopReceiver;
  const std::string message(reinterpret_cast<const char*>(data), size);
  TallyhopReceiver& receiver = TallyhopReceiver::GetORCreateReceiver();
  receiver.DoCallBack(message);
  receiver.DoDebug(message);
  return 0;
}
