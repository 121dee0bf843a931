#include "core/Feedback.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "garage/MainPanel.h"
#include "garage/ShopPanel.h"
#include "garage/ShowCarPanel.h"
#include "rewards/AirDropPanel.h"
#include "rewards/CardPanel.h"
#include "rewards/TimeSpeedPanel.h"
#include "rewards/TurntableRewardPanel.h"

void MainPanel::RegisterMenuOperations() {
  RegisterMethod("ButtonOpenShop", [this] { ButtonOpenShop(); });
  RegisterMethod("OpenShowCarPanel", [this] { OpenShowCarPanel(); });
  RegisterMethod("OpenTimePanel", [this] { OpenTimePanel(); });
  RegisterMethod("OpenTurnTablePanel", [this] { OpenTurnTablePanel(); });
  RegisterMethod("OpenTurntableReward", [this] { OpenTurntableReward(); });
  RegisterMethod("OpenCardPanel", [this] { OpenCardPanel(); });
}

void MainPanel::ButtonOpenShop() {
  if (RefusedDuringGuide()) return;
  PlayEffect("Music/ButtonClick");
  if (ShopPanel* shop = ShopPanel::instance()) shop->ButtonOpen();
}

void MainPanel::OpenShowCarPanel() {
  if (RefusedDuringGuide()) return;
  PlayEffect("Music/ButtonClick");
  if (ShowCarPanel* gallery = ShowCarPanel::instance()) gallery->ButtonOpen(GameData::instance().selectCar());
}

void MainPanel::OpenTimePanel() {
  if (RefusedDuringGuide()) return;
  PlayEffect("Music/ButtonClick");
  if (TimeSpeedPanel* boost = TimeSpeedPanel::instance()) boost->ButtonOpen();
}

void MainPanel::OpenTurnTablePanel() {
  if (RefusedDuringGuide()) return;
  PlayEffect("Music/ButtonClick");
}

void MainPanel::OpenTurntableReward() {
  // The same as a tap on the car's turntable: a prize drawn, refused during the guide.
  if (TurntableRewardPanel* wheel = TurntableRewardPanel::instance()) wheel->GarageButton();
}

void MainPanel::OpenCardPanel() {
  if (RefusedDuringGuide()) return;
  if (CardPanel* card = CardPanel::instance()) card->ButtonOpen();
}

void MainPanel::OpenAirDropView() {
  if (AirDrop) AirDrop->SetActive(false);
  AirdropHideTimer = 0.0f;
  ReadyAirDrop();
  if (AirDropPanel* panel = AirDropPanel::instance()) panel->ButtonOpen();
}
