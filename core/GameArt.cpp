/*
 * Builds the game's generated art: meshes go into the shared mesh library under fixed names,
 * sprites into an atlas builder that is then composed and registered. PrepareGameArt runs the
 * whole chain, meshes first, because the car sprites are rendered from the car meshes found in the
 * library. GameArtSources carries what the tables decide: how many car levels there are and which
 * flag colours and title sprites the cities use.
 */
#include "core/GameArt.h"

#include "core/CarArt.h"
#include "core/CarSprite.h"
#include "core/GameTables.h"
#include "core/PropArt.h"
#include "core/TableColumns.h"
#include "core/UiArt.h"
#include "engine/Log.h"
#include "engine/MeshLibrary.h"
#include "race/RaceMeshes.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

constexpr int kCarSpriteSize = 256;

void AddOnce(std::vector<std::string>& list, const std::string& text) {
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

}  // namespace

GameArtSources GameArtSources::FromTables(const GameTables& tables) {
  GameArtSources sources;
  // The row count serves as the highest level: 30 shop rows give car_1 to car_30.
  sources.carLevels = static_cast<int>(tables.shopData.size());
  // In level order, so banner colours follow the cities as the player meets them.
  const std::map<int, Row> cities(tables.CitysData.begin(), tables.CitysData.end());
  // CitysData is an unordered_map, so walking it directly would give no set order. A row too short
  // for a column adds nothing for it.
  for (const auto& [level, row] : cities) {
    if (row.size() > CityCol::flagSprite) AddOnce(sources.flagColours, row[CityCol::flagSprite]);
    if (row.size() > CityCol::titleSprite) AddOnce(sources.titleSprites, row[CityCol::titleSprite]);
  }
  return sources;
}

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
    // Lets the sprites be drawn even when PrepareGameMeshes has not run; this mesh serves the one
    // sprite and is not added to the library.
    if (!mesh) mesh = std::make_shared<const engine::Mesh>(BuildCarMesh(level, sources.carLevels));
    // The sprite is named by the bare level, so car_7 is drawn as "7".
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
  // A failed composition returns before Register, so nothing is registered with the renderer or
  // the atlas, but the meshes already added stay in the library.
  if (!builder.Compose(&error)) {
    engine::LogError("Generated art: " + error);
    return false;
  }
  builder.Register(renderer, atlas);
  return true;
}
