// The bin tells what a sale pays while a car is over it, and the yard's best car is sold
// only once the player says so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameControl.h"
#include "core/GameTables.h"
#include "core/TableColumns.h"
#include "core/ValueTools.h"
#include "data/GameData.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "garage/SellPanel.h"
#include "garage/UICarPosition.h"
#include "support/GarageFixture.h"

namespace {

class SellBinTest : public GarageFixture {
 protected:
  // The expected price comes from the Shop table itself, so the tests hold when the table changes;
  // at() throws for a level without a row.
  static int64_t SaleOf(int level) { return FieldInt64(GameData::shopData.at(level), ShopCol::sellGold); }
  bool Asking() { return SellPanel::instance()->gameObject().activeSelf(); }
  // An object without a screen rectangle gives the point (0, 0), so a wrong path of that kind
  // shows up as a failed expectation later, not as a read of an empty optional.
  engine::Vec2 CentreOf(std::string_view path) {
    const auto rect = engine::UiRoot::Current()->ScreenRect(&Object(path));
    return rect ? engine::Vec2{rect->x + rect->w / 2, rect->y + rect->h / 2} : engine::Vec2{};
  }
};

TEST_F(SellBinTest, ACarOverTheBinShowsWhatItsSalePays) {
  Seed({3, 2}, 0, 3);
  OpenGarage();
  engine::GameObject& price = Object("Buttons/Delete/Price");
  engine::GameObject& caption = Object("Buttons/Delete/Label");
  EXPECT_FALSE(price.activeSelf());
  // The drag is made step by step, since the price has to be read while the car is still held.
  // Slot 1 holds level 2, below the level 3 beside it, so letting go sells it without a question.
  engine().input().PointerDown(CentreOf(SlotPath(1)));
  RunFrames(1);
  for (const char* over : {"Buttons/MergeCar/Grid/4", "Buttons/Delete"}) {
    engine().input().PointerMove(CentreOf(over));
    RunFrames(2);
  }
  ASSERT_TRUE(price.activeSelf());
  EXPECT_FALSE(caption.activeSelf());
  EXPECT_EQ(price.GetComponent<engine::UiLabel>()->text(),
            std::string("+").append(ValueTools::long2show(SaleOf(2))));

  // Slot 7 is empty, so this only takes the car off the bin; the pointer stays down and the same
  // drag goes back to it afterwards.
  engine().input().PointerMove(CentreOf(SlotPath(7)));
  RunFrames(2);
  EXPECT_FALSE(price.activeSelf()) << "off the bin, the caption again";
  EXPECT_TRUE(caption.activeSelf());
  engine().input().PointerMove(CentreOf("Buttons/Delete"));
  RunFrames(2);
  engine().input().PointerUp(CentreOf("Buttons/Delete"));
  RunFrames(1);
  EXPECT_FALSE(price.activeSelf()) << "gone with the sale";
  // 0 is an empty slot.
  EXPECT_EQ(Yard()[1], 0);
}

TEST_F(SellBinTest, OnlyACarOfTheYardsHighestLevelAsksFirst) {
  struct Case {
    std::vector<int> yard;
    int slot;
    bool asks;
  };
  // The rule is "no car in the yard is higher", not "the only one that high": in {3, 3} slot 1
  // still asks although an equal car would remain. In {3, 2} slot 1 goes at once, and a lone level
  // 1 is the best there is.
  const Case cases[] = {{{3, 2}, 0, true}, {{3, 2}, 1, false}, {{3, 3}, 1, true}, {{1}, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " of level " << c.yard[c.slot]);
    Seed(c.yard, 1'000, 3);
    OpenGarage();
    const int64_t gold = Gold();
    Drag(SlotPath(c.slot), "Buttons/Delete");
    RunSeconds(0.5f);
    EXPECT_EQ(Asking(), c.asks);
    const int level = c.yard[static_cast<size_t>(c.slot)];
    // While the question is open nothing has happened yet: the car is still in its slot and the
    // gold is unchanged. A car that needs no question is already gone and paid for.
    EXPECT_EQ(Yard()[static_cast<size_t>(c.slot)], c.asks ? level : 0);
    EXPECT_EQ(Gold(), c.asks ? gold : gold + SaleOf(level));
    // The question must be closed before the next case seeds and opens the garage again, or
    // Asking() would report this one.
    if (c.asks) Tap("/UI Root/SellPanel/contents/Keep");
    RunSeconds(0.5f);
    EXPECT_FALSE(Asking());
  }
}

TEST_F(SellBinTest, TheQuestionNamesTheLevelAndThePriceAndSellSellsOnce) {
  Seed({4, 2}, 1'000, 4);
  OpenGarage();
  Drag(SlotPath(0), "Buttons/Delete");
  RunSeconds(0.5f);
  ASSERT_TRUE(Asking());
  EXPECT_EQ(Object("/UI Root/SellPanel/contents/Title/Label").GetComponent<engine::UiLabel>()->text(),
            "Sell Lv.4 for " + ValueTools::long2show(SaleOf(4)) + "?");

  Tap("/UI Root/SellPanel/contents/Keep");
  RunSeconds(0.5f);
  EXPECT_EQ(Yard()[0], 4) << "kept";
  EXPECT_EQ(Gold(), 1'000);

  Drag(SlotPath(0), "Buttons/Delete");
  RunSeconds(0.5f);
  Tap("/UI Root/SellPanel/contents/Sell");
  // The handler is called directly, so it runs whether or not a closing panel still takes taps.
  // Paying here again would leave 1'000 + 2 * SaleOf(4).
  SellPanel::instance()->ButtonSell();  // a second tap while it closes
  RunSeconds(0.5f);
  EXPECT_FALSE(Asking());
  EXPECT_EQ(Yard()[0], 0);
  EXPECT_EQ(Gold(), 1'000 + SaleOf(4)) << "paid once";
}

TEST_F(SellBinTest, ACarThatChangedUnderTheQuestionIsNotSold) {
  Seed({4, 4}, 1'000, 4);
  OpenGarage();
  Drag(SlotPath(0), "Buttons/Delete");
  RunSeconds(0.5f);
  ASSERT_TRUE(Asking());
  // The question was asked about level 4 and the slot now holds level 2. Selling must compare the
  // two: going by the slot alone would take a car the player was not asked about.
  Slot(0).Set(2);  // what a merge or a restore might leave
  Tap("/UI Root/SellPanel/contents/Sell");
  RunSeconds(0.5f);
  EXPECT_EQ(Yard()[0], 2);
  EXPECT_EQ(Gold(), 1'000);
}

TEST_F(SellBinTest, TheQuestionIsInBothLanguages) {
  struct Case {
    int languageid;
    std::string expected;
  };
  // The two sentences take their values in opposite order, price first in Chinese and level first
  // in English, so the text cannot be built by appending them in one fixed order. 1'234 shows as
  // 1.23K.
  const Case cases[] = {{LanguageCol::chinese, "以 1.23K 金币卖掉 Lv.7？"},
                        {LanguageCol::english, "Sell Lv.7 for 1.23K?"}};
  for (const Case& c : cases) {
    GameControl::GetInstance()->languageid = c.languageid;
    EXPECT_EQ(SellPanel::Question(7, 1'234), c.expected);
  }
}

}  // namespace
