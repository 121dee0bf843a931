/*
 * Checks the shared pop-up behaviour through a minimal panel: opening, closing, shrinking on wide
 * screens and paying for a watched video. A panel is built from a layout, opened by a button
 * method and closed by running its open tween backwards, and the last step of that tween hides it.
 * Video answers travel from SDKManager to the waiting panel, which pays and closes only if the
 * video was earned. The audio backend and the clip list are shared by the whole program, so the
 * fixture sets them up first and takes them down at the end.
 */
#include "core/PopupPanel.h"

#include <algorithm>
#include <any>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameControl.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UiButton.h"
#include "services/SDKManager.h"
#include "support/GameFixture.h"

namespace {

// A pop-up written the way a new one is: only what it shows and what its video pays.
class GiftPanel : public PopupPanel<GiftPanel> {
 public:
  void ButtonOpen(bool wide) {
    // Has to be set before Open, which applies the scale.
    scaleOnWideScreen = wide;
    Open();
  }
  // Counts every answer, then answers as every pop-up does.
  void ReceiveVideoInfo(const EventArgs& objs) override {
    ++answers;
    PopupCore::ReceiveVideoInfo(objs);
  }

  // Counted outside the panel, so that a call reaching a destroyed panel still shows.
  static inline int answers = 0;
  static inline int paid = 0;

 protected:
  // Reached through the base class when an answer counts as earned; the counter shows that it
  // happens once per video.
  void PayVideo() override { ++paid; }
};

// A body with the open tween of the shipped pop-ups.
constexpr const char* kLayout = R"({
  "name": "GiftPanel",
  "components": [{"type": "GiftPanel"}],
  "children": [
    {"name": "contents", "components": [
      {"type": "UiSprite", "fields": {"size": [600, 400]}},
      {"type": "TweenScale", "enabled": false,
       "fields": {"from": [0.5, 0.5, 1], "to": [1, 1, 1], "duration": 0.3}}]}
  ]
})";

// Boots the game to Running, then adds what a panel needs around it: sound, the SDK manager and
// the registered panel type.
class PopupPanelTest : public GameFixture {
 protected:
  PopupPanelTest() {
    // The counters are static and would carry over from the test before.
    GiftPanel::answers = 0;
    GiftPanel::paid = 0;
    engine::SetAudio(&audio);
    engine::AudioClip click;
    click.name = "Music/ButtonClick";
    // A tenth of a second of constant samples: the tests look for the play call, not for the
    // sound.
    click.samples.assign(engine::AudioClip::kSampleRate / 10, 1000);
    engine::AudioClips::Shared().Add(std::move(click));
    engine::RegisterAudioComponents(engine().components());
    // Layouts name their components by text, so the type must be registered before Make builds
    // one.
    engine().components().Register<GiftPanel>("GiftPanel");
    control = &BootToRunning();
    std::ifstream file(std::string(GEARYARD_ASSET_DIR) + "/layouts/audio.json");
    engine().resources().Build(nlohmann::json::parse(file).at("scene").at(0), scene(), nullptr);
    scene().CreateObject("SDKManager").AddComponent<SDKManager>();
    // Gives the objects just created a frame before the test body starts.
    RunFrames(1);
  }
  ~PopupPanelTest() override {
    // The global pointer must be cleared here, while the audio member it points to still exists.
    engine::SetAudio(nullptr);
    engine::AudioClips::Shared().Clear();
  }

  // The layout must put a GiftPanel on its root object, since the result of GetComponent is
  // dereferenced unchecked.
  GiftPanel& Make(const char* layout = kLayout) {
    engine::GameObject& object = engine().resources().Build(nlohmann::json::parse(layout), scene(), nullptr);
    return *object.GetComponent<GiftPanel>();
  }
  // Usable only for layouts whose contents carry a TweenScale; the bare layout without one must
  // not come here.
  engine::TweenScale& OpenTween(GiftPanel& panel) {
    return *panel.contents->GetComponent<engine::TweenScale>();
  }
  // Counts from the start of the test, so later checks expect running totals.
  int Clicks() const {
    return static_cast<int>(
        std::count_if(audio.calls().begin(), audio.calls().end(), [](const engine::AudioCall& c) {
          return c.op == engine::AudioOp::PlayOneShot && c.clip == "Music/ButtonClick";
        }));
  }
  // Plays the part of the advert service: "1" stands for a video watched to the end, "0" for one
  // that was not. The frame lets the panel react.
  void AnswerVideo(bool earned) {
    SDKManager::instance()->ReceiveVideoInfo(earned ? "1" : "0");
    RunFrames(1);
  }

  engine::NullAudioBackend audio;
  GameControl* control = nullptr;
};

TEST_F(PopupPanelTest, IsHiddenWhenMadeAndItsInstanceLastsAsLongAsItDoes) {
  GiftPanel& first = Make();
  EXPECT_EQ(GiftPanel::instance(), &first);
  EXPECT_FALSE(first.gameObject().activeSelf());
  EXPECT_EQ(first.contents, first.gameObject().FindChild("contents")) << "the body is found by its name";

  // Two panels alive at once show that the dying one clears the instance only if it is the
  // instance itself.
  GiftPanel& second = Make();
  EXPECT_EQ(GiftPanel::instance(), &second) << "the latest made is the instance";
  scene().Destroy(&first.gameObject());
  RunFrames(1);
  EXPECT_EQ(GiftPanel::instance(), &second) << "an older panel dying leaves the instance alone";
  scene().Destroy(&second.gameObject());
  RunFrames(1);
  EXPECT_EQ(GiftPanel::instance(), nullptr);
}

TEST_F(PopupPanelTest, OpensForwardAndHidesOnlyOnceTheTweenHasRunBack) {
  GiftPanel& panel = Make();
  panel.ButtonOpen(false);
  EXPECT_TRUE(panel.gameObject().activeSelf());
  EXPECT_TRUE(OpenTween(panel).enabled());
  EXPECT_TRUE(OpenTween(panel).playingForward());
  // The tween takes 0.3 seconds, so half a second sees it finished.
  RunSeconds(0.5f);

  // Called by name, the way a layout's button reaches it, which also proves that the method is
  // registered.
  panel.CallMethod("ButtonClose");
  EXPECT_EQ(Clicks(), 1);
  EXPECT_FALSE(OpenTween(panel).playingForward());
  EXPECT_TRUE(panel.gameObject().activeSelf()) << "still shrinking";
  RunSeconds(0.5f);
  EXPECT_FALSE(panel.gameObject().activeSelf());
  EXPECT_TRUE(OpenTween(panel).onFinished.empty()) << "the closing callback leaves with the panel";
  EXPECT_EQ(panel.theButtonClickEvent, 0u);
}

TEST_F(PopupPanelTest, ASecondCloseWhileClosingAddsNoSecondCallback) {
  GiftPanel& panel = Make();
  panel.ButtonOpen(false);
  RunSeconds(0.5f);
  panel.ButtonClose();
  panel.ButtonClose();
  // A second callback would stay behind and hide the panel after its next opening.
  EXPECT_EQ(OpenTween(panel).onFinished.size(), 1u);
  RunSeconds(0.5f);
  EXPECT_FALSE(panel.gameObject().activeSelf());

  panel.ButtonOpen(false);
  RunSeconds(0.5f);
  EXPECT_TRUE(panel.gameObject().activeSelf())
      << "no callback left from the last close hides the next opening";
}

// Coming back to the foreground reopens the offline panel, perhaps while it still shrinks.
TEST_F(PopupPanelTest, ReopenedWhileClosingItStaysOpen) {
  GiftPanel& panel = Make();
  panel.ButtonOpen(false);
  RunSeconds(0.5f);
  panel.ButtonClose();
  // A third of the closing tween, so the panel is caught partly shrunk and still active.
  RunSeconds(0.1f);
  panel.ButtonOpen(false);
  // Long enough for both the rest of the closing and a full opening; a closing callback still in
  // place would have hidden the panel by now.
  RunSeconds(0.8f);
  EXPECT_TRUE(panel.gameObject().activeSelf());
  EXPECT_TRUE(OpenTween(panel).onFinished.empty());
  panel.ButtonClose();
  RunSeconds(0.5f);
  EXPECT_FALSE(panel.gameObject().activeSelf());
}

TEST_F(PopupPanelTest, WithoutATweenItClosesAtOnce) {
  // Without a tween there is no finish to wait for, so ButtonClose must hide the panel itself,
  // within the same call.
  GiftPanel& panel = Make(R"({"components": [{"type": "GiftPanel"}], "children": [{"name": "contents"}]})");
  panel.ButtonOpen(false);
  EXPECT_TRUE(panel.gameObject().activeSelf());
  panel.ButtonClose();
  EXPECT_FALSE(panel.gameObject().activeSelf());
}

TEST_F(PopupPanelTest, ShrinksOnAWideScreenWhenItAsksTo) {
  struct Case {
    float radio;
    bool asks;
    float scale;
  };
  // The scale is a fixed step and not proportional: ratios 0.75 and 1.33 both give 0.76, while
  // 0.46 keeps the full size. The last case has a wide screen but does not ask, so it keeps 1.
  for (const Case& c : {Case{0.46f, true, 1.0f}, Case{0.75f, true, 0.76f}, Case{1.33f, true, 0.76f},
                        Case{0.75f, false, 1.0f}}) {
    control->radio = c.radio;
    GiftPanel& panel = Make();
    panel.ButtonOpen(c.asks);
    // The factor goes on the panel's root. On the contents it would be overwritten by the open
    // tween, which drives that scale up to 1.
    const engine::Vec3 scale = panel.transform().localScale;
    EXPECT_FLOAT_EQ(scale.x, c.scale) << "ratio " << c.radio << (c.asks ? "" : ", not asked");
    EXPECT_FLOAT_EQ(scale.y, c.scale) << "ratio " << c.radio << (c.asks ? "" : ", not asked");
    EXPECT_FLOAT_EQ(OpenTween(panel).to.x, 1.0f) << "the body's own tween is left alone";
  }
}

TEST_F(PopupPanelTest, AnUnwatchedVideoLeavesThePanelOpenAndAWatchedOnePaysOnceAndCloses) {
  GiftPanel& panel = Make();
  panel.ButtonOpen(false);
  RunSeconds(0.5f);
  log.Clear();
  panel.CallMethod("ButtonVideoGet");
  EXPECT_EQ(Clicks(), 1);
  EXPECT_TRUE(log.HasInfo("CallUpAd:1"));
  AnswerVideo(false);
  EXPECT_EQ(GiftPanel::answers, 1);
  EXPECT_EQ(GiftPanel::paid, 0);
  // Nobody is waiting any more: the refused answer used up the handler, so this one must neither
  // count nor pay.
  AnswerVideo(true);
  EXPECT_EQ(GiftPanel::answers, 1) << "the handler was one-shot";
  RunSeconds(0.5f);
  EXPECT_TRUE(panel.gameObject().activeSelf());

  // Asking again registers a new handler, so a panel left open after a refusal can still earn its
  // reward.
  panel.ButtonVideoGet();
  AnswerVideo(true);
  EXPECT_EQ(GiftPanel::answers, 2);
  EXPECT_EQ(GiftPanel::paid, 1);
  EXPECT_EQ(Clicks(), 2) << "closing after a video makes no click";
  RunSeconds(0.5f);
  EXPECT_FALSE(panel.gameObject().activeSelf());
}

TEST_F(PopupPanelTest, APanelDestroyedWhileItWaitsForItsVideoHearsNothing) {
  GiftPanel& panel = Make();
  panel.ButtonOpen(false);
  panel.CallMethod("ButtonVideoGet");
  scene().Destroy(&panel.gameObject());
  // The panel is gone before the answer arrives. The static counter can be read without it and
  // would show a call into the dead object.
  RunFrames(1);
  AnswerVideo(true);
  EXPECT_EQ(GiftPanel::answers, 0);
}

// The shipped pop-up template, extended with nothing but the panel and one widget of its own.
TEST_F(PopupPanelTest, ANewPanelsLayoutNeedsOnlyItsOwnWidgets) {
  // Makes the shipped templates known by name; the layout below refers to two of them.
  ASSERT_TRUE(engine().resources().LoadFolder(std::string(GEARYARD_ASSET_DIR) + "/layouts"));
  GiftPanel& panel = Make(R"({"name": "GiftPanel", "template": "Popup",
    "components": [{"type": "GiftPanel"}],
    "children": [{"name": "contents", "children": [
      {"name": "Close", "template": "CloseButton", "position": [300, 300, 0]}]}]})");
  EXPECT_EQ(panel.gameObject().name(), "GiftPanel");
  ASSERT_NE(panel.contents, nullptr);
  EXPECT_NE(panel.gameObject().FindChild("Dimmer"), nullptr);
  // The layout's contents and the template's contents become one object: the tween comes from the
  // template, the close button from the layout.
  EXPECT_NE(panel.contents->GetComponent<engine::TweenScale>(), nullptr)
      << "the open tween comes with the template";
  panel.ButtonOpen(false);
  RunSeconds(0.5f);
  engine::GameObject* close = panel.contents->FindChild("Close");
  ASSERT_NE(close, nullptr);
  close->GetComponent<engine::UiButton>()->onClick.Invoke();
  EXPECT_EQ(Clicks(), 1);
  RunSeconds(0.5f);
  EXPECT_FALSE(panel.gameObject().activeSelf()) << "the template's close button reaches the panel";
}

TEST(PanelCoreTest, OnlyATrueFirstArgumentEarnsTheVideo) {
  struct Case {
    EventArgs args;
    bool earned;
  };
  // The first argument must hold a bool that is true. The integer 1 and the text "1" do not count,
  // an empty list earns nothing, and a second argument changes nothing.
  const std::vector<Case> cases = {
      {{}, false},
      {{std::any(false)}, false},
      {{std::any(true)}, true},
      {{std::any(1)}, false},
      {{std::any(std::string("1"))}, false},
      {{std::any(true), std::any(false)}, true},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(PanelCore::VideoEarned(cases[i].args), cases[i].earned) << "case " << i;
  }
}

}  // namespace
