/*
 * Drives the car gallery inside a running garage scene. A test seeds a save, builds the gallery,
 * opens the garage, taps the gallery button and then reads the cards' frames and texts and the
 * state of the use button. Simulated time has to run between these steps, because the first
 * layout, the snapping of the list and the closing are spread over frames. Near the end two tests
 * check DragRotate on bare objects without opening the garage, and the last one checks that the
 * guide refuses the gallery.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/GameTables.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCenterOnChild.h"
#include "engine/ui/UiGrid.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "garage/DragRotate.h"
#include "garage/MainPanel.h"
#include "garage/ShowCarPanel.h"
#include "rewards/NoticePanel.h"
#include "support/GarageFixture.h"

namespace {

class ShowCarPanelTest : public GarageFixture {
 protected:
  // The gallery comes after the garage's other panels, as the start-up sequencer makes it,
  // once the store holds the player's cars.
  void MakeGallery() {
    engine::Scene::BuildScope scope(scene());
    EXPECT_NE(engine().resources().Instantiate("ShowCarPanel", scene(), scene().Find("UI Root")), nullptr);
  }
  void OpenGarageWithGallery() {
    MakeGallery();
    OpenGarage();
  }
  // Dereferenced without a check, so MakeGallery has to run before any test body uses it.
  ShowCarPanel& gallery() { return *ShowCarPanel::instance(); }
  // Car levels start at 1 but the cards are named from 0, so level 6 is the child named "5".
  engine::GameObject& Card(int level) {
    return Object("/UI Root/ShowCarPanel/contents/Scroll/Grid/" + std::to_string(level - 1));
  }
  // The frame tells a card's state: "list-s" for the centred card of an unlocked car, "list-n" for
  // another unlocked car, "list-d" for a locked one. It sits on the child "Sprite"; the tint is on
  // the card's own sprite.
  std::string Frame(int level) {
    return Card(level).FindChild("Sprite")->GetComponent<engine::UiSprite>()->spriteName();
  }
  engine::UiButton& Use() { return *gallery().button; }
  // Swipes the list by whole cards (positive: towards higher levels) and lets it settle.
  void Swipe(int cards) {
    engine::UiCenterOnChild& snap = *gallery().centerSnap;
    // The name is turned back into a level before the step is added: card "3" is level 4, and a
    // swipe of 2 gives level 6, whose card is "5". A card must already be centred, so the gallery
    // has to be open and settled first.
    const int level = std::stoi(snap.centeredObject()->name()) + 1 + cards;
    snap.CenterOn(Card(level).name());
    RunSeconds(2.0f);
  }
};

TEST_F(ShowCarPanelTest, EveryLevelHasACardAndTheFirstLayoutIsOffScreen) {
  MakeGallery();
  RunFrames(1);
  const size_t n = GameData::shopData.size();
  engine::GameObject& grid = gallery().grid->gameObject();
  EXPECT_EQ(grid.childCount(), n);
  // Order and names are both checked, because Card finds a card by its name while the list shows
  // them in child order.
  for (size_t i = 0; i < n; ++i) EXPECT_EQ(grid.child(i)->name(), std::to_string(i));
  EXPECT_TRUE(gallery().gameObject().activeSelf());
  // During the first layout the panel is active but parked to the side, so its cards can be laid
  // out without being seen.
  EXPECT_GE(gallery().transform().localPosition.x, ShowCarPanel::kOffScreen - 1.0f);
  RunSeconds(ShowCarPanel::kFirstLayoutSeconds + 0.1f);
  EXPECT_TRUE(gallery().init);
  EXPECT_FALSE(gallery().gameObject().activeSelf());
  EXPECT_NEAR(gallery().transform().localPosition.x, 0.0f, 1.0f);
}

TEST_F(ShowCarPanelTest, OpeningCentresTheSelectedCarWithTheUseButtonOff) {
  Seed({5}, 0, 6);
  // Seed leaves the highest car selected, so level 4 is picked afterwards to tell the selected car
  // from the highest one, level 6.
  GameData::instance().setSelectCar(4);
  OpenGarageWithGallery();
  Tap("Buttons/gallery");
  EXPECT_TRUE(gallery().init) << "opening ends the first layout at once";
  EXPECT_NEAR(gallery().transform().localPosition.x, 0.0f, 1.0f) << "at its normal place";
  RunSeconds(1.5f);
  ASSERT_TRUE(gallery().gameObject().activeSelf());
  ASSERT_NE(gallery().centerSnap->centeredObject(), nullptr);
  EXPECT_EQ(gallery().centerSnap->centeredObject(), &Card(4));
  EXPECT_EQ(gallery().lastSelect, &Card(4));
  EXPECT_EQ(Frame(4), "list-s");
  // The car already in use shows its mark in place of a working button.
  EXPECT_TRUE(gallery().useTrans->activeSelf());
  EXPECT_FALSE(Use().isEnabled());
  for (int level = 1; level <= static_cast<int>(GameData::shopData.size()); ++level) {
    SCOPED_TRACE(level);
    const bool unlocked = level <= 6;
    // The cover is found by position, not by name, so it has to stay the first child of each card.
    EXPECT_EQ(Card(level).child(0)->activeSelf(), !unlocked) << "the lock cover";
    EXPECT_EQ(Card(level).FindChild("name")->activeSelf(), unlocked);
    EXPECT_EQ(Card(level).FindChild("Info")->activeSelf(), unlocked);
    EXPECT_EQ(Card(level).FindChild("level")->GetComponent<engine::UiLabel>()->text(),
              "Lv." + std::to_string(level));
    // Level 4 is left out because it is centred and carries "list-s", checked above.
    if (level != 4) {
      EXPECT_EQ(Frame(level), unlocked ? "list-n" : "list-d");
    }
    EXPECT_EQ(Card(level).GetComponent<engine::UiSprite>()->color,
              unlocked ? (engine::Color{1, 1, 1, 1}) : (engine::Color{0, 0, 0, 1}));
  }
  EXPECT_EQ(Card(2).FindChild("name")->GetComponent<engine::UiLabel>()->text(),
            GameData::LanguageData.at(2002));
}

TEST_F(ShowCarPanelTest, UsingAnotherUnlockedCarChangesTheGaragesModelAndCloses) {
  Seed({5}, 0, 6);
  GameData::instance().setSelectCar(4);
  OpenGarageWithGallery();
  Tap("Buttons/gallery");
  RunSeconds(1.5f);
  // From level 4 this lands on level 6, the last unlocked car.
  Swipe(2);
  EXPECT_EQ(gallery().lastSelect, &Card(6));
  EXPECT_EQ(Frame(6), "list-s");
  EXPECT_EQ(Frame(4), "list-n") << "the last card is styled back";
  EXPECT_FALSE(gallery().useTrans->activeSelf());
  EXPECT_TRUE(Use().isEnabled());
  Tap("/UI Root/ShowCarPanel/contents/Use");
  RunSeconds(1.0f);
  EXPECT_EQ(GameData::instance().selectCar(), 6);
  // Stops the test here if the stand is empty, since the next line reads its first child.
  ASSERT_GT(garage().Avatar->childCount(), 0u);
  EXPECT_EQ(garage().Avatar->child(0)->name(), "6") << "the stand shows the new race car";
  EXPECT_FALSE(gallery().gameObject().activeSelf());
}

TEST_F(ShowCarPanelTest, ALockedCardIsDarkWithoutTextAndCannotBeUsed) {
  Seed({1}, 0, 3);
  OpenGarageWithGallery();
  Tap("Buttons/gallery");
  RunSeconds(1.5f);
  // Opened on the selected car, level 3, the highest.
  Swipe(2);
  // A locked card still becomes the selected one; only its frame and the button differ.
  EXPECT_EQ(gallery().lastSelect, &Card(5));
  EXPECT_EQ(Frame(5), "list-d");
  EXPECT_EQ(Frame(3), "list-n");
  EXPECT_FALSE(Card(5).FindChild("name")->activeSelf());
  EXPECT_FALSE(Card(5).FindChild("Info")->activeSelf());
  EXPECT_FALSE(Use().isEnabled());
  Tap("/UI Root/ShowCarPanel/contents/Use");
  EXPECT_EQ(GameData::instance().selectCar(), 3) << "a disabled use button changes nothing";
  EXPECT_TRUE(gallery().gameObject().activeSelf());
}

TEST_F(ShowCarPanelTest, AnEndedScrollRestylesTheCentredCard) {
  Seed({1}, 0, 6);
  OpenGarageWithGallery();
  Tap("Buttons/gallery");
  RunSeconds(1.5f);
  // Another card styled by hand is put right when the list comes to rest.
  ASSERT_EQ(gallery().centerSnap->centeredObject(), &Card(6));
  // Only the pointer is moved. The frames stay as opening left them, so the handler must work from
  // the centred object and not from lastSelect.
  gallery().lastSelect = &Card(3);
  // Called directly in place of a real scroll end, so no time has to run before the checks.
  gallery().OnSelectFinish();
  EXPECT_EQ(gallery().lastSelect, &Card(6));
  EXPECT_EQ(Frame(6), "list-s");
  EXPECT_EQ(Frame(3), "list-n");
  EXPECT_TRUE(gallery().useTrans->activeSelf());
}

TEST_F(ShowCarPanelTest, ADragSnapsCardByCard) {
  Seed({1}, 0, 6);
  GameData::instance().setSelectCar(3);
  OpenGarageWithGallery();
  Tap("Buttons/gallery");
  RunSeconds(1.5f);
  ASSERT_EQ(gallery().lastSelect, &Card(3));
  // Pull the cards to the left; the flick may carry the list on by a card.
  Drag("/UI Root/ShowCarPanel/contents/Scroll/Grid/2", "/UI Root/ShowCarPanel/contents/Scroll/Grid/1");
  RunSeconds(2.0f);
  engine::GameObject* centred = gallery().centerSnap->centeredObject();
  ASSERT_NE(centred, nullptr);
  const int level = std::stoi(centred->name()) + 1;
  // The drag goes from the place of card "2" to that of card "1", one card's width, which takes
  // level 3 to 4; a flick may add one more and give 5.
  EXPECT_TRUE(level == 4 || level == 5) << level;
  EXPECT_EQ(gallery().lastSelect, centred) << "the card the list rests on is the selected one";
  EXPECT_EQ(Frame(level), "list-s");
  EXPECT_EQ(Frame(3), "list-n");
  EXPECT_TRUE(Use().isEnabled());
  EXPECT_FALSE(gallery().useTrans->activeSelf());
  // The list rests with that card in the middle of the viewport.
  EXPECT_NEAR(centred->transform().position().x,
              Object("/UI Root/ShowCarPanel/contents/Scroll").transform().position().x, 2.0f);
}

TEST_F(ShowCarPanelTest, TheSpinnerTurnsAndKeepsItsEffectStill) {
  engine::GameObject& spinner = scene().CreateObject("Spinner");
  engine::GameObject& effect = scene().CreateObject("Effect", &spinner);
  DragRotate& rotate = spinner.AddComponent<DragRotate>();
  // The speed is in degrees per second, so one second gives 30; the tolerance of 1 leaves room for
  // a frame more or less.
  rotate.speed = {0, 0, 30};
  rotate._effect = &effect;
  RunSeconds(1.0f);
  EXPECT_NEAR(spinner.transform().localEulerAngles().z, 30.0f, 1.0f);
  // The effect is a child and would inherit the 30 degrees, so its world angle is read here, where
  // a turn that was not undone would show.
  EXPECT_NEAR(effect.transform().eulerAngles().z, 0.0f, 0.1f) << "the effect stays still on screen";
}

TEST_F(ShowCarPanelTest, AnUprightSpinnerKeepsNoTilt) {
  engine::GameObject& spinner = scene().CreateObject("Spinner");
  DragRotate& rotate = spinner.AddComponent<DragRotate>();
  // The speed is wholly about x, the axis that would tilt the spinner, so any tilt let through
  // would show at once.
  rotate.speed = {40, 0, 0};
  rotate.worldY = true;
  // Checked after each frame and not just at the end, so a tilt lasting a single frame fails too.
  for (int i = 0; i < 30; ++i) {
    RunFrames(1);
    const engine::Vec3 angles = spinner.transform().eulerAngles();
    // Adding 360 before the remainder makes whole turns count as upright: -360 and 360 both give
    // 0.
    ASSERT_NEAR(std::fmod(angles.x + 360.0f, 360.0f), 0.0f, 0.01f) << i;
    ASSERT_NEAR(std::fmod(angles.z + 360.0f, 360.0f), 0.0f, 0.01f) << i;
  }
}

TEST_F(ShowCarPanelTest, TheGuideKeepsTheGalleryShut) {
  // No Seed here: without a save the garage starts in its guide.
  OpenGarageWithGallery();
  // The panel is active during its first layout, so that has to end before an inactive panel can
  // prove the refusal.
  RunSeconds(ShowCarPanel::kFirstLayoutSeconds + 0.1f);
  Tap("Buttons/gallery");
  EXPECT_FALSE(gallery().gameObject().activeSelf());
  EXPECT_EQ(NoticePanel::instance()->content->text(), GameData::LanguageData.at(504));
}

}  // namespace
