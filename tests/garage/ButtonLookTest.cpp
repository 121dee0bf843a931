// Buttons that say what they do: greyed when they can't give what they offer (while still
// telling why when tapped), and a word under every icon of the side menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameControl.h"
#include "core/LocalText.h"
#include "core/Panel.h"
#include "core/TableColumns.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "garage/MainPanel.h"
#include "rewards/NoticePanel.h"
#include "support/GarageFixture.h"

namespace {

class ButtonLookTest : public GarageFixture {
 protected:
  // The path must name an object that carries a UiButton, since the component is dereferenced
  // without a check.
  engine::UiButton& ButtonAt(std::string_view path) { return *Object(path).GetComponent<engine::UiButton>(); }
  // Checks both that the panel is open and that its text is the given row of the language table,
  // so an older notice with another text doesn't count.
  bool NoticeShows(int id) {
    const NoticePanel* notice = NoticePanel::instance();
    return notice->gameObject().activeSelf() && notice->content->text() == GameData::LanguageData.at(id);
  }
};

TEST_F(ButtonLookTest, TheFreeBoostButtonIsGreyedAndStillTellsWhy) {
  Seed({1}, 0);
  OpenGarage();
  Tap("Top/SecondGold");
  RunSeconds(0.5f);
  engine::UiButton& free = ButtonAt("/UI Root/TimeSpeedPanel/contents/FreeButton");
  EXPECT_FALSE(free.isEnabled()) << "no free boost is ever left";
  // Read before the tap, so that the check compares the boost with its own earlier value and needs
  // no fixed number.
  const int boost = GameData::instance().GetGoldSpeedModulus();
  Tap("/UI Root/TimeSpeedPanel/contents/FreeButton");
  EXPECT_TRUE(NoticeShows(905));
  EXPECT_EQ(GameData::instance().GetGoldSpeedModulus(), boost) << "and it grants nothing";
}

TEST_F(ButtonLookTest, AFullYardGreysTheQuickBuyButtonWhoseTapStillTellsWhy) {
  // Twelve cars fill every slot, and the large sum of gold rules out the price as the reason for
  // the grey button.
  Seed(std::vector<int>(12, 1), 1'000'000'000);
  OpenGarage();
  engine::UiButton& buy = ButtonAt("Buttons/AddCar");
  EXPECT_FALSE(buy.isEnabled());
  const std::vector<int> yard = Yard();
  const int64_t gold = Gold();
  Tap("Buttons/AddCar");
  EXPECT_TRUE(NoticeShows(502)) << "no free slot";
  EXPECT_EQ(Yard(), yard);
  EXPECT_EQ(Gold(), gold);

  DragToSlot(0, 1);  // a merge frees a slot
  // Gives the merge time to finish and the button time to follow the freed slot.
  RunSeconds(1.0f);
  EXPECT_TRUE(buy.isEnabled());
}

TEST_F(ButtonLookTest, AQuickBuyTooDearStaysOffAndBuysNothing) {
  // The opposite case to the full yard: slot 1 and those after it are free, so only the missing
  // gold can keep the button off.
  Seed({1}, 0);
  OpenGarage();
  engine::UiButton& buy = ButtonAt("Buttons/AddCar");
  EXPECT_FALSE(buy.isEnabled());
  Tap("Buttons/AddCar");
  EXPECT_EQ(Yard()[1], 0);
  EXPECT_EQ(Gold(), 0);
}

TEST_F(ButtonLookTest, EverySideMenuEntryAndTheCarViewSayWhatTheyDo) {
  // The path of a label, the text it must show in Chinese and the English text it must hold for a
  // change of language.
  struct Case {
    const char* path;
    const char* chinese;
    const char* english;
  };
  const Case cases[] = {
      {"SliderBar/List/shop/Label", "商店", "Shop"},     {"SliderBar/List/gallery/Label", "车辆", "Cars"},
      {"SliderBar/List/set/Label", "设置", "Settings"},  {"SliderBar/List/boost/Label", "加速", "Boost"},
      {"SliderBar/List/wheel/Label", "转盘", "Spin"},    {"SliderBar/List/card/Label", "现金", "Cash"},
      {"CarView/Back/Hint", "点击返回", "Tap to return"}};
  // Shown in Chinese here; the English version is the one the label keeps beside it.
  GameControl::GetInstance()->languageid = LanguageCol::chinese;
  Seed({1}, 0);
  OpenGarage();
  // The hint on the back button is active only while the car view is open. The side menu's labels
  // are checked in this same state, so they must stay active behind the view.
  Tap("Top/View");
  RunSeconds(0.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    engine::GameObject& label = Object(c.path);
    EXPECT_TRUE(label.activeInHierarchy());
    EXPECT_EQ(label.GetComponent<engine::UiLabel>()->text(), c.chinese);
    // An assertion that stops the test, since the next line dereferences the same component.
    ASSERT_NE(label.GetComponent<LocalLabel>(), nullptr);
    EXPECT_EQ(label.GetComponent<LocalLabel>()->en, c.english);
  }
  Tap("CarView/Back");
  RunSeconds(0.5f);
  EXPECT_FALSE(Object("CarView/Back/Hint").activeInHierarchy()) << "only while the yard is hidden";
}

// A pop-up's buttons sit inside its card, never across its edge or over the yard.
TEST_F(ButtonLookTest, APopupsButtonsSitInsideItsCard) {
  // The buttons are given by name only and are looked up under the card's parent, so each must be
  // found from there and not from the card itself. A new pop-up needs just one more row.
  struct Case {
    const char* opener;
    const char* card;
    std::vector<const char*> buttons;
  };
  const Case cases[] = {
      {"Top/SecondGold", "/UI Root/TimeSpeedPanel/contents/Panel", {"VideoButton", "FreeButton"}},
  };
  Seed({1}, 0);
  OpenGarage();
  const engine::UiRoot& root = *engine::UiRoot::Current();
  for (const Case& c : cases) {
    Tap(c.opener);
    RunSeconds(0.5f);
    engine::GameObject& card = Object(c.card);
    // The result may be empty, so it is asserted before its fields are read, and the same goes for
    // each button below.
    const auto box = root.ScreenRect(&card);
    ASSERT_TRUE(box);
    for (const char* name : c.buttons) {
      SCOPED_TRACE(name);
      const auto button = root.ScreenRect(card.parent()->FindChild(name));
      ASSERT_TRUE(button);
      // The button's near and far edges are compared with the card's on both axes. Equal edges
      // pass, so a button may touch the border of its card but not cross it.
      EXPECT_GE(button->y, box->y);
      EXPECT_LE(button->y + button->h, box->y + box->h);
      EXPECT_GE(button->x, box->x);
      EXPECT_LE(button->x + button->w, box->x + box->w);
    }
    // Closes the pop-up and waits for it to go, so that the next row's opener is tapped on a clear
    // garage.
    PanelCore::Back();
    RunSeconds(0.5f);
  }
}

}  // namespace
