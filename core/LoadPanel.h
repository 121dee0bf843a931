#pragma once
// The loading screen: a bar that empties at one unit per second from its starting fill,
// whatever the table loading does; `ok` once it is empty. Its texts are shown before the
// Language table is read, so it gives them their texts again once the table is there.
#include "engine/Component.h"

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

  void Awake() override;
  void Update() override;
  void LoadFields(const engine::LayoutFields& fields) override;

 private:
  void ApplyLanguage();

  static inline LoadPanel* _instance = nullptr;
  bool languageApplied_ = false;
};
