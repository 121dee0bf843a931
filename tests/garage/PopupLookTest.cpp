// Every pop-up over the garage has the one look: the shared ribbon and button styles of the
// pop-up templates, and every button inside its card at every size the game is shown at.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Panel.h"
#include "core/SaveManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "garage/CarUpdatePanel.h"
#include "garage/MainPanel.h"
#include "garage/NewCarPanel.h"
#include "rewards/GetBonusPanel.h"
#include "rewards/OfflineRewardPanel.h"
#include "support/GarageFixture.h"
#include "support/PopupLook.h"

namespace {

class PopupLookTest : public GarageFixture {
 protected:
  struct Popup {
    const char* path;              // the pop-up's root
    std::function<void()> opener;  // as the player opens it
  };

  PopupLookTest() {
    // The yard's best car first, for the sell question; the gallery made after the other
    // panels, as the start-up list makes it, and past its first layout off-screen.
    Seed({2, 1}, 1'000'000'000, 2);
    {
      engine::Scene::BuildScope scope(scene());
      EXPECT_NE(engine().resources().Instantiate("ShowCarPanel", scene(), scene().Find("UI Root")), nullptr);
    }
    OpenGarage();
    RunSeconds(5.5f);
  }

  std::vector<Popup> Popups() {
    return {
        {"/UI Root/ShopPanel", [this] { Tap("Buttons/shop"); }},
        {"/UI Root/ShowCarPanel", [this] { Tap("Buttons/gallery"); }},
        {"/UI Root/TimeSpeedPanel", [this] { Tap("Top/SecondGold"); }},
        {"/UI Root/TurntableRewardPanel", [this] { Tap("Top/Car"); }},
        {"SetPanel", [this] { Tap("Buttons/Set"); }},
        {"/UI Root/CardPanel",
         [this] {
           Tap("SliderBar/Handle");
           RunSeconds(0.5f);
           Tap("SliderBar/List/card");
         }},
        {"/UI Root/SellPanel", [this] { Drag(SlotPath(0), "Buttons/Delete"); }},
        {"/UI Root/NewCarPanel", [] { NewCarPanel::instance()->ButtonOpen(3); }},
        {"/UI Root/CarUpdatePanel", [this] { CarUpdatePanel::instance()->ButtonOpen(1, &Slot(1)); }},
        {"/UI Root/AirDropPanel", [this] { garage().CallScreen("AirDropPanel", "ButtonOpen"); }},
        {"/UI Root/GetBonusPanel", [] { GetBonusPanel::instance()->ButtonOpen(); }},
        {"/UI Root/OfflineRewardPanel",
         [this] {
           SaveManager::Save("_lastOnlineTime", std::to_string(clock.NowMillis() - 3 * 3'600'000));
           SaveManager::Save("_lastRewardOnlineTime", std::to_string(clock.NowMillis() - 3 * 3'600'000));
           OfflineRewardPanel::instance()->ButtonOpen();
         }},
    };
  }

  // Opens the pop-up, lets it settle and hands it to `check`, then closes it with the back key.
  void EachPopupAt(int width, int height, const std::function<void(const engine::GameObject&)>& check) {
    display.Resize(width, height);
    RunFrames(1);
    for (const Popup& popup : Popups()) {
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " " + popup.path);
      popup.opener();
      RunSeconds(0.6f);
      engine::GameObject& shown = Object(popup.path);
      ASSERT_TRUE(shown.activeInHierarchy()) << "not opened";
      check(shown);
      PanelCore::Back();
      RunSeconds(0.6f);
      ASSERT_FALSE(shown.activeInHierarchy()) << "not closed by the back key";
    }
  }

  PopupLook look{engine().resources(), scene()};
};

TEST_F(PopupLookTest, EveryPopupHasTheSharedRibbonAndButtons) {
  EachPopupAt(540, 1170, [&](const engine::GameObject& popup) {
    for (const std::string& fault : look.StyleFaults(popup))
      ADD_FAILURE() << "not of the shared look: " << fault;
  });
}

TEST_F(PopupLookTest, EveryButtonOfEveryPopupLiesInsideItsCardAtEverySize) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{540, 1170}, Size{1080, 2400}, Size{1536, 2048}}) {
    EachPopupAt(size.width, size.height, [&](const engine::GameObject& popup) {
      for (const std::string& control : look.OutsideCard(popup))
        ADD_FAILURE() << "outside the card: " << control;
    });
  }
}

}  // namespace
