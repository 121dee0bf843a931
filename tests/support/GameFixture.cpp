/*
 * Starts the game before each test and takes it down afterwards, collecting in between the actions
 * that stored in several commits. The audit listener is in place before the boot and is removed
 * only after the game is gone.
 */
#include "support/GameFixture.h"

#include "app/GameBoot.h"
#include "core/GameControl.h"
#include "engine/store/ActionAudit.h"

namespace {

BootOptions FixtureOptions(const std::string& assetRoot, engine::Display& display,
                           engine::KeyValueStore& store, const engine::WallClock& clock,
                           engine::RandomSource& random) {
  return {.assetRoot = assetRoot, .display = &display, .store = &store, .clock = &clock, .random = &random};
}

}  // namespace

GameFixture::GameFixture(const std::string& assetRoot, bool physics)
    : boot_([&] {
        engine::SetLogToStderr(false);
        // The listener captures this and fills splitActions_, which is declared before boot_ and
        // so already exists while the game boots.
        engine::ActionAudit::SetListener([this](const std::string& action, const std::string& commits) {
          splitActions_.push_back(action + ": " + commits);
        });
        BootOptions options = FixtureOptions(assetRoot, display, auditedStore, clock, random);
        options.physics = physics;
        return std::make_unique<GameBoot>(options);
      }()),
      runner_(boot_->engine()) {}

GameFixture::~GameFixture() {
  // Destroyed explicitly, since members would otherwise go only after this body, with the listener
  // already removed.
  boot_.reset();
  engine::ActionAudit::SetListener({});
  engine::SetLogToStderr(true);
}

// A derived fixture that overrides TearDown must call this one, or split actions go unreported.
void GameFixture::TearDown() {
  for (const std::string& action : splitActions_) {
    ADD_FAILURE() << "one action stored in several commits (a kill between them keeps half of it): "
                  << action;
  }
}

engine::Engine& GameFixture::engine() { return boot_->engine(); }

GameBoot& GameFixture::boot() { return *boot_; }

GameControl& GameFixture::CreateController() { return boot_->CreateController(); }

GameControl& GameFixture::BootToRunning() {
  GameControl& control = CreateController();
  // EXPECT is used because gtest's ASSERT macros cannot return from a function with a result.
  EXPECT_TRUE(boot_->RunUntilLoaded(control)) << "tables did not load";
  return control;
}
