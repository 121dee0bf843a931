// Gearyard: parses the command line, opens the store, builds the scene and runs the loop.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "core/CoreComponents.h"
#include "core/GameControl.h"
#include "core/SaveManager.h"
#include "data/GameData.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SqliteStore.h"

namespace {

constexpr int kMaxLoadingFrames = 600;

void PrintTableSizes() {
  const GameTables& t = GameData::tables;
  std::printf(
      "Running: Level %zu, Car %zu, CarGroup %zu, Shop %zu, Config %zu, City %zu, Language %zu, "
      "Basic %zu, wheel %zu, Challenge %zu\n",
      t.levelData.size(), t.carData.size(), t.crossData.size(), t.shopData.size(),
      t.configData ? size_t{1} : size_t{0}, t.CitysData.size(), t.LanguageData.size(),
      t.Basic ? size_t{1} : size_t{0}, t.wheelData.size(), t.challengeData.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    engine::LogError("gearyard: " + error);
    return 2;
  }

  auto store = engine::SqliteStore::Open(options->savePath.empty() ? engine::SqliteStore::DefaultPath()
                                                                   : options->savePath);
  if (!store) return 1;
  SaveManager::Attach(store.get());

  engine::HeadlessDisplay display(540, 1170);
  engine::Engine engine(display, options->dataDir.empty() ? GEARYARD_ASSET_DIR : options->dataDir);
  RegisterCoreComponents(engine.components());
  if (!engine.resources().LoadFolder(engine.assetRoot() + "/layouts")) return 1;
  engine.resources().BuildScene(engine.scene());

  GameControl* control = GameControl::GetInstance();
  if (!control) {
    engine::LogError("gearyard: the scene has no GameControl");
    return 1;
  }
  engine::HeadlessRunner runner(engine);
  for (int frame = 0; frame < kMaxLoadingFrames && control->gameState == GameState::Load &&
                      !control->loadFailed();
       ++frame) {
    runner.RunFrames(1);
  }
  const bool running = control->gameState == GameState::Running;
  if (running) PrintTableSizes();
  engine.Quit();
  SaveManager::Attach(nullptr);
  return running ? 0 : 1;
}
