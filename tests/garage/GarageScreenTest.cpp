/*
 * Checks what the garage shows and keeps: its number labels, the first yard of a new game, the
 * return after a restart, the selected car's model and the panel that celebrates a new car. Most
 * tests seed a yard, gold and highest level, open the garage and then read the scene objects and
 * the save. Models on the stand are borrowed from the object pool and go back to it when the
 * selection changes. The light effect for a new car runs on a timer of its own, which goes on
 * while a panel covers it.
 */
#include <gtest/gtest.h>

#include "core/GameControl.h"
#include "core/GameTables.h"
#include "core/ObjectPool.h"
#include "core/SaveManager.h"
#include "core/TableColumns.h"
#include "core/ValueTools.h"
#include "data/GameData.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSprite.h"
#include "garage/MainPanel.h"
#include "garage/NewCarPanel.h"
#include "garage/UICarPosition.h"
#include "support/GarageFixture.h"

namespace {

using GarageScreenTest = GarageFixture;

engine::UiLabel& LabelOf(engine::GameObject& o) { return *o.GetComponent<engine::UiLabel>(); }

TEST_F(GarageScreenTest, TheLabelsShowCompactNumbers) {
  // Two cars of level 20 double the income of one, which makes 25.60M from 12.8 million each.
  Seed({20, 20}, 1'234'567, 20);
  OpenGarage();
  EXPECT_EQ(garage().goldLabel->text(), "1.23M");
  EXPECT_EQ(garage().secondGold, 2 * FieldInt64(GameData::shopData.at(20), ShopCol::goldPerSecond));
  EXPECT_EQ(garage().secondGoldLabel->text(), ValueTools::long2show(garage().secondGold));
  EXPECT_EQ(garage().secondGoldLabel->text(), "25.60M");
  EXPECT_EQ(LabelOf(*Object("Buttons/AddCar").FindChild("Label")).text(),
            ValueTools::long2show(garage().getCarNeedGold));
  EXPECT_EQ(Object("Buttons/AddCar/Sprite").GetComponent<engine::UiSprite>()->spriteName(),
            std::to_string(garage().firstcarId));
  EXPECT_EQ(garage().levelLabel->text(), "Level 1");

  GameData::instance().setGold(2'345'678'901);
  // Numbers are cut and not rounded: 2,345,678,901 shows as 2.34T, where rounding would give
  // 2.35T.
  EXPECT_EQ(garage().goldLabel->text(), "2.34T") << "every change of gold redraws it";
}

TEST_F(GarageScreenTest, TheFirstOpeningSeedsAFreshYard) {
  // A key from an earlier state. The first opening has to wipe the store before it writes its own
  // values, so this key must be gone afterwards.
  SaveManager::Save("leftover", int32_t{7});
  OpenGarage();
  EXPECT_FALSE(SaveManager::ContainInt("leftover")) << "the store starts empty";
  EXPECT_EQ(SaveManager::LoadInt("FirstOpen"), 1);
  EXPECT_EQ(Gold(), FieldInt(*GameData::configData, ConfigCol::startGold));
  std::vector<int> expected(12, 0);
  expected[0] = 1;
  EXPECT_EQ(Yard(), expected) << "a level-1 car in the first slot";
}

TEST_F(GarageScreenTest, TheYardComesBackAfterARestart) {
  Seed({3, 0, 3}, 5'000, 3);
  OpenGarage();
  // The bought car goes to slot 1, the first free one. Dragging slot 2 onto slot 0 then merges the
  // two level-3 cars, which is why the highest level is 4 at the end.
  Tap("Buttons/AddCar");
  DragToSlot(2, 0);
  RunSeconds(0.5f);
  const std::vector<int> yard = Yard();
  const int64_t gold = Gold();

  GameData::ResetInstance();  // what a restart forgets
  // Empties the slots on screen, so that the cars seen after reopening can only have come from the
  // save.
  for (int i = 0; i < 12; ++i) Slot(i).clear();
  SaveManager::Save("UICarPosition_0", yard[0]);  // clear() stored the empty slots; put them back
  for (int i = 1; i < 12; ++i)
    SaveManager::Save("UICarPosition_" + std::to_string(i), yard[static_cast<size_t>(i)]);
  garage().ButtonOpen();
  EXPECT_EQ(Yard(), yard);
  EXPECT_EQ(Gold(), gold);
  EXPECT_EQ(GameData::instance().maxCarLevel(), 4);
}

TEST_F(GarageScreenTest, TheSelectedCarsModelStandsOnTheStand) {
  Seed({2}, 0, 2);
  OpenGarage();
  ASSERT_EQ(garage().Avatar->childCount(), 1u);
  engine::GameObject* model = garage().Avatar->child(0);
  EXPECT_EQ(model->name(), "2");
  EXPECT_EQ(model->layer(), MainPanel::kUiLayer);
  EXPECT_EQ(model->FindChild("body")->layer(), MainPanel::kUiLayer) << "everything it draws";
  EXPECT_FALSE(model->FindChild("weideng")->activeSelf());
  EXPECT_EQ(garage().lights, model->FindChild("lights"));
  EXPECT_TRUE(garage().lights->activeSelf());
  // One rotation can be written as several sets of angles, so the angles are not compared
  // directly. Both are turned into quaternions whose dot product has a size near 1 for the same
  // rotation. The absolute value is needed because a quaternion and its negative mean the same
  // turn.
  const engine::Vec3 turn = model->transform().localEulerAngles();
  const engine::Quat expected = engine::Quat::Euler(-90, 90, 0);
  const engine::Quat actual = engine::Quat::Euler(turn);
  EXPECT_NEAR(
      std::abs(actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w),
      1.0f, 1e-4f);
  EXPECT_EQ(garage().Avatar->transform().localPosition,
            (engine::Vec3{0, FieldFloat(GameData::shopData.at(2), ShopCol::modelHeight), -400}));
}

TEST_F(GarageScreenTest, SelectingTheShownCarDoesNotRebuildItsModel) {
  // The yard holds only a level-2 car but the highest level is 3, and the model on the stand is
  // that of car 3.
  Seed({2}, 0, 3);
  OpenGarage();
  engine::GameObject* shown = garage().Avatar->child(0);
  garage().SetAvatar();
  garage().Refresh();
  EXPECT_EQ(garage().Avatar->child(0), shown);
  EXPECT_EQ(garage().Avatar->childCount(), 1u);
  // A count of 0 shows that the model wasn't sent to the pool and fetched again, which comparing
  // the pointers alone would miss.
  EXPECT_EQ(ObjectPool::GetInstance().PooledCount("3"), 0u);

  GameData::instance().setSelectCar(2);
  garage().SetAvatar();
  EXPECT_EQ(garage().Avatar->child(0)->name(), "2");
  EXPECT_EQ(ObjectPool::GetInstance().PooledCount("3"), 1u) << "the old model went back to the pool";
  // A model in the pool hangs inactive under the shared model object. The same object comes back
  // later, so changes made to it on the stand last beyond its return.
  EXPECT_EQ(shown->parent(), GameControl::GetInstance()->model);
  EXPECT_FALSE(shown->activeSelf());

  GameData::instance().setSelectCar(3);
  garage().SetAvatar();
  EXPECT_EQ(garage().Avatar->child(0), shown) << "and comes out of it again";
}

TEST_F(GarageScreenTest, TheNewCarEffectHidesUnderOtherPanelsAndEndsAfterTwentySeconds) {
  Seed({4, 4}, 0, 4);
  OpenGarage();
  // Two level-4 cars make a 5, above the highest level so far, so the merge opens the new-car
  // panel and starts the effect.
  DragToSlot(0, 1);
  RunSeconds(0.5f);
  ASSERT_TRUE(NewCarPanel::instance()->gameObject().activeSelf());
  EXPECT_FALSE(garage().newCarEffect->activeSelf()) << "the new-car panel covers the screen";
  EXPECT_FALSE(garage().lights->activeSelf());

  NewCarPanel::instance()->ButtonClose();
  RunSeconds(0.5f);
  ASSERT_FALSE(NewCarPanel::instance()->gameObject().activeSelf());
  EXPECT_TRUE(garage().newCarEffect->activeSelf());
  EXPECT_TRUE(garage().lights->activeSelf());
  // The merge takes 0.4 s of the first half second, so about 0.6 s have run by now and some 19.4 s
  // are left. The next waits are measured from this value, which places them 0.2 s before the end
  // and 0.1 s after it.
  const float left = garage().CloseNewCarEffectTimer;
  EXPECT_GT(left, 19.0f) << "twenty seconds from the new car, whatever was open meanwhile";
  EXPECT_LT(left, 20.0f);
  RunSeconds(left - 0.2f);
  EXPECT_TRUE(garage().newCarEffect->activeSelf());
  RunSeconds(0.3f);
  EXPECT_FALSE(garage().newCarEffect->activeSelf());
  EXPECT_EQ(garage().CloseNewCarEffectTimer, 0.0f);
}

// Opens the panel directly for level 5, with no merge and no such car in the yard. The 100 gold is
// the base against which the bonus is checked.
class NewCarPanelTest : public GarageFixture {
 protected:
  void SetUp() override {
    Seed({}, 100);
    OpenGarage();
    panel = NewCarPanel::instance();
    panel->ButtonOpen(5);
    RunSeconds(0.5f);
  }
  NewCarPanel* panel = nullptr;
  int64_t Bonus() const { return FieldInt64(GameData::shopData.at(5), ShopCol::newCarReward); }
};

TEST_F(NewCarPanelTest, ShowsTheCarItsNameAndItsBonus) {
  EXPECT_TRUE(panel->gameObject().activeSelf());
  EXPECT_TRUE(panel->effect->activeSelf());
  EXPECT_EQ(Played("Music/newcar"), 1);
  EXPECT_EQ(panel->levelLab->text(), "Lv.5");
  EXPECT_EQ(panel->nameLab->text(), "Lv.5 " + GameData::LanguageData.at(2005));
  EXPECT_EQ(panel->carSpr->spriteName(), "5");
  // The sentence comes from the language table and the bonus is added to it as the text of the
  // shop table's field, without any number formatting.
  EXPECT_EQ(panel->infoLab->text(), GameData::LanguageData.at(panel->infoLanguageId) +
                                        Field(GameData::shopData.at(5), ShopCol::speedBonus));
  EXPECT_EQ(panel->addMoneyNum->text(), "x " + ValueTools::long2show(Bonus()));
}

TEST_F(NewCarPanelTest, TheRaysTurnThirtyDegreesASecond) {
  // The angle is read as a difference because the rays have been turning since the panel opened.
  // Two seconds make 60 degrees, and the 1 degree allowed covers about 0.03 s of frame time.
  const float before = panel->z;
  RunSeconds(2.0f);
  EXPECT_NEAR(panel->z - before, 60.0f, 1.0f);
}

TEST_F(NewCarPanelTest, AWatchedVideoPaysTheBonusInGoldAndCloses) {
  Tap("/UI Root/NewCarPanel/contents/Video");
  FinishVideo(true);
  EXPECT_EQ(Gold(), 100 + Bonus());
  RunSeconds(0.5f);
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_FALSE(panel->effect->activeSelf());
}

TEST_F(NewCarPanelTest, ClosingOrAFailedVideoPaysNothing) {
  Tap("/UI Root/NewCarPanel/contents/Video");
  // The failed video is answered first, so the close button is then tried on a panel that has
  // already asked for a video.
  FinishVideo(false);
  RunSeconds(0.5f);
  EXPECT_TRUE(panel->gameObject().activeSelf()) << "a failed video leaves the panel open";
  Tap("/UI Root/NewCarPanel/contents/Close");
  RunSeconds(0.5f);
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_EQ(Gold(), 100);

  // A callback left over from closing would hide the panel again when the opening animation ends,
  // so the test waits for that end before it looks.
  panel->ButtonOpen(5);
  RunSeconds(0.5f);
  EXPECT_TRUE(panel->gameObject().activeSelf()) << "the closing callback is gone before the next opening";
}

// The rising "+N" of a payout and the level badge stay inside their own slot's cell, for a
// one-digit and a two-digit car, so a neighbour's number never reads as this one's.
TEST_F(GarageScreenTest, APayoutsRiseAndTheLevelBadgeStayInsideTheirCell) {
  const int top = static_cast<int>(GameData::shopData.size());
  // The second car has to have a level of at least two digits, or the wider badge and payout would
  // go untested.
  ASSERT_GE(top, 10);
  Seed({1, 0, 0, top}, 0, top);
  OpenGarage();
  const engine::UiRoot& root = *engine::UiRoot::Current();
  for (const int slot : {0, 3}) {
    SCOPED_TRACE(slot);
    const auto cell = root.ScreenRect(&Object(SlotPath(slot)));
    ASSERT_TRUE(cell);
    // True only if the part has a screen rectangle and all four of its edges lie within the cell.
    // Half a unit of slack on each side absorbs rounding, so a part 0.4 over the edge passes and
    // one 0.6 over fails.
    const auto inside = [&](const engine::GameObject& part) {
      const auto rect = root.ScreenRect(&part);
      return rect && rect->x >= cell->x - 0.5f && rect->y >= cell->y - 0.5f &&
             rect->x + rect->w <= cell->x + cell->w + 0.5f && rect->y + rect->h <= cell->y + cell->h + 0.5f;
    };
    EXPECT_TRUE(inside(Object(SlotPath(slot) + "/level/Badge")));
    EXPECT_TRUE(inside(Object(SlotPath(slot) + "/level")));
    engine::GameObject& rise = Object(SlotPath(slot) + "/show");
    bool seen = false;
    // Looks at every single frame for up to 1200 frames, because the number moves and could leave
    // the cell for only part of its rise. Frames in which it is hidden are skipped.
    for (int frame = 0; frame < 60 * 20; ++frame) {
      RunFrames(1);
      if (!rise.activeSelf()) continue;
      seen = true;
      ASSERT_TRUE(inside(rise)) << "frame " << frame;
    }
    // Without this check the loop would also pass if no payout had ever appeared.
    EXPECT_TRUE(seen) << "a payout rose";
  }
}

}  // namespace
