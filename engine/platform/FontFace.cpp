#include "engine/platform/FontFace.h"

#include "engine/base/Log.h"

#include <SDL_ttf.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>

namespace engine {
namespace {

// The collection holds one face per region; the simplified Chinese one fits the game's texts.
int SimplifiedChineseFace(const std::string& file) {
  TTF_Font* probe = TTF_OpenFontIndex(file.c_str(), 16, 0);
  if (!probe) return 0;
  const long faces = TTF_FontFaces(probe);
  TTF_CloseFont(probe);
  for (long i = 0; i < faces; ++i) {
    TTF_Font* f = TTF_OpenFontIndex(file.c_str(), 16, i);
    if (!f) continue;
    const char* family = TTF_FontFaceFamilyName(f);
    const bool sc = family && std::string_view(family).ends_with(" SC");
    TTF_CloseFont(f);
    if (sc) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace

FontFace::FontFace(std::string file) : file_(std::move(file)) {}

FontFace::~FontFace() {
  if (font_) TTF_CloseFont(font_);
}

std::string FontFace::FindFile() {
  if (const char* custom = std::getenv("GEARYARD_FONT"); custom && std::filesystem::exists(custom))
    return custom;
  static constexpr std::array kCandidates = {
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/opentype/noto-cjk/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc",
  };
  for (const char* path : kCandidates) {
    if (std::filesystem::exists(path)) return path;
  }
  return {};
}

bool FontFace::Open() {
  if (font_) return true;
  if (failed_ || file_.empty()) return false;
  const int face = SimplifiedChineseFace(file_);
  font_ = TTF_OpenFontIndex(file_.c_str(), 16, face);
  if (!font_) {
    failed_ = true;
    LogError("Renderer: cannot open " + file_ + ": " + TTF_GetError());
    return false;
  }
  ++openings_;
  TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
  pixelSize_ = 16;
  outlinePixels_ = 0;
  return true;
}

_TTF_Font* FontFace::At(int pixelSize, int outlinePixels) {
  if (pixelSize <= 0 || !Open()) return nullptr;
  // Each switch empties SDL_ttf's glyph cache, so an unchanged setting is left alone.
  if (pixelSize != pixelSize_) {
    if (TTF_SetFontSize(font_, pixelSize) != 0) {
      LogError("Renderer: cannot set the font to " + std::to_string(pixelSize) + " px: " + TTF_GetError());
      return nullptr;
    }
    pixelSize_ = pixelSize;
  }
  if (outlinePixels != outlinePixels_) {
    TTF_SetFontOutline(font_, outlinePixels);
    outlinePixels_ = outlinePixels;
  }
  return font_;
}

}  // namespace engine
