#pragma once
// Text in the game's font: UTF-8 lines split at '\n', a size in UI units, colour, outline and
// alignment in its rectangle, shrunk to fit when too large. It is measured again only when
// the text or its style changes; colour and alpha changes cost nothing.
#include "engine/ui/UiWidget.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UiLabel : public UiWidget {
 public:
  enum class Alignment { Left, Center, Right };

  // Without a size (the default) the text never shrinks and aligns on the pivot point.
  UiLabel() { size = {0, 0}; }

  Alignment alignment = Alignment::Center;

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float units);
  // Outline width in UI units; 0 for none.
  float outlineWidth() const { return outlineWidth_; }
  Color outlineColor() const { return outlineColor_; }
  void SetOutline(float units, Color color);
  // Whether text larger than the rectangle shrinks to fit it (on by default).
  bool shrinkToFit() const { return shrink_; }
  void SetShrinkToFit(bool shrink);

  void Emit(UiDrawList& list, const UiAffine& toScreen, Color tint) override;
  std::string_view Describe() const override { return text_; }
  // Fields: the widget's, "text", "fontSize", "outline" (width), "outlineColor",
  // "alignment" ("left", "center", "right"), "shrink".
  void LoadFields(const LayoutFields& fields) override;

 private:
  struct Line {
    std::string text;
    Vec2 fillPixels;  // the white glyphs
    Vec2 boxPixels;   // with the outline around them, when there is one
  };
  void Rebuild(Renderer& renderer, float pixelsPerUnit);
  void Render(Renderer& renderer, int pixelSize, int outlinePixels);
  Vec2 BlockPixels() const;

  std::string text_;
  float fontSize_ = 40.0f;
  float outlineWidth_ = 0.0f;
  Color outlineColor_{0, 0, 0, 1};
  bool shrink_ = true;

  bool dirty_ = true;
  int pixelSize_ = 0;
  int outlinePixels_ = 0;
  float builtPixelsPerUnit_ = 0.0f;
  Vec2 builtSize_;
  std::vector<Line> lines_;
  size_t lineCount_ = 0;
};

}  // namespace engine
