#include "support/GameFixture.h"

#include "core/CoreComponents.h"
#include "core/GameControl.h"
#include "core/SaveManager.h"
#include "data/GameData.h"
#include "engine/UiComponents.h"
#include "rewards/RewardsComponents.h"
#include "services/NotificationManager.h"
#include "services/publisher/TallyhopAPI.h"

GameFixture::GameFixture(const std::string& assetRoot)
    : engine_(std::make_unique<engine::Engine>(display, assetRoot)),
      tweens_(std::make_unique<engine::TweenSystem>(*engine_)),
      runner_(*engine_) {
  engine::SetLogToStderr(false);
  engine::SetClock(&clock);
  engine::SetRandom(&random);
  SaveManager::Attach(&store);
  GameData::ResetInstance();
  EventDispatcher::ResetPools();
  TallyhopSDK::API::TallyhopAPI::Reset();
  NotificationManager::Reset();
  engine::RegisterUiComponents(engine_->components());
  RegisterCoreComponents(engine_->components());
  RegisterRewardsComponents(engine_->components());
}

GameFixture::~GameFixture() {
  tweens_.reset();
  engine_.reset();
  GameData::ResetInstance();
  GameData::tables.Clear();
  EventDispatcher::ResetPools();
  TallyhopSDK::API::TallyhopAPI::Reset();
  NotificationManager::Reset();
  SaveManager::Attach(nullptr);
  engine::SetRandom(nullptr);
  engine::SetClock(nullptr);
  engine::SetLogToStderr(true);
}

GameControl& GameFixture::CreateController() {
  engine::Scene::BuildScope scope(scene());
  engine::GameObject& object = scene().CreateObject("GameControl");
  scene().CreateObject("Models", &object);
  return object.AddComponent<GameControl>();
}

GameControl& GameFixture::BootToRunning() {
  GameControl& control = CreateController();
  for (int i = 0; i < 30 && control.gameState != GameState::Running; ++i) RunFrames(1);
  EXPECT_EQ(control.gameState, GameState::Running) << "tables did not load";
  return control;
}
