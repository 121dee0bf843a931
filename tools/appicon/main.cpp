// gearyard-appicon OUT.png SIZE: the home-screen icon of the browser game, drawn by the game's
// own art: the loading screen's emblem on the garage's sky, filling the square to its edges so a
// launcher may cut it to any shape (the emblem stays inside the middle circle every mask keeps).
#include "art/ArtBrush.h"
#include "art/ArtPalette.h"
#include "art/UiArt.h"
#include "engine/platform/Renderer.h"
#include "engine/render/ImageDraw.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using engine::Image;
using engine::ImageDraw;
using engine::RectF;

constexpr float kEmblemShare = 0.625f;  // of the side: inside the 80 % circle a mask keeps
constexpr int kSmallest = 48;
constexpr int kLargest = 1024;

Image Emblem() {
  for (const SpriteRow& row : UiSpriteTable()) {
    if (std::strcmp(row.name, "logo") == 0) return row.draw();
  }
  return {};
}

// Shrunk by halves first (each pixel the mean of four), so a small icon keeps the emblem's
// outlines instead of skipping over them.
Image ShrunkTo(Image image, int side) {
  while (image.width() / 2 >= side) {
    Image half(image.width() / 2, image.height() / 2);
    ImageDraw(half).BlitScaled(image,
                               {0, 0, static_cast<float>(half.width()), static_cast<float>(half.height())});
    image = std::move(half);
  }
  return image;
}

Image AppIcon(int size) {
  Image icon(size, size);
  ImageDraw draw(icon);
  const auto side = static_cast<float>(size);
  const RectF all{0, 0, side, side};
  draw.Fill(engine::Shape2D::RoundedRect(all, 0),
            ArtBrush::Vertical(all, ArtPalette::kSkyTop, ArtPalette::kSkyBottom));
  draw.Fill(
      engine::Shape2D::Circle({side / 2, side / 2}, side / 2),
      engine::Paint::Radial({side / 2, side / 2}, side / 2, ArtBrush::WithAlpha(ArtPalette::kViolet, 0.55f),
                            ArtBrush::WithAlpha(ArtPalette::kViolet, 0)));
  const float emblem = side * kEmblemShare;
  const Image logo = ShrunkTo(Emblem(), static_cast<int>(emblem));
  draw.BlitScaled(logo, {(side - emblem) / 2, (side - emblem) / 2, emblem, emblem});
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  int size = 0;
  const char* sizeText = argc == 3 ? argv[2] : "";
  const auto [end, error] = std::from_chars(sizeText, sizeText + std::strlen(sizeText), size);
  if (argc != 3 || argv[1][0] == '-' || error != std::errc() || *end != '\0' || size < kSmallest ||
      size > kLargest) {
    std::fprintf(stderr, "usage: gearyard-appicon OUT.png SIZE (%d to %d pixels)\n", kSmallest, kLargest);
    return 2;
  }
  auto renderer = engine::Renderer::CreateOffscreen(size, size);
  if (!renderer) return 1;
  renderer->Clear(ArtPalette::kInk);
  const engine::TextureId icon = renderer->CreateTexture(AppIcon(size));
  const auto side = static_cast<float>(size);
  renderer->DrawImage(icon, {}, {0, 0, side, side}, {1, 1, 1, 1});
  if (!renderer->SavePng(argv[1])) {
    std::fprintf(stderr, "gearyard-appicon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
