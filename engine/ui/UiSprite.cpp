/*
 * Turns a sprite name into a textured, possibly 9-sliced rectangle on the draw list. The name is
 * resolved in the atlas on each use and no frame is cached, so a changed atlas or name takes
 * effect at the next call. Size queries go through the current root's atlas, while drawing uses
 * the draw list's.
 */
#include "engine/ui/UiSprite.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutValues.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRoot.h"

namespace engine {

void UiSprite::SetSpriteName(std::string_view name) {
  if (spriteName_ != name) spriteName_.assign(name);
}

const SpriteFrame* UiSprite::frame() const {
  if (spriteName_.empty()) return nullptr;
  const UiRoot* root = UiRoot::Current();
  const SpriteAtlas* atlas = root ? root->atlas() : nullptr;
  return atlas ? atlas->Find(spriteName_) : nullptr;
}

void UiSprite::MakePixelPerfect() {
  if (const SpriteFrame* f = frame()) size = {f->region.w, f->region.h};
}

// Falls back to the stored size while the frame can't be found, so the widget keeps a rectangle
// even without an atlas.
Vec2 UiSprite::CurrentSize() const {
  if (pixelPerfect) {
    if (const SpriteFrame* f = frame()) return {f->region.w, f->region.h};
  }
  return size;
}

void UiSprite::Emit(UiDrawList& list, const UiAffine& toScreen, Color tint) {
  if (spriteName_.empty()) {
    list.AddPicture(0, toScreen, LocalRect(), {0, 0, 1, 1}, {}, {}, fill, tint);
    return;
  }
  const SpriteAtlas* atlas = list.atlas();
  const SpriteFrame* f = atlas ? atlas->Find(spriteName_) : nullptr;
  if (!f) return;
  const Vec2 texture = list.renderer().TextureSize(f->texture);
  // The divisions below need a texture with a real size; otherwise nothing is drawn.
  if (texture.x <= 0 || texture.y <= 0) return;
  // Atlas pixels become 0..1 coordinates: a region at x 128, 64 wide, in a 512 pixel texture gives
  // u 0.25 and width 0.125.
  const RectF uv{f->region.x / texture.x, f->region.y / texture.y, f->region.w / texture.x,
                 f->region.h / texture.y};
  // Borders keep their pixel size: one UI unit per atlas pixel.
  const UiBorders borders{f->borderLeft, f->borderTop, f->borderRight, f->borderBottom};
  const UiBorders uvBorders{f->borderLeft / texture.x, f->borderTop / texture.y, f->borderRight / texture.x,
                            f->borderBottom / texture.y};
  list.AddPicture(f->texture, toScreen, LocalRect(), uv, borders, uvBorders, fill, tint);
}

// `def` carries the caller's current fill in, and only the fields present in the layout replace
// its parts.
UiFill UiSprite::ReadFill(const LayoutFields& fields, const GameObject& owner, UiFill def) {
  const LayoutValues values(fields, owner);
  def.direction = values.ReadEnum<UiFillDirection>("fillDirection",
                                                   {{"horizontal", UiFillDirection::Horizontal},
                                                    {"vertical", UiFillDirection::Vertical},
                                                    {"radial360", UiFillDirection::Radial360}},
                                                   def.direction);
  def.amount = fields.Float("fillAmount", def.amount);
  def.invert = fields.Bool("fillInvert", def.invert);
  return def;
}

void UiSprite::LoadFields(const LayoutFields& fields) {
  UiWidget::LoadFields(fields);
  SetSpriteName(fields.String("sprite", spriteName_));
  pixelPerfect = fields.Bool("pixelPerfect", pixelPerfect);
  fill = ReadFill(fields, gameObject(), fill);
}

}  // namespace engine
