// gearyard-artsheet OUT.png: draws the game's generated art onto one contact sheet — the car
// pictures, every interface sprite with its name, and the race models — and prints how long
// preparing all of the art takes.
#include "art/CarArt.h"
#include "art/GameArt.h"
#include "art/PropArt.h"
#include "core/ArtSources.h"
#include "core/DataCheck.h"
#include "core/GameTables.h"
#include "engine/platform/Renderer.h"
#include "engine/render/AtlasBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRaster.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Image;
using engine::RectF;

constexpr int kSheetWidth = 1800;
// FlowLayout adds this strip to the cell height, so the name drawn under a picture stays clear of
// the row below.
constexpr int kLabel = 22;
constexpr int kGap = 12;

// The main function fills in the name and image; FlowLayout then sets the scale and place, so a
// tile must pass through it before it is drawn.
struct Tile {
  std::string name;
  Image image;
  float scale = 1;
  RectF at;  // where the picture goes on the sheet
};

// Rows of tiles, left to right; each picture shrunk to fit `maxSide`. Returns the height used.
int FlowLayout(std::vector<Tile>& tiles, int top, int maxSide) {
  int x = kGap, y = top, rowHeight = 0;
  for (Tile& t : tiles) {
    // The cap at 1 means pictures are shrunk but not enlarged: with `maxSide` 200, a 400 by 300
    // picture gets scale 0.5 and becomes 200 by 150, while a 90 by 60 one stays as it is.
    t.scale = std::min(1.0f, static_cast<float>(maxSide) / std::max(t.image.width(), t.image.height()));
    // The cell is at least 110 wide, which leaves room for a name under a narrow picture; `at`
    // below still holds the picture's own width.
    const int w = std::max(static_cast<int>(t.image.width() * t.scale), 110);
    const int h = static_cast<int>(t.image.height() * t.scale) + kLabel;
    // Cells 200 wide step by 212 from x = 12, so eight fit on a row and the ninth wraps. The new
    // row starts below the tallest cell of the one before.
    if (x + w + kGap > kSheetWidth) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    t.at = {static_cast<float>(x), static_cast<float>(y), t.image.width() * t.scale,
            t.image.height() * t.scale};
    x += w + kGap;
    rowHeight = std::max(rowHeight, h);
  }
  // The last row has not wrapped, so its height is added here. An empty list returns `top` plus
  // one gap.
  return y + rowHeight + kGap;
}

Image RenderModel(const engine::Mesh& mesh, int size) {
  engine::MeshRaster raster(size, size, 3);
  raster.camera = raster.FitOrthographic(mesh.boundsMin, mesh.boundsMax, {0.62f, -0.62f, -0.48f}, 0.06f);
  raster.light.toLight = {-0.45f, 1.0f, 0.55f};
  raster.light.ambient = 0.52f;
  raster.light.specular = 0.3f;
  return raster.Render(mesh);
}

// The steady clock can't jump when the system time is changed, which would spoil the measurement.
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: gearyard-artsheet OUT.png\n");
    return 2;
  }
  GameTables tables;
  if (const auto error = LoadTables(GEARYARD_ASSET_DIR "/Excel", 2, tables)) {
    std::fprintf(stderr, "gearyard-artsheet: %s\n", error->c_str());
    return 1;
  }
  const GameArtSources sources = ArtSourcesFromTables(tables);

  // The start-up cost, measured the way the game pays it.
  {
    auto probe = engine::Renderer::CreateOffscreen(64, 64);
    engine::SpriteAtlas atlas;
    // The clock starts after the probe renderer exists, so creating it is not counted.
    const auto start = std::chrono::steady_clock::now();
    if (!PrepareGameArt(*probe, atlas, sources)) return 1;
    std::printf("PrepareGameArt: %.1f ms for %d car levels\n", MillisecondsSince(start), sources.carLevels);
  }

  engine::AtlasBuilder art;
  DrawGameSprites(art, sources);
  std::vector<Tile> cars, sprites, models;
  for (const auto& entry : art.entries()) {
    // A name made only of digits is a car picture, so "12" goes to the cars and "logo" to the
    // sprites. The test for empty is needed because all_of is true on an empty range.
    const bool car = !entry.name.empty() && std::all_of(entry.name.begin(), entry.name.end(), ::isdigit);
    (car ? cars : sprites).push_back({entry.name, entry.image, 1, {}});
  }
  // The traffic and the props; the white ground halves would only repeat "Plane".
  for (std::span<const MeshRow> rows : {TrafficMeshRows(), PropMeshRows()}) {
    for (const MeshRow& row : rows) {
      const std::string name = row.name;
      if (name == "Plane_a" || name == "Plane_b") continue;
      // A row whose mesh isn't found is left out, so the model count printed at the end can be
      // lower than the number of rows.
      if (auto mesh = engine::MeshLibrary::Instance().Find(name))
        models.push_back({name, RenderModel(*mesh, 180), 1, {}});
    }
  }

  // The layout has to come before the renderer: each group starts where the last one ended, and
  // the final result is the height of the sheet.
  int y = FlowLayout(cars, kGap, 200);
  y = FlowLayout(sprites, y + kGap, 240);
  const int height = FlowLayout(models, y + kGap, 180);

  auto renderer = engine::Renderer::CreateOffscreen(kSheetWidth, height);
  renderer->Clear(Color::FromRgb(0x2A2F6E));
  for (std::vector<Tile>* group : {&cars, &sprites, &models}) {
    for (const Tile& t : *group) {
      // A checker behind each picture shows what is transparent.
      for (int cy = 0; cy < t.at.h; cy += 16) {
        for (int cx = 0; cx < t.at.w; cx += 16) {
          // The last squares are cut at the picture's edge: one 40 wide gets squares of 16, 16 and
          // 8.
          const float w = std::min(16.0f, t.at.w - cx), h = std::min(16.0f, t.at.h - cy);
          const bool dark = ((cx + cy) / 16) % 2;
          renderer->FillRect({t.at.x + cx, t.at.y + cy, w, h}, Color::FromRgb(dark ? 0x3A3F86 : 0x454B96));
        }
      }
      const engine::TextureId texture = renderer->CreateTexture(t.image);
      renderer->DrawImage(texture, {}, t.at, {1, 1, 1, 1});
      const engine::TextureId label =
          renderer->TextTexture(t.name, 15, {1, 1, 1, 1}, 2, Color::FromRgb(0x1B1240));
      // The label is drawn at its own size, 2 pixels below the picture.
      const engine::Vec2 size = renderer->TextureSize(label);
      renderer->DrawImage(label, {}, {t.at.x, t.at.y + t.at.h + 2, size.x, size.y}, {1, 1, 1, 1});
    }
  }
  if (!renderer->SavePng(argv[1])) {
    std::fprintf(stderr, "gearyard-artsheet: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("wrote %s: %zu car pictures, %zu sprites, %zu models\n", argv[1], cars.size(), sprites.size(),
              models.size());
  return 0;
}
