#pragma once
// Anti-aliased 2D drawing into an Image, for generated art: shapes filled with colours or
// gradients and blended over what is there, soft shadows and glows, blur and blits. Colours
// stay straight (not premultiplied), as Image holds them.
#include "engine/render/Image.h"
#include "engine/render/Paint.h"
#include "engine/render/Shape2D.h"  // before engine/render/Image.h, which needs a standard header it does not include

namespace engine {

class ImageDraw {
 public:
  explicit ImageDraw(Image& target) : target_(target) {}

  // Blends `paint` over the inside of `shape`. `softness` is the width in pixels of the ramp at
  // the edge: 1 gives a crisp anti-aliased edge, more a blurred one (shadows, glows).
  void Fill(const Shape2D& shape, const Paint& paint, float softness = 1.0f);
  void Fill(const Shape2D& shape, Color color, float softness = 1.0f) {
    Fill(shape, Paint::Solid(color), softness);
  }
  // The shape's shadow: moved by `offset` and blurred over `blur` pixels.
  void Shadow(const Shape2D& shape, Vec2 offset, float blur, Color color);
  // Blends `source`, tinted, with its top left at (x, y).
  void Blit(const Image& source, int x, int y, Color tint = {1, 1, 1, 1});
  // Blends `source` stretched over `destination` (pixels), filtered bilinearly. Drawing small and
  // stretching is also the cheapest wide blur.
  void BlitScaled(const Image& source, RectF destination, Color tint = {1, 1, 1, 1});

  // Box blur (three passes, close to a Gaussian) of colour and alpha together.
  static void Blur(Image& image, int radius);
  // `color` at `coverage` over the pixel.
  static void Blend(Pixel& pixel, Color color, float coverage);

 private:
  Image& target_;
};

}  // namespace engine
