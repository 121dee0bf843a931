/*
 * Works out the rectangle a widget covers in its own units, either from size and pivot or from the
 * whole screen, and loads the fields shared by its subclasses. The base Emit adds nothing.
 */
#include "engine/ui/UiWidget.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutValues.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRoot.h"

#include <optional>

namespace engine {

RectF UiWidget::LocalRect() const {
  if (fillScreen) {
    if (const UiRoot* root = UiRoot::Current()) {
      if (const std::optional<UiAffine> fromUi = root->AffineOf(gameObject()).Inverse()) {
        const Vec2 ui = root->size();
        // The screen's rectangle, centred on the UI origin, is brought into the object's own
        // units, which cancels its position and scale. Without a root or an inverse the sized
        // rectangle below serves instead.
        return fromUi->BoxOf({-ui.x * 0.5f, -ui.y * 0.5f, ui.x, ui.y});
      }
    }
  }
  const Vec2 s = CurrentSize();
  // A 100 by 40 widget with pivot (0.5, 1) gives x -50, y -40: its top edge sits at the object's
  // position.
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void UiWidget::Emit(UiDrawList&, const UiAffine&, Color) {}

void UiWidget::LoadFields(const LayoutFields& fields) {
  const LayoutValues values(fields, gameObject());
  size = values.ReadVec2("size", size);
  // The JSON type decides the reading: a string is looked up as a named pivot, everything else is
  // read as a pair.
  if (fields.Has("pivot") && fields.raw()["pivot"].is_string()) {
    pivot = values.ReadEnum<Vec2>("pivot",
                                  {{"center", {0.5f, 0.5f}},
                                   {"left", {0.0f, 0.5f}},
                                   {"right", {1.0f, 0.5f}},
                                   {"top", {0.5f, 1.0f}},
                                   {"bottom", {0.5f, 0.0f}},
                                   {"topLeft", {0.0f, 1.0f}},
                                   {"topRight", {1.0f, 1.0f}},
                                   {"bottomLeft", {0.0f, 0.0f}},
                                   {"bottomRight", {1.0f, 0.0f}}},
                                  pivot);
  } else {
    pivot = values.ReadVec2("pivot", pivot);
  }
  depth = fields.Int("depth", depth);
  color = values.ReadColor("color", color);
  alpha = fields.Float("alpha", alpha);
  raycastTarget = fields.Bool("raycastTarget", raycastTarget);
  clipChildren = fields.Bool("clipChildren", clipChildren);
  fillScreen = fields.Bool("fillScreen", fillScreen);
}

void UiWidget::OnDestroy() { UiCamera::Forget(this); }

}  // namespace engine
