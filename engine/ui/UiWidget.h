#pragma once
// Base of everything the UI root draws and the UI camera can hit: a rectangle of `size` UI
// units placed by its pivot at the object's position, with a draw depth, a colour and an
// alpha. A plain UiWidget draws nothing: it groups (alpha, clipping) or catches the pointer.
#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/platform/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiAffine.h"

#include <string_view>

namespace engine {

class UiDrawList;

class UiWidget : public Component {
 public:
  Vec2 size{100, 100};
  // 0..1 across the rectangle from its bottom-left corner; (0.5, 0.5) is the centre.
  Vec2 pivot{0.5f, 0.5f};
  // Higher depths draw on top and are hit first; equal depths follow the tree order.
  int depth = 0;
  Color color;
  // Multiplies with the colour's alpha; both multiply down to the widgets below this one.
  float alpha = 1.0f;
  // Whether the UI camera's pointer can hit this widget.
  bool raycastTarget = false;
  // Widgets below this one show only inside its rectangle (scroll list viewports).
  bool clipChildren = false;
  // Covers the whole picture at every size, whatever `size` says (dimmers, blockers).
  bool fillScreen = false;

  // The rectangle in the object's own units (y up, rect.y its bottom edge), pivot at 0,0;
  // for `fillScreen`, the screen's rectangle in those units.
  RectF LocalRect() const;
  // The size the widget has now (a sprite may follow its picture's size).
  virtual Vec2 CurrentSize() const { return size; }
  // Appends this widget's triangles; `toScreen` maps its own units to pixels and `tint` is
  // its colour with the alpha of the whole chain above.
  virtual void Emit(UiDrawList& list, const UiAffine& toScreen, Color tint);
  // The text or sprite name, for tools that describe the scene.
  virtual std::string_view Describe() const { return {}; }

  // Fields: "size" [w, h], "pivot" [x, y] or "center", "left", "right", "top", "bottom",
  // "topLeft", "topRight", "bottomLeft", "bottomRight"; "depth", "color", "alpha",
  // "raycastTarget", "clipChildren", "fillScreen".
  void LoadFields(const LayoutFields& fields) override;
  // Subclasses that override this must call it.
  void OnDestroy() override;
};

}  // namespace engine
