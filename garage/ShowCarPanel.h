#pragma once
// The car gallery: every level as a card in a list that snaps card by card. Cards up to the
// highest car show the car's name and bonus; the others are dark and locked. The centred
// unlocked card can be made the race car.
#include "core/PopupPanel.h"

namespace engine {
class UiButton;
class UiCenterOnChild;
class UiGrid;
}  // namespace engine

class ShowCarPanel : public PopupPanel<ShowCarPanel> {
 public:
  ShowCarPanel();

  engine::UiGrid* grid = nullptr;
  engine::GameObject* useTrans = nullptr;
  engine::UiButton* button = nullptr;
  // False until the first layout, made off-screen, has ended.
  bool init = false;
  engine::UiCenterOnChild* centerSnap = nullptr;
  engine::GameObject* lastSelect = nullptr;

  void ButtonOpen(int carLevel);
  void OnCenter(engine::GameObject* center);
  // Styles the card the list came to rest on (wired to the end of a scroll).
  void OnSelectFinish();
  void ButtonUse();
  void AutoClose();

  // Builds the cards and lays them out once off-screen; shown until AutoClose.
  void Awake() override;
  void Start() override;
  // Fields: "grid", "useTrans", "button" (object paths).
  void LoadFields(const engine::LayoutFields& fields) override;

  static constexpr float kOffScreen = 10000.0f;
  static constexpr float kFirstLayoutSeconds = 5.0f;

 private:
  void Select(engine::GameObject& center);
  static int LevelOf(const engine::GameObject& card);
  bool movedOut_ = false;
};
