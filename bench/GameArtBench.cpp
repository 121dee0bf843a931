// Start-up cost of the generated art: models, interface pictures, car pictures and packing.
#include "art/CarArt.h"
#include "art/CarSprite.h"
#include "art/GameArt.h"
#include "art/UiArt.h"
#include "engine/render/AtlasBuilder.h"
#include "engine/render/MeshLibrary.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kLevels = 36;
const std::vector<std::string> kFlags = {"#6DBF52", "#DDB874", "#C8DCEB", "#D4924D", "#5CB8B1", "#E9A1B4"};
const std::vector<std::string> kTitles = {"title1", "title2", "title3", "title4", "title5", "title6"};

void BM_GameMeshes(benchmark::State& state) {
  for (auto _ : state) PrepareGameMeshes(kLevels);
}
BENCHMARK(BM_GameMeshes)->Unit(benchmark::kMillisecond);

void BM_UiSprites(benchmark::State& state) {
  for (auto _ : state) {
    // A fresh builder each pass keeps pictures from piling up across iterations; making and
    // destroying it is part of the measured time.
    engine::AtlasBuilder atlas;
    AddUiSprites(atlas, kFlags, kTitles);
    benchmark::DoNotOptimize(atlas.size());
  }
}
BENCHMARK(BM_UiSprites)->Unit(benchmark::kMillisecond);

void BM_CarSprites(benchmark::State& state) {
  // The models are made before the loop, so their cost stays out of the timing. They must exist
  // first: the loop finds each by name and dereferences the result.
  PrepareGameMeshes(kLevels);
  for (auto _ : state) {
    // Levels count from 1, so the names run from "car_1" to "car_36", matching the count given to
    // PrepareGameMeshes.
    for (int level = 1; level <= kLevels; ++level) {
      const auto mesh = engine::MeshLibrary::Instance().Find("car_" + std::to_string(level));
      benchmark::DoNotOptimize(RenderCarSprite(*mesh, 256, CarGlow(level, kLevels)).data());
    }
  }
}
BENCHMARK(BM_CarSprites)->Unit(benchmark::kMillisecond);

// Everything PrepareGameArt does except the upload: models, pictures and packed pages.
void BM_AllArtWithoutUpload(benchmark::State& state) {
  for (auto _ : state) {
    PrepareGameMeshes(kLevels);
    engine::AtlasBuilder atlas;
    DrawGameSprites(atlas, {kLevels, kFlags, kTitles});
    std::string error;
    // Composing inside the loop puts packing into the time, and DoNotOptimize keeps its result
    // from being discarded.
    benchmark::DoNotOptimize(atlas.Compose(&error));
  }
}
BENCHMARK(BM_AllArtWithoutUpload)->Unit(benchmark::kMillisecond);

}  // namespace
