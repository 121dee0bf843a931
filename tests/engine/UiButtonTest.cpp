/*
 * Drives a button with simulated taps and checks what it shows and which callbacks run. The
 * fixture puts the button on the sprite's own object, so the sprite is both the look that
 * disabling swaps and the surface a tap lands on. Callbacks write to locals captured by reference,
 * and the expectations read them once the tap has returned. One test splits the two roles by
 * pointing the look at another object.
 */
#include "engine/ui/UiButton.h"

#include "UiTestScene.h"
#include "engine/ui/UiSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::CallbackHandle;
using engine::Color;

class UiButtonTest : public UiTestScene {
 protected:
  // Must stay declared before button: members initialise in declaration order, and the button is
  // added to this sprite's object.
  engine::UiSprite& sprite = Add<engine::UiSprite>("button", {0, 0}, {300, 120});
  engine::UiButton& button = sprite.gameObject().AddComponent<engine::UiButton>();
};

TEST_F(UiButtonTest, ADisabledButtonShowsItsLookAndIgnoresClicksUntilEnabledAgain) {
  sprite.color = Color::FromRgb(0x33CC55);
  sprite.SetSpriteName("btn-green");
  button.disabledColor = Color::FromRgb(0x777777);
  button.disabledSprite = "btn-grey";
  int clicks = 0;
  button.onClick.Add([&] { ++clicks; });

  button.SetIsEnabled(false);
  EXPECT_EQ(sprite.color, Color::FromRgb(0x777777));
  EXPECT_EQ(sprite.spriteName(), "btn-grey");
  Tap({0, 0});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(engine::UiCamera::lastHit(), &sprite.gameObject())
      << "a disabled button still catches the pointer";

  button.SetIsEnabled(false);  // twice must not record the grey look as the normal one
  button.SetIsEnabled(true);
  // The green look was set after the button was added, so the button cannot have taken its normal
  // look when it was created.
  EXPECT_EQ(sprite.color, Color::FromRgb(0x33CC55));
  EXPECT_EQ(sprite.spriteName(), "btn-green");
  Tap({0, 0});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, ClickCallbacksAreRemovedByTheirHandle) {
  std::vector<std::string> calls;
  const CallbackHandle first = button.onClick.Add([&] { calls.push_back("first"); });
  const CallbackHandle second = button.onClick.Add([&] { calls.push_back("second"); });
  ASSERT_NE(first, second);

  EXPECT_TRUE(button.onClick.Remove(first));
  EXPECT_FALSE(button.onClick.Remove(first)) << "a handle removes its entry once";
  Tap({0, 0});
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
  EXPECT_TRUE(button.onClick.Contains(second));
  EXPECT_EQ(button.onClick.size(), 1u);
}

TEST_F(UiButtonTest, CallbacksMayChangeTheListWhileItIsRaised) {
  std::vector<std::string> calls;
  // Both handles exist before the callbacks because the first lambda captures them by reference
  // and reads them only when the click runs it; later is still 0 when that lambda is added.
  CallbackHandle self = 0;
  CallbackHandle later = 0;
  // Removes itself and the entry after it, and adds a new one, all during one click.
  self = button.onClick.Add([&] {
    calls.push_back("self");
    button.onClick.Remove(self);
    button.onClick.Remove(later);
    button.onClick.Add([&] { calls.push_back("added"); });
  });
  later = button.onClick.Add([&] { calls.push_back("later"); });

  Tap({0, 0});
  EXPECT_EQ(calls, (std::vector<std::string>{"self"})) << "removed entries stop at once, added ones wait";
  Tap({0, 0});
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
}

TEST_F(UiButtonTest, TheLookCanLiveOnAnotherWidget) {
  // The final false keeps the frame from catching the pointer, so only the look moves to it.
  auto& frame = Add<engine::UiSprite>("frame", {0, 0}, {10, 10}, &sprite.gameObject(), 0, false);
  frame.color = Color::FromRgb(0xFFAA00);
  button.SetTarget(&frame.gameObject());
  button.SetIsEnabled(false);
  EXPECT_EQ(frame.color, button.disabledColor);
  EXPECT_EQ(sprite.color, Color{}) << "the button's own widget keeps its colour";
}

}  // namespace
