/*
 * Runs the start-up in two stages from Update, and only while the controller's gameState is
 * Running. CreateUI builds the listed screens in batches, with index carrying the progress between
 * frames. Once uiOK is set and LoadPanel reports ok, Init opens the first screens and destroys the
 * loading screen and this object.
 */
#include "core/Logo.h"

#include <algorithm>
#include <string>

#include "core/AudioManager.h"
#include "core/GameControl.h"
#include "core/LoadPanel.h"
#include "core/SaveManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UiWidget.h"

void Logo::Update() {
  const GameControl* control = GameControl::GetInstance();
  if (!control || control->gameState != GameState::Running) return;
  CreateUI();
  const LoadPanel* bar = LoadPanel::instance();
  if (uiOK && bar && bar->ok) Init();
}

// Twelve names take three frames: five, five, then two. An entry whose template gives no object
// still advances index, so it does not hold up the rest.
void Logo::CreateUI() {
  engine::Engine& engine = engine::Engine::Current();
  for (int pass = 0; pass < kScreensPerFrame; ++pass) {
    if (index >= static_cast<int>(AllUI.size())) return;
    const std::string& name = AllUI[static_cast<size_t>(index)];
    if (!name.empty()) {
      if (engine::GameObject* screen = engine.resources().Instantiate(name, engine.scene(), uiRoot)) {
        // Screens stack in the order made, all under the loading screen that hides them.
        if (loadScreen && loadScreen->parent() == uiRoot)
          screen->SetSiblingIndex(loadScreen->GetSiblingIndex());
        // Read after the move above, since the position depends on it: sibling 0 lands at z 2000,
        // 1 at 1000, 2 at 0, 3 at -1000.
        const float depth = static_cast<float>(screen->GetSiblingIndex());
        screen->transform().localPosition = {0, 0, 2000.0f - 1000.0f * depth};
        screen->transform().localScale = {1, 1, 1};
        screen->SetName(name);
        // A repeated name is only logged, with its place in the list and that of the first match
        // in tempN; the screen is kept.
        if (auto it = std::find(tempN.begin(), tempN.end(), name); it != tempN.end()) {
          engine::LogInfo(std::to_string(index) + "-" + std::to_string(it - tempN.begin()) + " " + name);
        }
        tempN.push_back(name);
      }
    }
    ++index;
    if (index == static_cast<int>(AllUI.size())) uiOK = true;
  }
}

void Logo::Init() {
  // Destroying the sequencer comes last, so this flag makes a further call harmless.
  if (initDone_) return;
  initDone_ = true;
  {
    // What the first screens store on opening goes down as one commit.
    const auto transaction = SaveManager::Transaction();
    OpenScreen(firstScreen);
    // It shows itself only when earnings are due.
    OpenScreen(kOfflineScreen);
  }
  if (AudioManager* audio = AudioManager::instance()) audio->DoStart();
  engine::Scene& scene = engine::Engine::Current().scene();
  if (loadScreen) scene.Destroy(loadScreen);
  scene.Destroy(&gameObject());
}

void Logo::OpenScreen(const std::string& name) {
  // By the screen's name and its named operation, so the sequencer needs no screen's type.
  engine::GameObject* screen =
      uiRoot ? uiRoot->FindChild(name) : engine::Engine::Current().scene().Find(name);
  if (screen) screen->CallMethod(kOpenMethod);
}

void Logo::LoadFields(const engine::LayoutFields& fields) {
  uiRoot = fields.Object("uiRoot");
  loadScreen = fields.Object("loadScreen");
  if (fields.raw().contains("AllUI") && fields.raw()["AllUI"].is_array()) {
    // An entry that is not a string becomes an empty name, which keeps the later positions
    // unchanged.
    for (const auto& name : fields.raw()["AllUI"])
      AllUI.push_back(name.is_string() ? name.get<std::string>() : "");
  }
}
