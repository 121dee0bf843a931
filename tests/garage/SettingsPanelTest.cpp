/*
 * Exercises the garage's settings panel by tapping its switches, then comparing three things that
 * must agree: the stored key, the look of the switch and what is heard. Keys are stored before the
 * garage opens, so the parameterised test sees how saved values reach the switches. Other tests
 * cover the guide, which keeps the panel shut, and the switch's events on their own. The last one
 * turns on the frame-rate overlay, which lives on the GameControl object and not on the panel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameControl.h"
#include "core/GameTables.h"
#include "core/SaveManager.h"
#include "data/GameData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "garage/CustomToggel.h"
#include "garage/MainPanel.h"
#include "rewards/NoticePanel.h"
#include "services/FPS.h"
#include "support/GarageFixture.h"

namespace {

// The object names match the endings of the keys: set_music, set_yinxiao and set_zhendong. The
// paths are relative to what Object() searches, unlike the "/UI Root/..." ones of the other
// pop-ups.
constexpr const char* kMusic = "SetPanel/music/Toggle";
constexpr const char* kSound = "SetPanel/yinxiao/Toggle";
constexpr const char* kVibration = "SetPanel/zhendong/Toggle";

class SettingsPanelTest : public GarageFixture {
 protected:
  CustomToggel& Switch(const char* path) { return *Object(path).GetComponent<CustomToggel>(); }
  // Looks through channels 0 to 15 for a sounding clip whose name contains "bgm1", so neither the
  // channel nor a folder in front of the name matters.
  bool MusicSounding() const {
    for (int channel = 0; channel < 16; ++channel) {
      for (const std::string& clip : audio.Sounding(channel)) {
        if (clip.find("bgm1") != std::string::npos) return true;
      }
    }
    return false;
  }
  // Whether the switch shows its state: the matching background, the knob at its end.
  void ExpectShows(const char* path, bool on) {
    SCOPED_TRACE(path);
    CustomToggel& toggle = Switch(path);
    EXPECT_EQ(toggle.open, on);
    EXPECT_EQ(toggle.openTran->gameObject().activeSelf(), on);
    EXPECT_EQ(toggle.closeTran->gameObject().activeSelf(), !on);
    const engine::UiSprite& back = on ? *toggle.openTran : *toggle.closeTran;
    // The knob rests half the background's width from its centre, less offset, to the right when
    // on and to the left when off. With a background 100 wide and an offset of 20 that is 30
    // either way.
    const float reach = back.size.x * 0.5f - toggle.offset;
    EXPECT_FLOAT_EQ(toggle.buttonTran->transform().localPosition.x,
                    back.transform().localPosition.x + (on ? reach : -reach));
  }
};

// 1 is on, 0 is off, and a negative value leaves the key unwritten.
struct Stored {
  int music, sound, vibration;
};

// Keeps the helpers of SettingsPanelTest and adds the parameter that TEST_P needs; the plain
// TEST_F cases stay on the base class and run once.
class SettingsKeysTest : public SettingsPanelTest, public ::testing::WithParamInterface<Stored> {};

TEST_P(SettingsKeysTest, OpeningShowsEachSwitchFromItsOwnKey) {
  const Stored s = GetParam();
  Seed({1}, 0, 1);
  if (s.music >= 0) SaveManager::Save("set_music", int32_t{s.music});
  if (s.sound >= 0) SaveManager::Save("set_yinxiao", int32_t{s.sound});
  if (s.vibration >= 0) SaveManager::Save("set_zhendong", int32_t{s.vibration});
  OpenGarage();
  Tap("Buttons/Set");
  ASSERT_TRUE(Object("SetPanel").activeSelf());
  // A missing key reads as on.
  ExpectShows(kMusic, s.music != 0);
  ExpectShows(kSound, s.sound != 0);
  ExpectShows(kVibration, s.vibration != 0);
  EXPECT_EQ(MusicSounding(), s.music != 0);
  // Opening writes as well as reads: a key that was missing holds 1 afterwards. The default of -1
  // tells a key that is still missing from one stored as 0.
  EXPECT_EQ(SaveManager::LoadInt("set_music", -1), s.music != 0 ? 1 : 0)
      << "the switches' events store again";

  Tap("SetPanel/Close");
  EXPECT_FALSE(Object("SetPanel").activeSelf());
}

// Each switch is off alone once, so one that read another's key would show the wrong state. The
// sets with -1 cover a first start and a store where only one key exists.
INSTANTIATE_TEST_SUITE_P(Keys, SettingsKeysTest,
                         ::testing::Values(Stored{1, 1, 1}, Stored{0, 1, 1}, Stored{1, 0, 1}, Stored{1, 1, 0},
                                           Stored{0, 0, 0}, Stored{-1, -1, -1}, Stored{-1, 0, -1}));

TEST_F(SettingsPanelTest, SwitchingTheMusicOffStopsItAtOnceAndOnStartsItAgain) {
  Seed({1}, 0, 1);
  OpenGarage();
  ASSERT_TRUE(MusicSounding());
  Tap("Buttons/Set");
  Tap(kMusic);
  EXPECT_EQ(SaveManager::LoadInt("set_music", -1), 0);
  EXPECT_FALSE(MusicSounding()) << "stopped at once";
  ExpectShows(kMusic, false);
  Tap(kMusic);
  EXPECT_EQ(SaveManager::LoadInt("set_music", -1), 1);
  EXPECT_TRUE(MusicSounding());
}

TEST_F(SettingsPanelTest, SwitchingSoundsOffIsSilentAndOnIsHeard) {
  Seed({1}, 0, 1);
  OpenGarage();
  Tap("Buttons/Set");
  // The count is taken after the tap that opened the panel, so that click is not part of it.
  int clicks = Played("Music/ButtonClick");
  Tap(kSound);
  EXPECT_EQ(SaveManager::LoadInt("set_yinxiao", -1), 0);
  // The order inside the tap matters: the new setting applies before the click is played.
  // Switching off is therefore silent, and switching on further down is heard, which adds exactly
  // one.
  EXPECT_EQ(Played("Music/ButtonClick"), clicks) << "the click came after sounds went off";
  Tap(kVibration);
  EXPECT_EQ(Played("Music/ButtonClick"), clicks) << "no effects while they are off";
  EXPECT_EQ(SaveManager::LoadInt("set_zhendong", -1), 0);
  Tap(kSound);
  EXPECT_EQ(SaveManager::LoadInt("set_yinxiao", -1), 1);
  EXPECT_EQ(Played("Music/ButtonClick"), clicks + 1) << "switching sounds on is heard";
  clicks = Played("Music/ButtonClick");
  Tap(kVibration);
  EXPECT_EQ(SaveManager::LoadInt("set_zhendong", -1), 1);
  EXPECT_EQ(Played("Music/ButtonClick"), clicks + 1);
}

TEST_F(SettingsPanelTest, TheGuideKeepsThePanelShut) {
  // Without Seed() the garage opens in the novice guide, as the next line confirms. The tap then
  // brings up notice 504 in place of the panel.
  OpenGarage();
  ASSERT_TRUE(garage().NoviceGuide);
  Tap("Buttons/Set");
  EXPECT_FALSE(Object("SetPanel").activeSelf());
  const NoticePanel* notice = NoticePanel::instance();
  EXPECT_TRUE(notice->gameObject().activeSelf());
  EXPECT_EQ(notice->content->text(), GameData::LanguageData.at(504));
}

TEST_F(SettingsPanelTest, SettingTheStateItAlreadyHasRaisesItsEventAgain) {
  Seed({1}, 0, 1);
  OpenGarage();
  CustomToggel& toggle = Switch(kVibration);
  int opens = 0, closes = 0;
  toggle.OnToggelOpenEvent.Add([&] { ++opens; });
  toggle.OnToggelCloseEvent.Add([&] { ++closes; });
  // Troggle2() sets the given state and raises its event even when nothing changes, so handlers
  // must bear repeats. Two calls with true give opens = 2; Troggle() flips to off for closes = 1,
  // and Troggle2(false) makes it 2.
  toggle.Troggle2(true);
  toggle.Troggle2(true);
  EXPECT_EQ(opens, 2);
  EXPECT_EQ(closes, 0);
  toggle.Troggle();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(toggle.open);
  toggle.Troggle2(false);
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(opens, 2);
}

// The debug switch a layout reaches by name: one frame-rate overlay on the controller's object,
// measuring, however often it is pressed, also after someone switched it off.
TEST_F(SettingsPanelTest, TestSwitchesOnOneMeasuringFrameRateOverlayOnTheController) {
  Seed({1}, 0, 1);
  OpenGarage();
  engine::GameObject& controller = GameControl::GetInstance()->gameObject();
  // Collects the components afresh on each call, and as a list, because a single lookup would not
  // reveal a second overlay.
  const auto overlays = [&controller] {
    std::vector<FPS*> found;
    controller.GetComponents(found);
    return found;
  };
  ASSERT_TRUE(overlays().empty());
  // Called by name, as a layout does it; a plain garage().Test() would not notice if the name
  // could no longer be found.
  ASSERT_TRUE(garage().gameObject().CallMethod("Test"));
  ASSERT_EQ(overlays().size(), 1u);
  RunSeconds(2.5f);
  EXPECT_GT(overlays()[0]->m_FPS, 0.0f) << "it counts frames";

  // An overlay that is present but disabled is the tricky case: Test() has to find and enable it,
  // neither adding another nor leaving it off.
  overlays()[0]->SetEnabled(false);
  garage().Test();
  ASSERT_EQ(overlays().size(), 1u) << "no second overlay";
  EXPECT_TRUE(overlays()[0]->enabled());
}

}  // namespace
