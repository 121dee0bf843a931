// The layout loader, in memory: one file's text is checked and, when it is accepted, the
// scene and every template are built into a scratch scene.
#include "engine/base/Log.h"
#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiComponents.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct World {
  World() {
    engine::SetLogToStderr(false);
    engine::RegisterUiComponents(engine.components());
  }
  engine::HeadlessDisplay display{108, 234};
  engine::Engine engine{display, "."};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  engine::Resources resources(world.engine.components());
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!resources.LoadText(text, "fuzz.json")) return 0;
  engine::Scene scene;
  resources.BuildScene(scene);
  return 0;
}
