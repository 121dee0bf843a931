#pragma once
// Boots the game headless through the program's own start-up path (GameBoot) with an in-memory
// store, a fixed clock and scripted random draws, so tests drive the real game frame by frame.
// Every static the game keeps is reset before and after each test. An action the engine runs
// (a tap, a drag, a timer, a tween's end) that stores in more than one commit fails the test.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"
#include "engine/store/AuditedStore.h"
#include "engine/store/MemoryStore.h"

class GameBoot;
class GameControl;

class GameFixture : public ::testing::Test {
 protected:
  // assetRoot holds Excel/ and layouts/; the shipped assets by default. `physics` adds the
  // race's rigid bodies.
  explicit GameFixture(const std::string& assetRoot = GEARYARD_ASSET_DIR, bool physics = false);
  ~GameFixture() override;
  void TearDown() override;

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
  // What the game writes goes through this, to `store`.
  engine::AuditedStore auditedStore{store};
  engine::FixedClock clock;
  engine::ScriptedRandom random;
  engine::CapturingSink log;

 private:
  std::vector<std::string> splitActions_;
  std::unique_ptr<GameBoot> boot_;
  engine::HeadlessRunner runner_;
};
