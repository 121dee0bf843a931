/*
 * Lays out a line through the font and writes its glyphs' coverage as alpha into ARGB buffers kept
 * between calls. Paint sizes a canvas with Reset, which lays down the colour at zero alpha, so
 * Draw only has to OR alpha bits on top. An outlined line needs two canvases, the stroke's and the
 * fill's, which are then blended. The caller gets a pointer into the back canvas, not a copy.
 */
#include "engine/platform/TextPainter.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Drops the colour's own alpha and puts the given one on top: 0xFF800040 with alpha 0 becomes
// 0x00FF8000.
uint32_t Argb(uint32_t rgba, uint32_t alpha) { return (alpha << 24) | (rgba >> 8); }

}  // namespace

TextPainter::TextPainter(std::string fontFile) : font_(std::move(fontFile)) {}

TextPainter::~TextPainter() = default;

TextPainter::Canvas::~Canvas() {
  if (surface) SDL_FreeSurface(surface);
}

void TextPainter::Canvas::Reset(int w, int h, uint32_t rgba) {
  // Grown by doubling, so lines of every length share one buffer.
  if (w > width || h > height || !surface) {
    width = std::max(w, width * 2);
    height = std::max(h, height);
    pixels.assign(static_cast<size_t>(width) * height, 0);
    // The surface only borrows the pixels, so it is remade whenever assign may have moved them.
    if (surface) SDL_FreeSurface(surface);
    surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                 SDL_PIXELFORMAT_ARGB8888);
  }
  const uint32_t clear = Argb(rgba, 0);
  // Clears just the w x h corner in use; beyond it older pixels may remain.
  for (int y = 0; y < h; ++y) std::fill_n(pixels.data() + static_cast<size_t>(y) * width, w, clear);
}

// Each glyph's coverage goes into the alpha, ORed where glyphs meet, as SDL_ttf does.
void TextPainter::Draw(const GlyphRun& run, uint32_t rgba, Canvas& canvas, int at) {
  const uint32_t alpha = rgba & 0xFF;
  for (const GlyphRun::Placed& g : run.glyphs) {
    const uint8_t* coverage = font_.Coverage(g.bitmap);
    for (int row = 0; row < g.bitmap.rows; ++row) {
      const int y = at + g.y + row;
      // Glyph parts outside the run's box are cut off, which keeps the margin transparent.
      if (y < at || y >= at + run.height) continue;
      uint32_t* line = canvas.pixels.data() + static_cast<size_t>(y) * canvas.width;
      for (int col = 0; col < g.bitmap.width; ++col) {
        const int x = at + g.x + col;
        if (x < at || x >= at + run.width) continue;
        uint32_t c = coverage[static_cast<size_t>(row) * g.bitmap.width + col];
        if (alpha != 255) c = c * alpha / 255;
        line[x] |= c << 24;
      }
    }
  }
}

bool TextPainter::Paint(std::string_view utf8, int pixelSize, uint32_t color, int outlinePixels,
                        uint32_t outlineColor, int margin, TextPicture& picture) {
  picture = {};
  if (!font_.Layout(utf8, pixelSize, 0, fillRun_)) return false;
  const int outline = std::max(0, outlinePixels);
  const int width = fillRun_.width + 2 * outline, height = fillRun_.height + 2 * outline;
  if (outline == 0) {
    back_.Reset(width + 2 * margin, height + 2 * margin, color);
    if (!back_.surface) return false;
    Draw(fillRun_, color, back_, margin);
  } else {
    fill_.Reset(fillRun_.width, fillRun_.height, color);
    if (!fill_.surface) return false;
    Draw(fillRun_, color, fill_, 0);
    // The stroked glyphs behind, then the fill blended over them as SDL blends a surface.
    if (!font_.Layout(utf8, pixelSize, outline, outlineRun_)) return false;
    back_.Reset(width + 2 * margin, height + 2 * margin, outlineColor);
    if (!back_.surface) return false;
    Draw(outlineRun_, outlineColor, back_, margin);
    SDL_SetSurfaceBlendMode(fill_.surface, SDL_BLENDMODE_BLEND);
    SDL_Rect from{0, 0, fillRun_.width, fillRun_.height};
    // A 40x12 fill with outline 2 and margin 1 gives a 44x16 line on a canvas of at least 46x18,
    // the fill at (3, 3).
    SDL_Rect to{margin + outline, margin + outline, fillRun_.width, fillRun_.height};
    SDL_BlitSurface(fill_.surface, &from, back_.surface, &to);
  }
  // Points at the margin's corner; the line itself starts margin rows down and margin pixels in.
  picture.pixels = back_.pixels.data();
  picture.width = width;
  picture.height = height;
  picture.pitch = back_.width;
  picture.margin = margin;
  return true;
}

}  // namespace engine
