#pragma once
// Makes every widget, UI helper and tween available to layout files by its type name.
namespace engine {

class ComponentRegistry;

// Registers UiRoot, UiCamera, UiWidget, UiSprite, UiTexture, UiLabel, UiButton,
// UiEventTrigger, UiGrid, UiScrollList, UiCenterOnChild, TweenPosition, TweenScale,
// TweenRotation, TweenAlpha, TweenColor and UIFollowTarget.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
