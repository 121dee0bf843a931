/*
 * Binds UI component classes to the strings that layout files use for them, through one
 * registration function that is handed the registry to fill.
 */
#include "engine/UiComponents.h"

#include "engine/Resources.h"
#include "engine/TweenAlpha.h"
#include "engine/TweenColor.h"
#include "engine/TweenPosition.h"
#include "engine/TweenRotation.h"
#include "engine/TweenScale.h"
#include "engine/UIFollowTarget.h"
#include "engine/UiButton.h"
#include "engine/UiCamera.h"
#include "engine/UiCenterOnChild.h"
#include "engine/UiEventTrigger.h"
#include "engine/UiGrid.h"
#include "engine/UiLabel.h"
#include "engine/UiRoot.h"
#include "engine/UiScreen.h"
#include "engine/UiScrollList.h"
#include "engine/UiSprite.h"
#include "engine/UiTexture.h"
#include "engine/UiWidget.h"

namespace engine {

// The string is separate from the C++ type, so renaming a class leaves layouts working as long as
// its string stays the same, while changing the string breaks layouts that use it. A new component
// needs its header included above and its own line here, since nothing in this function discovers
// types by itself.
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
  registry.Register<TweenPosition>("TweenPosition");
  registry.Register<TweenScale>("TweenScale");
  registry.Register<TweenRotation>("TweenRotation");
  registry.Register<TweenAlpha>("TweenAlpha");
  registry.Register<TweenColor>("TweenColor");
}

}  // namespace engine
