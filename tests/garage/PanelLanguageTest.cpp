// The garage's panels speak the game's language: in Chinese no shown label holds an English
// word, in English none holds a Chinese character.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/GameControl.h"
#include "core/SaveManager.h"
#include "core/TableColumns.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiLabel.h"
#include "garage/MainPanel.h"
#include "garage/ShopPanel.h"
#include "garage/ShowCarPanel.h"
#include "rewards/AirDropPanel.h"
#include "rewards/CardPanel.h"
#include "rewards/GetBonusPanel.h"
#include "rewards/NoticePanel.h"
#include "rewards/OfflineRewardPanel.h"
#include "rewards/TimeSpeedPanel.h"
#include "rewards/TurntableRewardPanel.h"
#include "support/GarageFixture.h"

namespace {

// Two ASCII letters in a row make a word; "Lv." before a level is what Chinese games show too.
bool HasEnglishWord(const std::string& text) {
  // Writing i + 1 < size keeps an empty text out of the loop, where size - 1 would wrap around.
  // "Lv.5" passes, because its one letter pair starts the exempt "Lv."; "Lv5" is reported.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (letter(text[i]) && letter(text[i + 1]) && text.compare(i, 3, "Lv.") != 0) return true;
  }
  return false;
}

bool HasNonAscii(const std::string& text) {
  for (const char c : text) {
    // The cast is needed where char is signed: bytes of 0x80 and up would be negative there and
    // never pass the test. Any non-ASCII sign is caught, not just Chinese ones.
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

struct LanguageCase {
  int languageid;
  const char* name;
};

class PanelLanguageTest : public GarageFixture, public ::testing::WithParamInterface<LanguageCase> {
 protected:
  // The order matters: the language is chosen first, then its texts replace those in the table,
  // and the garage opens last, so its labels are filled from the right language.
  PanelLanguageTest() {
    // The table as the loader reads it in this language: column 1 Chinese, column 2 English.
    GameControl::GetInstance()->languageid = GetParam().languageid;
    std::ifstream file(std::string(GEARYARD_ASSET_DIR) + "/Excel/Lauguage.csv");
    std::string line;
    // Drops the header line, whose first field is no number for stoi.
    std::getline(file, line);
    while (std::getline(file, line)) {
      const size_t first = line.find(',');
      // Only the first two commas separate fields. From "7,A,B, C" Chinese gets "A" and English
      // "B, C", so an English text may hold commas. With no comma at all, first + 1 wraps to 0 and
      // the search fails again, so the line is skipped.
      const size_t second = line.find(',', first + 1);
      if (first == std::string::npos || second == std::string::npos) continue;
      const std::string text = GetParam().languageid == LanguageCol::chinese
                                   ? line.substr(first + 1, second - first - 1)
                                   : line.substr(second + 1);
      GameData::LanguageData[std::stoi(line.substr(0, first))] = text;
    }
    Seed({3, 5, 2}, 5000, 9);
    OpenGarage();
    // The scope covers the Instantiate below, which puts the panel under the UI root; the last
    // check reaches it through its instance.
    engine::Scene::BuildScope scope(scene());
    engine().resources().Instantiate("ShowCarPanel", scene(), scene().Find("UI Root"));
  }

  // Every label shown under `panel` that breaks the language.
  std::vector<std::string> Foreign(engine::GameObject& panel) {
    std::vector<engine::UiLabel*> labels;
    panel.GetComponentsInChildren(labels);
    std::vector<std::string> out;
    const bool chinese = GetParam().languageid == LanguageCol::chinese;
    for (const engine::UiLabel* label : labels) {
      const std::string& text = label->text();
      // The rule depends on the language: a Chinese screen may hold digits, signs and single
      // letters but no word, an English one nothing beyond ASCII.
      if (chinese ? HasEnglishWord(text) : HasNonAscii(text))
        out.push_back(label->gameObject().Path() + ": " + text);
    }
    return out;
  }
};

TEST_P(PanelLanguageTest, EveryPanelShowsItsTextsInTheGamesLanguage) {
  const std::vector<std::string> none;
  // A failed ASSERT leaves only this lambda, so a panel that did not open is reported and the test
  // goes on to the next. Comparing with an empty list prints each offending label with its path.
  const auto check = [&](engine::GameObject& panel) {
    RunSeconds(0.5f);
    ASSERT_TRUE(panel.activeInHierarchy()) << panel.name();
    EXPECT_EQ(Foreign(panel), none) << GetParam().name;
  };
  // Three hours are 10,800,000 ms. Both times are saved before the offline panel opens, so it has
  // an absence to tell of.
  const std::string hoursAgo = std::to_string(clock.NowMillis() - int64_t{3} * 3600 * 1000);
  SaveManager::Save("_lastOnlineTime", hoursAgo);
  SaveManager::Save("_lastRewardOnlineTime", hoursAgo);
  OfflineRewardPanel::instance()->ButtonOpen();
  check(OfflineRewardPanel::instance()->gameObject());
  OfflineRewardPanel::instance()->TweenClose();

  TimeSpeedPanel::instance()->ButtonOpen();
  check(TimeSpeedPanel::instance()->gameObject());
  TimeSpeedPanel::instance()->TweenClose();

  AirDropPanel::instance()->ButtonOpen();
  check(AirDropPanel::instance()->gameObject());
  AirDropPanel::instance()->TweenClose();

  TurntableRewardPanel::instance()->ButtonOpen();
  check(TurntableRewardPanel::instance()->gameObject());
  TurntableRewardPanel::instance()->TweenClose();

  GetBonusPanel::instance()->ButtonOpen();
  check(GetBonusPanel::instance()->gameObject());
  GetBonusPanel::instance()->TweenClose();

  CardPanel::instance()->ButtonOpen();
  // Asked for before any money is set, so the panel has to show its hint.
  CardPanel::instance()->ButtonGet();  // the hint of the missing amount
  check(CardPanel::instance()->gameObject());
  CardPanel::instance()->TweenClose();
  // With 100 set, the same button leads to the congratulation, which is why the notice panel is
  // checked next and not the card panel.
  GameData::instance().setGitfMoney(100.0f);
  CardPanel::instance()->ButtonOpen();
  CardPanel::instance()->ButtonGet();  // the congratulation
  check(NoticePanel::instance()->gameObject());
  CardPanel::instance()->TweenClose();

  garage().OpenSetPanel();
  check(Object("SetPanel"));
  garage().CloseSetPanel();

  garage().ButtonOpenShop();
  check(ShopPanel::instance()->gameObject());
  ShopPanel::instance()->TweenClose();

  garage().OpenShowCarPanel();
  check(ShowCarPanel::instance()->gameObject());
}

// The last argument names the runs after their language; GoogleTest accepts only letters, digits
// and underscores there.
INSTANTIATE_TEST_SUITE_P(Languages, PanelLanguageTest,
                         ::testing::Values(LanguageCase{LanguageCol::chinese, "Chinese"},
                                           LanguageCase{LanguageCol::english, "English"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
