/*
 * Draws the interface sprites once into an AtlasBuilder shared by the whole suite, then reads
 * names, pixels and stretch borders back from its entries. Tests reach a picture by name through
 * Sprite, so they don't depend on drawing order. None of them may change the atlas, since the next
 * test sees the same one. Colours are sampled at fixed points, with a tolerance where gloss,
 * shading or rounding can shift the value.
 */
#include "art/UiArt.h"

#include "art/ArtPalette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::AtlasBuilder;
using engine::Color;
using engine::Image;
using engine::Pixel;

// Four texts for three flags: the repeated colour must not be drawn twice, and the text that is no
// colour still gets a sprite under its own name.
const std::vector<std::string> kFlags = {"#6DBF52", "#DDB874", "#6DBF52", "not a colour"};
const std::vector<std::string> kTitles = {"title1", "title2", "title1"};

class UiArtTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    atlas_ = new AtlasBuilder;
    AddUiSprites(*atlas_, kFlags, kTitles);
  }
  static void TearDownTestSuite() { delete atlas_; }

  static const AtlasBuilder::Entry& Sprite(const std::string& name) {
    for (const auto& e : atlas_->entries()) {
      if (e.name == name) return e;
    }
    // The failure is recorded without stopping the test, so a valid entry must still be returned;
    // the atlas therefore may not be empty.
    ADD_FAILURE() << "no sprite " << name;
    return atlas_->entries().front();
  }

  static AtlasBuilder* atlas_;
};
AtlasBuilder* UiArtTest::atlas_ = nullptr;

void ExpectPixel(const Pixel& p, Color c) {
  // Channels run from 0 to 1: 0.5 becomes 127.5 and rounds to 128, and the tolerance of 1 covers a
  // picture rounded down to 127.
  auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  EXPECT_NEAR(p.r, byte(c.r), 1);
  EXPECT_NEAR(p.g, byte(c.g), 1);
  EXPECT_NEAR(p.b, byte(c.b), 1);
  EXPECT_EQ(p.a, 255);
}

TEST_F(UiArtTest, DrawsExactlyTheDocumentedNamesOncePlusAFlagAndABannerPerText) {
  // A multiset keeps repeats, so a name drawn twice differs from the single one expected.
  std::multiset<std::string> drawn;
  for (const auto& e : atlas_->entries()) drawn.insert(e.name);
  std::multiset<std::string> expected;
  for (const SpriteRow& row : UiSpriteTable()) expected.insert(row.name);
  expected.insert({"#6DBF52", "#DDB874", "not a colour", "title1", "title2"});
  EXPECT_EQ(drawn, expected);
}

TEST_F(UiArtTest, CoinIsThePaletteGoldInsideTheDarkerGoldRim) {
  const Image& coin = Sprite("coin").image;
  ExpectPixel(coin.at(64, 97), ArtPalette::kGold);  // the face, between the star and the ring
  ExpectPixel(coin.at(64, 112), ArtPalette::kGoldRim);
  ExpectPixel(coin.at(64, 118), ArtPalette::kInk);  // the ink around it
  EXPECT_EQ(coin.at(2, 2).a, 0);
}

TEST_F(UiArtTest, ButtonsWearTheirMeaningsColour) {
  struct Case {
    const char* name;
    Color face;
  };
  for (const Case& c : {Case{"btn_green", ArtPalette::kGreen}, Case{"btn_orange", ArtPalette::kOrange},
                        Case{"btn_red", ArtPalette::kRed}, Case{"btn_grey", ArtPalette::kGrey},
                        Case{"btn_video", ArtPalette::kOrange}}) {
    SCOPED_TRACE(c.name);
    const Image& button = Sprite(c.name).image;
    // Low on the face, under the gloss, the face colour shows unmixed.
    const Pixel& p = button.at(button.width() - 60, button.height() - 30);
    EXPECT_NEAR(p.r, c.face.r * 255, 10);
    EXPECT_NEAR(p.g, c.face.g * 255, 10);
    EXPECT_NEAR(p.b, c.face.b * 255, 10);
  }
}

TEST_F(UiArtTest, StretchableSpritesHaveBordersThatFitThem) {
  const std::set<std::string> stretchable = {
      "btn_green",    "btn_orange",  "btn_video",  "btn_red",  "btn_grey", "panel",
      "panel_header", "panel_inset", "panel_dark", "bar_back", "bar_fill", "sc_frame_13",
      "sc_frame_14",  "list-n",      "list-d",     "list-s",   "white"};
  for (const auto& e : atlas_->entries()) {
    SCOPED_TRACE(e.name);
    const auto& b = e.borders;
    // Strictly less, so at least one pixel column is left between the borders to stretch.
    EXPECT_LT(b.left + b.right, e.image.width());
    EXPECT_LT(b.top + b.bottom, e.image.height());
    if (stretchable.count(e.name)) {
      EXPECT_GT(b.left + b.right, 0);
    }
  }
}

TEST_F(UiArtTest, FlagsAreTheirCityColourAndBadTextGetsGrey) {
  const Image& green = Sprite("#6DBF52").image;
  const Image& grey = Sprite("not a colour").image;
  // Somewhere on the cloth, away from the star.
  const Pixel g = green.at(46, 60), x = grey.at(46, 60);
  // #6DBF52 is 109, 191, 82, so green leads red by 82 and blue by 109, and a margin of 40 leaves
  // room for shading.
  EXPECT_GT(g.g, g.r + 40);
  EXPECT_GT(g.g, g.b + 40);
  EXPECT_LT(std::abs(x.r - x.b), 30);
  EXPECT_LT(std::abs(x.g - x.b), 30);
}

// Pixel by pixel; a plain loop, since GCC 12 at -O3 misreads the bounds of a byte-vector compare.
bool SamePicture(const Image& a, const Image& b) {
  // Must come first: the loops use a's size to index b.
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.at(x, y) != b.at(x, y)) return false;
    }
  }
  return true;
}

TEST_F(UiArtTest, DigitsAndBannersDifferFromEachOther) {
  std::vector<std::string> names;
  for (int digit = 0; digit <= 9; ++digit) names.push_back("saiche_shuzi_" + std::to_string(digit));
  names.push_back("title1");
  names.push_back("title2");
  for (size_t i = 0; i < names.size(); ++i) {
    for (size_t j = i + 1; j < names.size(); ++j) {
      EXPECT_FALSE(SamePicture(Sprite(names[i]).image, Sprite(names[j]).image))
          << names[i] << " = " << names[j];
    }
  }
}

}  // namespace
