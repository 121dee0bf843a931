/*
 * Turns a string into text pictures, line by line, and places them in the widget's rectangle.
 * Setters only mark the label dirty; the next Emit calls Rebuild, which splits the text, measures
 * it through Render and measures again at a smaller size if it must shrink. Emit then works from
 * the stored pixel sizes, converts them to UI units and adds the outline and glyph pictures of
 * each line to the draw list.
 */
#include "engine/ui/UiLabel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutValues.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr Color kWhite{1, 1, 1, 1};

// At least 1 pixel, so a tiny size or a thin outline doesn't round to nothing: 0.3 units at 1
// pixel per unit still gives 1.
int ToPixels(float units, float pixelsPerUnit) {
  return std::max(1, static_cast<int>(std::lround(units * pixelsPerUnit)));
}

}  // namespace

void UiLabel::SetText(std::string_view text) {
  // Setting the same value again must not mark the label dirty, so callers can set it every frame
  // without a new measurement.
  if (text_ == text) return;
  text_.assign(text);
  dirty_ = true;
}

void UiLabel::SetFontSize(float units) {
  if (fontSize_ == units) return;
  fontSize_ = units;
  dirty_ = true;
}

void UiLabel::SetOutline(float units, Color color) {
  if (outlineWidth_ == units && outlineColor_ == color) return;
  outlineWidth_ = units;
  outlineColor_ = color;
  dirty_ = true;
}

void UiLabel::SetShrinkToFit(bool shrink) {
  if (shrink_ == shrink) return;
  shrink_ = shrink;
  dirty_ = true;
}

// The lines stack, so the block is as wide as its widest line and as high as all of them together.
// Render must have run first.
Vec2 UiLabel::BlockPixels() const {
  Vec2 block;
  for (size_t i = 0; i < lineCount_; ++i) {
    block.x = std::max(block.x, lines_[i].boxPixels.x);
    block.y += lines_[i].boxPixels.y;
  }
  return block;
}

void UiLabel::Render(Renderer& renderer, int pixelSize, int outlinePixels) {
  pixelSize_ = pixelSize;
  outlinePixels_ = outlinePixels;
  for (size_t i = 0; i < lineCount_; ++i) {
    Line& line = lines_[i];
    // An empty line still takes the height of a line.
    line.fillPixels = {0, static_cast<float>(pixelSize)};
    if (!line.text.empty())
      line.fillPixels = renderer.TextureSize(renderer.TextTexture(line.text, pixelSize, kWhite));
    // The outline adds its width on both sides. An empty line gets the extra height but no width,
    // so line spacing stays even.
    const float grow = 2.0f * static_cast<float>(outlinePixels);
    line.boxPixels = {line.fillPixels.x + (line.text.empty() ? 0.0f : grow), line.fillPixels.y + grow};
  }
}

void UiLabel::Rebuild(Renderer& renderer, float pixelsPerUnit) {
  lineCount_ = 0;
  for (size_t start = 0; !text_.empty();) {
    const size_t end = text_.find('\n', start);
    // Line slots are reused and never removed, so lineCount_, not lines_.size(), tells how many
    // are valid. "a\n" gives two lines, the second empty; an empty text gives none.
    if (lineCount_ == lines_.size()) lines_.emplace_back();
    lines_[lineCount_++].text.assign(text_, start,
                                     end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) break;
    start = end + 1;
  }

  const int pixelSize = ToPixels(fontSize_, pixelsPerUnit);
  const int outlinePixels = outlineWidth_ > 0 ? ToPixels(outlineWidth_, pixelsPerUnit) : 0;
  // Full size first: the shrink factor below is worked out from these measurements.
  Render(renderer, pixelSize, outlinePixels);

  const Vec2 room = CurrentSize();
  if (shrink_) {
    // Drawn at the smaller size rather than scaled down, so shrunk text stays sharp.
    const Vec2 block = BlockPixels() * (1.0f / pixelsPerUnit);
    float factor = 1.0f;
    // A side of zero sets no limit. A block 250 wide in a room of 200 gives a factor of 0.8, so 40
    // pixel text is drawn again at 32.
    if (room.x > 0 && block.x > room.x) factor = std::min(factor, room.x / block.x);
    if (room.y > 0 && block.y > room.y) factor = std::min(factor, room.y / block.y);
    if (factor < 1.0f) {
      // Rounded down, since rounding up could make the text too large again.
      const int smaller = std::max(1, static_cast<int>(std::floor(pixelSize * factor)));
      const int smallerOutline =
          outlinePixels > 0 ? std::max(1, static_cast<int>(std::lround(outlinePixels * factor))) : 0;
      Render(renderer, smaller, smallerOutline);
    }
  }
  dirty_ = false;
  builtPixelsPerUnit_ = pixelsPerUnit;
  builtSize_ = room;
}

void UiLabel::Emit(UiDrawList& list, const UiAffine& toScreen, Color tint) {
  const float ppu = list.pixelsPerUnit();
  Renderer& renderer = list.renderer();
  // The rectangle's size matters to the measurements only when shrinking; otherwise a resize just
  // moves the lines, which is worked out below on each call.
  if (dirty_ || ppu != builtPixelsPerUnit_ || (shrink_ && !(CurrentSize() == builtSize_)))
    Rebuild(renderer, ppu);
  if (lineCount_ == 0) return;

  const RectF rect = LocalRect();
  const Vec2 block = BlockPixels() * (1.0f / ppu);
  float scale = 1.0f;
  if (shrink_) {
    // Whatever rounding left over after drawing at the smaller size.
    if (rect.w > 0 && block.x > rect.w) scale = std::min(scale, rect.w / block.x);
    if (rect.h > 0 && block.y > rect.h) scale = std::min(scale, rect.h / block.y);
  }
  const float toUnits = scale / ppu;
  // y points up, so the block starts half its height above the rectangle's middle and top moves
  // down line by line.
  float top = rect.y + rect.h * 0.5f + block.y * scale * 0.5f;
  // The outline picture already has its colour, so only the alpha is applied here.
  const Color outlineTint{1, 1, 1, tint.a};
  for (size_t i = 0; i < lineCount_; ++i) {
    const Line& line = lines_[i];
    const Vec2 box = line.boxPixels * toUnits;
    float x = rect.x;
    if (alignment == Alignment::Center) x += (rect.w - box.x) * 0.5f;
    if (alignment == Alignment::Right) x += rect.w - box.x;
    const RectF boxRect{x, top - box.y, box.x, box.y};
    // Moved before empty lines are skipped, so they still leave their gap.
    top -= box.y;
    if (line.text.empty()) continue;
    // The renderer keeps recent texts only, so the pictures are asked for every frame.
    if (outlinePixels_ > 0) {
      const TextureId outline =
          renderer.TextTexture(line.text, pixelSize_, outlineColor_, outlinePixels_, outlineColor_);
      if (outline) list.AddRect(outline, toScreen, boxRect, {0, 0, 1, 1}, outlineTint);
    }
    const Vec2 glyphs = line.fillPixels * toUnits;
    // Centres the smaller glyph picture in the box, leaving the outline's width free on each side.
    const RectF fillRect{boxRect.x + (box.x - glyphs.x) * 0.5f, boxRect.y + (box.y - glyphs.y) * 0.5f,
                         glyphs.x, glyphs.y};
    // No font gives no picture: nothing is drawn rather than a block.
    // Drawn in its colour rather than tinted white: an untinted copy has SDL's fast blitter.
    if (const TextureId fill =
            renderer.TextTexture(line.text, pixelSize_, Color{tint.r, tint.g, tint.b, 1})) {
      list.AddRect(fill, toScreen, fillRect, {0, 0, 1, 1}, Color{1, 1, 1, tint.a});
    }
  }
}

void UiLabel::LoadFields(const LayoutFields& fields) {
  UiWidget::LoadFields(fields);
  const LayoutValues values(fields, gameObject());
  // Going through the setters marks the label dirty only where a value really changes.
  SetText(fields.String("text", text_));
  SetFontSize(fields.Float("fontSize", fontSize_));
  SetOutline(fields.Float("outline", outlineWidth_), values.ReadColor("outlineColor", outlineColor_));
  alignment = values.ReadEnum<Alignment>(
      "alignment", {{"left", Alignment::Left}, {"center", Alignment::Center}, {"right", Alignment::Right}},
      alignment);
  SetShrinkToFit(fields.Bool("shrink", shrink_));
}

}  // namespace engine
