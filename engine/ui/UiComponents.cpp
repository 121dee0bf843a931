/*
 * Ties the type names written in layout files to the component classes they stand for.
 * RegisterUiComponents must have run on a registry before a layout that uses these names is loaded
 * through it.
 */
#include "engine/ui/UiComponents.h"

#include "engine/scene/Resources.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenColor.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenRotation.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UIFollowTarget.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiCenterOnChild.h"
#include "engine/ui/UiEventTrigger.h"
#include "engine/ui/UiGrid.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiScrollList.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/UiWidget.h"

namespace engine {

// Each string is matched to its class by hand, and layouts depend on the string: renaming a class
// must leave it alone, or existing layouts no longer find the type. A new component needs both a
// line here and its header above.
void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<UiRoot>("UiRoot");
  registry.Register<UiCamera>("UiCamera");
  registry.Register<UiWidget>("UiWidget");
  registry.Register<UiScreen>("UiScreen");
  registry.Register<UiSprite>("UiSprite");
  registry.Register<UiTexture>("UiTexture");
  registry.Register<UiLabel>("UiLabel");
  registry.Register<UiButton>("UiButton");
  registry.Register<UiEventTrigger>("UiEventTrigger");
  registry.Register<UiGrid>("UiGrid");
  registry.Register<UiScrollList>("UiScrollList");
  registry.Register<UiCenterOnChild>("UiCenterOnChild");
  registry.Register<UIFollowTarget>("UIFollowTarget");
  // The tweens are registered here too, so one call covers both widgets and their animation.
  registry.Register<TweenPosition>("TweenPosition");
  registry.Register<TweenScale>("TweenScale");
  registry.Register<TweenRotation>("TweenRotation");
  registry.Register<TweenAlpha>("TweenAlpha");
  registry.Register<TweenColor>("TweenColor");
}

}  // namespace engine
