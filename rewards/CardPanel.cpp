/*
 * Shows the gift-card balance and answers a tap on cashing out with either a notice or a hint
 * naming the missing sum. The hint's colour is shared state: LoadFields stores it, ButtonClose
 * blanks it and ButtonGet restores it before replaying the fade.
 */
#include "rewards/CardPanel.h"

#include <cstdio>
#include <string>

#include "core/LocalText.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenAlpha.h"
#include "rewards/FloatText.h"
#include "rewards/NoticePanel.h"

CardPanel::CardPanel() {
  RegisterMethod("ButtonOpen", [this] { ButtonOpen(); });
  RegisterMethod("ButtonGet", [this] { ButtonGet(); });
}

void CardPanel::LoadFields(const engine::LayoutFields& fields) {
  money = fields.ComponentAt<engine::UiLabel>("money");
  hint = fields.ComponentAt<engine::UiLabel>("hint");
  // Read once from the layout, because later closes overwrite the label's own colour.
  if (hint) hintColor_ = hint->color;
}

void CardPanel::ButtonOpen() {
  char text[64];
  std::snprintf(text, sizeof text, "$%.2f", static_cast<double>(GameData::instance().gitfMoney()));
  if (money) money->SetText(text);
  PlayClick();
  Open();
}

void CardPanel::ButtonGet() {
  const float balance = GameData::instance().gitfMoney();
  // Reaching the limit exactly is enough; the balance itself is not reduced here.
  if (balance >= kCashOut) {
    if (NoticePanel* notice = NoticePanel::instance())
      notice->Show(LocalText("恭喜！请联系我们", "Congratulations! Please contact us"));
    return;
  }
  if (!hint) return;
  // A close left it transparent black.
  hint->color = hintColor_;
  engine::Replay(hint->gameObject().GetComponent<engine::TweenAlpha>());
  // A balance of 62.5 gives 37.5 here, without the padded decimals of the balance line.
  const std::string missing = FloatText(kCashOut - balance);
  const std::string chinese = "现金不足，再赚 $" + missing + " 或更多就能提现";
  const std::string english = "Not enough $$, play and earn $" + missing + " or more";
  hint->SetText(std::string(LocalText(chinese, english)));
}

void CardPanel::ButtonClose() {
  if (hint) {
    // Mid-fade too: the tween would bring it back.
    if (auto* fade = hint->gameObject().GetComponent<engine::TweenAlpha>()) fade->SetEnabled(false);
    hint->color = {0, 0, 0, 0};
  }
  Close();
}
