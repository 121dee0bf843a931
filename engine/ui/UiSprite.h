#pragma once
// A picture from the UI root's sprite atlas, by name, tinted by its colour. A frame with
// borders is drawn 9-sliced (edges kept, middle stretched); `fill` shows only part of it
// (bars, meters, radial timers). Without a name it draws a plain rectangle of its colour.
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/UiFill.h"
#include "engine/ui/UiWidget.h"

#include <string>
#include <string_view>

namespace engine {

class UiSprite : public UiWidget {
 public:
  UiFill fill;
  // While set, the size follows the frame's size (one UI unit per atlas pixel).
  bool pixelPerfect = false;

  const std::string& spriteName() const { return spriteName_; }
  void SetSpriteName(std::string_view name);
  // The frame in the UI root's atlas; nullptr without a name, an atlas or such a sprite.
  const SpriteFrame* frame() const;
  // Sets the size to the frame's, once.
  void MakePixelPerfect();

  Vec2 CurrentSize() const override;
  void Emit(UiDrawList& list, const UiAffine& toScreen, Color tint) override;
  std::string_view Describe() const override { return spriteName_; }
  // Fields: the widget's, "sprite", "pixelPerfect", "fillDirection" ("horizontal",
  // "vertical", "radial360"), "fillAmount", "fillInvert".
  void LoadFields(const LayoutFields& fields) override;

  // The fill fields shared with UiTexture.
  static UiFill ReadFill(const LayoutFields& fields, const GameObject& owner, UiFill def);

 private:
  std::string spriteName_;
};

}  // namespace engine
