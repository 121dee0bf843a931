#pragma once
// The game's font: one face of one file, opened once for every size and outline. Each request
// switches the open face to its size and outline instead of opening the file again, since every
// opening of the 19.5 MB CJK collection keeps megabytes of its own. Opened at the first text, so
// a start pays for it only when something shows text. SDL_ttf stays behind this header.
#include <string>

struct _TTF_Font;

namespace engine {

class FontFace {
 public:
  // `file` empty: no font, every request answers nullptr. SDL_ttf must be initialised while any
  // FontFace with a file is in use.
  explicit FontFace(std::string file);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The face at `pixelSize` with an outline of `outlinePixels` (0: none), valid until the next
  // call; nullptr when the file can't be opened (logged once).
  _TTF_Font* At(int pixelSize, int outlinePixels);

  bool hasFile() const { return !file_.empty(); }
  // How many times the file has been opened as the game's face (1 once text has shown).
  int openings() const { return openings_; }

  // Debian's Noto CJK, which covers Chinese and Latin in one face; GEARYARD_FONT overrides the
  // search. Empty when there is none.
  static std::string FindFile();

 private:
  bool Open();

  std::string file_;
  _TTF_Font* font_ = nullptr;
  bool failed_ = false;
  int openings_ = 0;
  int pixelSize_ = 0;
  int outlinePixels_ = 0;
};

}  // namespace engine
