/*
 * Opens the other screens from the garage's buttons. Handlers that refuse during the guide do so
 * before anything else, so a refused tap brings the notice without the click sound. Screens are
 * reached through their instance or, by name, through CallScreen.
 */
#include <string_view>

#include "core/Feedback.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "garage/MainPanel.h"
#include "garage/ShopPanel.h"
#include "garage/ShowCarPanel.h"

void MainPanel::RegisterMenuOperations() {
  RegisterMethod("ButtonOpenShop", [this] { ButtonOpenShop(); });
  RegisterMethod("OpenShowCarPanel", [this] { OpenShowCarPanel(); });
  RegisterMethod("OpenTimePanel", [this] { OpenTimePanel(); });
  RegisterMethod("OpenTurnTablePanel", [this] { OpenTurnTablePanel(); });
  RegisterMethod("OpenTurntableReward", [this] { OpenTurntableReward(); });
  RegisterMethod("OpenCardPanel", [this] { OpenCardPanel(); });
}

// False when the root or the screen is not found, or when the screen's CallMethod returns false.
// MenuEntry::Open turns that into an error line.
bool MainPanel::CallScreen(std::string_view screen, std::string_view operation) {
  // The screens stand beside the garage under the interface's root.
  engine::GameObject* root = gameObject().parent();
  engine::GameObject* target = root ? root->FindChild(screen) : nullptr;
  return target && target->CallMethod(operation);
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
  CallScreen("TimeSpeedPanel", "ButtonOpen");
}

void MainPanel::OpenTurnTablePanel() {
  if (RefusedDuringGuide()) return;
  PlayEffect("Music/ButtonClick");
}

void MainPanel::OpenTurntableReward() {
  // The same as a tap on the car's turntable: a prize drawn, refused during the guide.
  CallScreen("TurntableRewardPanel", "GarageButton");
}

void MainPanel::OpenCardPanel() {
  if (RefusedDuringGuide()) return;
  CallScreen("CardPanel", "ButtonOpen");
}

void MainPanel::OpenAirDropView() {
  if (AirDrop) AirDrop->SetActive(false);
  // Ends the stay and starts the next wait before the screen is called, so the air drop keeps
  // coming round even if AirDropPanel is absent.
  AirdropHideTimer = 0.0f;
  ReadyAirDrop();
  CallScreen("AirDropPanel", "ButtonOpen");
}
