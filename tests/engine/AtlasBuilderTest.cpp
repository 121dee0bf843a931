/*
 * Checks how pictures are packed into atlas pages and how the packed pages become sprite frames.
 * The first tests call the packer with bare sizes and pass the result to a shared geometry check,
 * then look at the number of pages. The later ones take the full path: add named images, compose
 * the pages, then register them through a callback that supplies a texture id for each page. In
 * both halves a picture that cannot fit must fail the whole run and leave nothing half done.
 */
#include "engine/render/AtlasBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::AtlasBuilder;
using engine::AtlasPacking;
using engine::AtlasSize;
using engine::Image;
using engine::Pixel;

// Placed pictures stay inside their page with `padding` to its edges and to each other.
void ExpectWellPlaced(const std::vector<AtlasSize>& sizes, const AtlasPacking& packing, int pageSize,
                      int padding) {
  // A failed ASSERT leaves this helper but not the calling test, which goes on to its own checks.
  ASSERT_TRUE(packing.ok()) << packing.error;
  ASSERT_EQ(packing.placements.size(), sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    const auto& a = packing.placements[i];
    ASSERT_GE(a.page, 0);
    ASSERT_LT(a.page, static_cast<int>(packing.pageHeights.size()));
    EXPECT_GE(a.x, padding);
    EXPECT_GE(a.y, padding);
    EXPECT_LE(a.x + sizes[i].width + padding, pageSize);
    // Measured against the height the packer reports for this page, not against pageSize, so a
    // page reported too short is caught as well.
    EXPECT_LE(a.y + sizes[i].height + padding, packing.pageHeights[a.page]);
    for (size_t j = i + 1; j < sizes.size(); ++j) {
      const auto& b = packing.placements[j];
      if (a.page != b.page) continue;
      // Two pictures on a page are apart when a gap of at least the padding separates them along
      // one axis; overlapping on the other axis is then fine.
      const bool apart = a.x + sizes[i].width + padding <= b.x || b.x + sizes[j].width + padding <= a.x ||
                         a.y + sizes[i].height + padding <= b.y || b.y + sizes[j].height + padding <= a.y;
      EXPECT_TRUE(apart) << "pictures " << i << " and " << j << " overlap or touch";
    }
  }
}

// Repeatable spread of sizes without random numbers: widths run from 8 to 97 and heights from 6 to
// 75. The first three are 8×6, 45×59 and 82×42.
std::vector<AtlasSize> MixedSizes(int count) {
  std::vector<AtlasSize> sizes;
  for (int i = 0; i < count; ++i) sizes.push_back({8 + (i * 37) % 90, 6 + (i * 53) % 70});
  return sizes;
}

TEST(AtlasBuilderTest, PacksMixedSizesWithoutOverlapsOnOnePage) {
  const auto sizes = MixedSizes(60);
  const AtlasPacking packing = AtlasBuilder::Pack(sizes, 1024, 2);
  ExpectWellPlaced(sizes, packing, 1024, 2);
  EXPECT_EQ(packing.pageHeights.size(), 1u);
}

TEST(AtlasBuilderTest, OpensMorePagesWhenOneIsFull) {
  // Two across need 2 + 60 + 2 + 60 + 2 = 126 of 128 pixels, and a third would need 188. Nine
  // pictures thus split into 4, 4 and 1.
  const std::vector<AtlasSize> sizes(9, AtlasSize{60, 60});  // four fit on a 128 page
  const AtlasPacking packing = AtlasBuilder::Pack(sizes, 128, 2);
  ExpectWellPlaced(sizes, packing, 128, 2);
  EXPECT_EQ(packing.pageHeights.size(), 3u);
}

// Short pictures fill in beside a tall one instead of leaving the rest of its height empty
// (on shelves, these took a second page).
TEST(AtlasBuilderTest, ShortPicturesFillInBesideATallOne) {
  // With its padding the tall picture ends at x = 102, so the next may start at 104. Three columns
  // of 48 with gaps of 2 take 148 and end at 252, within the limit of 254; five rows end at 250.
  std::vector<AtlasSize> sizes = {{100, 250}};
  sizes.insert(sizes.end(), 12, AtlasSize{48, 48});  // three beside it on a shelf, fifteen by height
  const AtlasPacking packing = AtlasBuilder::Pack(sizes, 256, 2);
  ExpectWellPlaced(sizes, packing, 256, 2);
  EXPECT_EQ(packing.pageHeights.size(), 1u);
}

TEST(AtlasBuilderTest, ExactFitUsesThePageUpToItsPadding) {
  // 124 plus 2 of padding on both sides is exactly 128; one pixel more is refused in the next
  // test.
  const std::vector<AtlasSize> sizes = {{124, 124}};
  const AtlasPacking packing = AtlasBuilder::Pack(sizes, 128, 2);
  ExpectWellPlaced(sizes, packing, 128, 2);
  EXPECT_EQ(packing.pageHeights, std::vector<int>{128});
}

TEST(AtlasBuilderTest, RefusesWhatCannotFitAndPlacesNothing) {
  // 125 + 2 × 2 = 129 exceeds the page in width or in height, and an empty picture is refused too.
  for (const AtlasSize tooBig : {AtlasSize{125, 10}, AtlasSize{10, 125}, AtlasSize{0, 10}}) {
    const std::vector<AtlasSize> sizes = {{10, 10}, tooBig, {20, 20}};
    const AtlasPacking packing = AtlasBuilder::Pack(sizes, 128, 2);
    EXPECT_FALSE(packing.ok());
    // Index of the offending size in the input. The 10×10 before it would fit, yet gets no
    // placement either.
    EXPECT_EQ(packing.failed, 1);
    EXPECT_TRUE(packing.placements.empty());
  }
}

Image Solid(int w, int h, Pixel p) {
  Image image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) image.at(x, y) = p;
  }
  return image;
}

TEST(AtlasBuilderTest, RegistersEveryPictureWithItsRegionBordersAndPixels) {
  AtlasBuilder builder(64, 2);
  // Red grows with x and green with y, without overflowing a byte (at most 180 and 200), so all 60
  // pixels differ and a shifted or flipped copy shows up.
  Image gradient(10, 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 10; ++x)
      gradient.at(x, y) = {static_cast<uint8_t>(x * 20), static_cast<uint8_t>(y * 40), 7, 255};
  }
  builder.Add("panel", gradient, {3, 2, 3, 1});
  builder.Add("big", Solid(56, 56, {1, 2, 3, 255}));
  builder.Add("dot", Solid(4, 4, {9, 9, 9, 128}));
  std::string error;
  ASSERT_TRUE(builder.Compose(&error)) << error;
  ASSERT_EQ(builder.pages().size(), 2u);

  std::vector<const Image*> uploaded;
  engine::SpriteAtlas atlas;
  builder.Register(atlas, [&](const Image& page) {
    // Keeps pointers into the builder's pages, which stay valid here because the builder outlives
    // their use. The ids become 10 for the first page and 20 for the second.
    uploaded.push_back(&page);
    return static_cast<engine::TextureId>(uploaded.size() * 10);
  });
  ASSERT_EQ(uploaded.size(), 2u);

  const engine::SpriteFrame* panel = atlas.Find("panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->region.w, 10);
  EXPECT_EQ(panel->region.h, 6);
  EXPECT_EQ(panel->borderLeft, 3);
  EXPECT_EQ(panel->borderTop, 2);
  EXPECT_EQ(panel->borderBottom, 1);
  // Turns the id back into an index: 20 / 10 - 1 = 1 is the second page uploaded.
  const Image& page = *uploaded[panel->texture / 10 - 1];
  const int px = static_cast<int>(panel->region.x), py = static_cast<int>(panel->region.y);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 10; ++x) EXPECT_EQ(page.at(px + x, py + y), gradient.at(x, y));
  }
  // The edge repeats into the padding; the next pixel out stays clear.
  EXPECT_EQ(page.at(px - 1, py + 3), gradient.at(0, 3));
  // Diagonally outside the top right corner, where the corner pixel itself is repeated.
  EXPECT_EQ(page.at(px + 10, py - 1), gradient.at(9, 0));
  EXPECT_EQ(page.at(px - 2, py + 3).a, 0);

  for (const char* name : {"big", "dot"}) EXPECT_TRUE(atlas.Has(name)) << name;
  EXPECT_NE(atlas.Find("big")->texture, panel->texture) << "56 + 2 × 2 px leaves no room on a 64 page";
  EXPECT_EQ(atlas.Find("dot")->texture, panel->texture);
}

TEST(AtlasBuilderTest, ComposeNamesThePictureThatDoesNotFit) {
  AtlasBuilder builder(32, 2);
  builder.Add("fine", Solid(8, 8, {1, 1, 1, 255}));
  // 40 + 2 × 2 is wider than the 32 pixel page.
  builder.Add("huge", Solid(40, 8, {1, 1, 1, 255}));
  std::string error;
  EXPECT_FALSE(builder.Compose(&error));
  EXPECT_NE(error.find("\"huge\""), std::string::npos) << error;
  // The picture that fits is not composed on its own.
  EXPECT_TRUE(builder.pages().empty());
}

}  // namespace
