/*
 * Checks how Graphics turns a set of layers into a frame, using an offscreen 40 by 40 picture. The
 * test layers write their order into a shared journal and then fill the picture, so the journal
 * tells which layers were drawn and in what order, and a pixel read back tells what ended up on
 * top. Layers are added in a mixed order, removed, made to hide what lies under them, or given
 * equal orders. The last tests cover the clearing of each frame and saving it to a file.
 */
#include "engine/render/Graphics.h"

#include "engine/TempDir.h"
#include "engine/render/DrawLayer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Pixel;

// Paints one strip of the picture, and the whole picture when it is the "top".
class PaintLayer : public engine::DrawLayer {
 public:
  // The journal belongs to the fixture and is shared by the layers of a test, so it has to outlive
  // them.
  PaintLayer(int order, engine::Color color, std::vector<int>* journal)
      : order_(order), color_(color), journal_(journal) {}
  int drawOrder() const override { return order_; }
  void Draw(engine::Renderer& renderer) override {
    journal_->push_back(order_);
    renderer.FillRect({0, 0, 40, 40}, color_);
  }

 private:
  int order_;
  engine::Color color_;
  std::vector<int>* journal_;
};

// A layer hiding the whole picture while `covers` says so.
class CoverLayer : public PaintLayer {
 public:
  using PaintLayer::PaintLayer;
  // Answers from a plain field so that a test can switch the hiding on and off between frames.
  bool coversPicture() const override { return covers; }
  bool covers = false;
};

class GraphicsTest : public ::testing::Test {
 protected:
  std::vector<int> journal;
  engine::Graphics graphics{engine::Renderer::CreateOffscreen(40, 40)};
};

TEST_F(GraphicsTest, DrawsLayersInDrawOrderWhateverTheOrderTheyCameIn) {
  PaintLayer top(10, {0, 0, 1, 1}, &journal), world(0, {1, 0, 0, 1}, &journal),
      middle(5, {0, 1, 0, 1}, &journal);
  graphics.AddLayer(&top);
  graphics.AddLayer(&world);
  graphics.AddLayer(&middle);
  graphics.Draw();
  EXPECT_EQ(journal, (std::vector<int>{0, 5, 10}));
  // Each opaque layer fills all 40 by 40 pixels, so any one pixel shows the colour of the layer
  // drawn last.
  EXPECT_EQ(graphics.renderer().ReadPixels().at(20, 20), (Pixel{0, 0, 255, 255}));

  journal.clear();
  graphics.RemoveLayer(&top);
  graphics.Draw();
  EXPECT_EQ(journal, (std::vector<int>{0, 5}));
  EXPECT_EQ(graphics.renderer().ReadPixels().at(20, 20), (Pixel{0, 255, 0, 255}));
}

// Under a layer that hides everything nothing is drawn; above it, and once it stops hiding,
// every layer is.
TEST_F(GraphicsTest, LayersUnderOneThatCoversThePictureAreNotDrawn) {
  PaintLayer world(0, {1, 0, 0, 1}, &journal), widgets(5, {0, 1, 0, 1}, &journal),
      overlay(20, {0, 0, 1, 0.5f}, &journal);
  // Starts with covers false, so the first frame draws all four layers, the white one included.
  CoverLayer video(10, {1, 1, 1, 1}, &journal);
  for (engine::DrawLayer* layer : std::vector<engine::DrawLayer*>{&overlay, &video, &world, &widgets})
    graphics.AddLayer(layer);
  graphics.Draw();
  EXPECT_EQ(journal, (std::vector<int>{0, 5, 10, 20}));

  journal.clear();
  video.covers = true;
  graphics.Draw();
  // The covering layer is drawn itself; only the orders below it, 0 and 5, are skipped.
  EXPECT_EQ(journal, (std::vector<int>{10, 20}));
  const Pixel seen = graphics.renderer().ReadPixels().at(20, 20);
  // Half blue over white leaves red and green at about 128 each and blue at 255. Had the red or
  // green layer shown through, the two would differ.
  EXPECT_EQ(seen.r, seen.g);  // white under half blue: nothing of the red or green layers
  EXPECT_GT(seen.b, seen.r);

  journal.clear();
  // The question is asked again for each frame, so the lower layers come back without being added
  // anew.
  video.covers = false;
  graphics.Draw();
  EXPECT_EQ(journal, (std::vector<int>{0, 5, 10, 20}));
}

TEST_F(GraphicsTest, EqualOrdersDrawInTheOrderTheyWereAdded) {
  PaintLayer first(3, {1, 0, 0, 1}, &journal), second(3, {0, 1, 0, 1}, &journal);
  graphics.AddLayer(&first);
  graphics.AddLayer(&second);
  graphics.Draw();
  // Both have order 3, so green, added second, covers red. An unstable sort could swap them.
  EXPECT_EQ(graphics.renderer().ReadPixels().at(20, 20), (Pixel{0, 255, 0, 255}));
}

TEST_F(GraphicsTest, ClearsToTheBackgroundEveryFrame) {
  graphics.background = {1, 1, 0, 1};
  // Leaves blue in the picture first, so yellow afterwards proves that Draw clears old contents
  // even with no layers added.
  graphics.renderer().FillRect({0, 0, 40, 40}, {0, 0, 1, 1});
  graphics.Draw();
  EXPECT_EQ(graphics.renderer().ReadPixels().at(5, 5), (Pixel{255, 255, 0, 255}));
  EXPECT_EQ(graphics.width(), 40);
  EXPECT_EQ(graphics.height(), 40);
}

TEST_F(GraphicsTest, ScreenshotSavesTheLastFrame) {
  PaintLayer red(0, {1, 0, 0, 1}, &journal);
  graphics.AddLayer(&red);
  graphics.Draw();
  TempDir dir;
  const std::string path = dir.File("shot.png");
  ASSERT_TRUE(graphics.Screenshot(path));
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->w, 40);
  EXPECT_EQ(loaded->h, 40);
  // Converts to red, green, blue, alpha byte order, whatever format the file loads as, so the
  // pixels can be read as Pixel.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // Row 20, column 20. Counting 40 pixels to a row works because 40 * 4 = 160 bytes needs no
  // padding.
  EXPECT_EQ(static_cast<const Pixel*>(rgba->pixels)[20 * 40 + 20], (Pixel{255, 0, 0, 255}));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
}

}  // namespace
