#pragma once
// Boots the engine headless with an in-memory store, a fixed clock and scripted random draws,
// and a scene holding the controller, so tests drive the real game frame by frame.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "engine/Random.h"
#include "engine/TweenSystem.h"

class GameControl;

class GameFixture : public ::testing::Test {
 protected:
  // assetRoot holds Excel/ and layouts/; the shipped assets by default.
  explicit GameFixture(const std::string& assetRoot = GEARYARD_ASSET_DIR);
  ~GameFixture() override;

  // Creates the controller object ("GameControl" with its "Models" child).
  GameControl& CreateController();
  // Creates the controller and runs frames until the tables are in (fails the test if not).
  GameControl& BootToRunning();

  void RunFrames(int frames) { runner_.RunFrames(frames); }
  void RunSeconds(float seconds) { runner_.RunSeconds(seconds); }

  engine::Engine& engine() { return *engine_; }
  engine::Scene& scene() { return engine_->scene(); }

  engine::HeadlessDisplay display{1080, 2340};
  engine::MemoryStore store;
  engine::FixedClock clock;
  engine::ScriptedRandom random;
  engine::CapturingSink log;

 private:
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::TweenSystem> tweens_;
  engine::HeadlessRunner runner_;
};
