#pragma once
// The top of the widget tree: 1920 UI units fill the screen's height, the width follows the
// aspect ratio, the origin is the centre and y points up. It draws every visible widget back
// to front by depth, alpha multiplied down the tree, and maps screen pixels to UI units.
#include "engine/platform/Renderer.h"
#include "engine/render/DrawLayer.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiAffine.h"
#include "engine/ui/UiDrawList.h"

#include <optional>
#include <vector>

namespace engine {

class GameObject;
class SpriteAtlas;
class UiWidget;

class UiRoot : public Component, public DrawLayer {
 public:
  static constexpr float kVirtualHeight = 1920.0f;
  static constexpr int kDrawOrder = 100;

  // One visible widget of a frame.
  struct Entry {
    UiWidget* widget = nullptr;
    UiAffine toUi;              // the widget's own units to UI units
    float alpha = 1;            // colour alpha × alpha, down the whole chain
    int order = 0;              // position in the tree walk
    int screen = 0;             // the widget's screen in stacking order; 0 outside every screen
    std::optional<RectF> clip;  // UI units; only this part of the widget shows
    bool hittable = true;       // false inside a screen that takes no pointer (UiScreen)
  };

  // The root created first and still alive, or nullptr.
  static UiRoot* Current();

  const SpriteAtlas* atlas() const { return atlas_; }
  // Not owned; the sprites' names are looked up in it.
  void SetAtlas(const SpriteAtlas* atlas) { atlas_ = atlas; }

  // Pixels per UI unit and UI size for a screen of the given pixel size.
  static float PixelsPerUnit(Vec2 screenPixels) { return screenPixels.y / kVirtualHeight; }
  static Vec2 UiSize(Vec2 screenPixels);
  // The engine display's size in pixels, and the values above for it.
  Vec2 screenSize() const;
  float pixelsPerUnit() const { return PixelsPerUnit(screenSize()); }
  Vec2 size() const { return UiSize(screenSize()); }

  // Screen pixels (origin top left, y down) to UI units, and back.
  Vec2 ScreenToUi(Vec2 pixels) const;
  Vec2 UiToScreen(Vec2 ui) const;
  // The world position under a screen point, in the plane of this root.
  Vec3 ScreenToWorld(Vec2 pixels) const;

  // An object's placement in UI units (its own units to the root's).
  UiAffine AffineOf(const GameObject& object) const;
  // The box around an object in `space`'s own units: the object's widget when it has an
  // enabled one, else every enabled widget in the shown objects below it. Empty if none.
  std::optional<RectF> Bounds(const GameObject& object, const GameObject& space) const;
  // The same box in screen pixels (origin top left); empty for a hidden object.
  std::optional<RectF> ScreenRect(const GameObject* object) const;

  // Every enabled widget of the shown objects, back to front: by screen (UiScreen), then by
  // depth, then in tree order. `out` is reused.
  void Collect(std::vector<Entry>& out) const;

  int drawOrder() const override { return kDrawOrder; }
  void Draw(Renderer& renderer) override;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Visit(const GameObject& parent, const UiAffine& parentToUi, float alpha,
             const std::optional<RectF>& clip, int& order, int screen, bool hittable,
             std::vector<Entry>& out) const;

  const SpriteAtlas* atlas_ = nullptr;
  std::vector<Entry> drawEntries_;
  UiDrawList drawList_;
};

}  // namespace engine
