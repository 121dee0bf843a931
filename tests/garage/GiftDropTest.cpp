/*
 * Checks the gifts that fall into the garage's yard: when one drops, which slot it reserves, which
 * car level it holds, and how it is opened, stored and restored. A test seeds the save, opens the
 * garage, lets the drop period and the fall go by, then taps the gift and reads the yard. Seeding
 * and writes to the store come before the opening, and scripted draws are pushed before the period
 * ends. A waiting gift shows in the slot's isdrop flag and in the store, while the slot's level
 * stays 0 until the tap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/GameTables.h"
#include "core/SaveManager.h"
#include "core/StoredKeys.h"
#include "core/TableColumns.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/UiEventTrigger.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "garage/MainPanel.h"
#include "garage/UICarPosition.h"
#include "rewards/NoticePanel.h"
#include "support/GarageFixture.h"

namespace {

constexpr const char* kGiftPath = "Buttons/MergeCar/Grid/Gift";

class GiftDropTest : public GarageFixture {
 protected:
  // Read from the config table, so the waits below follow a change of the table's period.
  float Period() const {
    return static_cast<float>(FieldInt(*GameData::configData, ConfigCol::giftDropSeconds));
  }
  // Runs the screen until the first gift has fallen and landed.
  void RunToLandedGift() {
    // The small margins carry the clock just past the end of the period and then past the end of
    // the fall.
    RunSeconds(Period() + 0.05f);
    RunSeconds(MainPanel::kGiftFallSeconds + 0.1f);
  }
  engine::GameObject* Gift() { return garage().grid->FindChild("Gift"); }
  // The error lines about the stored gifts.
  std::vector<std::string> GiftErrors() const {
    // A line counts if it holds the word or the store's key, so an error that names only the key
    // is found too.
    std::vector<std::string> out;
    for (const std::string& line : log.errorLines()) {
      if (line.find("gift") != std::string::npos || line.find(StoredKey::yardGifts) != std::string::npos)
        out.push_back(line);
    }
    return out;
  }
  // Walks the slots by index, so the result is in ascending order and can be compared with a
  // literal list.
  std::vector<int> Reserved() {
    std::vector<int> out;
    for (size_t i = 0; i < garage().postionList.size(); ++i) {
      if (garage().postionList[i]->isdrop) out.push_back(static_cast<int>(i));
    }
    return out;
  }
};

bool NoticeShows(int id) {
  const NoticePanel* notice = NoticePanel::instance();
  // The text alone would not do, as a hidden notice may still hold the words of its last showing.
  return notice->gameObject().activeSelf() && notice->content->text() == GameData::LanguageData.at(id);
}

// The expected level is maxCarLevel less offset, but at least 1: 20 - 8 gives 12, while 5 - 9
// gives -4 and so 1.
struct GiftCase {
  int maxCarLevel;
  int offset;
  int expected;
};

class GiftLevelTest : public GiftDropTest, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(GiftLevelTest, TheGiftHoldsTheHighestCarLessEightOrNineAtLeastLevelOne) {
  const GiftCase c = GetParam();
  Seed({1}, 0, c.maxCarLevel);
  OpenGarage();
  // The offset draw, then the slot among the eleven free ones (index 3: slot 4).
  random.PushInt(c.offset);
  random.PushInt(3);
  RunToLandedGift();
  ASSERT_EQ(Reserved(), std::vector<int>{4});
  ASSERT_NE(Gift(), nullptr);
  EXPECT_EQ(Yard()[4], 0) << "a waiting gift is no car yet";
  // Counted before the tap, so the later check sees just the sound of this opening.
  const int merges = Played("Music/Merge");
  Tap(kGiftPath);
  RunFrames(2);
  EXPECT_EQ(Yard()[4], c.expected);
  EXPECT_EQ(Played("Music/Merge"), merges + 1);
  EXPECT_TRUE(Reserved().empty());
  EXPECT_EQ(Gift(), nullptr) << "the opened gift is gone";
  EXPECT_EQ(GameData::instance().maxCarLevel(), c.maxCarLevel) << "a gift makes no new highest car";
  engine::GameObject* effect = Slot(4).gameObject().FindChild("mergeEffect");
  ASSERT_NE(effect, nullptr) << "the merge effect plays on the gift's slot";
  EXPECT_TRUE(effect->activeSelf());
}

// The cases lie around the lower limit: 9 - 9 = 0 is raised to 1, 10 - 9 = 1 needs no raising, and
// 20 shows both offsets at work.
INSTANTIATE_TEST_SUITE_P(Levels, GiftLevelTest,
                         ::testing::Values(GiftCase{5, 8, 1}, GiftCase{5, 9, 1}, GiftCase{9, 9, 1},
                                           GiftCase{10, 9, 1}, GiftCase{20, 8, 12}, GiftCase{20, 9, 11}));

TEST_F(GiftDropTest, FallsFromAboveAndWobblesOnceLanded) {
  Seed({1}, 0, 20);
  OpenGarage();
  // Stops 0.02 s into the fall, while the gift is still high up and at half size. No slot is
  // pushed here, and the checks expect slot 1, the first free one.
  RunSeconds(Period() + 0.02f);
  engine::GameObject* gift = Gift();
  ASSERT_NE(gift, nullptr);
  EXPECT_GT(gift->transform().localPosition.y, Slot(1).transform().localPosition.y + 500.0f);
  EXPECT_FLOAT_EQ(gift->transform().localScale.x, 0.5f);
  RunSeconds(MainPanel::kGiftFallSeconds);
  EXPECT_FLOAT_EQ(gift->transform().localScale.x, 1.0f);
  EXPECT_NEAR(gift->transform().localPosition.y, Slot(1).transform().localPosition.y, 0.01f);
  // The wobble turns the gift's first child, not the gift itself, so the tilt is read there.
  engine::GameObject& box = *gift->child(0);
  const auto tilt = [&box] {
    const float z = box.transform().localEulerAngles().z;
    // Angles above 180 are turned into negative ones, so 345 reads as -15 and the lowest and
    // highest tilt lie on one scale around upright.
    return z > 180.0f ? z - 360.0f : z;
  };
  // Records the tilt's range over `seconds`.
  const auto range = [&](float seconds) {
    // Starts from the present tilt and samples 60 times a second; 1.9 s makes about 114 samples,
    // close enough to catch both peaks within the 0.5 degree tolerance.
    float low = tilt(), high = tilt();
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      RunSeconds(1.0f / 60.0f);
      low = std::min(low, tilt());
      high = std::max(high, tilt());
    }
    return std::pair{low, high};
  };
  // Ends 0.2 s short of the rest, so the next 1.9 s hold a whole wobble.
  const auto [waitLow, waitHigh] = range(1.8f);
  EXPECT_NEAR(waitLow, 0.0f, 0.01f) << "it rests for 2 s first";
  EXPECT_NEAR(waitHigh, 0.0f, 0.01f);
  for (int loop = 0; loop < 2; ++loop) {
    SCOPED_TRACE(loop);
    const auto [low, high] = range(1.9f);
    EXPECT_NEAR(high, 30.0f, 0.5f);
    EXPECT_NEAR(low, -15.0f, 0.5f);
    EXPECT_NEAR(tilt(), 0.0f, 0.5f) << "back upright";
    // The result is dropped; the call just moves the clock through the next rest.
    range(1.8f);
  }
}

TEST_F(GiftDropTest, AReservedSlotRefusesPurchasesAndDropsThenHoldsTheGiftsCar) {
  // Every slot full but slot 5.
  std::vector<int> yard(12, 2);
  // Leaves one free slot, so the gift can land nowhere else and a purchase has no other place to
  // go.
  yard[5] = 0;
  // The gold is far more than needed, so a refused purchase cannot be blamed on the price.
  Seed(yard, 1'000'000'000'000, 20);
  OpenGarage();
  // Only the offset is pushed, as the slot can only be 5. It gives level 20 - 9 = 11, checked
  // after the tap.
  random.PushInt(9);
  RunToLandedGift();
  ASSERT_EQ(Reserved(), std::vector<int>{5});
  const int64_t gold = Gold();
  const int64_t income = garage().secondGold;

  Tap("Buttons/AddCar");
  EXPECT_TRUE(NoticeShows(502)) << NoticePanel::instance()->content->text();
  EXPECT_EQ(Gold(), gold) << "nothing bought into the gift's slot";
  EXPECT_EQ(Yard()[5], 0);

  // The reserved slot has level 0 like an empty one, so the drop must be refused because of the
  // gift. Half a second lets the car get back.
  DragToSlot(0, 5);
  RunSeconds(0.5f);
  EXPECT_EQ(Yard()[0], 2) << "the dropped car goes back";
  EXPECT_EQ(Yard()[5], 0);

  Tap(kGiftPath);
  RunFrames(1);
  EXPECT_EQ(Yard()[5], 11);
  EXPECT_FALSE(Slot(5).car->gameObject().GetComponent<engine::TweenPosition>()->enabled())
      << "no arrival animation for a gift's car";
  EXPECT_GT(garage().secondGold, income) << "the income counts the new car";
}

TEST_F(GiftDropTest, ASecondTapOpensNothingMore) {
  Seed({1}, 0, 20);
  OpenGarage();
  RunToLandedGift();
  const int merges = Played("Music/Merge");
  // Two taps within one frame, before the gift is gone.
  auto* trigger = Gift()->GetComponent<engine::UiEventTrigger>();
  ASSERT_NE(trigger, nullptr);
  trigger->onClick.Invoke();
  trigger->onClick.Invoke();
  RunFrames(2);
  EXPECT_EQ(Gift(), nullptr);
  EXPECT_EQ(Played("Music/Merge"), merges + 1);
  // Level 12 is 20 - 8: no offset was pushed, and the unscripted draw is expected to give the
  // lower one.
  EXPECT_EQ(Yard()[1], 12);
}

TEST_F(GiftDropTest, NoGiftWhileHiddenDuringTheGuideOrInAFullYard) {
  Seed({1}, 0, 20);
  OpenGarage();
  garage().gameObject().SetActive(false);
  RunSeconds(Period() + 1.0f);
  garage().gameObject().SetActive(true);
  EXPECT_TRUE(Reserved().empty()) << "a hidden screen skips the period";

  // Set by hand, since a seeded save starts no guide of its own.
  garage().NoviceGuide = true;
  RunSeconds(Period());
  EXPECT_TRUE(Reserved().empty()) << "no gifts during the guide";
  garage().NoviceGuide = false;

  RunSeconds(Period());
  EXPECT_EQ(Reserved().size(), 1u) << "the next period brings one";
  // The first gift is left unopened, so its slot stays reserved and the second has to take
  // another.
  RunSeconds(Period());
  EXPECT_EQ(Reserved().size(), 2u) << "gifts wait side by side, one per slot";
}

TEST_F(GiftDropTest, AFullYardSkipsThePeriod) {
  Seed(std::vector<int>(12, 3), 0, 20);
  OpenGarage();
  // The extra second makes sure the period has ended, so an empty result means a skipped drop and
  // not one still to come.
  RunSeconds(Period() + 1.0f);
  EXPECT_TRUE(Reserved().empty());
  EXPECT_EQ(Gift(), nullptr);
}

// A stored gift is checked before it falls again: the good ones come back, each bad one is
// refused with its own line, and the store keeps only what came back.
TEST_F(GiftDropTest, StoredGiftsOutsideTheYardOrTheShopTableAreRefused) {
  // The table's size serves as its highest level: top must be accepted and top + 1 refused.
  const int top = static_cast<int>(GameData::shopData.size());
  Seed({2}, 0, 20);
  // The list holds pairs of slot and level: 4,3 and 8,top are good; slot 12 is past the last slot,
  // 11; top + 1 and 0 are no levels; slot 0 holds the seeded car.
  SaveManager::Save(StoredKey::yardGifts,
                    "4,3,12,2,5," + std::to_string(top + 1) + ",0,2,7,0,8," + std::to_string(top));
  OpenGarage();
  // No period is waited for, as restored gifts fall when the garage opens.
  RunSeconds(MainPanel::kGiftFallSeconds + 0.1f);
  EXPECT_EQ(Reserved(), (std::vector<int>{4, 8}));
  EXPECT_EQ(SaveManager::LoadString(StoredKey::yardGifts), "4,3,8," + std::to_string(top));
  const std::vector<std::string> expected = {
      "stored gift of slot 12 and level 2 names no slot of the yard; refused",
      "stored gift of slot 5 and level " + std::to_string(top + 1) +
          " holds no car level of the Shop table; refused",
      "stored gift of slot 0 and level 2 is on an occupied slot; refused",
      "stored gift of slot 7 and level 0 holds no car level of the Shop table; refused"};
  // Comparing whole lists also fixes the order of the lines, which is that of the stored pairs.
  EXPECT_EQ(GiftErrors(), expected);

  Tap(kGiftPath);
  RunSeconds(0.5f);
  EXPECT_EQ(Yard()[4], 3) << "a restored gift opens as a fresh one";
  EXPECT_EQ(SaveManager::LoadString(StoredKey::yardGifts), "8," + std::to_string(top));
}

TEST_F(GiftDropTest, ADamagedGiftListIsToldAndTheRestComesBack) {
  Seed({}, 0, 20);
  // Taken in pairs, this is 3,2, then x,4 with an unreadable slot, then a 6 without a level. Just
  // slot 3 comes back, and one line reports the damage.
  SaveManager::Save(StoredKey::yardGifts, std::string("3,2,x,4,6"));
  OpenGarage();
  EXPECT_EQ(Reserved(), (std::vector<int>{3}));
  ASSERT_EQ(GiftErrors().size(), 1u);
  EXPECT_NE(GiftErrors()[0].find("is damaged"), std::string::npos) << GiftErrors()[0];
}

TEST_F(GiftDropTest, AGiftIsStoredAsItFallsAndForgottenAsItOpens) {
  Seed({1}, 0, 20);
  OpenGarage();
  RunToLandedGift();
  const std::vector<int> reserved = Reserved();
  ASSERT_EQ(reserved.size(), 1u);
  EXPECT_EQ(Slot(reserved[0]).currentLevel, 0);
  const std::string stored = SaveManager::LoadString(StoredKey::yardGifts);
  EXPECT_EQ(stored.substr(0, stored.find(',')), std::to_string(reserved[0]));
  // The store holds "slot,level", so the number after the first comma is the gift's level.
  const int giftLevel = std::stoi(stored.substr(stored.find(',') + 1));
  // No offset is pushed, so both ends of the offset's range are accepted.
  EXPECT_TRUE(giftLevel == 20 - MainPanel::kGiftOffsetMin || giftLevel == 20 - MainPanel::kGiftOffsetMax)
      << stored;
  Tap(kGiftPath);
  EXPECT_EQ(Yard()[static_cast<size_t>(reserved[0])], giftLevel);
  EXPECT_EQ(SaveManager::LoadString(StoredKey::yardGifts), "");
}

}  // namespace
