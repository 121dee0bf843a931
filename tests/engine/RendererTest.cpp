/*
 * Draws into offscreen renderers and judges the result by the pixels read back: fills, images,
 * triangles, text, clips, texture lifetimes and PNG output. Most tests use a fixture that gives
 * each its own 120 by 80 picture, cleared to opaque black; the large triangle tests create
 * renderers of other sizes. The usual path is to create a texture, draw it, call ReadPixels and
 * probe chosen points. Tests of what is kept between frames also call Present, so that one frame
 * ends before the next begins. For stretched pictures the reference is made with SDL alone and
 * compared pixel by pixel.
 */
#include "engine/platform/Renderer.h"

#include "engine/TempDir.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Color;
using engine::Image;
using engine::Pixel;
using engine::RectF;

// Pixel channels are bytes from 0 to 255, whereas the draw calls take Color channels from 0 to 1:
// an opaque fill with {1, 0, 0, 1} reads back as kRed.
constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

// Left columns `left`, the rest `right`; or top rows / bottom rows when `rows`.
Image TwoTone(int w, int h, Pixel first, Pixel second, bool rows = false) {
  Image image(w, h);
  for (int y = 0; y < h; ++y) {
    // The halves are rounded down, so an odd size gives the extra column or row to the second
    // colour: a width of 5 has two columns of the first and three of the second.
    for (int x = 0; x < w; ++x) image.at(x, y) = (rows ? y < h / 2 : x < w / 2) ? first : second;
  }
  return image;
}

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use a
    // null renderer.
    ASSERT_NE(renderer, nullptr);
    renderer->Clear({0, 0, 0, 1});
  }
  // GoogleTest builds a new fixture object for each test, so this initialiser runs again and each
  // test starts with a renderer of its own.
  std::unique_ptr<engine::Renderer> renderer = engine::Renderer::CreateOffscreen(120, 80);
};

TEST_F(RendererTest, FillRectCoversExactlyItsPixelsAndBlendsByAlpha) {
  renderer->FillRect({10, 10, 20, 20}, {1, 0, 0, 1});
  renderer->FillRect({60, 10, 20, 20}, {1, 1, 1, 0.5f});
  const Image image = renderer->ReadPixels();
  EXPECT_EQ(image.width(), 120);
  EXPECT_EQ(image.height(), 80);
  // The rectangle is x, y, width and height, so it covers 10 to 29 on both axes. The probes take
  // its first and last pixel, then neighbours just outside on the left, the right and below.
  EXPECT_EQ(image.at(10, 10), kRed);
  EXPECT_EQ(image.at(29, 29), kRed);
  EXPECT_EQ(image.at(9, 10), kBlack);
  EXPECT_EQ(image.at(30, 29), kBlack);
  EXPECT_EQ(image.at(10, 30), kBlack);
  // White at half alpha over black is 255 * 0.5 = 127.5, and the tolerance of 1 admits either
  // rounding.
  EXPECT_NEAR(image.at(70, 20).r, 128, 1);
}

TEST_F(RendererTest, DrawImagePlacesSourceRegionsTintsAndRotates) {
  struct Probe {
    int x, y;
    Pixel expected;
  };
  struct Case {
    const char* name;
    Image image;
    // An empty src draws the whole picture. In the first case 4 by 2 texels fill 40 by 20 pixels,
    // so red ends at x 20; in the second, src starts at texel 2 and only green is drawn.
    RectF src, dst;
    Color tint;
    // Degrees clockwise about the middle of dst: at 90 the red top half of the 40 by 40 picture
    // comes to lie on the right, so x 35 is red and x 5 is blue.
    float rotation;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"whole picture stretched",
       TwoTone(4, 2, kRed, kGreen),
       {},
       {0, 0, 40, 20},
       {1, 1, 1, 1},
       0,
       {{5, 10, kRed}, {35, 10, kGreen}, {45, 10, kBlack}}},
      {"right half only",
       TwoTone(4, 2, kRed, kGreen),
       {2, 0, 2, 2},
       {50, 0, 20, 20},
       {1, 1, 1, 1},
       0,
       {{52, 2, kGreen}, {68, 18, kGreen}, {49, 10, kBlack}}},
      {"tinted", TwoTone(2, 2, kWhite, kWhite), {}, {0, 0, 20, 20}, {0, 0, 1, 1}, 0, {{10, 10, kBlue}}},
      {"turned a quarter clockwise",
       TwoTone(4, 4, kRed, kBlue, true),
       {},
       {0, 0, 40, 40},
       {1, 1, 1, 1},
       90,
       {{35, 20, kRed}, {5, 20, kBlue}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one renderer and some probes outside dst expect black, so the previous
    // case's drawing has to be wiped first.
    renderer->Clear({0, 0, 0, 1});
    const engine::TextureId texture = renderer->CreateTexture(c.image);
    ASSERT_NE(texture, 0);
    EXPECT_EQ(renderer->TextureSize(texture).x, static_cast<float>(c.image.width()));
    renderer->DrawImage(texture, c.src, c.dst, c.tint, c.rotation);
    const Image image = renderer->ReadPixels();
    for (const Probe& p : c.probes) EXPECT_EQ(image.at(p.x, p.y), p.expected) << p.x << "," << p.y;
    renderer->DestroyTexture(texture);
  }
}

TEST_F(RendererTest, ADestroyedTextureIdNeverDrawsItsSuccessor) {
  const engine::TextureId old = renderer->CreateTexture(TwoTone(2, 2, kRed, kRed));
  renderer->DestroyTexture(old);
  const engine::TextureId reused = renderer->CreateTexture(TwoTone(2, 2, kGreen, kGreen));
  // If the id were handed out again, a caller still holding the old one would draw the green
  // texture with it.
  ASSERT_NE(reused, old);
  // Drawing by the destroyed id leaves the background as it was, and asking for its size gives 0.
  renderer->DrawImage(old, {}, {0, 0, 20, 20}, {1, 1, 1, 1});
  EXPECT_EQ(renderer->ReadPixels().at(10, 10), kBlack);
  EXPECT_EQ(renderer->TextureSize(old).x, 0.0f);
}

TEST_F(RendererTest, DrawTrianglesFillsTheTriangleWithItsColours) {
  const engine::Vertex2D vertices[] = {
      {{10, 10}, {0, 1, 0, 1}, {}}, {{110, 10}, {0, 1, 0, 1}, {}}, {{10, 70}, {0, 1, 0, 1}, {}}};
  const int indices[] = {0, 1, 2};
  // Id 0 draws without a texture, so the vertex colours alone decide and the texture coordinates
  // can stay empty.
  renderer->DrawTriangles(0, vertices, indices);
  const Image image = renderer->ReadPixels();
  // The long edge is where (x - 10) / 100 + (y - 10) / 60 equals 1. The point (20, 20) gives about
  // 0.27 and is inside; (100, 60) gives about 1.73 and is outside.
  EXPECT_EQ(image.at(20, 20), kGreen);
  EXPECT_EQ(image.at(100, 60), kBlack);  // beyond the long edge
}

// A full-screen quad from a few texels far into a large atlas, one corner a hair off the
// pixel grid: SDL's software renderer overflowed on it and crashed, from 720x1280 up.
TEST(RendererLargeTriangleTest, AMagnifiedFullScreenQuadDrawsItsTexels) {
  for (const auto& [w, h] : {std::pair{720, 1280}, std::pair{1000, 2000}, std::pair{1000, 4096}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    auto renderer = engine::Renderer::CreateOffscreen(w, h);
    ASSERT_NE(renderer, nullptr);
    // Scaled by 2048, the quad's u runs from about 833.5 to 834.5 and its v from about 1997.2 to
    // 2000.9. Roughly one texel by four is magnified over the whole picture, well short of the
    // change to green at texel 1024.
    const engine::TextureId atlas = renderer->CreateTexture(TwoTone(2048, 2048, kRed, kGreen));
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const Color white{1, 1, 1, 1};
    // u 0.407 is left of the middle: the red half.
    const engine::Vertex2D vertices[] = {{{W, H}, white, {0.40745684f, 0.9770239f}},
                                         {{W, 0}, white, {0.40745684f, 0.9751945f}},
                                         {{0, 3.0517578e-05f}, white, {0.4069963f, 0.9751945f}},
                                         {{0, H}, white, {0.4069963f, 0.9770239f}}};
    // Both triangles share the diagonal from the bottom right corner to the top left one. The
    // centre probe below falls on that seam, where a gap between the two would show as black.
    const int indices[] = {0, 1, 2, 0, 2, 3};
    renderer->Clear({0, 0, 0, 1});
    renderer->DrawTriangles(atlas, vertices, indices);
    const Image image = renderer->ReadPixels();
    for (const auto& [x, y] :
         {std::pair{w / 2, h / 2}, std::pair{5, 5}, std::pair{w - 5, h - 5}, std::pair{5, h - 5}}) {
      EXPECT_EQ(image.at(x, y), kRed) << x << "," << y;
    }
  }
}

TEST_F(RendererTest, DrawsLatinAndChineseTextWithAnOutline) {
  const engine::TextureId plain = renderer->TextTexture("Gear 你好", 24, {0, 1, 0, 1});
  const engine::TextureId outlined = renderer->TextTexture("Gear 你好", 24, {0, 1, 0, 1}, 3, {1, 0, 0, 1});
  ASSERT_NE(plain, 0);
  ASSERT_NE(outlined, 0);
  const engine::Vec2 size = renderer->TextureSize(plain);
  EXPECT_GT(size.x, 60.0f);
  EXPECT_GE(size.y, 24.0f);
  // An outline of 3 adds 3 pixels on each side, hence 6 in each direction.
  EXPECT_EQ(renderer->TextureSize(outlined).x, size.x + 6);
  EXPECT_EQ(renderer->TextureSize(outlined).y, size.y + 6);

  // Drawn at its own size, so no stretching mixes the two colours before the pixels are judged.
  renderer->DrawImage(outlined, {}, {0, 0, size.x + 6, size.y + 6}, {1, 1, 1, 1});
  const Image image = renderer->ReadPixels();
  bool fill = false, outline = false;
  for (int y = 0; y < static_cast<int>(size.y) + 6; ++y) {
    for (int x = 0; x < static_cast<int>(size.x) + 6; ++x) {
      const Pixel p = image.at(x, y);
      // The limits accept only nearly pure green or nearly pure red, so the blended pixels along
      // the glyph edges count as neither.
      fill = fill || (p.g > 200 && p.r < 60);
      outline = outline || (p.r > 200 && p.g < 60);
    }
  }
  EXPECT_TRUE(fill);
  EXPECT_TRUE(outline);
}

TEST_F(RendererTest, ChineseGlyphsAreRealGlyphsNotMissingBoxes) {
  auto picture = [&](const std::string& text) {
    renderer->Clear({0, 0, 0, 1});
    const engine::TextureId t = renderer->TextTexture(text, 32, {1, 1, 1, 1});
    const engine::Vec2 s = renderer->TextureSize(t);
    renderer->DrawImage(t, {}, {0, 0, s.x, s.y}, {1, 1, 1, 1});
    return renderer->ReadPixels();
  };
  const Image ni = picture("你");
  const Image hao = picture("好");
  // A font lacking these characters would draw the same box for both, and the two pictures would
  // match. More than 50 differing pixels within 40 by 48 means two distinct shapes were drawn.
  int differing = 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 40; ++x) differing += ni.at(x, y) != hao.at(x, y);
  }
  EXPECT_GT(differing, 50);
}

TEST_F(RendererTest, TextTexturesAreCachedByTheirWholeRequest) {
  const engine::TextureId first = renderer->TextTexture("123", 20, {1, 1, 1, 1});
  // This string is put together at run time, so the match has to come from comparing the contents,
  // not the address of a shared literal.
  EXPECT_EQ(renderer->TextTexture(std::string("12") + "3", 20, {1, 1, 1, 1}), first);
  // Each of the next three requests changes one thing: the size, the colour or the outline width.
  // A cache key that left one of them out would hand back a text painted for another request.
  EXPECT_NE(renderer->TextTexture("123", 21, {1, 1, 1, 1}), first);
  EXPECT_NE(renderer->TextTexture("123", 20, {1, 1, 0, 1}), first);
  EXPECT_NE(renderer->TextTexture("123", 20, {1, 1, 1, 1}, 2), first);
  EXPECT_EQ(renderer->TextTexture("", 20, {1, 1, 1, 1}), 0);
}

// Texts share pages; a page no recent frame drew from is emptied for new texts. A text asked
// again after its page went is painted again, never read from what now fills its place.
TEST_F(RendererTest, ATextWhosePageWasEmptiedIsPaintedAgain) {
  if (renderer->TextTexture("x", 20, {1, 1, 1, 1}) == 0) GTEST_SKIP() << "no font on this machine";
  const auto picture = [](engine::Renderer& into, engine::TextureId text) {
    into.Clear({0, 0, 0, 1});
    const engine::Vec2 size = into.TextureSize(text);
    into.DrawImage(text, {}, {0, 0, size.x, size.y}, {1, 1, 1, 1});
    return into.ReadPixels();
  };
  const auto differing = [](const Image& a, const Image& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) count += a.at(x, y) != b.at(x, y);
    }
    return count;
  };
  // A second renderer that has emptied no page supplies the reference, so the picture after the
  // loop is not compared only with the tested renderer's own earlier work.
  auto fresh = engine::Renderer::CreateOffscreen(120, 80);
  const Image expected = picture(*fresh, fresh->TextTexture("Gold 42", 30, {1, 1, 0, 1}, 2, {0, 0, 1, 1}));
  EXPECT_EQ(differing(picture(*renderer, renderer->TextTexture("Gold 42", 30, {1, 1, 0, 1}, 2, {0, 0, 1, 1})),
                      expected),
            0);
  // Lines wide and tall enough to take a page each, a new one every frame, until every page has
  // been emptied and filled again.
  for (int i = 0; i < 60; ++i) {
    // The numbers run from 1000000000 to 1000000059, so no request repeats an earlier one and each
    // needs new room.
    EXPECT_NE(renderer->TextTexture(std::to_string(1000000000 + i), 150, {1, 1, 1, 1}), 0);
    // Ending the frame lets earlier pages fall out of recent use; within a single frame none of
    // them would become free to empty.
    renderer->Present();
  }
  // The same request as before the loop. If the cache still pointed at the old place, parts of the
  // large digits would appear here.
  EXPECT_EQ(differing(picture(*renderer, renderer->TextTexture("Gold 42", 30, {1, 1, 0, 1}, 2, {0, 0, 1, 1})),
                      expected),
            0);
}

TEST_F(RendererTest, SavedPngReadsBackAsTheSamePixels) {
  renderer->FillRect({5, 5, 30, 20}, {1, 0.5f, 0, 1});
  renderer->FillRect({40, 30, 50, 40}, {0.2f, 0.4f, 0.6f, 1});
  TempDir dir;
  const std::string path = dir.File("frame.png");
  ASSERT_TRUE(renderer->SavePng(path));

  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // The surface format IMG_Load returns depends on the file, so it is converted to r, g, b, a
  // bytes before being read as Pixel. The conversion makes a new surface, which is why the two are
  // freed separately.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  const Image expected = renderer->ReadPixels();
  ASSERT_EQ(rgba->w, expected.width());
  ASSERT_EQ(rgba->h, expected.height());
  int mismatches = 0;
  for (int y = 0; y < rgba->h; ++y) {
    // The pitch counts bytes and can exceed four times the width, so rows are stepped by pitch / 4
    // pixels.
    const auto* row = static_cast<const Pixel*>(rgba->pixels) + y * (rgba->pitch / 4);
    for (int x = 0; x < rgba->w; ++x) mismatches += row[x] != expected.at(x, y);
  }
  SDL_FreeSurface(rgba);
  EXPECT_EQ(mismatches, 0);
  // A fixed value is checked too, because file and picture would also agree if nothing had been
  // drawn. Green is 0.5 * 255 = 127.5, stored as 128.
  EXPECT_EQ(expected.at(10, 10), (Pixel{255, 128, 0, 255}));
}

TEST_F(RendererTest, SavePngReportsAnUnwritablePath) {
  // The error is expected, so it is kept off stderr and looked up in the sink. The setting
  // outlives this test, hence the last line turns it back on; the checks in between are EXPECTs,
  // so a failed one does not skip that line.
  engine::SetLogToStderr(false);
  engine::CapturingSink log;
  EXPECT_FALSE(renderer->SavePng("/nonexistent-dir/frame.png"));
  EXPECT_TRUE(log.HasError("/nonexistent-dir/frame.png"));
  engine::SetLogToStderr(true);
}

}  // namespace

// SDL's own triangle fill overflows on corners some 30000 pixels off the picture (a road's
// ground seen from its camera, at 1080x2400 and up): the triangle vanished. Plain and textured
// geometry and the world's own fill must all cover the picture.
TEST(RendererLargeTriangleTest, CornersFarOffThePictureStillFillIt) {
  for (const auto& [w, h] : {std::pair{540, 1170}, std::pair{1080, 2400}, std::pair{1536, 2048}}) {
    for (const float reach : {2000.0f, 30000.0f, 1e6f}) {
      // Way 0 is plain geometry, way 1 the same with a green texture, way 2 the flat fill.
      // Vertices and texture are both green, so one expected colour serves all three.
      for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " reach " + std::to_string(reach) +
                     " way " + std::to_string(way));
        auto renderer = engine::Renderer::CreateOffscreen(w, h);
        ASSERT_NE(renderer, nullptr);
        const engine::TextureId green = renderer->CreateTexture(TwoTone(4, 4, kGreen, kGreen));
        const float W = static_cast<float>(w), H = static_cast<float>(h);
        const Color c{0, 1, 0, 1};
        // The tip is at the picture's middle and the base slants far below. At 540 by 1170 with
        // reach 2000 the base runs from (2270, 3170) to (-1730, 2970). In the middle column
        // everything below the tip is therefore inside, down to the last row, while a quarter of
        // the way down is above the tip and stays black.
        const engine::Vertex2D vertices[] = {{{W / 2, H / 2}, c, {0.5f, 0.5f}},
                                             {{W / 2 + reach, H + reach}, c, {1, 1}},
                                             {{W / 2 - reach, H + reach * 0.9f}, c, {0, 1}}};
        const int indices[] = {0, 1, 2};
        renderer->Clear({0, 0, 0, 1});
        if (way == 0) renderer->DrawTriangles(0, vertices, indices);
        if (way == 1) renderer->DrawTriangles(green, vertices, indices);
        if (way == 2) renderer->FillFlatTriangles(vertices, indices);
        const Image image = renderer->ReadPixels();
        EXPECT_EQ(image.at(w / 2, h * 3 / 4), kGreen);
        EXPECT_EQ(image.at(w / 2, h - 1), kGreen);
        EXPECT_EQ(image.at(w / 2, h / 4), kBlack);
      }
    }
  }
}

// The world's fill paints in the given order over what was drawn before, inside the clip.
TEST_F(RendererTest, FlatTrianglesPaintInOrderOverEarlierDrawingInsideTheClip) {
  renderer->FillRect({0, 0, 120, 80}, {0, 0, 1, 1});
  renderer->SetClip(RectF{0, 0, 100, 80});
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
  const engine::Vertex2D vertices[] = {{{0, 0}, red, {}},     {{120, 0}, red, {}},    {{0, 80}, red, {}},
                                       {{10, 10}, green, {}}, {{120, 10}, green, {}}, {{10, 40}, green, {}}};
  // The last three do not form a triangle: -1 and 9 lie outside the vertices 0 to 5. They must be
  // passed over without disturbing the two triangles before them.
  const int indices[] = {0, 1, 2, 3, 4, 5, -1, 9, 2};
  renderer->FillFlatTriangles(vertices, indices);
  renderer->SetClip(std::nullopt);
  const Image image = renderer->ReadPixels();
  EXPECT_EQ(image.at(5, 5), kRed);
  EXPECT_EQ(image.at(15, 12), kGreen);  // the later triangle on top
  // This point is within the green triangle, since 95 / 110 + 1 / 30 is about 0.9 and thus below
  // 1. Only the clip, which ends at x 100, keeps it blue.
  EXPECT_EQ(image.at(105, 11), kBlue);  // outside the clip
  EXPECT_EQ(image.at(100, 70), kBlue);  // beyond the long edge
}

// A blended picture drawn stretched comes from a stretched copy kept between frames: a new
// tint, new pixels or a new size must show at once, never the copy made before.
TEST_F(RendererTest, StretchedPicturesFollowTheirTintPixelsAndSize) {
  Image red = TwoTone(4, 4, kRed, kRed);
  red.at(0, 0).a = 0;  // not opaque: drawn blended
  const engine::TextureId texture = renderer->CreateTexture(red);
  const auto drawn = [&](RectF dst, Color tint) {
    renderer->Clear({0, 0, 0, 1});
    renderer->DrawImage(texture, {}, dst, tint);
    // Ends the frame, so the next call meets whatever was kept from this one.
    renderer->Present();
    return renderer->ReadPixels();
  };
  EXPECT_EQ(drawn({10, 10, 40, 40}, {1, 1, 1, 1}).at(40, 40), kRed);
  // An exact repeat may use the kept copy and must look the same. The later calls each change one
  // thing: tint colour, alpha, pixels, then width.
  EXPECT_EQ(drawn({10, 10, 40, 40}, {1, 1, 1, 1}).at(40, 40), kRed);
  EXPECT_EQ(drawn({10, 10, 40, 40}, {0, 0, 0, 1}).at(40, 40), kBlack);
  EXPECT_NEAR(drawn({10, 10, 40, 40}, {1, 1, 1, 0.5f}).at(40, 40).r, 128, 2);
  Image green = TwoTone(4, 4, kGreen, kGreen);
  // One clear texel keeps the new picture on the blended path too; a fully opaque one would not
  // test the kept copy.
  green.at(0, 0).a = 0;
  renderer->UpdateTexture(texture, green);
  EXPECT_EQ(drawn({10, 10, 40, 40}, {1, 1, 1, 1}).at(40, 40), kGreen);
  const Image wider = drawn({10, 10, 80, 40}, {1, 1, 1, 1});
  // The picture now spans x 10 to 89. So 85, beyond the former edge at 50, is green, and 95 is
  // still background.
  EXPECT_EQ(wider.at(85, 40), kGreen);
  EXPECT_EQ(wider.at(95, 40), kBlack);
}

// Pictures stretched to ever new sizes (a bouncing sprite) keep at most 4 MB of copies on a small
// picture: the least recently drawn make room, and a picture whose copy went draws right when it
// comes back.
TEST_F(RendererTest, StretchedCopiesStayWithinTheirBudgetAndComeBackRight) {
  // The left half is red and the right half green, so a probe can tell which part of the picture
  // it hit.
  Image red = TwoTone(4, 4, kRed, kGreen);
  red.at(0, 0).a = 0;
  const engine::TextureId texture = renderer->CreateTexture(red);
  const auto drawn = [&](float size) {
    renderer->Clear({0, 0, 0, 1});
    renderer->DrawImage(texture, {}, {0, 0, size, size}, {1, 1, 1, 1});
    renderer->Present();
    return renderer->ReadPixels();
  };
  const Image first = drawn(60);
  // Each side length from 100 to 399 is a new size. At 4 bytes a pixel, full copies of all 300
  // would take about 84 million bytes, some twenty times the limit of 4194304, so copies must be
  // dropped along the way.
  for (int size = 100; size < 400; ++size) {
    drawn(static_cast<float>(size));
    ASSERT_LE(renderer->stretchedCopyBytes(), size_t{4} << 20) << "after a copy " << size << " wide";
  }
  const Image again = drawn(60);
  // At size 60 the colours meet at x 30. The probes take the red side, the green side and the
  // meeting line, where stretching blends the two and a differently made copy would show.
  for (const auto& [x, y] : {std::pair{5, 30}, std::pair{55, 30}, std::pair{30, 30}})
    EXPECT_EQ(again.at(x, y), first.at(x, y)) << x << "," << y;
  // Two black pictures would also agree with each other, so one known colour is checked as well.
  EXPECT_EQ(again.at(55, 30), kGreen);
}

// A small patch of one colour stretched over the picture (a panel's dimming from a speck) is a
// plain fill: exactly its rectangle, tinted and blended, and no screen-sized copy kept for it.
TEST_F(RendererTest, OneColourPatchStretchedFillsItsRectangleWithoutACopy) {
  Image speck(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) speck.at(x, y) = {255, 255, 255, 128};
  const engine::TextureId texture = renderer->CreateTexture(speck);
  renderer->Clear({0, 0, 0, 1});
  renderer->DrawImage(texture, {}, {10, 20, 100, 40}, {1, 0, 0, 1});
  const Image image = renderer->ReadPixels();
  // At 4 bytes a pixel, a copy of this 100 by 40 rectangle would count as 16000 bytes here.
  EXPECT_EQ(renderer->stretchedCopyBytes(), 0u);
  // The rectangle covers x 10 to 109 and y 20 to 59, so these are its first and last pixels. White
  // tinted red at alpha 128 over black gives 128. The four black probes further down lie one pixel
  // outside, one on each side.
  EXPECT_NEAR(image.at(10, 20).r, 128, 1);
  EXPECT_NEAR(image.at(109, 59).r, 128, 1);
  EXPECT_EQ(image.at(60, 40).g, 0) << "tinted red";
  EXPECT_EQ(image.at(9, 40), kBlack);
  EXPECT_EQ(image.at(110, 40), kBlack);
  EXPECT_EQ(image.at(60, 19), kBlack);
  EXPECT_EQ(image.at(60, 60), kBlack);
}

// Textures filled at once (the art's pages, each on a thread): every one gets its own pixels, and
// when one fill fails none is kept, so no half-made set of pages is ever drawn from.
TEST_F(RendererTest, TexturesFilledAtOnceGetTheirOwnPixelsOrNoneIsKept) {
  const std::vector<std::pair<int, int>> sizes = {{8, 4}, {3, 5}, {6, 6}};
  const Pixel colours[] = {kRed, kGreen, kBlue};
  // Reads the shared tables but writes only to the pixels it is handed, so calls for different
  // textures can run at the same time without a lock.
  const auto fillAll = [&](size_t index, Pixel* pixels) {
    std::fill(pixels, pixels + sizes[index].first * sizes[index].second, colours[index]);
    return true;
  };
  const std::vector<engine::TextureId> made = renderer->CreateTextures(sizes, fillAll);
  ASSERT_EQ(made.size(), 3u);
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(renderer->TextureSize(made[i]).x, static_cast<float>(sizes[i].first));
    renderer->Clear({0, 0, 0, 1});
    renderer->DrawImage(made[i], {}, {0, 0, 10, 10}, {1, 1, 1, 1});
    EXPECT_EQ(renderer->ReadPixels().at(5, 5), colours[i]) << "texture " << i;
  }
  // Index 1 reports failure while 0 and 2 succeed. The result is empty rather than two good ids,
  // so the caller has a single condition to test and no gap in the numbering to handle.
  const std::vector<engine::TextureId> none = renderer->CreateTextures(
      sizes, [&](size_t index, Pixel* pixels) { return index != 1 && fillAll(index, pixels); });
  EXPECT_TRUE(none.empty());
}

namespace {

// The old way, in SDL alone: the picture stretched once into a target texture, tinted, then
// copied over `under` blended with the tint's alpha. What the offscreen renderer must still leave.
Image SdlStretchedCopy(const Image& under, const Image& picture, SDL_Rect dst, SDL_Color tint) {
  // The software renderer draws straight into this surface, which lets the background be written
  // into its memory beforehand and the result be read from it afterwards.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, under.width(), under.height(), 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  Image out(under.width(), under.height());
  if (sdl) {
    for (int y = 0; y < under.height(); ++y) {
      // Copied row by row, because SDL may pad the surface's rows while Image keeps its own
      // packed.
      std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, &under.at(0, y),
                  under.width() * 4);
    }
    SDL_Texture* source = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                            picture.width(), picture.height());
    SDL_Texture* copy =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, dst.w, dst.h);
    SDL_UpdateTexture(source, nullptr, picture.data(), picture.width() * 4);
    SDL_SetTextureScaleMode(source, SDL_ScaleModeLinear);
    SDL_SetRenderTarget(sdl, copy);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    // Colour is applied while stretching and alpha only in the final copy. Each step rounds to
    // bytes, so moving either one could shift the result by a level.
    SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
    // With blending off, the stretched texels replace the copy's contents, alpha included.
    // Blending here as well would apply the picture's alpha twice, now and in the final copy.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl, source, nullptr, nullptr);
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_SetTextureAlphaMod(copy, tint.a);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(sdl, copy, nullptr, &dst);
    // SDL may hold render commands in a queue, so they have to be carried out before the surface's
    // memory is read.
    SDL_RenderFlush(sdl);
    for (int y = 0; y < under.height(); ++y) {
      std::memcpy(&out.at(0, y), static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch,
                  under.width() * 4);
    }
    // Textures go before the renderer they belong to. The surface goes last, since the renderer
    // draws into it but does not own it.
    SDL_DestroyTexture(copy);
    SDL_DestroyTexture(source);
    SDL_DestroyRenderer(sdl);
  }
  SDL_FreeSurface(surface);
  return out;
}

}  // namespace

// Stretched pictures of one colour, of one colour a row or a column, and of neither, tinted or
// not, see-through or not, over a picture of many colours: the same pixels as SDL's own copy.
TEST_F(RendererTest, StretchedPicturesLeaveWhatSdlsStretchedCopyLeaves) {
  const auto picture = [](int w, int h, auto colourAt) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) image.at(x, y) = colourAt(x, y);
    }
    return image;
  };
  struct Case {
    const char* name;
    Image image;
  };
  const Case cases[] = {
      {"one colour", picture(4, 4,
                             [](int, int) {
                               return Pixel{20, 30, 40, 120};
                             })},
      {"a colour a row", picture(4, 6,
                                 [](int, int y) {
                                   return Pixel{uint8_t(40 * y), 90, 200, uint8_t(50 + 30 * y)};
                                 })},
      {"a colour a column", picture(6, 4,
                                    [](int x, int) {
                                      return Pixel{200, uint8_t(40 * x), 9, uint8_t(250 - 40 * x)};
                                    })},
      {"neither", picture(5, 5,
                          [](int x, int y) {
                            return Pixel{uint8_t(50 * x), uint8_t(50 * y), 77, uint8_t(40 * (x + y))};
                          })},
  };
  Image under(120, 80);
  for (int y = 0; y < 80; ++y) {
    // The largest values are 238, 237 and 198, so no channel wraps, and the colours change in both
    // directions.
    for (int x = 0; x < 120; ++x) under.at(x, y) = {uint8_t(x * 2), uint8_t(y * 3), uint8_t(x + y), 255};
  }
  const engine::TextureId background = renderer->CreateTexture(under);
  for (const Case& c : cases) {
    // The three tints are none at all, alpha alone, and colour together with alpha.
    for (const Color tint : {Color{1, 1, 1, 1}, Color{1, 1, 1, 0.5f}, Color{0.5f, 1, 0.25f, 0.8f}}) {
      SCOPED_TRACE(testing::Message() << c.name << ", tint alpha " << tint.a << " red " << tint.r);
      const engine::TextureId texture = renderer->CreateTexture(c.image);
      renderer->Clear({0, 0, 0, 1});
      // Opaque and drawn at its own size, the background arrives unchanged, so both ways start
      // from the same pixels as under.
      renderer->DrawImage(background, {}, {0, 0, 120, 80}, {1, 1, 1, 1});
      // The picture spans x -7 to 82 and y 5 to 64, so its left side is cut off. The stretch must
      // still be that of the full 90 by 60, not of the visible part alone.
      renderer->DrawImage(texture, {}, {-7, 5, 90, 60}, tint);
      renderer->Present();
      const Image ours = renderer->ReadPixels();
      // SDL takes the tint as bytes: 0.5 gives 127.5 and rounds to 128, 0.25 gives 64 and 0.8
      // gives 204.
      const auto byte = [](float f) { return static_cast<uint8_t>(std::lround(f * 255)); };
      const Image sdl = SdlStretchedCopy(under, c.image, {-7, 5, 90, 60},
                                         {byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)});
      int differing = 0;
      for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 120; ++x) differing += !(ours.at(x, y) == sdl.at(x, y));
      }
      // No tolerance is allowed: a single channel off by one counts as a differing pixel.
      EXPECT_EQ(differing, 0);
      renderer->DestroyTexture(texture);
    }
  }
}
