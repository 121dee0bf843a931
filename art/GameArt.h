#pragma once
// Makes all of the game's generated art at start-up, nothing cached on disk: every model into
// the MeshLibrary and every picture (interface sprites, city flags and title banners, and the
// car pictures "1" … "N") into the sprite atlas, packed into a few texture pages.
//
// Models in the MeshLibrary: "car_<level>" for levels 1 … carLevels, "NPC_<model>" for the
// traffic models 1 … kTrafficModels, and the props of kPropMeshNames below.
#include "engine/AtlasBuilder.h"
#include "engine/Renderer.h"
#include "engine/SpriteAtlas.h"

#include <array>
#include <string>
#include <vector>

// The models that are not cars: stones, the traffic light, the diamond, the ground tile "Plane"
// in default greens with its halves "Plane_a" and "Plane_b" in white (for City columns 2 and 3),
// the end gate, buildings, trees, the skid mark "Black" and the crash shards "Effect06".
inline constexpr std::array kPropMeshNames = {
    "shitou1",    "shitou2", "shitou3",    "honglvDeng", "diamond",    "Plane",      "Plane_a",
    "Plane_b",    "gate",    "building_1", "building_2", "building_3", "building_4", "building_5",
    "building_6", "tree",    "tree_pine",  "Black",      "Effect06",
};

// What the art depends on in the data tables, as plain values (core/ArtSources.h reads them).
struct GameArtSources {
  int carLevels = 0;                      // Shop rows
  std::vector<std::string> flagColours;   // City column 3, each text once
  std::vector<std::string> titleSprites;  // City column 5, each text once
};

// Every model. Needs no renderer, so headless runs and logic tests can use it alone.
void PrepareGameMeshes(int carLevels);

// Every picture drawn into `atlas`, unpacked; the car pictures come from the MeshLibrary, so
// PrepareGameMeshes runs first.
void DrawGameSprites(engine::AtlasBuilder& atlas, const GameArtSources& sources);

// Models and pictures, uploaded through `renderer` and registered in `atlas`. False, with the
// reason logged, when the pictures cannot be packed.
bool PrepareGameArt(engine::Renderer& renderer, engine::SpriteAtlas& atlas, int carLevels,
                    const std::vector<std::string>& flagColours,
                    const std::vector<std::string>& titleSprites);
