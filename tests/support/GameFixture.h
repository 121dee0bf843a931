#pragma once
// Boots the game headless through the program's own start-up path (GameBoot) with an in-memory
// store, a fixed clock and scripted random draws, so tests drive the real game frame by frame.
// Every static the game keeps is reset before and after each test.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"
#include "engine/store/MemoryStore.h"

class GameBoot;
class GameControl;

class GameFixture : public ::testing::Test {
 protected:
  // assetRoot holds Excel/ and layouts/; the shipped assets by default. `physics` adds the
  // race's rigid bodies.
  explicit GameFixture(const std::string& assetRoot = GEARYARD_ASSET_DIR, bool physics = false);
  ~GameFixture() override;

  // Creates the controller object ("GameControl" with its "Models" child).
  GameControl& CreateController();
  // Creates the controller and runs frames until the tables are in (fails the test if not).
  GameControl& BootToRunning();

  void RunFrames(int frames) { runner_.RunFrames(frames); }
  void RunSeconds(float seconds) { runner_.RunSeconds(seconds); }

  engine::Engine& engine();
  engine::Scene& scene() { return engine().scene(); }
  GameBoot& boot();

  engine::HeadlessDisplay display{1080, 2340};
  engine::MemoryStore store;
  engine::FixedClock clock;
  engine::ScriptedRandom random;
  engine::CapturingSink log;

 private:
  std::unique_ptr<GameBoot> boot_;
  engine::HeadlessRunner runner_;
};
