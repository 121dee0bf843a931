#include "engine/platform/FontFace.h"

#include "engine/base/Log.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::FontFace;

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

class FontFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0);
    if (FontFace::FindFile().empty()) GTEST_SKIP() << "no Noto CJK font installed";
  }
  void TearDown() override { TTF_Quit(); }

  // The line drawn by `font` as it is set now, row by row.
  static std::vector<uint8_t> Pixels(_TTF_Font* font, const char* text) {
    Surface s(TTF_RenderUTF8_Blended(font, text, {255, 255, 255, 255}));
    if (!s) return {};
    std::vector<uint8_t> rows;
    for (int y = 0; y < s->h; ++y) {
      const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
      rows.insert(rows.end(), row, row + 4 * s->w);
    }
    rows.push_back(static_cast<uint8_t>(s->w));
    return rows;
  }
};

// Every size and outline comes from one opening of the file, and a size set again on it draws
// exactly what a face opened fresh at that size draws.
TEST_F(FontFaceTest, OneOpeningServesEverySizeAndOutline) {
  FontFace font(FontFace::FindFile());
  EXPECT_EQ(font.openings(), 0) << "nothing opened before the first text";
  for (int size : {20, 33, 48, 120, 20}) {
    for (int outline : {0, 3, 0}) {
      SCOPED_TRACE(std::to_string(size) + " px, outline " + std::to_string(outline));
      ASSERT_NE(font.At(size, outline), nullptr);
      EXPECT_EQ(TTF_GetFontOutline(font.At(size, outline)), outline);
    }
  }
  EXPECT_EQ(font.openings(), 1);

  for (const char* text : {"Level 12", "金币 400"}) {
    SCOPED_TRACE(text);
    FontFace fresh(FontFace::FindFile());
    const std::vector<uint8_t> expected = Pixels(fresh.At(48, 0), text);
    ASSERT_FALSE(expected.empty());
    font.At(120, 3);
    EXPECT_EQ(Pixels(font.At(48, 0), text), expected);
    const std::vector<uint8_t> outlined = Pixels(fresh.At(48, 2), text);
    font.At(20, 0);
    EXPECT_EQ(Pixels(font.At(48, 2), text), outlined);
  }
}

TEST_F(FontFaceTest, NoFileOrABrokenOneGivesNoFaceAndOneErrorLine) {
  engine::SetLogToStderr(false);
  engine::CapturingSink log;
  FontFace none("");
  EXPECT_EQ(none.At(20, 0), nullptr);
  FontFace broken("/dev/null");
  EXPECT_EQ(broken.At(20, 0), nullptr);
  EXPECT_EQ(broken.At(30, 2), nullptr);
  EXPECT_EQ(broken.openings(), 0);
  EXPECT_EQ(log.errorLines().size(), 1u);
  EXPECT_EQ(none.At(0, 0), nullptr);
  engine::SetLogToStderr(true);
}

}  // namespace
