/*
 * Checks the UI's coordinate system, its collected widget list and the pixels it draws. The scale
 * tests build their own engine for several display sizes; the layout tests use the shared scene
 * and do the sums by hand. The drawing tests render that scene offscreen, then sample single
 * points where just one rule decides the colour. Draw and At belong together there: one fixes the
 * picture's size and background, the other turns UI units into its pixels.
 */
#include "engine/ui/UiRoot.h"

#include "UiTestScene.h"
#include "engine/platform/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiTexture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::GameObject;
using engine::Pixel;
using engine::UiSprite;
using engine::UiWidget;
using engine::Vec2;

// A display size in pixels.
struct ScreenCase {
  int width, height;
};

class UiScaleTest : public ::testing::TestWithParam<ScreenCase> {};

// The height is the fixed side. A 1080 by 1920 display is 1080 units wide at 1 pixel a unit, while
// 1920 by 1080 is about 3413 units wide at 0.5625 pixels a unit.
TEST_P(UiScaleTest, TheHeightIs1920UnitsAndTheWidthFollowsTheAspectRatio) {
  const ScreenCase c = GetParam();
  engine::HeadlessDisplay display(c.width, c.height);
  engine::Engine engine(display, ".");
  auto& root = engine.scene().CreateObject("UI Root").AddComponent<engine::UiRoot>();
  const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);

  EXPECT_FLOAT_EQ(root.size().y, 1920);
  EXPECT_FLOAT_EQ(root.size().x, 1920 * w / h);
  EXPECT_FLOAT_EQ(root.pixelsPerUnit(), h / 1920);
  const Vec2 topLeft = root.ScreenToUi({0, 0});
  EXPECT_FLOAT_EQ(topLeft.x, -root.size().x / 2);
  EXPECT_FLOAT_EQ(topLeft.y, 960) << "y points up";
  const Vec2 centre = root.ScreenToUi({w / 2, h / 2});
  EXPECT_NEAR(centre.x, 0, 1e-3);
  EXPECT_NEAR(centre.y, 0, 1e-3);
  // The point lies off centre on both axes by different amounts, so a swapped or mirrored axis
  // would not come back to where it started.
  const Vec2 back = root.UiToScreen(root.ScreenToUi({w * 0.3f, h * 0.8f}));
  EXPECT_NEAR(back.x, w * 0.3f, 1e-2);
  EXPECT_NEAR(back.y, h * 0.8f, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Screens, UiScaleTest,
                         ::testing::Values(ScreenCase{540, 1170}, ScreenCase{1080, 1920},
                                           ScreenCase{1536, 2048}, ScreenCase{1920, 1080}));

class UiRootTest : public UiTestScene {};

// The expected sums start from 540 and 960, the screen's centre in pixels, at one pixel a unit.
// The tag's anchor is (10, 0) doubled and moved by (100, 50), giving (120, 50); y is subtracted
// because screen y runs down. Its 40 by 20 size doubles to 80 by 40.
TEST_F(UiRootTest, ScreenRectsFollowPivotsAndParentsAndUniteChildren) {
  GameObject& parent = scene.CreateObject("parent", &uiObject);
  parent.transform().localPosition = {100, 50, 0};
  parent.transform().localScale = {2, 2, 1};
  UiWidget& tag = Add("tag", {10, 0}, {40, 20}, &parent);
  tag.pivot = {0, 1};  // hangs below and right of its position

  auto rect = root.ScreenRect(&tag.gameObject());
  ASSERT_TRUE(rect.has_value());
  EXPECT_FLOAT_EQ(rect->x, 540 + 120);
  EXPECT_FLOAT_EQ(rect->y, 960 - 50);
  EXPECT_FLOAT_EQ(rect->w, 80);
  EXPECT_FLOAT_EQ(rect->h, 40);

  // Doubled and moved, this one covers x 0 to 40 and y -50 to -10. The tag covers x 120 to 200 and
  // y 10 to 50, so the box around both is x 0 to 200 and y -50 to 50.
  Add("other", {-40, -40}, {20, 20}, &parent);
  rect = root.ScreenRect(&parent);
  ASSERT_TRUE(rect.has_value()) << "an object without a widget gets the box of those below it";
  EXPECT_FLOAT_EQ(rect->x, 540 + 100 - 100);
  EXPECT_FLOAT_EQ(rect->x + rect->w, 540 + 200);
  EXPECT_FLOAT_EQ(rect->y, 960 - 50);
  EXPECT_FLOAT_EQ(rect->y + rect->h, 960 - 50 + 100);

  tag.gameObject().SetActive(false);
  // Hidden objects and objects with no widget below them yield no rectangle, so callers must check
  // the result before using it.
  EXPECT_FALSE(root.ScreenRect(&tag.gameObject()).has_value());
  EXPECT_FALSE(root.ScreenRect(&scene.CreateObject("empty", &uiObject)).has_value());
}

// The panel gives 0.5 × 0.8 = 0.4, the product of its alpha and its colour's alpha, and the icon
// halves that to 0.2. The group without a widget and the disabled widget both hand on what they
// got, while a hidden object ends its branch.
TEST_F(UiRootTest, AlphaMultipliesDownTheTree) {
  UiWidget& panel = Add("panel", {0, 0}, {10, 10});
  panel.alpha = 0.5f;
  panel.color.a = 0.8f;
  GameObject& group = scene.CreateObject("group", &panel.gameObject());  // no widget: passes it on
  UiWidget& icon = Add("icon", {0, 0}, {10, 10}, &group);
  icon.alpha = 0.5f;
  UiWidget& off = Add("off", {0, 0}, {10, 10}, &icon.gameObject());
  off.SetEnabled(false);
  UiWidget& badge = Add("badge", {0, 0}, {10, 10}, &off.gameObject());
  Add("hidden", {0, 0}, {10, 10}, &panel.gameObject()).gameObject().SetActive(false);

  std::vector<engine::UiRoot::Entry> entries;
  // Entries come in tree order here, since the widgets share one depth.
  root.Collect(entries);
  ASSERT_EQ(entries.size(), 3u) << "disabled widgets and hidden objects are left out";
  EXPECT_EQ(entries[0].widget, &panel);
  EXPECT_FLOAT_EQ(entries[0].alpha, 0.4f);
  EXPECT_EQ(entries[1].widget, &icon);
  EXPECT_FLOAT_EQ(entries[1].alpha, 0.2f);
  EXPECT_EQ(entries[2].widget, &badge);
  EXPECT_FLOAT_EQ(entries[2].alpha, 0.2f) << "a disabled widget passes its parent's alpha through";
}

// Drawing into a 540×960 picture: half a pixel per UI unit, the centre at (270, 480).
class UiDrawTest : public UiTestScene {
 protected:
  // Stops a test before its body when no offscreen renderer could be made, since Draw dereferences
  // it.
  void SetUp() override { ASSERT_NE(renderer, nullptr); }
  // Clears to opaque black first, so a second draw in the same test shows nothing of the one
  // before, and an untouched pixel equals kBlack.
  engine::Image Draw() {
    renderer->Clear({0, 0, 0, 1});
    root.Draw(*renderer);
    return renderer->ReadPixels();
  }
  // Flips y, because UI units point up and picture rows run down: the point (100, 300) is read
  // from pixel (320, 330).
  static Pixel At(const engine::Image& image, Vec2 ui) {
    return image.at(static_cast<int>(270 + ui.x / 2), static_cast<int>(480 - ui.y / 2));
  }
  UiSprite& Block(const std::string& name, Vec2 at, Vec2 size, uint32_t rgb, int depth = 0) {
    UiSprite& s = Add<UiSprite>(name, at, size, nullptr, depth);
    s.color = Color::FromRgb(rgb);
    return s;
  }

  std::unique_ptr<engine::Renderer> renderer = engine::Renderer::CreateOffscreen(540, 960);
};

constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};

// Red covers x -200 to 200, blue 0 to 400 and green -400 to 0. At 100 red meets blue, at -100 red
// meets green, and 300 has blue alone.
TEST_F(UiDrawTest, DrawsByDepthThenTreeOrder) {
  Block("red", {0, 0}, {400, 400}, 0xFF0000, 1);
  Block("blue", {200, 0}, {400, 400}, 0x0000FF, 0);
  Block("green", {-200, 0}, {400, 400}, 0x00FF00, 1);
  const engine::Image image = Draw();
  EXPECT_EQ(At(image, {100, 0}), kRed) << "depth 1 covers depth 0 although drawn earlier in the tree";
  EXPECT_EQ(At(image, {300, 0}), kBlue);
  EXPECT_EQ(At(image, {-100, 0}), kGreen) << "equal depths: the later one is on top";
  EXPECT_EQ(At(image, {0, 300}), kBlack);
}

TEST_F(UiDrawTest, AlphaDownTheTreeBlendsTheDrawnColour) {
  UiWidget& group = Add("group", {0, 0}, {10, 10});
  group.alpha = 0.5f;
  Block("white", {0, 0}, {200, 200}, 0xFFFFFF).gameObject().SetParent(&group.gameObject(), false);
  // White at half alpha over black is 127.5, so the tolerance takes in rounding either way.
  EXPECT_NEAR(At(Draw(), {0, 0}).r, 128, 2);
}

TEST_F(UiDrawTest, FillsShowPartOfThePicture) {
  UiSprite& bar = Block("bar", {0, 0}, {800, 400}, 0xFF0000);
  // The bar spans x -400 to 400 and y -200 to 200, so half of it ends at the centre line and the
  // sample points lie well clear of the edge.
  bar.fill.amount = 0.5f;
  engine::Image image = Draw();
  EXPECT_EQ(At(image, {-200, 0}), kRed);
  EXPECT_EQ(At(image, {200, 0}), kBlack) << "a horizontal fill grows from the left";

  bar.fill.direction = engine::UiFillDirection::Vertical;
  bar.fill.invert = true;
  image = Draw();
  EXPECT_EQ(At(image, {0, 150}), kRed);
  EXPECT_EQ(At(image, {0, -150}), kBlack) << "inverted, a vertical fill grows from the top";

  // Replaces the whole fill, which also drops the invert flag set above.
  bar.fill = {engine::UiFillDirection::Radial360, 0.25f, false};
  image = Draw();
  EXPECT_EQ(At(image, {300, 150}), kRed);
  EXPECT_EQ(At(image, {-300, 150}), kBlack) << "clockwise from the top: the top right quarter";
  EXPECT_EQ(At(image, {300, -150}), kBlack);

  // Now 216 degrees clockwise from the top: the lower right point is well within that, and the one
  // just below the left axis, at more than 260 degrees, is not.
  bar.fill.amount = 0.6f;
  image = Draw();
  EXPECT_EQ(At(image, {300, -150}), kRed);
  EXPECT_EQ(At(image, {-300, -20}), kBlack);
}

TEST_F(UiDrawTest, TexturesShowTheirPartOfAPicture) {
  engine::Image picture(2, 1);
  picture.at(0, 0) = kRed;
  picture.at(1, 0) = kBlue;
  auto& texture = Add<engine::UiTexture>("picture", {0, 0}, {400, 200});
  // The rectangle is a fraction of the picture: start at x 0.5 and take half the width and the
  // full height, which is the blue pixel alone.
  texture.SetTexture(renderer->CreateTexture(picture), {0.5f, 0, 0.5f, 1});
  EXPECT_EQ(At(Draw(), {-150, 0}), kBlue) << "only the right half of the picture, stretched";

  texture.SetTexture(texture.texture());
  texture.fill.amount = 0.5f;
  // With half filled from the right, only x 0 to 200 of the widget is drawn.
  texture.fill.invert = true;
  const engine::Image image = Draw();
  EXPECT_EQ(At(image, {150, 0}), kBlue);
  EXPECT_EQ(At(image, {-150, 0}), kBlack) << "filled from the right";
}

// The view ends at x = 200 while the row runs on to 400, so x = 300 is inside the row but clipped.
// The other block sits beside the view and not under it, and spans x 400 to 500.
TEST_F(UiDrawTest, ClippingWidgetsHideWhatLiesOutside) {
  UiWidget& view = Add("view", {0, 0}, {400, 400});
  view.clipChildren = true;
  Block("row", {0, 0}, {800, 200}, 0x00FF00).gameObject().SetParent(&view.gameObject(), false);
  Block("outside", {450, 0}, {100, 200}, 0x0000FF);
  const engine::Image image = Draw();
  EXPECT_EQ(At(image, {150, 0}), kGreen);
  EXPECT_EQ(At(image, {300, 0}), kBlack);
  EXPECT_EQ(At(image, {450, 0}), kBlue) << "the clip ends with the view's children";
}

TEST_F(UiDrawTest, SlicedSpritesKeepTheirBorders) {
  // A 30×30 picture: a red border of 10 pixels around a green middle.
  engine::Image picture(30, 30);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      const bool border = x < 10 || y < 10 || x >= 20 || y >= 20;
      picture.at(x, y) = border ? Pixel{255, 0, 0, 255} : Pixel{0, 255, 0, 255};
    }
  }
  engine::SpriteAtlas atlas;
  // The rectangle covers the full picture, and the four tens are its border widths, matching the
  // red frame painted above.
  atlas.Add("panel", {renderer->CreateTexture(picture), {0, 0, 30, 30}, 10, 10, 10, 10});
  root.SetAtlas(&atlas);
  UiSprite& panel = Add<UiSprite>("panel", {0, 0}, {400, 200});
  panel.SetSpriteName("panel");

  engine::Image image = Draw();
  // The panel runs from x -200 to 200, so this is 4 units in from the left edge and the next point
  // 24. Plain stretching would widen the border to 10 / 30 of 400, about 133 units, and turn the
  // second point red.
  EXPECT_EQ(At(image, {-196, 0}), kRed) << "inside the 10-unit border";
  EXPECT_EQ(At(image, {-176, 0}), kGreen) << "stretched, the border would reach 133 units in";
  EXPECT_EQ(At(image, {0, 96}), kRed);
  EXPECT_EQ(At(image, {0, 0}), kGreen);

  panel.pixelPerfect = true;
  image = Draw();
  EXPECT_EQ(At(image, {0, 0}), kGreen);
  // At 30 units the sprite reaches only 15 from the centre, although its size is still 400.
  EXPECT_EQ(At(image, {-40, 0}), kBlack) << "pixel-perfect: 30 units wide";

  panel.SetSpriteName("missing");
  EXPECT_EQ(At(Draw(), {0, 0}), kBlack) << "an unknown sprite draws nothing";
}

// A label whose text changes every frame (a counter) fills the renderer's text pages until
// they are emptied and filled again; each text it shows on the way draws exactly what the same
// label draws in a renderer that never showed another: plain, outlined, Chinese, tinted and
// see-through, at sizes that pop up and back.
TEST_F(UiDrawTest, ALabelChangingItsTextEveryFrameDrawsWhatAFreshOneDraws) {
  // A texture of 0 means no text could be made; the test has nothing to compare then.
  if (renderer->TextTexture("x", 20, {1, 1, 1, 1}) == 0) GTEST_SKIP() << "no font on this machine";
  // Draws only the cases' texts and never the counter's, so its pages are not churned.
  auto fresh = engine::Renderer::CreateOffscreen(540, 960);
  auto& label = Add<engine::UiLabel>("label", {0, 0}, {900, 300});
  // Reads the picture before Present ends the frame. Both renderers go through here with the same
  // label and root, so only their text caches can make the pictures differ.
  const auto drawn = [&](engine::Renderer& into) {
    into.Clear({0.1f, 0.2f, 0.3f, 1});
    root.Draw(into);
    const engine::Image image = into.ReadPixels();
    into.Present();
    return image;
  };
  struct Case {
    const char* text;
    float fontSize, outline;
    uint32_t color;
    float alpha, scale;
  };
  const Case cases[] = {
      {"1,234", 80, 0, 0xFFFFFF, 1, 1},          {"金币 9,999", 80, 4, 0xFFDD00, 1, 1},
      {"Level 12", 60, 3, 0xFFFFFF, 0.5f, 1},    {"完成任务，领取奖励！", 48, 2, 0x80FF80, 1, 1},
      {"+12.5K", 100, 5, 0xFF9A1F, 0.75f, 1.2f}, {"Tap to Te AVA", 40, 0, 0xFFFFFF, 1, 0.9f},
  };
  // Kept outside count so that the numbers go on from call to call and do not start over.
  int frame = 0;
  // A counter running through new texts: enough to empty every page again, not enough to push
  // the case's text out of the cache, so it is asked again from a page filled since.
  const auto count = [&](int texts) {
    label.SetFontSize(200);  // one a page: the pages fill fast
    label.SetOutline(3, Color::FromRgb(0x1B1240));
    label.color = Color::FromRgb(0xFFFFFF);
    label.gameObject().transform().localScale = {1, 1, 1};
    for (int i = 0; i < texts; ++i, ++frame) {
      // The two constants share no factor, so texts do not repeat within the run: frame 1 gives
      // 1000003, frame 10 gives 39. The product must fit an int, which holds up to frame 2147; six
      // cases of 5 + 40 texts stop at 270.
      label.SetText(std::to_string(1000003 * frame % 9999991));
      drawn(*renderer);
    }
  };
  for (const Case& c : cases) {
    for (const char* when : {"first", "again"}) {
      // Wrapped in std::string to compare the characters, since comparing two char pointers would
      // compare addresses. The long run of 40 comes after the case's text has been drawn once.
      count(when == std::string("first") ? 5 : 40);
      SCOPED_TRACE(std::string(c.text) + ", " + when);
      // Sets everything count changed, or the case would be drawn with the counter's size,
      // outline, colour or scale.
      label.SetText(c.text);
      label.SetFontSize(c.fontSize);
      label.SetOutline(c.outline, Color::FromRgb(0x1B1240));
      label.color = Color::FromRgb(c.color);
      // Comes after the colour is assigned, because that assignment replaces the alpha as well.
      label.color.a = c.alpha;
      label.gameObject().transform().localScale = {c.scale, c.scale, 1};
      const engine::Image churned = drawn(*renderer);
      const engine::Image expected = drawn(*fresh);
      int differ = 0, ink = 0;
      for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
          differ += churned.at(x, y) != expected.at(x, y);
          // The pixel is the background colour from drawn in bytes: 0.1, 0.2 and 0.3 of 255 round
          // to 26, 51 and 77. The two must change together.
          ink += expected.at(x, y) != Pixel{26, 51, 77, 255};
        }
      }
      EXPECT_EQ(differ, 0);
      // Guards the comparison above: two empty pictures would match as well.
      EXPECT_GT(ink, 200) << "the text is there";
    }
  }
}

TEST_F(UiDrawTest, LongTextShrinksIntoItsBox) {
  if (renderer->TextTexture("x", 20, {1, 1, 1, 1}) == 0) GTEST_SKIP() << "no font on this machine";
  auto& label = Add<engine::UiLabel>("label", {0, 0}, {300, 100});
  label.SetText("Not enough $$, play and earn $37.5 or more");
  label.SetFontSize(80);
  label.SetOutline(3, {0, 0, 0, 1});
  label.color = Color::FromRgb(0xFFDD00);

  auto inkOutside = [](const engine::Image& image, float halfW, float halfH, int& inside) {
    int outside = 0;
    inside = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // Tells the yellow letters, whose red is 255, from the black outline and background, whose
        // red is 0. The outline is therefore not counted.
        if (image.at(x, y).r < 100) continue;
        // Allows one pixel beyond the box for smoothed edges.
        const bool in = std::abs(x - 270) <= halfW + 1 && std::abs(y - 480) <= halfH + 1;
        (in ? inside : outside)++;
      }
    }
    return outside;
  };
  int inside = 0;
  // The 300 by 100 unit box is 150 by 50 pixels at half scale, so 75 by 25 each way from the
  // centre. The call also resets and fills inside for the check that follows.
  EXPECT_EQ(inkOutside(Draw(), 75, 25, inside), 0);
  EXPECT_GT(inside, 50) << "the text is there";

  label.SetShrinkToFit(false);
  // Shows that the text really is too long for the box at this size, so the zero above is owed to
  // shrinking.
  EXPECT_GT(inkOutside(Draw(), 75, 25, inside), 0) << "without shrinking it runs over";
}

}  // namespace

namespace {

// Two screens: the first holds a high depth, the second a low one; the second still covers it.
TEST_F(UiDrawTest, ScreensStackInTheirOrderWhateverTheDepthsWithin) {
  engine::GameObject& lower = scene.CreateObject("Lower", &uiObject);
  lower.AddComponent<engine::UiScreen>();
  engine::GameObject& upper = scene.CreateObject("Upper", &uiObject);
  upper.AddComponent<engine::UiScreen>();
  UiSprite& red = Add<UiSprite>("red", {0, 0}, {400, 400}, &lower, 50);
  red.color = Color::FromRgb(0xFF0000);
  UiSprite& blue = Add<UiSprite>("blue", {200, 0}, {400, 400}, &upper, 0);
  blue.color = Color::FromRgb(0x0000FF);
  UiSprite& green = Add<UiSprite>("green", {-200, 0}, {400, 400}, &upper, 1);
  green.color = Color::FromRgb(0x00FF00);
  engine::Image image = Draw();
  EXPECT_EQ(At(image, {100, 0}), kBlue) << "the later screen covers the earlier one's depth 50";
  EXPECT_EQ(At(image, {-100, 0}), kGreen);
  EXPECT_EQ(camera.Raycast(Screen({100, 0})), &blue.gameObject()) << "and is hit first";

  // Index 1 is the last place of the two, so only the order among siblings changes; the depths
  // stay as they were.
  lower.SetSiblingIndex(1);
  image = Draw();
  EXPECT_EQ(At(image, {100, 0}), kRed) << "moved last, the first screen is on top";
}

}  // namespace
