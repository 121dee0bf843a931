#include "support/GameFixture.h"

#include "core/GameControl.h"
#include "core/SaveManager.h"
#include "data/GameData.h"

GameFixture::GameFixture(const std::string& assetRoot)
    : engine_(std::make_unique<engine::Engine>(display, assetRoot)), runner_(*engine_) {
  engine::SetLogToStderr(false);
  engine::SetClock(&clock);
  engine::SetRandom(&random);
  SaveManager::Attach(&store);
  GameData::ResetInstance();
  EventDispatcher::ResetPools();
}

GameFixture::~GameFixture() {
  engine_.reset();
  GameData::ResetInstance();
  GameData::tables.Clear();
  EventDispatcher::ResetPools();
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
