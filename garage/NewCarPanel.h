#pragma once
// Celebrates a new highest car: the car on turning rays, its name and bonus, and the bonus in
// gold for watching a rewarded video. Opened by the player state when a merge makes the car.
#include <cstdint>

#include "core/PopupPanel.h"

class NewCarPanel : public PopupPanel<NewCarPanel> {
 public:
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

  void ButtonOpen(int level);
  // Pays the bonus (Shop column 11), in gold: what the video earns.
  void GetDiamond();
  // Closes without a sound: the video's success closes it too.
  void ButtonClose() override;
  void TweenClose() override;

  void Update() override;
  // Fields: "effect", "levelLab", "nameLab", "carSpr", "infoLab", "addMoneyNum", "zhuan"
  // (object paths), "infoLanguageId", "zhuanSpeed".
  void LoadFields(const engine::LayoutFields& fields) override;

 protected:
  void PayVideo() override { GetDiamond(); }
};
