#include "art/CarSprite.h"

#include "art/ArtPalette.h"
#include "engine/render/ImageDraw.h"
#include "engine/render/MeshRaster.h"

#include <algorithm>
#include <cmath>

using engine::Image;
using engine::Mesh;
using engine::MeshRaster;
using engine::Vec3;

namespace {

// Room for the largest car, wing and wheels included, so every car shares one scale.
constexpr Vec3 kFrameMin{-0.62f, 0.0f, -1.2f};
constexpr Vec3 kFrameMax{0.62f, 0.92f, 1.12f};
// From the eye towards the car: from the front left, above.
constexpr Vec3 kViewDirection{0.62f, -0.62f, -0.48f};

MeshRaster SpriteRaster(int size, int supersample) {
  MeshRaster raster(size, size, supersample);
  raster.camera = raster.FitOrthographic(kFrameMin, kFrameMax, kViewDirection, 0.05f);
  raster.light.toLight = {-0.45f, 1.0f, 0.55f};
  raster.light.ambient = 0.52f;
  raster.light.specular = 0.35f;
  raster.light.shininess = 18.0f;
  return raster;
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

Image RenderCarSprite(const Mesh& mesh, int size, std::optional<engine::Color> glow) {
  // The shadow: the car pressed flat onto the ground, drawn small and stretched, which blurs it.
  Mesh flat = mesh;
  for (Vec3& v : flat.vertices) v.y = 0.0f;
  for (auto& t : flat.triangles) t.color = ArtPalette::kInk;
  const int small = std::max(size / 8, 8);
  Image shadow = SpriteRaster(small, 2).Render(flat);
  engine::ImageDraw::Blur(shadow, 1);

  Image sprite(size, size);
  engine::ImageDraw draw(sprite);
  const float s = static_cast<float>(size);
  if (glow) {
    // The footprint again, wider and in the glow's colour.
    Image halo = shadow;
    engine::ImageDraw::Blur(halo, 1);
    const engine::Pixel tint{ToByte(glow->r), ToByte(glow->g), ToByte(glow->b), 0};
    for (int i = 0; i < small * small; ++i) halo.data()[i] = {tint.r, tint.g, tint.b, halo.data()[i].a};
    // Pulled in a little towards the middle, so the blur stays inside the picture.
    const engine::RectF under{s * 0.05f, s * 0.06f, s * 0.9f, s * 0.9f};
    draw.BlitScaled(halo, under);
    draw.BlitScaled(halo, under, {1, 1, 1, 0.7f});
  }
  draw.BlitScaled(shadow, {s / 64, s / 48, s, s}, {1, 1, 1, 0.5f});
  draw.Blit(SpriteRaster(size, 2).Render(mesh), 0, 0);
  return sprite;
}
