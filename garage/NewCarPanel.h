#pragma once
// Celebrates a new highest car: the car on turning rays, its name and bonus, and the bonus in
// gold for watching a rewarded video. Opened by the player state when a merge makes the car.
#include <cstdint>

#include "core/EventTypes.h"
#include "engine/CallbackList.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
class UiLabel;
class UiSprite;
}  // namespace engine

class NewCarPanel : public engine::Component {
 public:
  NewCarPanel();
  ~NewCarPanel() override;

  static NewCarPanel* instance() { return _instance; }

  // The body; its scale tween opens the panel forward and closes it backward.
  engine::GameObject* contents = nullptr;
  engine::GameObject* effect = nullptr;
  engine::UiLabel* levelLab = nullptr;
  engine::UiLabel* nameLab = nullptr;
  engine::UiSprite* carSpr = nullptr;
  engine::UiLabel* infoLab = nullptr;
  // The Language text that starts infoLab.
  int infoLanguageId = 0;
  engine::UiLabel* addMoneyNum = nullptr;
  // The rays, turned about their z axis.
  engine::GameObject* zhuan = nullptr;
  float zhuanSpeed = 30.0f;  // degrees per second
  float z = 0.0f;
  int32_t carLevel = 0;
  engine::CallbackHandle theButtonClickEvent = 0;

  void ButtonOpen(int level);
  void ButtonVideoGet();
  void ReceiveVideoInfo(const EventArgs& objs);
  // Pays the bonus (Shop column 11), in gold.
  void GetDiamond();
  void ButtonClose();
  void TweenClose();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  // Fields: "contents", "effect", "levelLab", "nameLab", "carSpr", "infoLab", "addMoneyNum",
  // "zhuan" (object paths), "infoLanguageId", "zhuanSpeed".
  void LoadFields(const engine::LayoutFields& fields) override;

 private:
  static inline NewCarPanel* _instance = nullptr;
};
