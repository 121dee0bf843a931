#pragma once
// The loading screen: a bar that empties at one unit per second from its starting fill (the
// layout's fill amount, in seconds); `ok` once that time has run out. The bar shows the time left
// as a share of the starting fill, and never shows empty while the game is still loading (the
// tables not read or the screens not made): it keeps a sliver until the garage can open. Its
// texts are shown before the Language table is read, so it gives them their texts again once the
// table is there.
#include "engine/base/StaticInstance.h"
#include "engine/scene/Component.h"

namespace engine {
class UiSprite;
}

class LoadPanel : public engine::Component {
 public:
  ~LoadPanel() override;
  static LoadPanel* instance() { return _instance; }

  // The bar: a filled sprite, its fill amount 0..1.
  engine::UiSprite* slider = nullptr;
  bool ok = false;
  // What the bar shows while the game is not ready, whatever the time left.
  static constexpr float kWaitingFill = 0.04f;

  void Awake() override;
  void Update() override;
  void LoadFields(const engine::LayoutFields& fields) override;

  // Whether the tables are read and the start-up sequencer (if there is one) has made every screen.
  static bool GameReady();

 private:
  void ApplyLanguage();

  static inline engine::StaticInstance<LoadPanel> _instance;
  bool languageApplied_ = false;
  bool started_ = false;
  float startFill_ = 0.0f;
  float remaining_ = 0.0f;
};
