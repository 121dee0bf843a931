#include "rewards/TimeSpeedPanel.h"

#include <algorithm>
#include <limits>

#include "core/Feedback.h"
#include "core/TextIds.h"
#include "core/ValueTools.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UiButton.h"
#include "garage/MainPanel.h"
#include "rewards/NoticePanel.h"

namespace {

constexpr const char* kGarageButtonPath = "Top/SecondGold";

engine::UiButton* GarageBoostButton() {
  MainPanel* garage = MainPanel::instance();
  engine::GameObject* control = garage ? garage->gameObject().Find(kGarageButtonPath) : nullptr;
  return control ? control->GetComponent<engine::UiButton>() : nullptr;
}

}  // namespace

TimeSpeedPanel::TimeSpeedPanel() {
  scaleOnWideScreen = true;
  RegisterMethod("ButtonOpen", [this] { ButtonOpen(); });
  RegisterMethod("ButtonFreeGet", [this] { ButtonFreeGet(); });
  RegisterMethod("ButtonVideoGet", [this] { ButtonVideoGet(); });
  RegisterMethod("RefreshTime", [this] { RefreshTime(); });
  RegisterMethod("GarageButton", [this] { GarageButton(); });
}

void TimeSpeedPanel::LoadFields(const engine::LayoutFields& fields) {
  showTimeLab = fields.ComponentAt<engine::UiLabel>("showTimeLab");
  progressList = fields.Objects("progressList");
  addTimeSecond = fields.Int("addTimeSecond", addTimeSecond);
}

void TimeSpeedPanel::Awake() {
  PopupPanel<TimeSpeedPanel>::Awake();
  // Here rather than at the first frame: a hidden panel has none, and the boost runs down
  // while it is closed too.
  InvokeRepeating("RefreshTime", 1.0f, 1.0f);
  // The garage is made before the panels.
  if (engine::UiButton* button = GarageBoostButton())
    garageButton_ = button->onClick.Add([this] { GarageButton(); });
}

void TimeSpeedPanel::OnDestroy() {
  if (engine::UiButton* button = GarageBoostButton()) button->onClick.Remove(garageButton_);
  garageButton_ = 0;
  PopupPanel<TimeSpeedPanel>::OnDestroy();
}

void TimeSpeedPanel::GarageButton() {
  // The garage decides: refused during the guide, else the click and this panel.
  if (MainPanel* garage = MainPanel::instance()) garage->OpenTimePanel();
}

void TimeSpeedPanel::ButtonOpen() {
  Refresh();
  Open();
}

void TimeSpeedPanel::ButtonFreeGet() {
  PlayClick();
  if (NoticePanel* notice = NoticePanel::instance()) notice->Show(TextId::noticeNoFreeBoost);
}

void TimeSpeedPanel::ButtonVideoGet() { AskForVideo(); }

void TimeSpeedPanel::ReceiveVideoInfo(const EventArgs& objs) {
  if (!VideoEarned(objs)) return;
  GameData& data = GameData::instance();
  // A damaged negative store must not swallow the watched video's time.
  const int left = std::max(0, data.GetGoldSpeedModulus());
  // No upper limit but the integer's own.
  const int room = std::numeric_limits<int>::max() - addTimeSecond;
  data.setGetGoldSpeedModulus(left > room ? std::numeric_limits<int>::max() : left + addTimeSecond);
  Refresh();
}

void TimeSpeedPanel::RefreshTime() {
  GameData& data = GameData::instance();
  const int left = data.GetGoldSpeedModulus();
  if (left > 0) {
    data.setGetGoldSpeedModulus(left - 1);
    if (MainPanel* garage = MainPanel::instance()) {
      if (engine::UiLabel* indicator = garage->upGoldLabel) {
        indicator->gameObject().SetActive(left - 1 > 0);
        // The garage's indicator counts the boost down with it.
        if (left - 1 > 0) indicator->SetText("x2 " + ValueTools::GetFormatTime(left - 1));
      }
      garage->RefrehGoldSecond();
    }
  }
  Refresh();
}

void TimeSpeedPanel::Refresh() {
  const int left = GameData::instance().GetGoldSpeedModulus();
  if (showTimeLab) showTimeLab->SetText(ValueTools::GetFormatTime(left));
  const int step = addTimeSecond > 0 ? addTimeSecond : 1;
  const int64_t lit = left > 0 ? (int64_t{left} + step - 1) / step : 0;
  for (size_t i = 0; i < progressList.size(); ++i) {
    if (progressList[i]) progressList[i]->SetActive(static_cast<int64_t>(i) < lit);
  }
}
