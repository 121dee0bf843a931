/*
 * Checks the shop from the player's side: a tap on a row's button, then the yard, the gold and the
 * price shown. Expected prices and limits are read from the Shop table through GameData, so the
 * tests follow the table. A price rises with each purchase, which is why it is read before the tap
 * that spends it. The tests on the video car run the garage's timer through whole periods and then
 * follow the offer into the open shop, where a finished video hands over the car.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameControl.h"
#include "core/GameTables.h"
#include "core/TableColumns.h"
#include "core/ValueTools.h"
#include "data/GameData.h"
#include "data/ShopData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiSprite.h"
#include "garage/MainPanel.h"
#include "garage/ShopPanel.h"
#include "rewards/NoticePanel.h"
#include "support/GarageFixture.h"

namespace {

class ShopPanelTest : public GarageFixture {
 protected:
  ShopPanel& shop() { return *ShopPanel::instance(); }
  // Rows are named from 0 and levels count from 1, so level 8 is row "7".
  static std::string RowPath(int level) {
    return "/UI Root/ShopPanel/contents/Scroll/Grid/" + std::to_string(level - 1);
  }
  engine::GameObject& RowPart(int level, const std::string& part) {
    return Object(RowPath(level) + "/" + part);
  }
  engine::UiButton& GoldButton(int level) {
    return *RowPart(level, "ButtonGold").GetComponent<engine::UiButton>();
  }
  std::string Price(int level) {
    return RowPart(level, "ButtonGold/Label").GetComponent<engine::UiLabel>()->text();
  }
  // What the next car of this level costs now. The value changes with a purchase, so keep it in a
  // variable when the old price is needed afterwards.
  int64_t NeedGold(int level) { return GameData::instance().GetShop().getNeedGold(level); }
  float VideoCarPeriod() { return FieldFloat(*GameData::Basic, BasicCol::videoCarSeconds); }
  // The highest car whose row sells up to `limit`, 0 when none.
  static int HighestWithLimit(int limit) {
    for (const auto& [level, row] : GameData::shopData) {
      if (FieldInt(row, ShopCol::topBuyableLevel) == limit) return level;
    }
    return 0;
  }
  // The text is compared as well as the visibility, so a notice shown for another reason does not
  // pass.
  bool NoticeShows(int id) {
    const NoticePanel* notice = NoticePanel::instance();
    return notice->gameObject().activeSelf() && notice->content->text() == GameData::LanguageData.at(id);
  }
};

TEST_F(ShopPanelTest, EveryLevelHasARowAndOnlyThoseUpToTheLimitAreForSale) {
  // The player's level is looked up, not fixed, so the limit is 3 whatever the table says. With a
  // trillion gold, a missing price button can only come from the limit.
  const int top = HighestWithLimit(3);
  ASSERT_GT(top, 0) << "the Shop table has a row selling up to level 3";
  Seed({1}, 1'000'000'000'000, top);
  OpenGarage();
  Tap("Buttons/shop");
  RunSeconds(0.5f);
  ASSERT_TRUE(shop().gameObject().activeSelf());
  const int n = static_cast<int>(GameData::shopData.size());
  for (int level = 1; level <= n; ++level) {
    SCOPED_TRACE(level);
    engine::GameObject& row = Object(RowPath(level));
    EXPECT_TRUE(row.activeSelf());
    EXPECT_EQ(row.FindChild("level")->GetComponent<engine::UiLabel>()->text(), std::to_string(level));
    const auto* car = row.FindChild("Car")->GetComponent<engine::UiSprite>();
    EXPECT_EQ(car->spriteName(), std::to_string(level));
    EXPECT_FALSE(row.FindChild("ButtonMoney")->activeSelf());
    EXPECT_FALSE(row.FindChild("ButtonFree")->activeSelf());
    const bool buyable = level <= 3;
    EXPECT_EQ(row.FindChild("ButtonGold")->activeSelf(), buyable);
    // A car not yet for sale keeps its sprite but is tinted black, leaving a silhouette.
    EXPECT_EQ(car->color, buyable ? (engine::Color{1, 1, 1, 1}) : (engine::Color{0, 0, 0, 1}));
    if (buyable) {
      EXPECT_EQ(Price(level), ValueTools::long2show(NeedGold(level)));
    }
  }
  Tap("/UI Root/ShopPanel/contents/Close");
  RunSeconds(0.5f);
  EXPECT_FALSE(shop().gameObject().activeSelf());
}

TEST_F(ShopPanelTest, BuyingALevelTwiceShowsTheRisingPriceAtOnce) {
  Seed({}, 1'000'000'000, 12);
  OpenGarage();
  Tap("Buttons/shop");
  RunSeconds(0.5f);
  // Both prices are taken before their own tap. The yard starts empty, so the cars land in slots 0
  // and 1, and the gold falls by first + second, not by twice the first.
  const int64_t first = NeedGold(2);
  const int64_t gold = Gold();
  Tap(RowPath(2) + "/ButtonGold");
  EXPECT_EQ(Yard()[0], 2) << "the car lands in the first free slot";
  EXPECT_EQ(Gold(), gold - first);
  const int64_t second = NeedGold(2);
  EXPECT_GT(second, first);
  EXPECT_EQ(Price(2), ValueTools::long2show(second));
  Tap(RowPath(2) + "/ButtonGold");
  EXPECT_EQ(Yard()[1], 2);
  EXPECT_EQ(Gold(), gold - first - second);
  EXPECT_EQ(Price(2), ValueTools::long2show(NeedGold(2)));
}

TEST_F(ShopPanelTest, ADisabledPriceEnablesAsSoonAsTheGoldIsThere) {
  Seed({1}, 0, 12);
  OpenGarage();
  Tap("Buttons/shop");
  RunSeconds(0.5f);
  EXPECT_FALSE(GoldButton(1).isEnabled());
  const int64_t yardBefore = Yard()[1];
  // Slot 0 holds the seeded car, so a purchase that slipped through would appear in slot 1.
  Tap(RowPath(1) + "/ButtonGold");
  EXPECT_EQ(Yard()[1], yardBefore) << "a disabled price buys nothing";
  // Exactly the price of level 1, set behind the open panel's back. One frame has to be enough for
  // the button to notice, without reopening the shop, and the button of level 2 stays disabled.
  GameData::instance().setGold(NeedGold(1));
  RunFrames(1);
  EXPECT_TRUE(GoldButton(1).isEnabled());
  EXPECT_FALSE(GoldButton(2).isEnabled());
}

TEST_F(ShopPanelTest, AFullYardRefusesWithNotice502AndChargesNothing) {
  // Parentheses matter here: they make twelve slots of level 1, where braces would make a yard of
  // two cars, 12 and 1. Gold is plentiful, so the full yard is the one reason left to refuse.
  Seed(std::vector<int>(12, 1), 1'000'000'000, 12);
  OpenGarage();
  Tap("Buttons/shop");
  RunSeconds(0.5f);
  const int64_t gold = Gold();
  const std::string price = Price(1);
  // The shop opened on its dearest row: the player scrolls up to the first.
  Object("/UI Root/ShopPanel/contents/Scroll")
      .GetComponent<engine::UiScrollList>()
      ->ShowChild(Object(RowPath(1)));
  Tap(RowPath(1) + "/ButtonGold");
  EXPECT_TRUE(NoticeShows(502));
  EXPECT_EQ(Gold(), gold);
  // The price must not move either: a refused purchase does not count towards the rise.
  EXPECT_EQ(Price(1), price);
}

TEST_F(ShopPanelTest, NoVideoCarBelowLevelEight) {
  // Level 7 is the last without offers. Three periods pass, so the absence cannot be put down to
  // the timer not having run out.
  Seed({7}, 0, 7);
  OpenGarage();
  RunSeconds(3 * VideoCarPeriod());
  EXPECT_FALSE(garage().videoCar);
  EXPECT_FALSE(Object("Buttons/shop/red").activeSelf());
}

TEST_F(ShopPanelTest, TheVideoCarCountsDownOnlyWhileTheGarageShows) {
  Seed({12}, 0, 12);
  OpenGarage();
  // Two whole periods pass while the garage is hidden. Had they counted, the offer would be there
  // as soon as it shows again.
  garage().gameObject().SetActive(false);
  RunSeconds(2 * VideoCarPeriod());
  garage().gameObject().SetActive(true);
  EXPECT_FALSE(garage().videoCar) << "paused while hidden";
  // Stops a second short of the period, then runs 1.5 s more, to half a second past it. The two
  // checks pin the countdown to one full period of visible time.
  RunSeconds(VideoCarPeriod() - 1.0f);
  EXPECT_FALSE(garage().videoCar);
  RunSeconds(1.5f);
  EXPECT_TRUE(garage().videoCar);
  EXPECT_EQ(garage().videoCarId, 8);
  EXPECT_TRUE(Object("Buttons/shop/red").activeSelf());
  EXPECT_NE(garage().firstcarId, 8) << "the quick buy never offers the video car";
}

TEST_F(ShopPanelTest, TheOfferedCarsRowGivesItForAVideo) {
  Seed({12}, 1'000'000'000'000, 12);
  OpenGarage();
  // No gifts reserving slots on the way.
  garage().CancelInvoke("DropGift");
  RunSeconds(VideoCarPeriod() + 0.5f);
  ASSERT_TRUE(garage().videoCar);
  Tap("Buttons/shop");
  RunSeconds(0.5f);
  // Only the offered row swaps its gold button for the free one and gets the red mark; row 7 shows
  // that its neighbour still sells for gold.
  EXPECT_FALSE(RowPart(8, "ButtonGold").activeSelf());
  EXPECT_TRUE(RowPart(8, "ButtonFree").activeSelf());
  EXPECT_TRUE(RowPart(8, "red").activeSelf());
  EXPECT_TRUE(RowPart(7, "ButtonGold").activeSelf());

  auto& free = *RowPart(8, "ButtonFree").GetComponent<engine::UiButton>();
  // The click is raised on the button itself, so the row need not be scrolled into view. The same
  // button serves both tries, the failed video and the finished one.
  free.onClick.Invoke();
  FinishVideo(false);
  EXPECT_TRUE(RowPart(8, "ButtonFree").activeSelf()) << "a failed video changes nothing";
  EXPECT_EQ(Yard()[1], 0);

  // Taken after the failed try and just before the good one, so the checks below compare the state
  // right around the gift. It must leave gold, price and purchase count as they were.
  const int64_t gold = Gold();
  const int64_t price = NeedGold(8);
  const int bought = garage().BuyCarNum;
  free.onClick.Invoke();
  FinishVideo(true);
  EXPECT_EQ(Yard()[1], 8) << "the free car lands in the first free slot";
  EXPECT_EQ(Gold(), gold);
  EXPECT_EQ(NeedGold(8), price) << "a free car does not raise the price";
  EXPECT_EQ(garage().BuyCarNum, bought);
  EXPECT_FALSE(garage().videoCar);
  EXPECT_FALSE(Object("Buttons/shop/red").activeSelf());
  EXPECT_TRUE(RowPart(8, "ButtonGold").activeSelf());
  EXPECT_FALSE(RowPart(8, "ButtonFree").activeSelf());
  EXPECT_FALSE(RowPart(8, "red").activeSelf());
  // 0 means that no car is on offer; a level left here would outlive the gift.
  EXPECT_EQ(ShopData::videoCarOffered, 0);

  // The countdown starts again when the car is given, so nothing is offered a second before the
  // period ends. Half a second after it the new offer appears, and the shop, still open, has to
  // retag its row.
  RunSeconds(VideoCarPeriod() - 1.0f);
  EXPECT_FALSE(garage().videoCar);
  RunSeconds(1.5f);
  EXPECT_TRUE(garage().videoCar) << "the next offer a period later";
  EXPECT_TRUE(RowPart(8, "ButtonFree").activeSelf()) << "the open shop is tagged again";
}

TEST_F(ShopPanelTest, TheGuideKeepsTheShopShut) {
  // Opened without Seed(), the garage is in the novice guide, and the tap gives notice 504 instead
  // of the shop.
  OpenGarage();
  ASSERT_TRUE(garage().NoviceGuide);
  Tap("Buttons/shop");
  EXPECT_TRUE(NoticeShows(504));
  EXPECT_FALSE(shop().gameObject().activeSelf());
}

TEST_F(ShopPanelTest, AWideScreenDrawsThePanelSmaller) {
  Seed({1}, 0, 1);
  OpenGarage();
  // Set before the tap, since the panel takes its size as it opens; the scale is read right after
  // the tap, without letting any animation run.
  GameControl::GetInstance()->radio = 0.8f;
  Tap("Buttons/shop");
  EXPECT_FLOAT_EQ(shop().transform().localScale.x, 0.76f);
}

// The shop opens on the dearest car it sells, however far down the list that row lies.
TEST_F(ShopPanelTest, ItOpensScrolledToTheHighestRowOnSale) {
  // Finds the greatest limit in the table and the car level whose row has it. The comparison is
  // strict, so the first of several equal rows wins: limits 1, 3, 3 for levels 1 to 3 give limit 3
  // and best 2.
  int best = 1, limit = 0;
  for (const auto& [level, row] : GameData::shopData) {
    if (FieldInt(row, ShopCol::topBuyableLevel) > limit) {
      limit = FieldInt(row, ShopCol::topBuyableLevel);
      best = level;
    }
  }
  ASSERT_GT(limit, 8) << "a row far enough down to need scrolling";
  // The player owns the car that unlocks the limit and has just enough gold for one car of that
  // level, so the purchase at the end also shows that the price asked is the expected one.
  Seed({best}, NeedGold(limit), best);
  OpenGarage();
  Tap("Buttons/shop");
  RunSeconds(0.5f);
  const auto view = engine::UiRoot::Current()->ScreenRect(&Object("/UI Root/ShopPanel/contents/Scroll"));
  const auto row = engine::UiRoot::Current()->ScreenRect(&Object(RowPath(limit)));
  ASSERT_TRUE(view && row);
  // The whole row has to lie within the list's visible area, with half a pixel allowed for
  // rounding.
  EXPECT_GE(row->y, view->y - 0.5f);
  EXPECT_LE(row->y + row->h, view->y + view->h + 0.5f) << "row " << limit << " is in view";
  // And it still buys from there.
  Tap(RowPath(limit) + "/ButtonGold");
  EXPECT_EQ(Yard()[1], limit);
}

}  // namespace
