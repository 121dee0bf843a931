#pragma once
// The start-up sequencer: once the tables are in, creates the screens from their templates,
// five per frame so no frame stalls, then opens the garage when the loading bar is empty.
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class Logo : public engine::Component {
 public:
  // Screen templates to create, in order; an empty name is skipped but still counted.
  std::vector<std::string> AllUI;
  int index = 0;
  bool uiOK = false;
  std::vector<std::string> tempN;
  // The interface camera's object, parent of every screen.
  engine::GameObject* uiRoot = nullptr;
  // The loading screen, removed with the sequencer.
  engine::GameObject* loadScreen = nullptr;
  // The screen opened when loading ends, through its operation named kOpenMethod.
  std::string firstScreen = "MainPanel";
  static constexpr const char* kOpenMethod = "ButtonOpen";
  // Opened after the first screen; it shows itself only when offline earnings are due.
  static constexpr const char* kOfflineScreen = "OfflineRewardPanel";

  void Update() override;
  void CreateUI();
  void Init();
  void LoadFields(const engine::LayoutFields& fields) override;

  static constexpr int kScreensPerFrame = 5;

 private:
  void OpenScreen(const std::string& name);

  bool initDone_ = false;
};
