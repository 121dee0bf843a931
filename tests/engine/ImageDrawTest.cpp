/*
 * Draws small shapes, gradients, shadows and pictures in software and reads pixels back to judge
 * the result. A drawing test makes an Image, wraps it in a short-lived ImageDraw that writes into
 * that same image, and then samples points where the geometry gives a known answer; Blend and Blur
 * are static and work on a pixel or image directly. Checks for alpha 0 rely on a new image
 * starting fully clear. Tolerances leave room for rounding to 8 bits.
 */
#include "engine/render/ImageDraw.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Color;
using engine::Image;
using engine::ImageDraw;
using engine::Paint;
using engine::Pixel;
using engine::RectF;
using engine::Shape2D;
using engine::Vec2;

const Color kRed{1, 0, 0, 1};

TEST(ImageDrawTest, RoundedRectLeavesCornersClearFillsTheMiddleAndSoftensItsEdge) {
  Image image(64, 48);
  // The box spans x 8 to 56 and y 8 to 40, so (8, 8) and (55, 39) are its extreme pixels. The
  // first corner arc is centred on (20, 20) with radius 12, and the middle of pixel (8, 8) lies
  // about 16.3 away from it, hence clear.
  ImageDraw(image).Fill(Shape2D::RoundedRect({8, 8, 48, 32}, 12), kRed);

  EXPECT_EQ(image.at(8, 8).a, 0) << "inside the box, outside the rounded corner";
  EXPECT_EQ(image.at(55, 39).a, 0);
  EXPECT_EQ(image.at(2, 2).a, 0);
  EXPECT_EQ(image.at(32, 24), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(image.at(8, 24).a, 255) << "the straight edge covers whole pixels";

  // A corner arc cuts pixels partly: somewhere along the diagonal the alpha is in between.
  bool partial = false;
  // The arc crosses the diagonal near 20 - 12 / sqrt(2) = 11.5, so pixel (11, 11) is one that it
  // cuts.
  for (int i = 8; i < 20; ++i) {
    const int a = image.at(i, i).a;
    partial |= a > 0 && a < 255;
  }
  EXPECT_TRUE(partial);
}

TEST(ImageDrawTest, HalfPixelEdgeGetsHalfCoverage) {
  Image image(20, 20);
  // The left edge at x = 4.5 halves pixel 4, and half of 255 is about 128.
  ImageDraw(image).Fill(Shape2D::RoundedRect({4.5f, 4, 10, 10}, 0), kRed);
  EXPECT_NEAR(image.at(4, 8).a, 128, 2);
  EXPECT_EQ(image.at(5, 8).a, 255);
  EXPECT_EQ(image.at(3, 8).a, 0);
}

// Colours here are straight, not multiplied by alpha, both in the stored pixels and in the paint.
struct BlendCase {
  Pixel below;
  Color over;
  Pixel expected;
};

TEST(ImageDrawTest, BlendsStraightAlphaOverWhatIsThere) {
  // Third case by hand: alpha is 0.5 + 0.502 * 0.5 = 0.751, or 191. Red is 0.5 / 0.751 of 255 =
  // 170 and green 0.251 / 0.751 of 255 = 85. Without that division by the resulting alpha the
  // colours would come out too dark.
  const std::vector<BlendCase> cases = {
      {{0, 0, 255, 255}, {1, 0, 0, 0.5f}, {128, 0, 127, 255}},
      {{0, 0, 0, 0}, {1, 0, 0, 0.5f}, {255, 0, 0, 128}},  // no darkening over a clear pixel
      {{0, 255, 0, 128}, {1, 0, 0, 0.5f}, {170, 85, 0, 191}},
      {{10, 20, 30, 255}, {1, 1, 1, 0}, {10, 20, 30, 255}},
  };
  for (const BlendCase& c : cases) {
    Pixel p = c.below;
    ImageDraw::Blend(p, c.over, 1.0f);
    EXPECT_NEAR(p.r, c.expected.r, 1);
    EXPECT_NEAR(p.g, c.expected.g, 1);
    EXPECT_NEAR(p.b, c.expected.b, 1);
    EXPECT_NEAR(p.a, c.expected.a, 1);
  }
}

TEST(ImageDrawTest, PolygonFillsTheSameWhicheverWayItWinds) {
  const std::vector<Vec2> clockwise = {{4, 4}, {28, 4}, {4, 28}};
  const std::vector<Vec2> counter = {{4, 4}, {4, 28}, {28, 4}};
  Image a(32, 32), b(32, 32);
  ImageDraw(a).Fill(Shape2D::Polygon(clockwise), kRed);
  ImageDraw(b).Fill(Shape2D::Polygon(counter), kRed);
  EXPECT_EQ(a.at(8, 8).a, 255);
  EXPECT_EQ(a.at(24, 24).a, 0);
  // Comparing the whole image also covers the soft pixels along the slanted side, where a sign
  // error in the winding would show first.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) EXPECT_EQ(a.at(x, y), b.at(x, y));
  }
}

TEST(ImageDrawTest, CutShapesLeaveHoles) {
  Image image(40, 40);
  const Shape2D ring = Shape2D::Circle({20, 20}, 16).Minus(Shape2D::Circle({20, 20}, 8));
  ImageDraw(image).Fill(ring, kRed);
  EXPECT_EQ(image.at(20, 20).a, 0);
  // The middle of this pixel is about 11.5 from the centre, between the hole's radius 8 and the
  // rim's 16.
  EXPECT_EQ(image.at(20, 8).a, 255);
  EXPECT_EQ(image.at(1, 1).a, 0);
}

TEST(ImageDrawTest, LinearGradientRunsFromItsStartToItsEnd) {
  Image image(100, 10);
  ImageDraw(image).Fill(Shape2D::RoundedRect({0, 0, 100, 10}, 0),
                        Paint::Linear({0, 0}, kRed, {100, 0}, Color{0, 0, 1, 1}));
  EXPECT_GT(image.at(2, 5).r, 240);
  EXPECT_GT(image.at(97, 5).b, 240);
  // Pixel 50 has its middle at 50.5, so red is 0.495 * 255 = 126 and blue 129.
  EXPECT_NEAR(image.at(50, 5).r, 127, 3);
  EXPECT_NEAR(image.at(50, 5).b, 128, 3);
}

TEST(ImageDrawTest, ShadowFadesOutwardAndSitsAtItsOffset) {
  Image image(80, 80);
  // The offset moves the box from 20..50 to 26..56. Deep inside, alpha is the full 0.6 * 255 =
  // 153; past the edge at 56 it must still show at pixel 59 and be gone by 63.
  ImageDraw(image).Shadow(Shape2D::RoundedRect({20, 20, 30, 30}, 6), {6, 6}, 12, Color{0, 0, 0, 0.6f});
  EXPECT_NEAR(image.at(41, 41).a, 153, 2) << "deep inside the moved shape";
  EXPECT_GT(image.at(56, 41).a, image.at(59, 41).a);
  EXPECT_GT(image.at(59, 41).a, 0);
  EXPECT_EQ(image.at(63, 41).a, 0);
  EXPECT_LT(image.at(22, 22).a, image.at(30, 30).a) << "the shadow sits down and right";
}

TEST(ImageDrawTest, BlurSpreadsAlphaButKeepsTheColour) {
  Image image(41, 41);
  image.at(20, 20) = {255, 255, 255, 255};
  ImageDraw::Blur(image, 2);
  int total = 0;
  for (int y = 0; y < 41; ++y) {
    for (int x = 0; x < 41; ++x) {
      const Pixel& p = image.at(x, y);
      total += p.a;
      if (p.a > 0) {
        EXPECT_GT(p.r, 250) << "blurring premultiplied keeps white white";
      }
    }
  }
  // The blur only redistributes alpha, so the sum stays near the single pixel's 255; rounding in
  // many faint pixels explains the wide tolerance.
  EXPECT_NEAR(total, 255, 40);
  EXPECT_GT(image.at(22, 20).a, 0);
  EXPECT_LT(image.at(20, 20).a, 60);
}

TEST(ImageDrawTest, BlitBlendsATintedPictureAndClipsAtTheEdges) {
  Image source(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) source.at(x, y) = {255, 255, 255, 255};
  }
  Image image(6, 6);
  // The picture would cover x 4 to 7 and y -2 to 1, of which only x 4 to 5 and y 0 to 1 lie on the
  // image. Source row 2 therefore lands on row 0.
  ImageDraw(image).Blit(source, 4, -2, Color{0, 1, 0, 1});
  EXPECT_EQ(image.at(4, 0), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(image.at(5, 1), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(image.at(4, 2).a, 0);
  EXPECT_EQ(image.at(3, 0).a, 0);
}

TEST(ImageDrawTest, ScaledBlitInterpolatesWithoutDarkeningEdges) {
  // A white pixel beside a clear one: stretched, the fringe fades out but stays white.
  Image source(2, 1);
  source.at(0, 0) = {255, 255, 255, 255};
  Image image(8, 4);
  ImageDraw(image).BlitScaled(source, {0, 0, 8, 4});
  EXPECT_EQ(image.at(0, 2), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(image.at(7, 2).a, 0);
  // Sampled at its middle, pixel 4 maps to 4.5 / 4 = 1.125 in the source, between the pixel
  // middles 0.5 and 1.5. White weighs 0.375 there, giving an alpha of about 96.
  const Pixel middle = image.at(4, 2);
  EXPECT_GT(middle.a, 60);
  EXPECT_LT(middle.a, 200);
  EXPECT_EQ(middle.r, 255) << "premultiplied filtering keeps the fringe white";
  for (int x = 1; x < 8; ++x) EXPECT_LE(image.at(x, 2).a, image.at(x - 1, 2).a);
}

}  // namespace
