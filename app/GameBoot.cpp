#include "app/GameBoot.h"

#include <algorithm>
#include <fstream>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/Components.h"
#include "core/EventDispatcher.h"
#include "core/GameControl.h"
#include "core/ObjectPool.h"
#include "core/SaveManager.h"
#include "data/GameData.h"
#include "data/ShopData.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StaticInstance.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRoot.h"
#include "race/GamePanel.h"
#include "race/NPC.h"
#include "services/AdManager.h"
#include "services/JavaBridge.h"
#include "services/JavaGuard.h"
#include "services/MediationSdk.h"
#include "services/NotificationManager.h"
#include "services/publisher/TallyhopAPI.h"

void ResetGameState() {
  // The screens and managers clear their own instances as the scene destroys them; a run that
  // ended otherwise (a scene never torn down) leaves none behind either.
  engine::StaticInstanceBase::ResetAll();
  GamePanel::maxDistance = 0.0f;
  NPC::collistionNPCs.clear();
  // Handlers are bound to screens of the scene that is gone: a kept one would be called on a
  // dead object by the next run's first raise.
  EventDispatcher::ResetPools();
  GameData::ResetInstance();
  GameData::tables.Clear();
  ShopData::videoCarOffered = 0;
  ObjectPool::ResetInstance();
  AdManager::instance().hasVideo = false;
  TallyhopSDK::API::TallyhopAPI::Reset();
  NotificationManager::Reset();
  ResetJavaCallFailures();
  JavaBridge::Attach(nullptr);
  MediationSdk::Attach(nullptr);
  engine::UiCamera::SetInputBlocker(nullptr);
  SaveManager::Attach(nullptr);
  engine::SetAudio(nullptr);
  engine::SetRandom(nullptr);
  engine::SetClock(nullptr);
}

GameBoot::GameBoot(const BootOptions& options) : assetRoot_(options.assetRoot) {
  ResetGameState();
  SaveManager::Attach(options.store);
  engine::SetClock(options.clock);
  engine::SetRandom(options.random);
  engine::SetAudio(options.audio);
  engine_ = std::make_unique<engine::Engine>(*options.display, assetRoot_);
  tweens_ = std::make_unique<engine::TweenSystem>(*engine_);
  if (options.physics) physics_ = std::make_unique<engine::Physics>(*engine_);
  RegisterAllComponents(engine_->components());
}

GameBoot::~GameBoot() {
  physics_.reset();
  tweens_.reset();
  engine_.reset();
  ResetGameState();
}

bool GameBoot::LoadLayouts() {
  engine::Resources& resources = engine_->resources();
  if (!resources.LoadFolder(assetRoot_ + "/layouts")) return false;
  std::vector<std::string> problems;
  for (const std::string& screen : SceneScreens(assetRoot_)) {
    if (screen.empty()) continue;  // skipped by the sequencer too
    const std::string where = assetRoot_ + "/layouts: start-up screen " + screen;
    if (!resources.HasTemplate(screen)) {
      problems.push_back(where + " has no template");
      continue;
    }
    const std::vector<std::string> types = resources.RootComponentTypes(screen);
    if (std::find(types.begin(), types.end(), screen) == types.end() || !resources.registry().Knows(screen))
      problems.push_back(where + " has no component " + screen + " that the game knows");
  }
  if (problems.empty()) problems = resources.CheckWiring();
  for (const std::string& problem : problems) engine::LogError(problem);
  return problems.empty();
}

void GameBoot::BuildScene() { engine_->resources().BuildScene(engine_->scene()); }

GameControl& GameBoot::CreateController() {
  engine::Scene& scene = engine_->scene();
  engine::Scene::BuildScope scope(scene);
  engine::GameObject& object = scene.CreateObject("GameControl");
  scene.CreateObject("Models", &object);
  return object.AddComponent<GameControl>();
}

bool GameBoot::RunUntilLoaded(GameControl& control) {
  engine::HeadlessRunner runner(*engine_);
  for (int i = 0; i < 30 && control.gameState != GameState::Running; ++i) runner.RunFrames(1);
  return control.gameState == GameState::Running;
}

GameBoot::Ui GameBoot::CreateUi(engine::SpriteAtlas* atlas, const std::vector<std::string>& without) {
  engine::Scene& scene = engine_->scene();
  // One build: the root and every screen exist before any of them starts.
  engine::Scene::BuildScope scope(scene);
  Ui ui;
  ui.root = &scene.CreateObject("UI Root");
  engine::UiRoot& root = ui.root->AddComponent<engine::UiRoot>();
  ui.root->AddComponent<engine::UiCamera>();
  if (atlas) root.SetAtlas(atlas);
  // In the sequencer's order, the garage first: every later sibling counts as a panel over it.
  for (const std::string& screen : SceneScreens(assetRoot_)) {
    if (screen.empty() || std::find(without.begin(), without.end(), screen) != without.end()) continue;
    if (!engine_->resources().Instantiate(screen, scene, ui.root)) ui.missing.push_back(screen);
  }
  return ui;
}

namespace {

// The top-level objects of the scene file; empty (logged) when it can't be read.
nlohmann::json SceneObjects(const std::string& assetRoot) {
  const std::string path = assetRoot + "/layouts/scene.json";
  std::ifstream in(path);
  nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
  if (file.is_object() && file.contains("scene") && file["scene"].is_array()) return std::move(file["scene"]);
  engine::LogError(path + ": no scene list");
  return nlohmann::json::array();
}

// The fields of the first component of `type` in the scene file; an empty object when none.
nlohmann::json SceneFields(const std::string& assetRoot, std::string_view type) {
  for (const nlohmann::json& object : SceneObjects(assetRoot)) {
    if (!object.is_object() || !object.contains("components") || !object["components"].is_array()) continue;
    for (const nlohmann::json& component : object["components"]) {
      if (!component.is_object() || component.value("type", "") != type) continue;
      if (component.contains("fields") && component["fields"].is_object()) return component["fields"];
    }
  }
  return nlohmann::json::object();
}

}  // namespace

engine::GameObject* GameBoot::BuildRace(GameControl& control) {
  engine::Scene& scene = engine_->scene();
  engine::GameObject* race = engine_->resources().Instantiate("Race", scene);
  if (!race) return nullptr;
  // The controller's road fields as the scene file sets them: scene paths into the race.
  const nlohmann::json fields = SceneFields(assetRoot_, "GameControl");
  auto object = [&](const char* key) -> engine::GameObject* {
    const std::string path =
        fields.contains(key) && fields[key].is_string() ? fields[key].get<std::string>() : "";
    if (path.empty()) return nullptr;
    return scene.Find(std::string_view(path).substr(path.front() == '/' ? 1 : 0));
  };
  control.menObj = object("menObj");
  control.plane = object("plane");
  control.reLiveEffect = object("reLiveEffect");
  if (fields.contains("lengthen") && fields["lengthen"].is_number())
    control.lengthen = fields["lengthen"].get<float>();
  return race;
}

std::vector<std::string> GameBoot::SceneScreens(const std::string& assetRoot) {
  const nlohmann::json fields = SceneFields(assetRoot, "Logo");
  std::vector<std::string> screens;
  if (!fields.contains("AllUI") || !fields["AllUI"].is_array()) {
    engine::LogError(assetRoot + "/layouts/scene.json: no start-up screen list");
    return screens;
  }
  for (const nlohmann::json& name : fields["AllUI"])
    screens.push_back(name.is_string() ? name.get<std::string>() : "");
  return screens;
}
