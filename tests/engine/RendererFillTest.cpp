#include "engine/render/RendererFill.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <random>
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
  // Only the pixels with x0 <= x < x1 and y0 <= y < y1 may be written.
  FillTarget Clipped(int x0, int y0, int x1, int y1) { return {pixels.data(), width, x0, y0, x1, y1}; }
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
  const FillTarget target = canvas.Clipped(10, 5, 30, 25);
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

// A 4x4 texture whose every texel is told apart by its red and green.
struct Texture {
  std::vector<Pixel> texels;
  Texture() {
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x)
        texels.push_back({static_cast<uint8_t>(10 + x), static_cast<uint8_t>(20 + y), 0, 255});
    }
  }
  engine::FillSource Source() const { return {texels.data(), 4, 4, 4}; }
};

// The texture's texel seen at a pixel centre, under each mapping of an 8x8 square: as it is,
// turned a quarter, mirrored. Drawn as two triangles, which must meet without gap or seam.
TEST(RendererFillTest, TexturedQuadShowsTheNearestTexelUnderEachMapping) {
  struct Case {
    const char* name;
    std::array<Vec2, 4> texelAt;  // the texel position at corners (2,2) (10,2) (10,10) (2,10)
    int (*texelX)(int px, int py);
    int (*texelY)(int px, int py);
  };
  const std::vector<Case> cases = {
      {"upright",
       {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
       [](int x, int) { return x / 2; },
       [](int, int y) { return y / 2; }},
      {"quarter turn",
       {{{0, 4}, {0, 0}, {4, 0}, {4, 4}}},
       [](int, int y) { return y / 2; },
       [](int x, int) { return 3 - x / 2; }},
      {"mirrored",
       {{{4, 0}, {0, 0}, {0, 4}, {4, 4}}},
       [](int x, int) { return 3 - x / 2; },
       [](int, int y) { return y / 2; }},
  };
  const Texture texture;
  const std::array<Vec2, 4> corners{{{2, 2}, {10, 2}, {10, 10}, {2, 10}}};
  for (const Case& c : cases) {
    Canvas canvas(12, 12);
    const auto& t = c.texelAt;
    engine::FillTexturedTriangle(canvas.Target(), texture.Source(), corners[0], t[0], corners[1], t[1],
                                 corners[2], t[2], {255, 255, 255, 255});
    engine::FillTexturedTriangle(canvas.Target(), texture.Source(), corners[0], t[0], corners[2], t[2],
                                 corners[3], t[3], {255, 255, 255, 255});
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        const bool inside = x >= 2 && x < 10 && y >= 2 && y < 10;
        const Pixel want =
            inside ? texture.texels[c.texelY(x - 2, y - 2) * 4 + c.texelX(x - 2, y - 2)] : kBlack;
        EXPECT_EQ(canvas.at(x, y), want) << c.name << " at " << x << "," << y;
      }
    }
  }
}

// The tint multiplies each channel; a see-through texel leaves the picture, a half one blends.
TEST(RendererFillTest, TexturedFillTintsAndBlends) {
  std::vector<Pixel> texels = {{200, 100, 50, 255}, {255, 255, 255, 0}, {255, 0, 0, 128}, {0, 0, 255, 255}};
  const engine::FillSource source{texels.data(), 2, 2, 2};
  struct Case {
    Pixel tint;
    std::array<Pixel, 4> want;  // over black, texel by texel
  };
  const std::vector<Case> cases = {
      {{255, 255, 255, 255}, {{{200, 100, 50, 255}, kBlack, {128, 0, 0, 255}, {0, 0, 255, 255}}}},
      {{255, 128, 0, 255}, {{{200, 50, 0, 255}, kBlack, {128, 0, 0, 255}, {0, 0, 0, 255}}}},
      {{255, 255, 255, 128}, {{{100, 50, 25, 255}, kBlack, {64, 0, 0, 255}, {0, 0, 128, 255}}}},
  };
  for (const Case& c : cases) {
    Canvas canvas(4, 4);
    engine::FillTexturedTriangle(canvas.Target(), source, {0, 0}, {0, 0}, {4, 0}, {2, 0}, {4, 4}, {2, 2},
                                 c.tint);
    engine::FillTexturedTriangle(canvas.Target(), source, {0, 0}, {0, 0}, {4, 4}, {2, 2}, {0, 4}, {0, 2},
                                 c.tint);
    for (int i = 0; i < 4; ++i) {
      const Pixel got = canvas.at((i % 2) * 2, (i / 2) * 2);
      for (int k = 0; k < 4; ++k) {
        const uint8_t g[] = {got.r, got.g, got.b, got.a},
                      w[] = {c.want[i].r, c.want[i].g, c.want[i].b, c.want[i].a};
        EXPECT_NEAR(g[k], w[k], 1) << "texel " << i << " channel " << k << " tint alpha " << int(c.tint.a);
      }
    }
  }
}

// A turned picture reaching far past the picture, a clip, a triangle without area and texel
// positions past the texture's edge: only the clip changes, and nothing is read out of bounds.
TEST(RendererFillTest, TexturedFillKeepsToTheClipAndTheTexture) {
  const Texture texture;
  Canvas canvas(40, 30);
  const FillTarget target = canvas.Clipped(10, 5, 30, 25);
  engine::FillTexturedTriangle(target, texture.Source(), {20, -1e6f}, {-50, -50}, {1e6f, 1e6f}, {90, 90},
                               {-1e6f, 1e6f}, {-90, 90}, {255, 255, 255, 255});
  engine::FillTexturedTriangle(canvas.Target(), texture.Source(), {1, 1}, {0, 0}, {5, 5}, {4, 4}, {9, 9},
                               {4, 4}, {255, 255, 255, 255});
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inClip = x >= 10 && x < 30 && y >= 5 && y < 25;
      EXPECT_EQ(canvas.at(x, y) != kBlack, inClip) << x << "," << y;
    }
  }
}

// Every alpha over a range of backgrounds blends to the rounded source-over value, channel by
// channel (the fill works on two channels at a time, where a carry would spoil a neighbour).
TEST(RendererFillTest, BlendedFillRoundsEveryChannelOnItsOwn) {
  const std::vector<Pixel> backgrounds = {
      {0, 0, 0, 0}, {255, 255, 255, 255}, {1, 254, 128, 7}, {200, 3, 99, 255}};
  const std::vector<Pixel> colours = {{255, 255, 255, 0}, {0, 0, 0, 0}, {17, 240, 133, 0}, {255, 1, 254, 0}};
  const auto over = [](unsigned s, unsigned d, unsigned a) {
    return static_cast<uint8_t>((s * a + d * (255 - a) + 127) / 255);
  };
  for (const Pixel& back : backgrounds) {
    for (Pixel colour : colours) {
      for (unsigned a = 1; a < 255; ++a) {
        colour.a = static_cast<uint8_t>(a);
        Canvas canvas(9, 1);
        for (Pixel& p : canvas.pixels) p = back;
        engine::FillFlatTriangle(canvas.Target(), {0, -1}, {20, 1}, {0, 3}, colour);
        const Pixel want{over(colour.r, back.r, a), over(colour.g, back.g, a), over(colour.b, back.b, a),
                         static_cast<uint8_t>(a + (back.a * (255 - a) + 127) / 255)};
        ASSERT_EQ(canvas.at(4, 0), want) << "alpha " << a << " over " << int(back.r) << "," << int(back.g)
                                         << "," << int(back.b) << "," << int(back.a);
      }
    }
  }
}

// A stretched patch of one texel colour (a dimming drawn from a white speck) fills exactly as
// sampling each pixel would; a patch of two colours still shows both.
TEST(RendererFillTest, TexturedPatchOfOneColourFillsLikeItsTexels) {
  std::vector<Pixel> texels(16 * 16, Pixel{255, 255, 255, 255});
  texels[15 * 16 + 15] = {0, 0, 255, 255};
  const engine::FillSource source{texels.data(), 16, 16, 16};
  Canvas uniform(20, 20), mixed(20, 20);
  const Pixel back{10, 200, 30, 255};
  for (Pixel& p : uniform.pixels) p = back;
  const Pixel tint{255, 128, 0, 140};
  engine::FillTexturedTriangle(uniform.Target(), source, {-5, -5}, {2, 2}, {80, -5}, {6, 2}, {-5, 80}, {2, 6},
                               tint);
  engine::FillTexturedTriangle(mixed.Target(), source, {0, 0}, {14, 14}, {40, 0}, {18, 14}, {0, 40}, {14, 18},
                               {255, 255, 255, 255});
  const auto over = [](unsigned s, unsigned d) {
    return static_cast<uint8_t>((s * 140 + d * 115 + 127) / 255);
  };
  const Pixel want{over(255, back.r), over(128, back.g), over(0, back.b), 255};
  for (const Pixel& p : uniform.pixels) EXPECT_EQ(p, want);
  EXPECT_EQ(mixed.at(1, 1), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(mixed.at(12, 12), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(mixed.at(12, 6), (Pixel{255, 255, 255, 255}));
}

}  // namespace

// A rectangle covers the pixels whose centres lie inside it, within the clip; a see-through one
// blends like the triangles.
TEST(RendererFillTest, RectangleCoversTheCentresInsideWithinTheClip) {
  struct Case {
    Vec2 from, to;
    int x0, y0, x1, y1;  // the pixels expected covered
  };
  const std::vector<Case> cases = {
      {{2, 3}, {6, 5}, 2, 3, 6, 5},               // whole pixels
      {{1.4f, 2.6f}, {4.5f, 4.49f}, 2, 3, 4, 4},  // centres 1.5 (clipped) to 3.5 in, 4.5 out
      {{-50, -50}, {3, 50}, 2, 1, 3, 9},          // past the clip's edges
      {{5, 5}, {5, 9}, 0, 0, 0, 0},               // no width
  };
  for (const Case& c : cases) {
    Canvas canvas(10, 10);
    engine::FillRectangle(canvas.Clipped(2, 1, 10, 9), c.from, c.to, {255, 0, 0, 255});
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
        EXPECT_EQ(canvas.at(x, y).r == 255, inside) << c.from.x << "," << c.from.y << " at " << x << "," << y;
      }
    }
  }
  Canvas canvas(4, 4);
  engine::FillRectangle(canvas.Target(), {0, 0}, {4, 4}, {255, 255, 255, 128});
  EXPECT_EQ(canvas.at(3, 3), (Pixel{128, 128, 128, 255}));
}

// The offscreen picture is SDL's: a one-colour picture blitted by our own blend must leave every
// pixel as SDL's software blit leaves it, the plain blend and the alpha-modulated one (which
// round differently), clipped alike, over a picture of every kind of alpha.
TEST(RendererFillTest, OneColourBlitLeavesThePixelsSdlsBlitLeaves) {
  constexpr int kW = 64, kH = 24;
  std::mt19937 random(7);
  std::vector<Pixel> under(static_cast<size_t>(kW) * kH);
  for (Pixel& p : under) {
    p = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
         static_cast<uint8_t>(random())};
    if (random() % 3 == 0) p.a = 255;
  }
  const SDL_Rect clip{3, 2, 50, 19};
  const SDL_Rect placed{-5, 4, 40, 30};  // beyond the clip on the left and below
  SDL_Surface* sdlPicture = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* sdlSource = SDL_CreateRGBSurfaceWithFormat(0, placed.w, placed.h, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(sdlPicture && sdlSource);
  ASSERT_EQ(sdlPicture->pitch, kW * 4);
  ASSERT_EQ(sdlSource->pitch, placed.w * 4);
  SDL_SetSurfaceBlendMode(sdlSource, SDL_BLENDMODE_BLEND);
  SDL_SetClipRect(sdlPicture, &clip);
  const Pixel colours[] = {{200, 40, 90, 0}, {200, 40, 90, 1},  {12, 34, 56, 90}, {250, 250, 250, 200},
                           {0, 0, 0, 128},   {99, 180, 7, 254}, {99, 180, 7, 255}};
  for (const Pixel colour : colours) {
    for (const int alphaMod : {255, 254, 200, 128, 1}) {
      SCOPED_TRACE(testing::Message() << "colour " << int(colour.r) << "," << int(colour.g) << ","
                                      << int(colour.b) << "," << int(colour.a) << " alpha mod " << alphaMod);
      std::memcpy(sdlPicture->pixels, under.data(), under.size() * 4);
      Pixel* source = static_cast<Pixel*>(sdlSource->pixels);
      std::fill(source, source + static_cast<size_t>(placed.w) * placed.h, colour);
      SDL_SetSurfaceAlphaMod(sdlSource, static_cast<uint8_t>(alphaMod));
      SDL_Rect at = placed;
      ASSERT_EQ(SDL_BlitSurface(sdlSource, nullptr, sdlPicture, &at), 0);

      std::vector<Pixel> ours = under;
      engine::BlitOneColour({ours.data(), kW, clip.x, clip.y, clip.x + clip.w, clip.y + clip.h}, placed.x,
                            placed.y, placed.w, placed.h, colour, static_cast<uint8_t>(alphaMod));
      const Pixel* sdl = static_cast<const Pixel*>(sdlPicture->pixels);
      int differing = 0;
      for (size_t i = 0; i < ours.size(); ++i) differing += !(ours[i] == sdl[i]);
      EXPECT_EQ(differing, 0);
    }
  }
  SDL_FreeSurface(sdlSource);
  SDL_FreeSurface(sdlPicture);
}

// Picture after picture, the cache must leave what clearing and filling every triangle leaves,
// whatever the picture held before (the last frame's widgets) and whichever part of the
// triangles stayed the same: none, the leading ones, all of them, or all but the clear.
TEST(RendererFillTest, FlatFillCacheLeavesWhatAFreshFillLeaves) {
  using Triangle = engine::FlatFillCache::Triangle;
  std::mt19937 random(11);
  const auto coordinate = [&](int size) {
    return static_cast<float>(random() % (size * 40)) / 20.0f - size * 0.5f;
  };
  const auto triangle = [&](int w, int h) {
    const uint8_t alpha = random() % 4 == 0 ? 140 : 255;
    return Triangle{{coordinate(w), coordinate(h)},
                    {coordinate(w), coordinate(h)},
                    {coordinate(w), coordinate(h)},
                    {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                     static_cast<uint8_t>(random()), alpha}};
  };
  constexpr int kW = 48, kH = 40;
  std::vector<Triangle> still;
  for (int i = 0; i < 60; ++i) still.push_back(triangle(kW, kH));
  std::vector<Triangle> moved = still;
  for (size_t i = 50; i < moved.size(); ++i) moved[i] = triangle(kW, kH);
  std::vector<Triangle> headMoved = moved;
  headMoved[0] = triangle(kW, kH);
  std::vector<Triangle> longer = headMoved;
  longer.push_back(triangle(kW, kH));
  const std::vector<Triangle> shorter(still.begin(), still.begin() + 30);
  constexpr Pixel kClear{10, 20, 30, 255}, kOtherClear{200, 20, 30, 255};
  struct Step {
    const char* name;
    const std::vector<Triangle>* triangles;
    Pixel clear;
    int width;
  };
  const Step steps[] = {
      {"the first picture", &still, kClear, kW},
      {"the same again", &still, kClear, kW},
      {"the last ten moved", &moved, kClear, kW},
      {"the same again after the move", &moved, kClear, kW},
      {"the first moved", &headMoved, kClear, kW},
      {"the same again", &headMoved, kClear, kW},
      {"one more at the end", &longer, kClear, kW},
      {"the first thirty only", &shorter, kClear, kW},
      {"another clear", &shorter, kOtherClear, kW},
      {"a narrower picture", &shorter, kOtherClear, kW - 7},
      {"back to the first picture", &still, kClear, kW},
  };
  engine::FlatFillCache cache;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Canvas expected(step.width, kH);
    engine::FillTargetWith(expected.Target(), step.clear);
    for (const Triangle& t : *step.triangles)
      engine::FillFlatTriangle(expected.Target(), t.a, t.b, t.c, t.color);
    Canvas cached(step.width, kH);
    for (Pixel& p : cached.pixels) p = {static_cast<uint8_t>(random()), 0, 0, static_cast<uint8_t>(random())};
    cache.Fill(cached.Target(), step.clear, *step.triangles);
    int differing = 0;
    for (size_t i = 0; i < expected.pixels.size(); ++i)
      differing += !(cached.pixels[i] == expected.pixels[i]);
    EXPECT_EQ(differing, 0);
  }
}
