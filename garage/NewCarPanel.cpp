/*
 * Shows the window for a newly reached car and pays its gold bonus. ButtonOpen keeps the level in
 * carLevel, and GetDiamond later finds the Shop row by it, so the window must have been opened
 * before the bonus is paid.
 */
#include "garage/NewCarPanel.h"

#include <string>

#include "core/Feedback.h"
#include "core/GameTables.h"
#include "core/LanguageText.h"
#include "core/TableColumns.h"
#include "core/TextIds.h"
#include "core/ValueTools.h"
#include "data/GameData.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "garage/MainPanel.h"

namespace {

// Language text 2000 + level is a car's name.

}  // namespace

void NewCarPanel::LoadFields(const engine::LayoutFields& fields) {
  effect = fields.Object("effect");
  levelLab = fields.ComponentAt<engine::UiLabel>("levelLab");
  nameLab = fields.ComponentAt<engine::UiLabel>("nameLab");
  carSpr = fields.ComponentAt<engine::UiSprite>("carSpr");
  infoLab = fields.ComponentAt<engine::UiLabel>("infoLab");
  infoLanguageId = fields.Int("infoLanguageId", infoLanguageId);
  addMoneyNum = fields.ComponentAt<engine::UiLabel>("addMoneyNum");
  zhuan = fields.Object("zhuan");
  zhuanSpeed = fields.Float("zhuanSpeed", zhuanSpeed);
}

void NewCarPanel::ButtonOpen(int level) {
  carLevel = level;
  Open();
  if (effect) effect->SetActive(true);
  PlayEffect("Music/newcar");
  const std::string number = std::to_string(level);
  if (levelLab) levelLab->SetText("Lv." + number);
  // Level 12 shows "Lv.12" and the sprite "12", and takes its name from the Language text
  // carNameBase + 12.
  if (nameLab) nameLab->SetText("Lv." + number + " " + LanguageText(TextId::carNameBase + level));
  if (carSpr) carSpr->SetSpriteName(number);
  static const Row kNone;
  const auto found = GameData::shopData.find(level);
  // A level the Shop table lacks reads from an empty row, so end() is not dereferenced.
  const Row& row = found == GameData::shopData.end() ? kNone : found->second;
  if (infoLab) infoLab->SetText(LanguageText(infoLanguageId) + Field(row, ShopCol::speedBonus));
  if (addMoneyNum) addMoneyNum->SetText("x " + ValueTools::long2show(FieldInt64(row, ShopCol::newCarReward)));
}

void NewCarPanel::Update() {
  if (!zhuan) return;
  // Scaled by the frame's time, so the speed does not depend on the frame rate: 30 degrees per
  // second make a full turn in 12 seconds.
  z += engine::Time::deltaTime * zhuanSpeed;
  zhuan->transform().SetLocalEulerAngles({0, 0, z});
}

void NewCarPanel::GetDiamond() {
  GameData& data = GameData::instance();
  const auto found = GameData::shopData.find(carLevel);
  // A level without a Shop row pays nothing, and no coins fly.
  if (found == GameData::shopData.end()) return;
  data.setGold(data.gold() + FieldInt64(found->second, ShopCol::newCarReward));
  // The bonus is gold like the other rewards: the garage's coins fly to its gold.
  if (MainPanel* garage = MainPanel::instance()) garage->PlayReward();
}

void NewCarPanel::ButtonClose() { Close(); }

void NewCarPanel::TweenClose() {
  // The effect goes at once, before the base class starts closing the window.
  if (effect) effect->SetActive(false);
  PopupCore::TweenClose();
}
