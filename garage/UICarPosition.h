#pragma once
// One slot of the garage yard: holds at most one car (a level), pays that car's gold on its own
// timer while the garage is shown, and is the source and target of the drags that move, swap,
// merge and sell cars. Its level is stored under "UICarPosition_" + the slot's name.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class UiLabel;
class UiSprite;
}  // namespace engine

class UICarPosition : public engine::Component {
 public:
  UICarPosition();

  engine::UiLabel* level = nullptr;
  engine::UiSprite* car = nullptr;
  // The rising "+$" label.
  engine::UiLabel* show = nullptr;
  // The highlight of a merge candidate; bound by Init.
  engine::GameObject* shanshuo = nullptr;

  int32_t currentLevel = 0;
  // A gift is falling onto or waiting on this empty slot: purchases and drops skip it.
  bool isdrop = false;
  bool drag = false;
  float intervalTime = 0.0f;
  float _lastTime = 0.0f;
  int64_t getGoldValue = 0;

  // The one drag ghost shared by every slot, made on the first drag.
  static engine::UiSprite* cameraDropItem;

  // Reads the stored level; run for every slot each time the garage opens.
  void Init();
  // Shows the level and stores it.
  void Refresh();
  void Set(int level);
  void clear();
  // The arrival animation of a newly placed car.
  void Play();
  // Shows the rising "+$"; the gold is paid when the rise ends (IncomeRiseEnd).
  void GetGold();
  void IncomeRiseEnd();
  void OnDragCarItemStart();
  void OnDragCarItemEnd();
  // Applies a drop of this slot's car onto `other`: merge, move or swap.
  void Change(UICarPosition* other);
  // Decides the merge onto this slot: its new level, the counters and a new highest car are
  // stored at once; the animation then plays and upgrapeFinish shows the result.
  void upgrade();
  void upgrapeFinish();
  // Ends a running merge now (the garage is closing); nothing when none runs.
  void FinishMerge();
  // While the merge animation runs the slot takes no drop, starts no drag and sells nothing.
  bool merging() const { return mergingTo_ != 0; }
  // Sells the car on `bin`: its Shop price is paid and the slot empties, in one commit.
  void Sell(engine::GameObject& bin);
  void ShowMergeEffect();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  // Fields: "level", "car", "show" (object paths).
  void LoadFields(const engine::LayoutFields& fields) override;

 private:
  std::string StoreKey() const;
  // Refresh without storing.
  void Show();
  void StartGhost();
  void MoveGhost();

  // The last "+$" text built, so a steady tick does not rebuild it.
  int64_t shownIncome_ = -1;
  // The level a running merge makes, 0 when none runs.
  int mergingTo_ = 0;
  // The running merge made a new highest car, celebrated when it ends.
  bool newHighest_ = false;
  // The slot under whose car the ghost was made; the ghost goes when that slot does.
  static UICarPosition* ghostOwner_;
};
