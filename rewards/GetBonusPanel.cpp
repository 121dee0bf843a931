/*
 * Offers a random cash amount and, once taken, adds it to the gift-card balance and flies the card
 * away. ButtonOpen draws the amount, ButtonGet saves it and starts PlayAv, and FlightDone restores
 * the card, hides the panel and opens the cash card panel.
 */
#include "rewards/GetBonusPanel.h"

#include <cstdio>
#include <cstdlib>

#include "core/SaveManager.h"
#include "data/GameData.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "rewards/CardPanel.h"
#include "rewards/FloatText.h"

namespace {

// Where the card rests between flights.
const engine::Vec3 kCardHome{5, 165, 0};

}  // namespace

GetBonusPanel::GetBonusPanel() {
  scaleOnWideScreen = true;
  RegisterMethod("ButtonOpen", [this] { ButtonOpen(); });
  RegisterMethod("ButtonGet", [this] { ButtonGet(); });
  RegisterMethod("PlayAv", [this] { PlayAv(); });
}

void GetBonusPanel::LoadFields(const engine::LayoutFields& fields) {
  card = fields.Object("card");
  money = fields.ComponentAt<engine::UiLabel>("money");
  LoadGlow(fields);
}

void GetBonusPanel::ButtonOpen() {
  const float drawn = engine::Random().Range(1.0f, 3.0f);
  // Two decimals, as the player reads it.
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(drawn));
  // Read back from the text so the sum paid is the sum shown: a draw of 2.34567 becomes 2.35.
  getmoney = std::strtof(text, nullptr);
  if (money) money->SetText(FloatText(getmoney));
  paid_ = false;
  Open();
}

void GetBonusPanel::ButtonGet() {
  if (paid_) return;
  paid_ = true;
  {
    // Clearing the waiting card and raising the balance belong to one transaction, which the
    // braces end before the flight starts.
    const auto transaction = SaveManager::Transaction();
    GameData& data = GameData::instance();
    data.setHaveGigt(false);
    data.setGitfMoney(data.gitfMoney() + getmoney);
  }
  PlayAv();
}

void GetBonusPanel::PlayAv() {
  if (contents) contents->SetActive(false);
  auto* move = card ? card->GetComponent<engine::TweenPosition>() : nullptr;
  auto* grow = card ? card->GetComponent<engine::TweenScale>() : nullptr;
  // Without a position tween nothing would report the end of the flight, so it ends at once.
  if (!move) {
    FlightDone();
    return;
  }
  engine::Replay(move);
  engine::Replay(grow);
  // One handler comes off for the one added next; otherwise repeated flights would pile them up
  // and run FlightDone several times.
  if (!move->onFinished.empty()) move->onFinished.RemoveFirst();
  move->onFinished.Add([this] { FlightDone(); });
}

void GetBonusPanel::FlightDone() {
  if (card) {
    // Stopped before the reset below, or a scale tween still running would overwrite it.
    if (auto* grow = card->GetComponent<engine::TweenScale>()) grow->SetEnabled(false);
    card->transform().localPosition = kCardHome;
    card->transform().localScale = {1, 1, 1};
  }
  // PlayAv hid the contents; they must be back on for the next opening.
  if (contents) contents->SetActive(true);
  gameObject().SetActive(false);
  // The card lands in the wallet: the balance it grew.
  if (CardPanel* wallet = CardPanel::instance()) wallet->ButtonOpen();
}

void GetBonusPanel::ButtonClose() { Close(); }
