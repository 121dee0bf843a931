// Pop-ups over the garage: one opened from another shows on top of it with the only dimmer,
// every dimmer and blocker covers the picture at every size, and the back key closes the
// topmost panel as its close button does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Panel.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRoot.h"
#include "garage/CarUpdatePanel.h"
#include "garage/MainPanel.h"
#include "garage/ShopPanel.h"
#include "support/GarageFixture.h"

namespace {

class PanelStackTest : public GarageFixture {
 protected:
  static bool Shown(const engine::GameObject& o) { return o.activeInHierarchy(); }
  // The pop-ups whose dimmer darkens the screen now.
  std::vector<std::string> Dimming() {
    std::vector<std::string> out;
    const engine::GameObject& screens = Object("/UI Root");
    for (size_t i = 0; i < screens.childCount(); ++i) {
      const engine::GameObject* dimmer = screens.child(i)->FindChild("Dimmer");
      if (dimmer && Shown(*dimmer)) out.push_back(screens.child(i)->name());
    }
    return out;
  }
  // The object a tap at these pixels lands on.
  engine::GameObject* HitAt(engine::Vec2 pixels) {
    return Object("/UI Root").GetComponent<engine::UiCamera>()->Raycast(pixels);
  }
  static bool Below(const engine::GameObject* hit, const engine::GameObject& object) {
    for (; hit; hit = hit->parent()) {
      if (hit == &object) return true;
    }
    return false;
  }
  void PressBack() {
    engine().input().PressKey(engine::Key::Escape);
    RunFrames(1);
    RunSeconds(0.5f);
  }
};

TEST_F(PanelStackTest, AnOfferOpenedFromTheShopShowsOverItWithTheOnlyDimmer) {
  Seed({}, 1'000'000'000);
  OpenGarage();
  garage().BuyCarAdLimit = 3;  // the offer within a few purchases, whatever the table says
  Tap("Buttons/shop");
  RunSeconds(0.5f);
  engine::GameObject& shop = ShopPanel::instance()->gameObject();
  engine::GameObject& offer = CarUpdatePanel::instance()->gameObject();
  ASSERT_TRUE(Shown(shop));
  // Every BuyCarAdLimit-th purchase offers the upgrade; buy from the shop until it comes.
  for (int i = 0; i < garage().BuyCarAdLimit && !Shown(offer); ++i) {
    Tap("/UI Root/ShopPanel/contents/Scroll/Grid/0/ButtonGold");
  }
  RunSeconds(0.5f);
  ASSERT_TRUE(Shown(offer));
  ASSERT_TRUE(Shown(shop));
  EXPECT_GT(offer.GetSiblingIndex(), shop.GetSiblingIndex()) << "drawn after the shop";
  EXPECT_EQ(Dimming(), std::vector<std::string>{"CarUpdatePanel"});
  const auto keep = engine::UiRoot::Current()->ScreenRect(offer.Find("contents/Keep"));
  ASSERT_TRUE(keep);
  EXPECT_TRUE(Below(HitAt({keep->x + keep->w / 2, keep->y + keep->h / 2}), offer))
      << "the offer takes the tap";

  Tap("/UI Root/CarUpdatePanel/contents/Keep");
  RunSeconds(0.5f);
  EXPECT_FALSE(Shown(offer));
  EXPECT_EQ(Dimming(), std::vector<std::string>{"ShopPanel"}) << "the shop darkens the garage again";
}

struct ScreenSize {
  int width, height;
};

TEST_F(PanelStackTest, EveryDimmerAndBlockerCoversThePictureAtEverySize) {
  struct Blocker {
    const char* opener;  // tapped in the garage
    const char* path;    // the full-screen widget it shows
  };
  const Blocker blockers[] = {{"Buttons/shop", "/UI Root/ShopPanel/Dimmer"},
                              {"Top/SecondGold", "/UI Root/TimeSpeedPanel/Dimmer"},
                              {"Buttons/Set", "SetPanel/Dimmer"},
                              {"SliderBar/Handle", "SliderBlack"},
                              {"Top/View", "CarView/Back"}};
  const ScreenSize sizes[] = {{540, 1170}, {1080, 2400}, {1536, 2048}, {2048, 1536}};
  Seed({1}, 1'000'000);
  OpenGarage();
  for (const ScreenSize& size : sizes) {
    display.Resize(size.width, size.height);
    for (const Blocker& blocker : blockers) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " " + blocker.path);
      Tap(blocker.opener);
      RunSeconds(0.5f);
      engine::GameObject& cover = Object(blocker.path);
      const auto rect = engine::UiRoot::Current()->ScreenRect(&cover);
      ASSERT_TRUE(rect);
      EXPECT_LE(rect->x, 0.5f);
      EXPECT_LE(rect->y, 0.5f);
      EXPECT_GE(rect->x + rect->w, size.width - 0.5f);
      EXPECT_GE(rect->y + rect->h, size.height - 0.5f);
      const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
      for (engine::Vec2 corner :
           {engine::Vec2{1, 1}, engine::Vec2{w - 1, 1}, engine::Vec2{1, h - 1}, engine::Vec2{w - 1, h - 1}}) {
        const engine::GameObject* hit = HitAt(corner);
        EXPECT_TRUE(hit == &cover || Below(hit, *cover.parent()))
            << "a tap at " << corner.x << "," << corner.y << " reaches " << (hit ? hit->Path() : "nothing");
      }
      PanelCore::Back();
      RunSeconds(0.5f);
      EXPECT_FALSE(Shown(cover)) << "closed by the back key";
    }
  }
}

TEST_F(PanelStackTest, BackClosesTheTopmostPanelAsItsCloseButtonDoes) {
  struct Case {
    const char* opener;
    const char* panel;
  };
  const Case cases[] = {{"Buttons/shop", "/UI Root/ShopPanel"},
                        {"Top/SecondGold", "/UI Root/TimeSpeedPanel"},
                        {"Top/Car", "/UI Root/TurntableRewardPanel"},
                        {"Buttons/Set", "SetPanel"}};
  Seed({1}, 1'000'000);
  OpenGarage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    Tap(c.opener);
    RunSeconds(0.5f);
    ASSERT_TRUE(Shown(Object(c.panel)));
    const int clicks = Played("Music/ButtonClick");
    PressBack();
    EXPECT_FALSE(Shown(Object(c.panel)));
    EXPECT_EQ(Played("Music/ButtonClick"), clicks + 1) << "as a tap on its close button";
  }
}

TEST_F(PanelStackTest, BackClosesOnlyThePanelOnTop) {
  Seed({}, 1'000'000'000);
  OpenGarage();
  garage().BuyCarAdLimit = 3;  // the offer within a few purchases, whatever the table says
  Tap("Buttons/shop");
  RunSeconds(0.5f);
  for (int i = 0; i < garage().BuyCarAdLimit && !Shown(CarUpdatePanel::instance()->gameObject()); ++i) {
    Tap("/UI Root/ShopPanel/contents/Scroll/Grid/0/ButtonGold");
  }
  RunSeconds(0.5f);
  ASSERT_TRUE(Shown(CarUpdatePanel::instance()->gameObject()));
  PressBack();
  EXPECT_FALSE(Shown(CarUpdatePanel::instance()->gameObject())) << "the offer, through its close button";
  EXPECT_TRUE(Shown(ShopPanel::instance()->gameObject()));
  PressBack();
  EXPECT_FALSE(Shown(ShopPanel::instance()->gameObject()));
  const std::vector<int> yard = Yard();
  PressBack();
  EXPECT_TRUE(Shown(garage().gameObject())) << "the garage has no close button: back is ignored";
  EXPECT_EQ(Yard(), yard);
}

// A panel closing, or a backdrop fading back, still shows for a moment: the next tap beside
// what is left of it goes through to the garage, at once.
TEST_F(PanelStackTest, ATapRightAfterAPanelIsClosedReachesTheGarage) {
  struct Case {
    const char* opener;  // tapped in the garage
    const char* closer;  // tapped to close what it opened
  };
  const Case cases[] = {{"Top/SecondGold", "/UI Root/TimeSpeedPanel/contents/Close"},
                        {"Top/Car", "/UI Root/TurntableRewardPanel/contents/GetButton"},
                        {"SliderBar/Handle", "SliderBlack"}};
  Seed({1}, 1'000'000);
  OpenGarage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opener);
    Tap(c.opener);
    RunSeconds(0.5f);
    Tap(c.closer);
    Tap("Buttons/shop");
    RunSeconds(0.5f);
    EXPECT_TRUE(Shown(ShopPanel::instance()->gameObject())) << "the tap was swallowed";
    EXPECT_EQ(Dimming(), std::vector<std::string>{"ShopPanel"}) << "one dimmer, the new panel's";
    PressBack();
    ASSERT_FALSE(Shown(ShopPanel::instance()->gameObject()));
  }
}

// A second tap on a panel as it shrinks shut does nothing: not its buttons again, nor the
// garage's under them.
TEST_F(PanelStackTest, ASecondTapOnAClosingPanelDoesNothing) {
  Seed({1}, 1'000'000);
  OpenGarage();
  Tap("Buttons/shop");
  RunSeconds(0.5f);
  const int64_t gold = Gold();
  const std::vector<int> yard = Yard();
  Tap("/UI Root/ShopPanel/contents/Close");
  // The garage's settings button lies under the shop's card, still nearly whole.
  Tap("Buttons/Set");
  Tap("/UI Root/ShopPanel/contents/Close");
  Tap("/UI Root/ShopPanel/contents/Scroll/Grid/0/ButtonGold");
  RunSeconds(0.5f);
  EXPECT_FALSE(Shown(ShopPanel::instance()->gameObject()));
  EXPECT_EQ(Gold(), gold) << "a purchase from a closing shop";
  EXPECT_EQ(Yard(), yard);
  EXPECT_FALSE(Shown(Object("SetPanel"))) << "a tap on the closing shop's card reached the garage under it";
  EXPECT_EQ(Dimming(), std::vector<std::string>{});
}

// The back key while a pop-up still scales open closes it from where it is, and a pop-up
// opened again while it closes stays open with its dimmer.
TEST_F(PanelStackTest, BackWhileAPanelOpensClosesItAndItOpensAgainWhileClosing) {
  Seed({1}, 1'000'000);
  OpenGarage();
  engine::GameObject& boost = Object("/UI Root/TimeSpeedPanel");
  Tap("Top/SecondGold");
  engine().input().PressKey(engine::Key::Escape);
  RunFrames(1);
  RunSeconds(0.5f);
  EXPECT_FALSE(Shown(boost)) << "closed during its opening";

  Tap("Top/SecondGold");
  RunSeconds(0.5f);
  Tap("/UI Root/TimeSpeedPanel/contents/Close");
  Tap("Top/SecondGold");  // beside the shrinking card
  RunSeconds(0.6f);
  EXPECT_TRUE(Shown(boost)) << "the closing's end hid it again";
  EXPECT_EQ(Dimming(), std::vector<std::string>{"TimeSpeedPanel"});
  PressBack();
  EXPECT_FALSE(Shown(boost));
}

TEST_F(PanelStackTest, BackWhileTheTopPanelClosesClosesTheOneBelow) {
  Seed({}, 1'000'000'000);
  OpenGarage();
  garage().BuyCarAdLimit = 3;
  Tap("Buttons/shop");
  RunSeconds(0.5f);
  for (int i = 0; i < garage().BuyCarAdLimit && !Shown(CarUpdatePanel::instance()->gameObject()); ++i) {
    Tap("/UI Root/ShopPanel/contents/Scroll/Grid/0/ButtonGold");
  }
  RunSeconds(0.5f);
  ASSERT_TRUE(Shown(CarUpdatePanel::instance()->gameObject()));
  Tap("/UI Root/CarUpdatePanel/contents/Keep");
  EXPECT_EQ(Dimming(), std::vector<std::string>{"ShopPanel"}) << "the shop darkens as the offer shrinks";
  engine().input().PressKey(engine::Key::Escape);
  RunFrames(1);
  RunSeconds(0.5f);
  EXPECT_FALSE(Shown(CarUpdatePanel::instance()->gameObject()));
  EXPECT_FALSE(Shown(ShopPanel::instance()->gameObject()))
      << "the key went to the shop, not to the offer closing";
  EXPECT_EQ(Dimming(), std::vector<std::string>{});
}

}  // namespace
