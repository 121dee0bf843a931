/*
 * Builds a whole game on the fixture's own display, store, clock and random source, and hands its
 * engine to a frame runner. Logging to stderr is off for as long as the game lives.
 */
#include "support/GameFixture.h"

#include "app/GameBoot.h"
#include "core/GameControl.h"

namespace {

BootOptions FixtureOptions(const std::string& assetRoot, engine::Display& display,
                           engine::KeyValueStore& store, const engine::WallClock& clock,
                           engine::RandomSource& random) {
  return {.assetRoot = assetRoot, .display = &display, .store = &store, .clock = &clock, .random = &random};
}

}  // namespace

GameFixture::GameFixture(const std::string& assetRoot, bool physics)
    : boot_([&] {
        // Runs inside the initializer because logging must be muted before GameBoot is
        // constructed, and runner_ needs the engine of the finished boot_.
        engine::SetLogToStderr(false);
        BootOptions options = FixtureOptions(assetRoot, display, store, clock, random);
        options.physics = physics;
        return std::make_unique<GameBoot>(options);
      }()),
      runner_(boot_->engine()) {}

GameFixture::~GameFixture() {
  // Reset by hand so that the game's teardown is still muted.
  boot_.reset();
  engine::SetLogToStderr(true);
}

engine::Engine& GameFixture::engine() { return boot_->engine(); }

GameBoot& GameFixture::boot() { return *boot_; }

GameControl& GameFixture::CreateController() { return boot_->CreateController(); }

GameControl& GameFixture::BootToRunning() {
  GameControl& control = CreateController();
  EXPECT_TRUE(boot_->RunUntilLoaded(control)) << "tables did not load";
  return control;
}
