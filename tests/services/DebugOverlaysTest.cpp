/*
 * Checks the debug overlays: how log text is cut, which colour a frame rate gets, where the pieces
 * lie on the screen and what their buttons do. The fixture draws them offscreen through a real
 * ImGui layer, and each step is one GUI pass followed by one engine frame. Clicks aim at
 * rectangles taken from LayoutDebugOverlays, and their effect is read from the testers' state and
 * from the calls recorded by the fake bridge and mediation.
 */
#include "services/ServicesComponents.h"

#include "engine/platform/ImGuiLayer.h"
#include "engine/platform/Renderer.h"
#include "services/AdMediationTester.h"
#include "services/DebugGui.h"
#include "services/DebugOverlayLayout.h"
#include "services/HUDFPS.h"
#include "services/ServicesFixture.h"
#include "services/TallyhopTester.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(TallyhopTesterTest, LogLinesAreCutAfter65CharactersThenEvery50) {
  struct Case {
    size_t length;
    std::vector<size_t> pieces;
  };
  // The first piece holds up to 65 characters and later ones up to 50, so 125 becomes 65 + 50 +
  // 10. At 115 the cut falls on the very end and no empty piece may follow; empty text gives no
  // piece.
  for (const Case& c :
       {Case{0, {}}, Case{65, {65}}, Case{66, {65, 1}}, Case{115, {65, 50}}, Case{125, {65, 50, 10}}}) {
    SCOPED_TRACE(c.length);
    std::vector<size_t> lengths;
    for (const std::string& piece : TallyhopTester::SpritStr(std::string(c.length, 'a'), 65)) {
      lengths.push_back(piece.size());
    }
    EXPECT_EQ(lengths, c.pieces);
  }
}

TEST(TallyhopTesterTest, ChineseTextIsCutBetweenCharacters) {
  std::string text;
  // This character takes three bytes in UTF-8, so the limit has to count characters: 70 of them
  // split into 65 and 5, which is 195 and 15 bytes. A cut after 65 bytes would fall inside a
  // character.
  for (int i = 0; i < 70; ++i) text += "车";
  const std::vector<std::string> pieces = TallyhopTester::SpritStr(text, 65);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].size(), 65u * 3);
  EXPECT_EQ(pieces[1].size(), 5u * 3);
}

TEST(HUDFPSTest, TheColourSaysHowSmoothTheGameRuns) {
  const engine::Color green{0, 1, 0, 1}, red{1, 0, 0, 1};
  // 30 itself is still green, below it comes red, and at 10 a third colour takes over.
  EXPECT_EQ(HUDFPS::ColorFor(60.0f), green);
  EXPECT_EQ(HUDFPS::ColorFor(30.0f), green);
  EXPECT_EQ(HUDFPS::ColorFor(29.9f), red);
  EXPECT_EQ(HUDFPS::ColorFor(10.5f), red);
  EXPECT_NE(HUDFPS::ColorFor(10.0f), red);
  EXPECT_NE(HUDFPS::ColorFor(10.0f), green);
}

// The overlays drawn offscreen through the real GUI pass, driven by the pointer.
class DebugOverlaysTest : public ServicesFixture {
 protected:
  void SetUp() override {
    renderer = engine::Renderer::CreateOffscreen(display.width(), display.height());
    ASSERT_NE(renderer, nullptr);
    // The layer's font is given the glyphs the overlays need; the last test checks the captions
    // against it.
    layer = std::make_unique<engine::ImGuiLayer>(engine::ImGuiLayer::kCjkFont, 25.0f, DebugOverlayGlyphs());
    overlays = &CreateDebugOverlays(scene());
    // One full step runs before the test begins, so its first click does not meet overlays that
    // were never drawn.
    Step();
  }
  void TearDown() override {
    // The overlays are destroyed, and a frame is run, while the GUI layer still exists; the base
    // fixture is torn down last.
    scene().Destroy(overlays);
    RunFrames(1);
    layer.reset();
    ServicesFixture::TearDown();
  }

  // One frame as the window runs it: the GUI pass draws, then the engine steps.
  void Step() {
    layer->Draw(*renderer);
    RunFrames(1);
  }
  // ImGui finds the hovered item from frames already drawn and fires a button on release. So the
  // pointer first rests over the target, and press and release get a frame each; sent together
  // they could be missed. The last step lets the effect of the click be drawn.
  void Click(engine::Vec2 at) {
    engine::Input& input = engine().input();
    input.PointerMove(at);
    Step();
    Step();
    input.PointerDown(at);
    Step();
    input.PointerUp(at);
    Step();
    Step();
  }
  float height() const { return static_cast<float>(display.height()); }
  float width() const { return static_cast<float>(display.width()); }
  DebugOverlayLayout layout() const { return LayoutDebugOverlays({width(), height()}); }
  static engine::Vec2 Centre(const engine::RectF& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<engine::ImGuiLayer> layer;
  engine::GameObject* overlays = nullptr;
};

TEST_F(DebugOverlaysTest, TheTallyhopTesterOpensItsButtonsAndCallsTheBridge) {
  TallyhopTester& tester = *overlays->GetComponent<TallyhopTester>();
  EXPECT_FALSE(tester.display);
  Click(Centre(layout().publisherToggle));
  EXPECT_TRUE(tester.display);

  // The toggle has to be clicked first, since these rows belong to the opened tester.
  Click(Centre(layout().publisherRows[1][2]));  // "Open Window Ads"
  const std::vector<JavaCall> calls = bridge.CallsTo("ShowWindowADVideo");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argStrings(), (std::vector<std::string>{"0", "0", "0.4", "0.4"}));
  EXPECT_NE(tester.debugMsg.find("create receive:TallyhopSDK_Callback_Object"), std::string::npos)
      << "the tester shows the log";
}

TEST_F(DebugOverlaysTest, TheMediationTesterStartsTheSdk) {
  AdMediationTester& tester = *overlays->GetComponent<AdMediationTester>();
  Click(Centre(layout().mediationToggle));
  EXPECT_TRUE(tester.disPlayGUI);
  Click(Centre(layout().mediationButtons[0]));  // "初始化SDK"
  EXPECT_EQ(mediation.Count("Initialize 0"), 1);
  EXPECT_TRUE(log.HasInfo("set android id  is:"));
}

TEST_F(DebugOverlaysTest, ThePointerOverAnOverlayIsNotTheGames) {
  // Whether the GUI wants the pointer is settled during its own frames, so two steps pass before
  // the flag is read.
  engine().input().PointerMove(Centre(layout().publisherToggle));
  Step();
  Step();
  EXPECT_TRUE(layer->capturesInput());
  // The middle of the screen is free of overlays while both testers are closed, so the pointer
  // belongs to the game there.
  engine().input().PointerMove({width() / 2, height() / 2});
  Step();
  Step();
  EXPECT_FALSE(layer->capturesInput());
}

// Tapping "Login" once ran the mediation tester's banner button that lay over it.
TEST_F(DebugOverlaysTest, WithBothTestersOpenEachButtonDoesItsOwnThing) {
  Click(Centre(layout().publisherToggle));
  Click(Centre(layout().mediationToggle));
  ASSERT_TRUE(overlays->GetComponent<TallyhopTester>()->display);
  ASSERT_TRUE(overlays->GetComponent<AdMediationTester>()->disPlayGUI);
  Click(Centre(layout().publisherRows[0][1]));  // "Login"
  EXPECT_EQ(bridge.CallsTo("GuestLogin").size(), 1u);
  // Compares the whole list of calls and not a single count, so that no other mediation button can
  // have fired either.
  EXPECT_EQ(mediation.calls, std::vector<std::string>{}) << "no mediation button under it";
  Click(Centre(layout().mediationButtons[1]));  // "展示Banner广告"
  EXPECT_EQ(mediation.Count("ShowBanner " + overlays->GetComponent<AdMediationTester>()->showBannerADPlaceId),
            1);
  // Still one: the click on the mediation button must not reach the publisher's buttons in turn.
  EXPECT_EQ(bridge.CallsTo("GuestLogin").size(), 1u);
}

TEST_F(DebugOverlaysTest, WhileAVideoShowsTheOverlaysTakeNoInput) {
  bool videoShowing = true;
  // The blocker is static and refers to a local variable, so it has to be taken away before this
  // test returns.
  DebugGui::SetInputBlocker([&videoShowing] { return videoShowing; });
  Click(Centre(layout().publisherToggle));
  EXPECT_FALSE(overlays->GetComponent<TallyhopTester>()->display);
  engine().input().PointerMove(Centre(layout().publisherToggle));
  Step();
  Step();
  EXPECT_FALSE(layer->capturesInput()) << "the pointer is not the overlay's either";

  videoShowing = false;
  Click(Centre(layout().publisherToggle));
  EXPECT_TRUE(overlays->GetComponent<TallyhopTester>()->display);
  // Removes the blocker; left in place, it would read videoShowing after that variable is gone.
  DebugGui::SetInputBlocker({});
}

// Every supported screen size: each piece whole on the screen, none over another.
TEST(DebugOverlayLayoutTest, NoPieceCoversAnotherOrLeavesTheScreen) {
  for (const engine::Vec2 screen :
       {engine::Vec2{540, 1170}, engine::Vec2{720, 1280}, engine::Vec2{1080, 1920}, engine::Vec2{1080, 2340},
        engine::Vec2{1440, 3120}}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    const std::vector<engine::RectF> all = LayoutDebugOverlays(screen).All();
    for (size_t i = 0; i < all.size(); ++i) {
      const engine::RectF& a = all[i];
      EXPECT_GT(a.w, 0.0f) << i;
      EXPECT_GT(a.h, 0.0f) << i;
      EXPECT_GE(a.x, 0.0f) << i;
      EXPECT_GE(a.y, 0.0f) << i;
      // The small allowance covers float rounding when positions and sizes are added up.
      EXPECT_LE(a.x + a.w, screen.x + 0.01f) << i;
      EXPECT_LE(a.y + a.h, screen.y + 0.01f) << i;
      // Starting at i + 1 tests each pair once and keeps a piece from being compared with itself.
      for (size_t j = i + 1; j < all.size(); ++j) {
        const engine::RectF& b = all[j];
        // Two pieces are apart when one ends at or before the start of the other on either axis.
        // Touching edges are allowed: a piece from x 0 to 100 and one starting at 100 do not
        // overlap.
        const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
        EXPECT_TRUE(apart) << i << " and " << j;
      }
    }
  }
}

TEST_F(DebugOverlaysTest, EveryChineseCaptionHasItsGlyphs) {
  const ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
  for (const char* caption : {AdMediationTester::kInitCaption, AdMediationTester::kBannerCaption,
                              AdMediationTester::kInterstitialCaption, AdMediationTester::kRewardCaption,
                              AdMediationTester::kDebugCaption, AdMediationTester::kClearCaption}) {
    SCOPED_TRACE(caption);
    for (const char* p = caption; *p;) {
      unsigned int c = 0;
      // Decodes one UTF-8 character and moves on by its length in bytes; the null end pointer
      // means that the text ends at its zero byte.
      p += ImTextCharFromUtf8(&c, p, nullptr);
      // The plain FindGlyph would return the replacement glyph for a missing character and so hide
      // the gap; this one returns null.
      EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr) << c;
    }
  }
}

}  // namespace
