#pragma once
// A whole texture (or a part of it), for pictures made at run time such as bars drawn into
// their own image; tinted by its colour and cut by `fill` like a sprite.
#include "engine/ui/UiFill.h"
#include "engine/ui/UiWidget.h"

namespace engine {

class UiTexture : public UiWidget {
 public:
  UiFill fill;

  TextureId texture() const { return texture_; }
  // `uv` is the part shown, 0..1 across the texture (v down).
  void SetTexture(TextureId texture, RectF uv = {0, 0, 1, 1});

  void Emit(UiDrawList& list, const UiAffine& toScreen, Color tint) override;
  // Fields: the widget's and the fill's ("fillDirection", "fillAmount", "fillInvert").
  void LoadFields(const LayoutFields& fields) override;

 private:
  TextureId texture_ = 0;
  RectF uv_{0, 0, 1, 1};
};

}  // namespace engine
