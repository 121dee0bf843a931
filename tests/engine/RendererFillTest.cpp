#include "engine/RendererFill.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace {

using engine::FillTarget;
using engine::Pixel;
using engine::Vec2;

constexpr Pixel kBlack{0, 0, 0, 255};

struct Canvas {
  int width, height;
  std::vector<Pixel> pixels;
  Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, kBlack) {}
  FillTarget Target() { return {pixels.data(), width, 0, 0, width, height}; }
  Pixel& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

TEST(RendererFillTest, CoversThePixelsWhoseCentresLieInside) {
  Canvas canvas(10, 10);
  // Right angle at (2, 2), legs of 6: a centre is in when it is right of and below the legs
  // and left of the long edge (on it counts as out: the right side).
  engine::FillFlatTriangle(canvas.Target(), {2, 2}, {8, 2}, {2, 8}, {255, 0, 0, 255});
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const float cx = x + 0.5f, cy = y + 0.5f;
      const bool inside = cx >= 2 && cy >= 2 && cx + cy < 10;
      EXPECT_EQ(canvas.at(x, y).r == 255, inside) << x << "," << y;
    }
  }
}

// Half-transparent triangles over black: a pixel covered twice would be brighter, one
// missed between them would stay black.
TEST(RendererFillTest, AFanOfTrianglesCoversEachPixelOnce) {
  Canvas canvas(24, 24);
  const Pixel half{255, 255, 255, 128};
  const Vec2 centre{12.3f, 11.7f};
  const Vec2 ring[] = {{2.2f, 3.1f},   {12.5f, 0.4f}, {21.7f, 2.9f}, {23.1f, 13.3f},
                       {19.4f, 22.6f}, {8.8f, 23.5f}, {0.6f, 15.2f}};
  constexpr int kCorners = 7;
  for (int i = 0; i < kCorners; ++i) {
    engine::FillFlatTriangle(canvas.Target(), centre, ring[i], ring[(i + 1) % kCorners], half);
  }
  for (const Pixel& p : canvas.pixels) EXPECT_TRUE(p.r == 0 || p.r == 128) << int(p.r);
  // Well inside the polygon every pixel is covered.
  for (int y = 6; y < 18; ++y) {
    for (int x = 6; x < 18; ++x) EXPECT_EQ(canvas.at(x, y).r, 128) << x << "," << y;
  }
}

TEST(RendererFillTest, AQuadOfTwoTrianglesLeavesNoGapAndNoOverlap) {
  Canvas canvas(32, 32);
  const Pixel half{255, 255, 255, 128};
  const Vec2 p0{3.2f, 1.7f}, p1{29.6f, 4.1f}, p2{27.3f, 30.8f}, p3{1.1f, 26.4f};
  engine::FillFlatTriangle(canvas.Target(), p0, p1, p2, half);
  engine::FillFlatTriangle(canvas.Target(), p0, p2, p3, half);
  int covered = 0;
  for (const Pixel& p : canvas.pixels) {
    EXPECT_TRUE(p.r == 0 || p.r == 128) << int(p.r);
    covered += p.r == 128;
  }
  // The quad's area is 683.39 square pixels (shoelace formula); only its edges may round.
  EXPECT_NEAR(covered, 683, 15);
}

TEST(RendererFillTest, CornersFarOffThePictureAndTheClipAreHonoured) {
  Canvas canvas(40, 30);
  FillTarget target = canvas.Target();
  target.x0 = 10;
  target.y0 = 5;
  target.x1 = 30;
  target.y1 = 25;
  engine::FillFlatTriangle(target, {20, -1e6f}, {1e6f, 1e6f}, {-1e6f, 1e6f}, {0, 255, 0, 255});
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inClip = x >= 10 && x < 30 && y >= 5 && y < 25;
      EXPECT_EQ(canvas.at(x, y).g == 255, inClip) << x << "," << y;
    }
  }
}

TEST(RendererFillTest, DegenerateAndNotANumberCornersDrawNothing) {
  Canvas canvas(10, 10);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  engine::FillFlatTriangle(canvas.Target(), {1, 1}, {5, 5}, {9, 9}, {255, 0, 0, 255});
  engine::FillFlatTriangle(canvas.Target(), {nan, 1}, {5, nan}, {9, 9}, {255, 0, 0, 255});
  engine::FillFlatTriangle(canvas.Target(), {1, 4}, {9, 4}, {5, 4}, {255, 0, 0, 255});
  for (const Pixel& p : canvas.pixels) EXPECT_EQ(p, kBlack);
}

TEST(RendererFillTest, BlendsSourceOverDestination) {
  Canvas canvas(4, 4);
  engine::FillTargetWith(canvas.Target(), {0, 0, 200, 255});
  engine::FillFlatTriangle(canvas.Target(), {-10, -10}, {20, -10}, {-10, 20}, {255, 0, 0, 64});
  const Pixel p = canvas.at(1, 1);
  EXPECT_NEAR(p.r, 64, 1);
  EXPECT_NEAR(p.b, 150, 1);
  EXPECT_EQ(p.a, 255);
}

}  // namespace
