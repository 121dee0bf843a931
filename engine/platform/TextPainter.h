#pragma once
// Paints a line of text into a picture of its own from the font's kept glyphs: what SDL_ttf
// drew for it before, pixel for pixel, with no FreeType drawing for glyphs seen before and no
// allocation once its buffers have grown to the longest line. SDL stays behind this header.
#include "engine/platform/FontFace.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace engine {

// A painted line: ARGB8888 pixels (alpha in the top byte), `pitch` pixels a row, valid until the
// next Paint.
struct TextPicture {
  const uint32_t* pixels = nullptr;
  int width = 0, height = 0;  // the line's own size, without the margin
  int pitch = 0;
  int margin = 0;  // transparent pixels around the line on every side
};

class TextPainter {
 public:
  // The font in `fontFile` (empty: none, nothing is painted).
  explicit TextPainter(std::string fontFile);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // `utf8` in `color` (0xRRGGBBAA) at `pixelSize`; with an outline, the glyphs stroked
  // `outlinePixels` wide in `outlineColor` lie under it, and the picture is 2 x outlinePixels
  // larger each way. `margin` transparent pixels go around it. False for empty text or no font.
  bool Paint(std::string_view utf8, int pixelSize, uint32_t color, int outlinePixels, uint32_t outlineColor,
             int margin, TextPicture& picture);

  const FontFace& font() const { return font_; }

 private:
  // A picture at least width x height, cleared to `rgba`'s colour with no alpha.
  struct Canvas {
    std::vector<uint32_t> pixels;
    SDL_Surface* surface = nullptr;
    int width = 0, height = 0;
    void Reset(int w, int h, uint32_t rgba);
    ~Canvas();
  };
  void Draw(const GlyphRun& run, uint32_t rgba, Canvas& canvas, int at);

  FontFace font_;
  GlyphRun fillRun_, outlineRun_;
  Canvas fill_, back_;
};

}  // namespace engine
