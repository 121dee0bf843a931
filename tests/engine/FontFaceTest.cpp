#include "engine/platform/FontFace.h"

#include "engine/base/Log.h"
#include "engine/platform/TextPainter.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::FontFace;
using engine::TextPainter;
using engine::TextPicture;

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

SDL_Color Unpack(uint32_t rgba) {
  return {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
}

// What the game drew for a text before its glyphs were kept: SDL_ttf's line, and with an
// outline SDL_ttf's stroked line with the fill blended over it.
class SdlTtfLine {
 public:
  explicit SdlTtfLine(const std::string& file) {
    // The file's simplified Chinese face, as the game picks it.
    TTF_Font* probe = TTF_OpenFontIndex(file.c_str(), 16, 0);
    const long faces = probe ? TTF_FontFaces(probe) : 0;
    if (probe) TTF_CloseFont(probe);
    for (long i = 0; i < faces && !font_; ++i) {
      TTF_Font* f = TTF_OpenFontIndex(file.c_str(), 16, i);
      const char* family = f ? TTF_FontFaceFamilyName(f) : nullptr;
      if (family && std::string(family).ends_with(" SC")) {
        font_ = f;
      } else if (f) {
        TTF_CloseFont(f);
      }
    }
    if (font_) TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
  }
  ~SdlTtfLine() {
    if (font_) TTF_CloseFont(font_);
  }
  bool ok() const { return font_ != nullptr; }

  Surface Draw(const std::string& text, int size, uint32_t color, int outline, uint32_t outlineColor) {
    TTF_SetFontSize(font_, size);
    TTF_SetFontOutline(font_, 0);
    Surface fill(TTF_RenderUTF8_Blended(font_, text.c_str(), Unpack(color)));
    if (!fill || outline <= 0) return fill;
    TTF_SetFontOutline(font_, outline);
    Surface back(TTF_RenderUTF8_Blended(font_, text.c_str(), Unpack(outlineColor)));
    if (!back) return nullptr;
    SDL_SetSurfaceBlendMode(fill.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect at{outline, outline, fill->w, fill->h};
    SDL_BlitSurface(fill.get(), nullptr, back.get(), &at);
    return back;
  }

 private:
  TTF_Font* font_ = nullptr;
};

class FontFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0);
    // A skip here still runs TearDown, so the TTF_Init above stays paired with TTF_Quit.
    if (FontFace::FindFile().empty()) GTEST_SKIP() << "no Noto CJK font installed";
  }
  void TearDown() override { TTF_Quit(); }

  // How many pixels of the painted line differ from SDL_ttf's (its size first: -1 if it differs).
  static int Differences(const TextPicture& painted, const SDL_Surface& expected) {
    if (painted.width != expected.w || painted.height != expected.h) return -1;
    int differ = 0;
    for (int y = 0; y < expected.h; ++y) {
      const auto* want = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(expected.pixels) +
                                                           y * expected.pitch);
      const uint32_t* got = painted.pixels + (y + painted.margin) * painted.pitch + painted.margin;
      for (int x = 0; x < expected.w; ++x) {
        // Where nothing covers a pixel its colour never shows.
        const bool same = (want[x] >> 24) == 0 ? (got[x] >> 24) == 0 : got[x] == want[x];
        if (!same) ++differ;
      }
    }
    return differ;
  }
};

// The glyphs kept and put together again give SDL_ttf's line pixel for pixel: the font's kerning
// ("Te", "AV"), glyphs reaching left of the pen ("j", "Y") and above the line ("Å"), Chinese,
// strokes of several widths and see-through outlines; in any order of sizes, so a glyph kept at
// one size never stands in for another.
TEST_F(FontFaceTest, PaintsWhatSdlTtfDrew) {
  SdlTtfLine reference(FontFace::FindFile());
  ASSERT_TRUE(reference.ok());
  TextPainter painter(FontFace::FindFile());
  const std::vector<std::string> texts = {"Level 12",     "金币 400",       "Tap to Te AVA!",
                                          "jumpy Yo, gj", "Å 12.5K",        "完成任务，领取奖励",
                                          "0:59",         "+1,250 金币/秒", "x"};
  struct Style {
    int size;
    uint32_t color;
    int outline;
    uint32_t outlineColor;
  };
  const std::vector<Style> styles = {
      {36, 0xFFFFFFFF, 0, 0},          {21, 0xFFD54FFF, 2, 0x1B1240FF}, {48, 0xFFFFFFFF, 3, 0x000000FF},
      {15, 0x1B1240FF, 0, 0},          {33, 0xFFFFFFFF, 2, 0x00000080}, {120, 0xFF9A1FFF, 5, 0x3A3566FF},
      {36, 0xFFFFFFFF, 1, 0xD83A3AFF}, {21, 0xFFD54FFF, 0, 0},
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const Style& style : styles) {
      for (const std::string& text : texts) {
        SCOPED_TRACE(text + " at " + std::to_string(style.size) + " px, outline " +
                     std::to_string(style.outline));
        Surface expected = reference.Draw(text, style.size, style.color, style.outline, style.outlineColor);
        ASSERT_TRUE(expected);
        TextPicture painted;
        ASSERT_TRUE(
            painter.Paint(text, style.size, style.color, style.outline, style.outlineColor, pass, painted));
        EXPECT_EQ(Differences(painted, *expected), 0);
      }
    }
  }
  EXPECT_EQ(painter.font().openings(), 1) << "one opening of the file serves every size and outline";
}

TEST_F(FontFaceTest, NoFileOrABrokenOneGivesNoFaceAndOneErrorLine) {
  engine::SetLogToStderr(false);
  engine::CapturingSink log;
  engine::GlyphRun run;
  FontFace none("");
  EXPECT_FALSE(none.Layout("gold", 20, 0, run));
  FontFace broken("/dev/null");
  EXPECT_FALSE(broken.Layout("gold", 20, 0, run));
  EXPECT_FALSE(broken.Layout("gold", 30, 2, run));
  EXPECT_EQ(broken.openings(), 0);
  EXPECT_EQ(log.errorLines().size(), 1u);
  EXPECT_FALSE(none.Layout("gold", 0, 0, run));
  EXPECT_EQ(run.glyphs.size(), 0u);
  engine::SetLogToStderr(true);
}

TEST_F(FontFaceTest, NothingIsOpenedBeforeTheFirstText) {
  FontFace font(FontFace::FindFile());
  EXPECT_EQ(font.openings(), 0);
  engine::GlyphRun run;
  EXPECT_FALSE(font.Layout("", 20, 0, run));
  EXPECT_EQ(font.openings(), 0);
  EXPECT_TRUE(font.Layout("gold", 20, 0, run));
  EXPECT_EQ(font.openings(), 1);
}

}  // namespace
