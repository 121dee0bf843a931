/*
 * Draws a texture handed over at run time through the same AddPicture call as sprites, but without
 * borders, and draws nothing while the texture id is 0.
 */
#include "engine/ui/UiTexture.h"

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSprite.h"

namespace engine {

void UiTexture::SetTexture(TextureId texture, RectF uv) {
  texture_ = texture;
  uv_ = uv;
}

void UiTexture::Emit(UiDrawList& list, const UiAffine& toScreen, Color tint) {
  if (texture_ == 0) return;
  list.AddPicture(texture_, toScreen, LocalRect(), uv_, {}, {}, fill, tint);
}

void UiTexture::LoadFields(const LayoutFields& fields) {
  UiWidget::LoadFields(fields);
  fill = UiSprite::ReadFill(fields, gameObject(), fill);
}

}  // namespace engine
