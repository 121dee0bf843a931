#include "art/GameArt.h"

#include "art/CarArt.h"
#include "art/CarSprite.h"
#include "art/PropArt.h"
#include "art/RaceMeshes.h"
#include "art/ShowroomMeshes.h"
#include "art/UiArt.h"
#include "engine/Log.h"
#include "engine/MeshLibrary.h"

#include <memory>

namespace {

constexpr int kCarSpriteSize = 256;

}  // namespace

const std::vector<MeshRow>& MeshTable() {
  static const std::vector<MeshRow> table = [] {
    std::vector<MeshRow> all;
    for (std::span<const MeshRow> part :
         {TrafficMeshRows(), PropMeshRows(), RaceMeshRows(), ShowroomMeshRows()})
      all.insert(all.end(), part.begin(), part.end());
    return all;
  }();
  return table;
}

void PrepareGameMeshes(int carLevels) {
  engine::MeshLibrary& library = engine::MeshLibrary::Instance();
  for (int level = 1; level <= carLevels; ++level)
    library.Add("car_" + std::to_string(level), BuildCarMesh(level, carLevels));
  for (const MeshRow& row : MeshTable()) library.Add(row.name, row.build());
}

void DrawGameSprites(engine::AtlasBuilder& atlas, const GameArtSources& sources) {
  AddUiSprites(atlas, sources.flagColours, sources.titleSprites);
  const engine::MeshLibrary& library = engine::MeshLibrary::Instance();
  for (int level = 1; level <= sources.carLevels; ++level) {
    std::shared_ptr<const engine::Mesh> mesh = library.Find("car_" + std::to_string(level));
    if (!mesh) mesh = std::make_shared<const engine::Mesh>(BuildCarMesh(level, sources.carLevels));
    atlas.Add(std::to_string(level),
              RenderCarSprite(*mesh, kCarSpriteSize, CarGlow(level, sources.carLevels)));
  }
}

bool PrepareGameArt(engine::Renderer& renderer, engine::SpriteAtlas& atlas, int carLevels,
                    const std::vector<std::string>& flagColours,
                    const std::vector<std::string>& titleSprites) {
  PrepareGameMeshes(carLevels);
  engine::AtlasBuilder builder;
  DrawGameSprites(builder, {carLevels, flagColours, titleSprites});
  std::string error;
  if (!builder.Compose(&error)) {
    engine::LogError("Generated art: " + error);
    return false;
  }
  builder.Register(renderer, atlas);
  return true;
}
