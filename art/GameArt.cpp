#include "art/GameArt.h"

#include "art/CarArt.h"
#include "art/CarSprite.h"
#include "art/PropArt.h"
#include "art/RaceMeshes.h"
#include "art/UiArt.h"
#include "engine/Log.h"
#include "engine/MeshLibrary.h"

#include <memory>

namespace {

constexpr int kCarSpriteSize = 256;

}  // namespace

void PrepareGameMeshes(int carLevels) {
  engine::MeshLibrary& library = engine::MeshLibrary::Instance();
  for (int level = 1; level <= carLevels; ++level)
    library.Add("car_" + std::to_string(level), BuildCarMesh(level, carLevels));
  for (int model = 1; model <= kTrafficModels; ++model)
    library.Add("NPC_" + std::to_string(model), BuildTrafficCarMesh(model));
  for (int variant = 1; variant <= 3; ++variant)
    library.Add("shitou" + std::to_string(variant), BuildStoneMesh(variant));
  library.Add("honglvDeng", BuildTrafficLightMesh());
  library.Add("diamond", BuildDiamondMesh());
  library.Add("Plane", BuildGroundMesh(GroundPart::Both));
  library.Add("Plane_a", BuildGroundMesh(GroundPart::A));
  library.Add("Plane_b", BuildGroundMesh(GroundPart::B));
  library.Add("gate", BuildGateMesh());
  for (int variant = 1; variant <= kBuildingVariants; ++variant) {
    library.Add("building_" + std::to_string(variant), BuildBuildingMesh(variant));
  }
  library.Add("tree", BuildTreeMesh(false));
  library.Add("tree_pine", BuildTreeMesh(true));
  library.Add("Black", BuildSkidMarkMesh());
  library.Add("Effect06", BuildCrashMesh());
  AddRaceMeshes();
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
