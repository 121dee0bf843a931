/*
 * Buys cars and checks what a purchase does to the yard, the gold, the price and the save, and
 * when it is refused. Every so many purchases an offer to raise the new car by one level opens,
 * and the later tests follow that offer through a watched video, a failed video and keeping the
 * car. Each test seeds a yard and gold first and then opens the garage, which reads them. The
 * offer remembers the slot and the level it was opened for, and the reward is applied to that
 * slot.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/GameTables.h"
#include "core/SaveManager.h"
#include "core/TableColumns.h"
#include "data/GameData.h"
#include "data/ShopData.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "garage/CarUpdatePanel.h"
#include "garage/MainPanel.h"
#include "garage/NewCarPanel.h"
#include "garage/UICarPosition.h"
#include "rewards/NoticePanel.h"
#include "support/GarageFixture.h"

namespace {

using BuyCarTest = GarageFixture;

// A null component counts as not shown. The whole chain of parents must be active, so a panel
// inside a hidden parent is not shown either.
bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }

TEST_F(BuyCarTest, TheQuickBuyButtonPlacesTheOfferedCarInTheFirstFreeSlot) {
  Seed({1, 0, 2, 0, 0}, 10'000);
  OpenGarage();
  Slot(1).isdrop = true;  // a gift is falling onto it
  // The offer and its price are read before the tap, because the purchase itself raises the price
  // that the button shows afterwards.
  const int offered = garage().firstcarId;
  const int64_t price = garage().getCarNeedGold;
  ASSERT_GT(price, 0);

  Tap("Buttons/AddCar");
  EXPECT_EQ(Yard()[3], offered) << "slot 1 is reserved and slot 2 taken";
  EXPECT_EQ(Yard()[1], 0);
  EXPECT_EQ(Gold(), 10'000 - price);
  EXPECT_EQ(SaveManager::LoadInt("UICarPosition_3"), offered);
  EXPECT_EQ(Played("Music/BuyCar"), 1);
  EXPECT_EQ(GameData::instance().GetTotalNumberCars_Buy(offered), 1);
  EXPECT_GT(garage().getCarNeedGold, price) << "every purchase raises that car's price";
  EXPECT_TRUE(Slot(3).car->gameObject().GetComponent<engine::TweenPosition>()->enabled())
      << "the new car drops in";

  // Slot 1 is still reserved and slot 3 is now taken, so the next car goes to slot 4.
  Tap("Buttons/AddCar");
  EXPECT_EQ(Yard()[4], offered);
}

TEST_F(BuyCarTest, AFullYardShowsNotice502AndChargesNothing) {
  Seed(std::vector<int>(12, 3), 10'000);
  OpenGarage();
  const int64_t price = garage().getCarNeedGold;
  // The counter towards the next upgrade offer. A refused purchase must not bring that offer
  // closer.
  const int counted = garage().BuyCarNum;

  Tap("Buttons/AddCar");
  EXPECT_EQ(Yard(), std::vector<int>(12, 3));
  EXPECT_EQ(Gold(), 10'000);
  EXPECT_EQ(garage().getCarNeedGold, price) << "the purchase was not counted";
  EXPECT_EQ(garage().BuyCarNum, counted);
  EXPECT_EQ(Played("Music/BuyCar"), 0);
  ASSERT_TRUE(Shown(NoticePanel::instance()));
  EXPECT_EQ(NoticePanel::instance()->content->text(), GameData::LanguageData.at(502));
}

TEST_F(BuyCarTest, TheButtonIsOnlyEnabledWhileTheGoldCoversThePrice) {
  Seed({1}, 0);
  OpenGarage();
  const int64_t price = garage().getCarNeedGold;
  // Tests both sides of the limit: one gold short buys nothing, and exactly the price is enough
  // and leaves 0. No frame runs between setting the gold and tapping, so the button has to follow
  // the gold at once.
  GameData::instance().setGold(price - 1);
  Tap("Buttons/AddCar");
  EXPECT_EQ(Yard()[1], 0) << "a disabled button buys nothing";
  GameData::instance().setGold(price);
  Tap("Buttons/AddCar");
  EXPECT_EQ(Yard()[1], garage().firstcarId);
  EXPECT_EQ(Gold(), 0);
}

TEST_F(BuyCarTest, AFreeCarChargesNothingAndKeepsThePrice) {
  Seed({}, 500);
  OpenGarage();
  const int64_t price = GameData::instance().GetShop().getNeedGold(4);
  // A price of 0 makes car 4 free, and the 999 passed beside it must not be charged either. Unlike
  // a paid purchase, this one leaves the shop's price for the car as it was.
  EXPECT_TRUE(garage().BuyCar(4, 0, 999));
  EXPECT_EQ(Yard()[0], 4);
  EXPECT_EQ(Gold(), 500) << "neither gold nor diamonds are charged";
  EXPECT_EQ(GameData::instance().GetShop().getNeedGold(4), price);
  // The yard holds just this car, so the garage's income per second equals the car's own table
  // value.
  EXPECT_EQ(garage().secondGold, FieldInt64(GameData::shopData.at(4), ShopCol::goldPerSecond));
}

// Every BuyCarAdLimit-th purchase of a run offers the upgrade of the car just placed.
TEST_F(BuyCarTest, TheUpgradeOfferComesEveryLimitPurchases) {
  // Six purchases give 6 offers with a limit of 1. With a limit of 3 they give 2, after the third
  // and the sixth.
  for (int limit : {1, 3}) {
    SCOPED_TRACE(limit);
    Seed({}, 1'000'000);
    OpenGarage();
    garage().BuyCarAdLimit = limit;
    // Counting has to start from 0, or the first offer would come early and the totals below would
    // not hold.
    garage().BuyCarNum = 0;
    int offers = 0;
    for (int i = 0; i < 6; ++i) {
      // Hides the offer left by the previous purchase, so that a visible panel can only come from
      // the one made next.
      CarUpdatePanel::instance()->gameObject().SetActive(false);
      ASSERT_TRUE(garage().BuyCar(2, 10, 0));
      if (!Shown(CarUpdatePanel::instance())) continue;
      ++offers;
      // The yard starts empty and fills in order, so purchase i lands in slot i.
      EXPECT_EQ(CarUpdatePanel::instance()->ucp, &Slot(i)) << "the slot the car went to";
      EXPECT_EQ(CarUpdatePanel::instance()->levelUpto, 3);
    }
    EXPECT_EQ(offers, 6 / limit);
    // Six is a multiple of both limits, so the last purchase makes an offer and the counter ends
    // at 0.
    EXPECT_EQ(garage().BuyCarNum, 0);
  }
}

TEST_F(BuyCarTest, NoUpgradeIsOfferedForATopLevelCar) {
  Seed({}, 0);
  OpenGarage();
  garage().BuyCarAdLimit = 1;
  // Levels are numbered from 1 without gaps, so the number of rows in the shop table is also the
  // highest level.
  const int top = static_cast<int>(GameData::shopData.size());
  ASSERT_TRUE(garage().BuyCar(top, 0, 0));
  EXPECT_FALSE(Shown(CarUpdatePanel::instance()));
  EXPECT_EQ(garage().BuyCarNum, 0) << "the purchase still counts towards the next offer";
}

// Starts each test with the offer open for a level-2 car in slot 0, with level 3 on offer. The
// limit of 1 makes the first purchase trigger it, and the price of 0 leaves the gold untouched.
class UpgradeOfferTest : public GarageFixture {
 protected:
  void SetUp() override {
    Seed({}, 1'000);
    OpenGarage();
    garage().BuyCarAdLimit = 1;
    ASSERT_TRUE(garage().BuyCar(2, 0, 0));
    RunSeconds(0.5f);
    offer = CarUpdatePanel::instance();
    ASSERT_TRUE(Shown(offer));
  }
  CarUpdatePanel* offer = nullptr;
};

TEST_F(UpgradeOfferTest, ShowsTheBoughtCarAndTheNextLevel) {
  const auto text = [&](std::string_view path) {
    return Object(path).GetComponent<engine::UiLabel>()->text();
  };
  EXPECT_EQ(text("/UI Root/CarUpdatePanel/contents/left/level"), "Lv.2");
  EXPECT_EQ(text("/UI Root/CarUpdatePanel/contents/right/level"), "Lv.3");
  // Car names are kept in the language table under 2000 plus the level, so level 3 is row 2003.
  EXPECT_EQ(text("/UI Root/CarUpdatePanel/contents/right/Car/name"), GameData::LanguageData.at(2003));
  EXPECT_EQ(text("/UI Root/CarUpdatePanel/contents/left/Car/name"), GameData::LanguageData.at(2002));
  EXPECT_EQ(
      Object("/UI Root/CarUpdatePanel/contents/right/Car").GetComponent<engine::UiSprite>()->spriteName(),
      "3");
}

// The cards name the cars as the new-car panel does, from the language table, in either language.
TEST_F(UpgradeOfferTest, TheCardsShowTheLanguageTablesCarNames) {
  struct Case {
    int languageId;
    const char* left;
    const char* right;
    const char* video;
  };
  // The shipped table is read again as raw bytes, because the test has to load it once for each
  // language.
  std::ifstream file(std::string(GEARYARD_ASSET_DIR) + "/Excel/Lauguage.csv", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto label = [&](std::string_view path) {
    return Object(path).GetComponent<engine::UiLabel>()->text();
  };
  const Case cases[] = {{1, "蜂蜂", "嫩芽", "观看视频升一级"},
                        {2, "Bumble", "Sprout", "Watch a video to\ngo up one level"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.languageId);
    // Emptied first, so that no name from the language loaded before can stand in for one that is
    // absent from the new load.
    GameData::LanguageData.clear();
    const auto error = StoreTable(GameData::tables, table::kLanguage, text, c.languageId);
    ASSERT_FALSE(error.has_value()) << error->Message();
    // The offer is already open with its old texts. Opening it again fills the cards from the
    // table just loaded.
    offer->ButtonOpen(2, &Slot(0));
    RunSeconds(0.5f);
    EXPECT_EQ(label("/UI Root/CarUpdatePanel/contents/left/Car/name"), c.left);
    EXPECT_EQ(label("/UI Root/CarUpdatePanel/contents/right/Car/name"), c.right);
    EXPECT_EQ(label("/UI Root/CarUpdatePanel/contents/Video/Label"), c.video)
        << "a long caption takes two lines";
  }
}

TEST_F(UpgradeOfferTest, AWatchedVideoTurnsTheRecordedSlotsCarIntoTheNextLevel) {
  // Whatever the slot holds by the time the video pays, it becomes the offered level.
  Slot(0).Set(7);
  Tap("/UI Root/CarUpdatePanel/contents/Video");
  EXPECT_TRUE(log.HasInfo("CallFullScreenAdsVidio")) << "a rewarded video was asked for";
  FinishVideo(true);
  // The level comes from the offer, 3, and not from the car found in the slot, which would have
  // given 8.
  EXPECT_EQ(Yard()[0], 3);
  EXPECT_TRUE(Slot(0).car->gameObject().GetComponent<engine::TweenPosition>()->enabled())
      << "it arrives anew";
  EXPECT_EQ(GameData::instance().maxCarLevel(), 1) << "an upgrade is not a new highest car";
  EXPECT_FALSE(Shown(NewCarPanel::instance()));
  RunSeconds(0.5f);
  EXPECT_FALSE(Shown(offer)) << "the offer closes";
}

TEST_F(UpgradeOfferTest, AFailedVideoLeavesTheOfferOpenAndTheCarAsBought) {
  Tap("/UI Root/CarUpdatePanel/contents/Video");
  FinishVideo(false);
  RunSeconds(0.5f);
  EXPECT_EQ(Yard()[0], 2);
  EXPECT_TRUE(Shown(offer));
}

TEST_F(UpgradeOfferTest, KeepingTheCarClosesTheOfferWithoutAChange) {
  Tap("/UI Root/CarUpdatePanel/contents/Keep");
  EXPECT_EQ(Played("Music/BuyCar"), 2) << "one for the purchase, one for keeping it";
  RunSeconds(0.5f);
  EXPECT_FALSE(Shown(offer));
  EXPECT_EQ(Yard()[0], 2);
  // A reward arriving after the offer was turned down must find no handler of this panel waiting.
  FinishVideo(true);
  EXPECT_EQ(Yard()[0], 2) << "no video was asked for, so a later reward is not this panel's";
}

TEST_F(UpgradeOfferTest, ReopeningNeverStacksSlideInCallbacks) {
  // The opening animation keeps a list of callbacks. If each opening added one without removing
  // the last, the two calls below would leave 3 and the callback would run three times.
  auto& open = *offer->contents->GetComponent<engine::TweenScale>();
  EXPECT_EQ(open.onFinished.size(), 1u);
  offer->ButtonOpen(2, &Slot(0));
  offer->ButtonOpen(2, &Slot(0));
  EXPECT_EQ(open.onFinished.size(), 1u);
}

}  // namespace
