/*
 * Runs the start-up sequence frame by frame and checks when screens are created, when the loading
 * bar runs out and when the garage opens. Two conditions meet: the tables must be loaded before
 * Logo creates screens, five per frame, and the bar's time must be up before the garage opens and
 * the loading screen is removed. Tests choose between BootToRunning, where the tables are ready,
 * and CreateController, where they are still loading, and set the bar's time through its starting
 * fill. Frame counts assume sixty frames to a second. The remaining tests cover translated labels
 * and sprites, list filling by TransformHelper and the offline earnings panel.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "core/GameControl.h"
#include "core/Language.h"
#include "core/LanguageSprite.h"
#include "core/LoadPanel.h"
#include "core/Logo.h"
#include "core/SaveManager.h"
#include "core/TableColumns.h"
#include "core/TransformHelper.h"
#include "data/GameData.h"
#include "engine/base/Time.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "support/GameFixture.h"

namespace {

using nlohmann::json;

// Registers the screen templates that BuildStartup's sequencer creates by name.
class StartupScreensTest : public GameFixture {
 protected:
  StartupScreensTest() {
    for (int i = 0; i < 12; ++i) {
      engine().resources().AddTemplate("Screen" + std::to_string(i), json{{"name", "x"}});
    }
    // MainPanel starts inactive, unlike the numbered screens.
    engine().resources().AddTemplate("MainPanel", json{{"name", "x"}, {"active", false}});
  }

  // The loading bar with `fill` seconds to run and a sequencer for `screens`.
  Logo& BuildStartup(float fill, const std::vector<std::string>& screens) {
    engine::Scene::BuildScope scope(scene());
    engine::GameObject& root = scene().CreateObject("UI Root");
    engine::GameObject& load = scene().CreateObject("LoadPanel", &root);
    engine::GameObject& bar = scene().CreateObject("Bar", &load);
    // The starting fill doubles as the run time in seconds, so it has to be set before the first
    // frame. A fill of 1.0 lasts about 60 frames.
    bar.AddComponent<engine::UiSprite>().fill.amount = fill;
    LoadPanel& panel = load.AddComponent<LoadPanel>();
    panel.slider = bar.GetComponent<engine::UiSprite>();
    Logo& logo = scene().CreateObject("Logo").AddComponent<Logo>();
    logo.AllUI = screens;
    logo.uiRoot = &root;
    logo.loadScreen = &load;
    return logo;
  }

  // Gives n + 1 names, with MainPanel last. The screen that gets opened is MainPanel, not the
  // first entry of this list.
  static std::vector<std::string> Screens(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("Screen" + std::to_string(i));
    names.push_back("MainPanel");
    return names;
  }
};

TEST_F(StartupScreensTest, CreatesFiveScreensPerFrame) {
  GameControl& control = BootToRunning();
  // Ten seconds on the bar keep it from running out, so the sequencer is still there to be
  // inspected. The 12 entries take three frames: 5, 10, then the last 2.
  Logo& logo = BuildStartup(10.0f, Screens(11));  // 12 templates
  RunFrames(1);
  EXPECT_EQ(logo.index, 5);
  RunFrames(1);
  EXPECT_EQ(logo.index, 10);
  EXPECT_FALSE(logo.uiOK);
  RunFrames(1);
  EXPECT_EQ(logo.index, 12);
  EXPECT_TRUE(logo.uiOK);
  EXPECT_EQ(control.gameState, GameState::Running);
  EXPECT_NE(scene().Find("UI Root/Screen3"), nullptr);
}

TEST_F(StartupScreensTest, WaitsForTheTablesBeforeCreatingScreens) {
  CreateController();
  // A hundredth of a second is less than one frame, so the bar's time is up at once and the tables
  // are what holds the screens back.
  Logo& logo = BuildStartup(0.01f, Screens(2));
  RunFrames(3);
  EXPECT_EQ(logo.index, 0) << "tables are still loading";
}

// Init opens the garage and removes the sequencer and the loading screen, so their
// presence tells whether it has run.
TEST_F(StartupScreensTest, OpensTheGarageWhenTheBarIsEmpty) {
  BootToRunning();
  BuildStartup(1.0f, Screens(2));
  RunFrames(30);
  ASSERT_NE(scene().Find("UI Root/MainPanel"), nullptr) << "the screens exist";
  EXPECT_NE(scene().Find("Logo"), nullptr) << "the bar has not run out yet";
  // 62 frames in all, just past the 60 that one second takes.
  RunFrames(32);
  EXPECT_EQ(scene().Find("Logo"), nullptr) << "the sequencer removes itself";
  EXPECT_EQ(scene().Find("UI Root/LoadPanel"), nullptr);
}

// Stands in for the garage screen: counts calls of its named open operation.
class OpenCounter : public engine::Component {
 public:
  int opened = 0;
  OpenCounter() {
    // The operation is registered under the name Logo calls, so a counter can be put on any object
    // to see whether it was opened.
    RegisterMethod(Logo::kOpenMethod, [this] { ++opened; });
  }
};

TEST_F(StartupScreensTest, OpensTheFirstScreenOnceByItsNamedOperation) {
  BootToRunning();
  BuildStartup(1.0f, Screens(2));
  RunFrames(30);
  engine::GameObject* garage = scene().Find("UI Root/MainPanel");
  ASSERT_NE(garage, nullptr);
  engine::GameObject* other = scene().Find("UI Root/Screen0");
  ASSERT_NE(other, nullptr);
  // The counters can be added only now, since the screens don't exist until the sequencer has made
  // them. The bar still has about half its time left.
  OpenCounter& counter = garage->AddComponent<OpenCounter>();
  OpenCounter& notOpened = other->AddComponent<OpenCounter>();
  RunFrames(2);
  EXPECT_EQ(counter.opened, 0) << "not before the bar runs out";
  // Frame 72 in all, well past the end of the bar. The count must still be 1, so no later frame
  // may open the garage again.
  RunFrames(40);
  ASSERT_EQ(scene().Find("Logo"), nullptr);
  EXPECT_EQ(counter.opened, 1);
  EXPECT_EQ(notOpened.opened, 0) << "only the first screen opens";
}

TEST_F(StartupScreensTest, OpensAfterTheLastTableWhenLoadingIsSlower) {
  CreateController();
  // 0.05 seconds is 3 frames, while loading takes more than the 8 frames run next. The bar's time
  // is therefore up first and the tables decide when the garage opens.
  BuildStartup(0.05f, Screens(2));
  RunFrames(8);
  EXPECT_TRUE(LoadPanel::instance()->ok) << "the bar empties whatever the loading does";
  EXPECT_EQ(scene().Find("UI Root/MainPanel"), nullptr);
  EXPECT_NE(scene().Find("Logo"), nullptr);
  RunFrames(6);
  EXPECT_NE(scene().Find("UI Root/MainPanel"), nullptr);
  EXPECT_EQ(scene().Find("Logo"), nullptr);
}

// The time may run out while the tables still load, but the bar keeps a sliver till the game
// is ready, and shows the time left as a share of its starting fill before that.
TEST_F(StartupScreensTest, TheBarNeverShowsEmptyBeforeTheGarageCanOpen) {
  CreateController();
  BuildStartup(0.05f, Screens(2));
  const engine::UiSprite& bar = *LoadPanel::instance()->slider;
  RunFrames(8);
  ASSERT_TRUE(LoadPanel::instance()->ok);
  EXPECT_FALSE(LoadPanel::GameReady());
  EXPECT_EQ(bar.fill.amount, LoadPanel::kWaitingFill) << "still loading";
  // The frame limit turns a start-up that hangs into a failed check after the loop rather than an
  // endless one.
  for (int frame = 0; frame < 20 && scene().Find("Logo"); ++frame) {
    RunFrames(1);
    // The bar is destroyed together with the loading screen when the garage opens. Logo goes at
    // the same moment, so its presence must be checked before bar is read.
    if (scene().Find("Logo") && bar.fill.amount <= 0.0f) {
      EXPECT_TRUE(LoadPanel::GameReady()) << "empty before the screens are made, frame " << frame;
    }
  }
  EXPECT_EQ(scene().Find("Logo"), nullptr);
  EXPECT_NE(scene().Find("UI Root/MainPanel"), nullptr);
}

TEST_F(StartupScreensTest, TheBarShowsTheTimeLeftAsAShareOfItsStart) {
  BootToRunning();
  BuildStartup(0.5f, Screens(2));
  // 15 frames are 0.25 seconds, which leaves 0.25 of 0.5, a share of one half. The tolerance of
  // 0.05 allows for one and a half frames.
  RunFrames(15);
  EXPECT_NEAR(LoadPanel::instance()->slider->fill.amount, 0.5f, 0.05f);
  EXPECT_FALSE(LoadPanel::instance()->ok);
}

// The shipped scene: the bar's starting fill is what the loading takes, so the garage opens
// within a third of a second of game time, and the bar is never empty before it does.
TEST_F(StartupScreensTest, TheShippedStartOpensTheGarageSoonAndHonestly) {
  ASSERT_TRUE(boot().LoadLayouts());
  boot().BuildScene();
  ASSERT_NE(LoadPanel::instance(), nullptr);
  const engine::UiSprite* bar = LoadPanel::instance()->slider;
  ASSERT_NE(bar, nullptr);
  // Declared outside the loop because the count is checked afterwards: 20 frames are a third of a
  // second, and the limit of 60 stops a start that hangs.
  int frames = 0;
  for (; frames < 60 && scene().Find("Logo"); ++frames) {
    // The loading panel owns the bar, so bar may be read only while the panel exists.
    if (LoadPanel::instance() && bar->fill.amount <= 0.0f) {
      EXPECT_TRUE(LoadPanel::GameReady()) << "frame " << frames;
    }
    RunFrames(1);
  }
  EXPECT_EQ(scene().Find("Logo"), nullptr);
  EXPECT_LE(frames, 20) << "the garage opens within a third of a second";
  const engine::GameObject* garage = scene().Find("UI Root/MainPanel");
  ASSERT_NE(garage, nullptr);
  EXPECT_TRUE(garage->activeSelf());
}

TEST_F(StartupScreensTest, SkipsEmptyEntriesAndLogsDuplicates) {
  BootToRunning();
  // The empty entry is left out of tempN but still counts for the position in the log: the second
  // Screen0 is reported as 2, although it is at 1 in tempN.
  Logo& logo = BuildStartup(10.0f, {"Screen0", "", "Screen0"});
  RunFrames(1);
  EXPECT_TRUE(logo.uiOK);
  EXPECT_EQ(logo.tempN, (std::vector<std::string>{"Screen0", "Screen0"}));
  EXPECT_TRUE(log.HasInfo("2-0 Screen0"));
}

TEST_F(StartupScreensTest, LabelsTakeTheirTextWhenFirstShown) {
  BootToRunning();
  engine::GameObject& hidden = scene().CreateObject("hidden");
  // The inactive parent keeps the Language component from running, so the label holds its own text
  // until the parent is shown.
  hidden.SetActive(false);
  auto& label = scene().CreateObject("label", &hidden).AddComponent<engine::UiLabel>();
  label.SetText("before");
  auto& language = label.gameObject().AddComponent<Language>();
  language.id = 502;
  RunFrames(1);
  EXPECT_EQ(label.text(), "before");
  hidden.SetActive(true);
  RunFrames(1);
  EXPECT_EQ(label.text(), GameData::LanguageData.at(502));

  auto& unknown = scene().CreateObject("unknown").AddComponent<engine::UiLabel>();
  unknown.SetText("kept");
  // An id that the language table lacks leaves the label's text as it was.
  unknown.gameObject().AddComponent<Language>().id = 999999;
  RunFrames(1);
  EXPECT_EQ(unknown.text(), "kept");
}

TEST_F(StartupScreensTest, LanguageSpriteFollowsTheTextColumn) {
  GameControl& control = BootToRunning();
  // Each round builds a new holder, after the column has been set, so both columns are tested from
  // a first showing.
  for (int column : {1, 2}) {
    control.languageid = column;
    engine::GameObject& holder = scene().CreateObject("holder");
    engine::GameObject& ch = scene().CreateObject("CH", &holder);
    engine::GameObject& en = scene().CreateObject("EN", &holder);
    auto& sprite = holder.AddComponent<LanguageSprite>();
    sprite.CH = &ch;
    sprite.EN = &en;
    RunFrames(1);
    EXPECT_EQ(ch.activeSelf(), column == 1);
    EXPECT_EQ(en.activeSelf(), column != 1);
  }
}

// The loading screen shows from the first frame, before the Language table is read.
TEST_F(StartupScreensTest, TheLoadingCaptionTakesItsTextOnceTheTableIsRead) {
  GameControl& control = CreateController();
  control.languageid = 1;  // the Chinese column
  // The list holds only MainPanel, and ten seconds on the bar keep the loading screen and its
  // caption alive while the table loads.
  BuildStartup(10.0f, Screens(0));
  engine::GameObject& load = *scene().Find("UI Root/LoadPanel");
  auto& caption = scene().CreateObject("Caption", &load).AddComponent<engine::UiLabel>();
  caption.SetText("Loading...");
  caption.gameObject().AddComponent<Language>().id = 115;
  RunFrames(1);
  EXPECT_EQ(caption.text(), "Loading...") << "nothing to read yet";
  while (control.gameState != GameState::Running && engine::Time::frameCount < 60) RunFrames(1);
  // One more frame lets the caption pick up its text after the state has changed to Running.
  RunFrames(1);
  EXPECT_EQ(caption.text(), "加载中...");
}

class TransformHelperTest : public GameFixture {};

TEST_F(TransformHelperTest, AddsNamedCopiesAndShowsTheFirstCount) {
  engine().resources().AddTemplate(
      "List", json::parse(R"({"children": [{"name": "row"}, {"name": "b"}, {"name": "c"}]})"));
  engine::GameObject* list = engine().resources().Instantiate("List", scene());
  ASSERT_NE(list, nullptr);
  // Three children exist, so two copies are added to reach 5. Each is named after its index, hence
  // "3" and "4".
  TransformHelper::AddChild(list, list->child(0), 5);
  ASSERT_EQ(list->childCount(), 5u);
  EXPECT_EQ(list->child(3)->name(), "3");
  EXPECT_EQ(list->child(4)->name(), "4");
  for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(list->child(i)->activeSelf()) << i;

  // A smaller count removes nothing: children from index 2 on are hidden and remain for a later,
  // larger count.
  TransformHelper::AddChild(list, list->child(0), 2);
  EXPECT_EQ(list->childCount(), 5u);
  EXPECT_TRUE(list->child(1)->activeSelf());
  EXPECT_FALSE(list->child(2)->activeSelf());
}

TEST_F(TransformHelperTest, AbsentParentOrChildDoesNothing) {
  engine::GameObject& parent = scene().CreateObject("p");
  TransformHelper::AddChild(&parent, nullptr, 3);
  TransformHelper::AddChild(nullptr, &parent, 3);
  EXPECT_EQ(parent.childCount(), 0u);
}

}  // namespace

namespace {

// After the garage, start-up offers what was earned while the game was closed.
TEST_F(StartupScreensTest, OpensTheOfflineEarningsWhenTheyAreDue) {
  engine().resources().AddTemplate(
      "OfflineRewardPanel",
      json{{"name", "x"}, {"components", json::array({json{{"type", "OfflineRewardPanel"}}})}});
  BootToRunning();
  const int minimum = FieldInt(*GameData::configData, ConfigCol::offlineMinMinutes);
  // The clock stands still while frames run, so the same value can be expected in the last check.
  const int64_t now = clock.NowMillis();
  // Exactly the minimum time away, which already counts as due. Widening to 64 bits before
  // multiplying by 60000 milliseconds per minute keeps a large setting from overflowing int.
  SaveManager::Save("_lastOnlineTime", std::to_string(now - int64_t{minimum} * 60000));
  SaveManager::Save("_lastRewardOnlineTime", std::to_string(now - int64_t{minimum} * 60000));
  std::vector<std::string> screens = Screens(1);
  screens.push_back("OfflineRewardPanel");
  BuildStartup(1.0f, screens);
  RunFrames(30);
  engine::GameObject* offline = scene().Find("UI Root/OfflineRewardPanel");
  ASSERT_NE(offline, nullptr);
  EXPECT_FALSE(offline->activeSelf()) << "hidden until the bar runs out";
  RunFrames(40);
  ASSERT_EQ(scene().Find("Logo"), nullptr);
  EXPECT_TRUE(offline->activeSelf()) << "an empty garage's earnings: 0, still shown";
  // Showing the panel moves the reward time to now, so the same stretch of absence isn't counted
  // from its old start again.
  EXPECT_EQ(SaveManager::LoadString("_lastRewardOnlineTime"), std::to_string(now));
}

}  // namespace
