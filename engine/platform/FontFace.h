#pragma once
// The game's font: one face of one file, opened once for every size and outline, laid out with
// HarfBuzz (the font's kerning) and drawn by FreeType as SDL_ttf draws it. Each glyph is drawn
// once per size and outline and kept, so a line seen for the first time is put together from
// kept glyphs without FreeType drawing again. Opened at the first text, so a start pays for it
// only when something shows text. FreeType and HarfBuzz stay behind this header.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A glyph's coverage (0..255, rows of `width`) and where it sits from the pen.
struct GlyphBitmap {
  int left = 0, top = 0, width = 0, rows = 0;
  size_t offset = 0;  // into the face's coverage store
};

// One line laid out: its picture's size and each glyph's place in it.
struct GlyphRun {
  struct Placed {
    int x = 0, y = 0;  // top left of the glyph's bitmap in the line's picture
    GlyphBitmap bitmap;
  };
  int width = 0, height = 0;
  std::vector<Placed> glyphs;  // reused from line to line
};

class FontFace {
 public:
  // `file` empty: no font, every request fails.
  explicit FontFace(std::string file);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Lays `utf8` out at `pixelSize`, each glyph stroked `outlinePixels` wide (0: none), which
  // makes the line 2 x outlinePixels larger each way. False when the file can't be opened
  // (logged once) or the line is empty.
  bool Layout(std::string_view utf8, int pixelSize, int outlinePixels, GlyphRun& run);
  // The coverage of a glyph of the last runs; valid until the next Layout.
  const uint8_t* Coverage(const GlyphBitmap& bitmap) const { return coverage_.data() + bitmap.offset; }

  bool hasFile() const { return !file_.empty(); }
  // How many times the file has been opened as the game's face (1 once text has shown).
  int openings() const { return openings_; }

  // Debian's Noto CJK, which covers Chinese and Latin in one face; GEARYARD_FONT overrides the
  // search. Empty when there is none.
  static std::string FindFile();

 private:
  struct Impl;
  bool Open();

  std::string file_;
  std::unique_ptr<Impl> impl_;
  std::vector<uint8_t> coverage_;
  bool failed_ = false;
  int openings_ = 0;
};

}  // namespace engine
