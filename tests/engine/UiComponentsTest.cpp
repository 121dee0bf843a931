/*
 * Builds a panel from a JSON layout and checks that its fields reach the components and that the
 * methods it names get called. The fixture registers the component types, adds the layout as a
 * template and instantiates it, in that order, since the layout refers to types by name. One test
 * compares the parsed values, and another follows the whole closing chain from a tap through the
 * script and the tween back to the script. The last builds a faulty layout and reads the log.
 */
#include "engine/ui/UiComponents.h"

#include "UiTestScene.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCenterOnChild.h"
#include "engine/ui/UiGrid.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiSprite.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::Color;
using engine::GameObject;

// A panel in the game's pattern: the close button plays the body's tween backwards, whose
// end calls TweenClose by name.
class PanelScript : public engine::Component {
 public:
  // Registers the two names the layout's callbacks use. A tap on Close raises ButtonClose, which
  // starts the tween on contents; when that finishes, its own callback finds this script through
  // ".." and raises TweenClose.
  PanelScript() {
    RegisterMethod("ButtonClose", [this] {
      auto* tween = gameObject().Find("contents")->GetComponent<engine::TweenScale>();
      // Puts the tween at its end first, so that playing in reverse has the full way back to run
      // from scale 1 to 0.
      tween->SetTweenFactor(1.0f);
      tween->PlayReverse();
    });
    RegisterMethod("TweenClose", [this] { gameObject().SetActive(false); });
  }
};

class UiComponentsTest : public UiTestScene {
 protected:
  // Types must be registered before Instantiate, which creates components from the type names in
  // the template.
  UiComponentsTest() {
    engine::RegisterUiComponents(engine.components());
    engine.components().Register<PanelScript>("PanelScript");
    engine.resources().AddTemplate("Panel", nlohmann::json::parse(R"({
      "components": [{"type": "PanelScript"}],
      "children": [
        {"name": "contents", "components": [{"type": "TweenScale", "enabled": false, "fields": {
          "from": [0, 0, 1], "to": [1, 1, 1], "duration": 0.25, "delay": 0.1, "curve": "back",
          "reverseCurve": "easeIn", "style": "once", "ignoreTimeScale": true,
          "onFinished": [{"target": "..", "method": "TweenClose"}]}}]},
        {"name": "Close", "position": [300, 400, 0], "components": [
          {"type": "UiSprite", "fields": {"size": [120, 120], "pivot": "topRight", "color": "#FF336680",
            "sprite": "btn-close", "raycastTarget": true, "depth": 3, "fillDirection": "radial360",
            "fillAmount": 0.5}},
          {"type": "UiButton", "fields": {"disabledColor": [0.2, 0.2, 0.2], "isEnabled": false,
            "onClick": [{"target": "..", "method": "ButtonClose"}]}}]},
        {"name": "Label", "components": [{"type": "UiLabel", "fields": {"text": "商店", "fontSize": 64,
          "outline": 3, "outlineColor": "#202020", "alignment": "left", "shrink": false}}]},
        {"name": "List", "components": [
          {"type": "UiWidget", "fields": {"size": [600, 800], "clipChildren": true, "alpha": 0.5}},
          {"type": "UiScrollList", "fields": {"movement": "horizontal", "content": "Grid"}}],
         "children": [{"name": "Grid", "components": [
          {"type": "UiGrid", "fields": {"cellWidth": 300, "maxPerLine": 4, "arrangement": "vertical",
            "sortByName": true}},
          {"type": "UiCenterOnChild", "fields": {"springStrength": 20}}]}]}
      ]})"));
    // The panel hangs under the UI root, so its button can be tapped and its widgets are laid out
    // in root units.
    panel = engine.resources().Instantiate("Panel", scene, &uiObject);
  }
  template <class T>
  T& Get(const char* path) {
    // The path is relative to the panel, with slashes for deeper objects, as in "List/Grid".
    T* found = panel->Find(path)->GetComponent<T>();
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }

  GameObject* panel = nullptr;
};

// Covers the forms a value can take in a layout: numbers, arrays, names for enums and pivots,
// colours as text or arrays, and object paths. The name topRight, for example, becomes the pivot
// {1, 1}.
TEST_F(UiComponentsTest, LayoutsSetEveryField) {
  auto& sprite = Get<engine::UiSprite>("Close");
  EXPECT_EQ(sprite.size, (engine::Vec2{120, 120}));
  EXPECT_EQ(sprite.pivot, (engine::Vec2{1, 1}));
  // The sprite's colour is left to the next test, since the disabled button covers it from the
  // start.
  EXPECT_EQ(sprite.spriteName(), "btn-close");
  EXPECT_TRUE(sprite.raycastTarget);
  EXPECT_EQ(sprite.depth, 3);
  EXPECT_EQ(sprite.fill.direction, engine::UiFillDirection::Radial360);
  EXPECT_FLOAT_EQ(sprite.fill.amount, 0.5f);

  auto& label = Get<engine::UiLabel>("Label");
  EXPECT_EQ(label.text(), "商店");
  EXPECT_FLOAT_EQ(label.fontSize(), 64);
  EXPECT_FLOAT_EQ(label.outlineWidth(), 3);
  EXPECT_EQ(label.outlineColor(), Color::FromRgb(0x202020));
  EXPECT_EQ(label.alignment, engine::UiLabel::Alignment::Left);
  EXPECT_FALSE(label.shrinkToFit());

  auto& tween = Get<engine::TweenScale>("contents");
  EXPECT_FALSE(tween.enabled());
  EXPECT_EQ(tween.from, (engine::Vec3{0, 0, 1}));
  EXPECT_FLOAT_EQ(tween.duration, 0.25f);
  EXPECT_FLOAT_EQ(tween.delay, 0.1f);
  EXPECT_EQ(tween.curve, engine::TweenCurve::Back);
  EXPECT_EQ(tween.reverseCurve, engine::TweenCurve::EaseIn);
  EXPECT_TRUE(tween.ignoreTimeScale);
  EXPECT_EQ(tween.onFinished.size(), 1u);

  auto& view = Get<engine::UiWidget>("List");
  EXPECT_TRUE(view.clipChildren);
  EXPECT_FLOAT_EQ(view.alpha, 0.5f);
  auto& list = Get<engine::UiScrollList>("List");
  EXPECT_EQ(list.movement, engine::UiScrollList::Movement::Horizontal);
  // The layout gives the content as "Grid", looked up from the list's own object; the full path
  // from the panel finds the same object.
  EXPECT_EQ(list.content(), panel->Find("List/Grid"));
  auto& grid = Get<engine::UiGrid>("List/Grid");
  EXPECT_FLOAT_EQ(grid.cellWidth, 300);
  EXPECT_EQ(grid.maxPerLine, 4);
  EXPECT_EQ(grid.arrangement, engine::UiGrid::Arrangement::Vertical);
  EXPECT_TRUE(grid.sortByName);
  EXPECT_FLOAT_EQ(Get<engine::UiCenterOnChild>("List/Grid").springStrength, 20);
  // An unknown type or field value would have been logged, so an empty log means the whole layout
  // was understood.
  EXPECT_TRUE(log.errorLines().empty());
}

// Takes the button from disabled to enabled with the same tap, so the only difference between the
// two outcomes is its state.
TEST_F(UiComponentsTest, ButtonsAndTweensCallTheMethodsTheLayoutNames) {
  auto& sprite = Get<engine::UiSprite>("Close");
  auto& button = Get<engine::UiButton>("Close");
  EXPECT_FALSE(button.isEnabled());
  EXPECT_EQ(sprite.color, (Color{0.2f, 0.2f, 0.2f, 1}))
      << "disabled from the start, over the sprite's own colour";
  // The button hangs by its top right corner from (300, 400) and is 120 units square, so it covers
  // x 180 to 300 and y 280 to 400, and this point is its centre.
  Tap({240, 340});
  runner.RunFrames(30);
  EXPECT_TRUE(panel->activeSelf()) << "a disabled button does nothing";

  button.SetIsEnabled(true);
  // The layout's "#FF336680" ends in its alpha: hex 80 is 128, so 128 / 255. It shows that the
  // colour from the layout was kept while the grey covered it.
  EXPECT_EQ(sprite.color, Color::FromRgb(0xFF3366, 128 / 255.0f));
  Tap({240, 340});
  // Closing takes 0.1 s of delay and 0.25 s of motion. These 5 frames fall short of that 0.35 s;
  // the 20 after them go past it.
  runner.RunFrames(5);
  EXPECT_TRUE(panel->activeSelf()) << "the closing tween waits out its delay first";
  runner.RunFrames(20);
  EXPECT_FALSE(panel->activeSelf()) << "the tween's end called TweenClose on the panel";
}

// Puts one fault in each of three components. The object must still be built with all its
// components, because a bad value costs only its own field.
TEST_F(UiComponentsTest, BadValuesAreLoggedAndTheDefaultKept) {
  GameObject& built = engine.resources().Build(nlohmann::json::parse(R"({"name": "Odd", "components": [
      {"type": "UiGrid", "fields": {"arrangement": "diagonal"}},
      {"type": "UiSprite", "fields": {"color": "red"}},
      {"type": "UiEventTrigger", "fields": {"onClick": [{"target": "Nowhere", "method": "X"}]}}]})"),
                                               scene, &uiObject);
  EXPECT_EQ(built.GetComponent<engine::UiGrid>()->arrangement, engine::UiGrid::Arrangement::Horizontal);
  EXPECT_EQ(built.GetComponent<engine::UiSprite>()->color, Color{});
  // The message names the field and the object's full path, which is how a faulty layout is
  // traced.
  EXPECT_TRUE(log.HasError("bad value for arrangement on UI Root/Odd"));
  EXPECT_TRUE(log.HasError("bad value for color on UI Root/Odd"));
  EXPECT_TRUE(log.HasError("missing object Nowhere"));
}

}  // namespace
