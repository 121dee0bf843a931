/*
 * Drives the garage's slide-out menu through taps and direct calls. The handle flips the open flag
 * at once and a tween then moves the bar, so tests wait for the slide before they read positions
 * or tap the handle again. Entries are children of the bar's list that open a panel and close the
 * menu, and a backdrop is active while the menu is out. Tests that need a working menu seed a save
 * first, since without one the garage runs its guide, which refuses the menu and its panels.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/GameTables.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/UiEventTrigger.h"
#include "engine/ui/UiRoot.h"
#include "garage/MainPanel.h"
#include "garage/ShopPanel.h"
#include "garage/SliderBar.h"
#include "rewards/NoticePanel.h"
#include "support/GarageFixture.h"

namespace {

class SliderBarTest : public GarageFixture {
 protected:
  SliderBar& bar() { return *SliderBar::_instance; }
  float X() { return Object("SliderBar").transform().localPosition.x; }
  // Read from the tween itself, so the waits follow if the slide is made longer or shorter.
  float Slide() { return bar().tp->duration; }
  // Runs past the slide.
  void Settle() { RunSeconds(Slide() + 0.1f); }
  // A seventh entry "extra" at the end of the list, opening `screen`, before the menu starts.
  void AddEntry(const std::string& screen) {
    // In this JSON form a list of pairs that each begin with a string becomes an object and other
    // lists become arrays. The extra braces around the components therefore matter: they keep them
    // an array of three objects.
    const nlohmann::json entry = {
        {"name", "extra"},
        {"components",
         {{{"type", "UiSprite"},
           {"fields",
            {{"sprite", "btn_circle"}, {"size", {112, 112}}, {"depth", 46}, {"raycastTarget", true}}}},
          {{"type", "UiEventTrigger"}},
          {{"type", "MenuEntry"}, {"fields", {{"screen", screen}}}}}}};
    engine::Scene::BuildScope scope(scene());
    // Building under the list appends the entry, so it comes after the six that are already there.
    engine().resources().Build(entry, scene(), &Object("SliderBar/List"));
  }
};

TEST_F(SliderBarTest, TheHandleSlidesTheMenuOutAndBack) {
  Seed({1}, 0, 1);
  OpenGarage();
  // Measured and not written as a constant, because the closed place depends on the screen's
  // width.
  const float closed = X();
  EXPECT_FALSE(bar().open);
  Tap("SliderBar/Handle");
  // The flag changes with the tap, before the bar has moved; only the position needs the wait.
  EXPECT_TRUE(bar().open);
  Settle();
  EXPECT_NEAR(X(), closed + SliderBar::kSlide, 0.5f);
  EXPECT_TRUE(Object("SliderBlack").activeSelf());
  Tap("SliderBar/Handle");
  EXPECT_FALSE(bar().open);
  Settle();
  EXPECT_NEAR(X(), closed, 0.5f);
  EXPECT_FALSE(Object("SliderBlack").activeSelf()) << "the backdrop lets the yard be tapped again";
}

TEST_F(SliderBarTest, ASecondTapDuringTheSlideDoesNothing) {
  Seed({1}, 0, 1);
  OpenGarage();
  Tap("SliderBar/Handle");
  ASSERT_TRUE(bar().open);
  EXPECT_FALSE(bar().canclick);
  // Called directly, so it is the method's own check of canclick that is tested and not whether a
  // tap can reach the handle.
  bar().Click();
  EXPECT_TRUE(bar().open) << "ignored while sliding";
  Settle();
  EXPECT_TRUE(bar().canclick);
  Tap("SliderBar/Handle");
  EXPECT_FALSE(bar().open);
}

TEST_F(SliderBarTest, TheBackdropClosesAnOpenMenuAndKeepsNoCallback) {
  Seed({1}, 0, 1);
  OpenGarage();
  Tap("SliderBar/Handle");
  Settle();
  auto& black = *Object("SliderBlack").GetComponent<engine::UiEventTrigger>();
  // Invokes the callback itself, so the test does not depend on what lies above the backdrop.
  black.onClick.Invoke();
  EXPECT_FALSE(bar().open);
  Settle();
  // The menu takes its callback off again on closing; one left behind could act on a closed menu
  // or pile up with each opening.
  EXPECT_TRUE(black.onClick.empty());
  black.onClick.Invoke();
  EXPECT_FALSE(bar().open) << "a later tap on the backdrop does nothing";
}

TEST_F(SliderBarTest, AnEntryOpensItsPanelAndClosesTheMenu) {
  Seed({1}, 0, 1);
  OpenGarage();
  Tap("SliderBar/Handle");
  Settle();
  Tap("SliderBar/List/shop");
  EXPECT_TRUE(ShopPanel::instance()->gameObject().activeSelf());
  EXPECT_FALSE(bar().open);
  // The entry has started the closing slide, and the handle ignores taps until it ends.
  Settle();
  Tap("/UI Root/ShopPanel/contents/Close");
  RunSeconds(0.5f);
  Tap("SliderBar/Handle");
  Settle();
  Tap("SliderBar/List/set");
  EXPECT_TRUE(Object("SetPanel").activeSelf());
}

TEST_F(SliderBarTest, EveryEntryIsLargeEnoughToTap) {
  Seed({1}, 0, 1);
  OpenGarage();
  engine::UiRoot& root = *engine::UiRoot::Current();
  for (const char* entry :
       {"Handle", "List/shop", "List/gallery", "List/set", "List/boost", "List/wheel", "List/card"}) {
    const auto rect = root.ScreenRect(&Object(std::string("SliderBar/") + entry));
    ASSERT_TRUE(rect) << entry;
    // ScreenRect is in pixels, so it is divided back into UI units: at 2 pixels per unit a width
    // of 176 pixels is 88. The limit then holds whatever the screen's size.
    EXPECT_GE(rect->w / root.pixelsPerUnit(), 88.0f) << entry;
    EXPECT_GE(rect->h / root.pixelsPerUnit(), 88.0f) << entry;
  }
}

TEST_F(SliderBarTest, OnEveryScreenTheClosedMenuShowsOnlyItsHandleAndTheOpenOneItsEntries) {
  struct Size {
    int width;
    int height;
  };
  Seed({1}, 0, 1);
  bool first = true;
  for (const Size size : {Size{1080, 2340}, Size{1536, 2048}, Size{1080, 2400}}) {
    // The screen's width counts when the bar first shows.
    display = engine::HeadlessDisplay(size.width, size.height);
    // The garage opens once, after the first display is set; later rounds only swap the display.
    if (first) OpenGarage();
    first = false;
    // Run by hand so that the bar works out its closed place for the new width. The bar has to be
    // closed at this point, which the end of each round sees to.
    bar().Start();
    engine::UiRoot& root = *engine::UiRoot::Current();
    const auto back = root.ScreenRect(&Object("SliderBar/Back"));
    const auto handle = root.ScreenRect(&Object("SliderBar/Handle"));
    ASSERT_TRUE(back && handle);
    // The right edge of the panel may reach at most one pixel into the screen.
    EXPECT_LE(back->x + back->w, 1.0f) << size.width << " the closed menu is off the screen";
    EXPECT_GE(handle->x, -0.5f) << size.width << " its handle is on it";
    Tap("SliderBar/Handle");
    Settle();
    for (const char* entry : {"shop", "gallery", "set", "boost", "wheel", "card"}) {
      const auto rect = root.ScreenRect(&Object(std::string("SliderBar/List/") + entry));
      ASSERT_TRUE(rect) << entry;
      EXPECT_GE(rect->x, 0.0f) << size.width << " " << entry;
      EXPECT_LE(rect->y + rect->h, static_cast<float>(size.height)) << size.width << " " << entry;
    }
    Tap("SliderBar/Handle");
    Settle();
  }
}

// An entry is one more child of the list: it takes the next cell, the panel grows to hold it,
// it stays on the screen, opens the screen it names and closes the menu like the others.
TEST_F(SliderBarTest, ASeventhEntryFitsOnThePanelOpensItsScreenAndTogglesTheMenu) {
  Seed({1}, 0, 1);
  // Has to come before OpenGarage, so that the menu finds the entry when it lays out its list and
  // sizes its panel.
  AddEntry("TimeSpeedPanel");
  OpenGarage();
  Tap("SliderBar/Handle");
  Settle();
  engine::UiRoot& root = *engine::UiRoot::Current();
  const auto back = root.ScreenRect(&Object("SliderBar/Back"));
  ASSERT_TRUE(back);
  EXPECT_LE(back->y + back->h, static_cast<float>(display.height())) << "the panel stays on the screen";
  // Starts below zero so that a first entry at the very top, y = 0, still passes the strict
  // comparison.
  float above = -1.0f;
  for (const char* entry : {"shop", "gallery", "set", "boost", "wheel", "card", "extra"}) {
    const auto rect = root.ScreenRect(&Object(std::string("SliderBar/List/") + entry));
    ASSERT_TRUE(rect) << entry;
    EXPECT_GE(rect->y, back->y) << entry << " on the panel";
    EXPECT_LE(rect->y + rect->h, back->y + back->h) << entry << " on the panel";
    EXPECT_GT(rect->y, above) << entry << " below the one before, apart from it";
    // Keeps the bottom edge, with y growing downwards: after an entry ending at 300 the next must
    // begin beyond 300, so overlapping or touching entries fail.
    above = rect->y + rect->h;
  }
  Tap("SliderBar/List/extra");
  RunFrames(1);
  EXPECT_TRUE(Object("/UI Root/TimeSpeedPanel").activeSelf());
  EXPECT_FALSE(bar().open) << "the new entry closes the menu";
}

TEST_F(SliderBarTest, AnEntryNamingNoScreenSaysSoAndOpensNothing) {
  Seed({1}, 0, 1);
  AddEntry("NoSuchPanel");
  OpenGarage();
  Tap("SliderBar/Handle");
  Settle();
  // Made only after the menu is open, so the error it catches comes from the tap and not from the
  // start-up.
  engine::CapturingSink log;
  Tap("SliderBar/List/extra");
  RunFrames(1);
  EXPECT_TRUE(log.HasError("NoSuchPanel")) << "one error line names it";
  EXPECT_FALSE(bar().open) << "the menu still closes";
  EXPECT_FALSE(garage().CheckOtherPanelActive());
}

TEST_F(SliderBarTest, TheBoostTurntableAndCashCardEntriesOpenTheirPanelsAndCloseTheMenu) {
  Seed({1}, 0, 1);
  OpenGarage();
  struct Case {
    const char* entry;
    const char* panel;
  };
  const Case cases[] = {{"boost", "/UI Root/TimeSpeedPanel"},
                        {"wheel", "/UI Root/TurntableRewardPanel"},
                        {"card", "/UI Root/CardPanel"}};
  for (const Case& c : cases) {
    Tap("SliderBar/Handle");
    Settle();
    // Makes sure each round really opened the menu; otherwise the later check that it is closed
    // would pass for nothing.
    ASSERT_TRUE(bar().open) << c.entry;
    Tap(std::string("SliderBar/List/") + c.entry);
    RunFrames(1);
    EXPECT_TRUE(Object(c.panel).activeSelf()) << c.entry;
    EXPECT_FALSE(bar().open) << c.entry << " closes the menu";
    // The backdrop goes only when the slide ends, and the next round's tap on the handle needs
    // that too.
    Settle();
    EXPECT_FALSE(Object("SliderBlack").activeSelf()) << c.entry;
    Tap(std::string(c.panel) + "/contents/Close");
    RunSeconds(0.6f);
    EXPECT_FALSE(Object(c.panel).activeSelf()) << c.entry;
  }
}

TEST_F(SliderBarTest, TheGaragesTurntableOperationIsAClickSoundOnly) {
  Seed({1}, 0, 1);
  OpenGarage();
  // Counted just before the call, so clicks played while the garage opened do not matter.
  const int clicks = Played("Music/ButtonClick");
  garage().OpenTurnTablePanel();
  EXPECT_EQ(Played("Music/ButtonClick"), clicks + 1);
  EXPECT_FALSE(Object("/UI Root/TurntableRewardPanel").activeSelf());
  EXPECT_FALSE(garage().CheckOtherPanelActive());
}

TEST_F(SliderBarTest, DuringTheGuideTheMenusPanelsAreRefused) {
  OpenGarage();
  ASSERT_TRUE(garage().NoviceGuide);
  // The garage's methods are called directly, because during the guide the menu does not open and
  // its entries can't be reached.
  garage().OpenTimePanel();
  garage().OpenTurntableReward();
  garage().OpenCardPanel();
  EXPECT_FALSE(Object("/UI Root/TimeSpeedPanel").activeSelf());
  EXPECT_FALSE(Object("/UI Root/TurntableRewardPanel").activeSelf());
  EXPECT_FALSE(Object("/UI Root/CardPanel").activeSelf());
  EXPECT_EQ(NoticePanel::instance()->content->text(), GameData::LanguageData.at(504));
}

TEST_F(SliderBarTest, DuringTheGuideTheMenuStaysShut) {
  OpenGarage();
  ASSERT_TRUE(garage().NoviceGuide);
  const float closed = X();
  Tap("SliderBar/Handle");
  EXPECT_FALSE(bar().open);
  // Waits as long as a full slide would take, so a bar that had wrongly begun to move would be
  // away from its place by now.
  Settle();
  EXPECT_NEAR(X(), closed, 0.01f);
  EXPECT_EQ(NoticePanel::instance()->content->text(), GameData::LanguageData.at(504));
}

TEST_F(SliderBarTest, TheRedBadge) {
  Seed({1}, 0, 1);
  OpenGarage();
  EXPECT_FALSE(Object("SliderBar/Handle/red").activeSelf());
  // The badge is switched by these two calls alone here, with the menu closed throughout.
  bar().OpenRed();
  EXPECT_TRUE(Object("SliderBar/Handle/red").activeSelf());
  bar().CloseRed();
  EXPECT_FALSE(Object("SliderBar/Handle/red").activeSelf());
}

}  // namespace
