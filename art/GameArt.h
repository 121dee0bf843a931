#pragma once
// Makes all of the game's generated art at start-up: every model into the MeshLibrary and every
// picture (interface sprites, city flags and title banners, and the car pictures "1" … "N")
// into the sprite atlas, packed into a few texture pages. The models take a few milliseconds
// and are always built; the pictures are drawn on several threads and kept in a cache file
// (art/ArtCache.h), read instead of drawn when it holds the same art.
//
// Models in the MeshLibrary: "car_<level>" for levels 1 … carLevels and every row of MeshTable.
#include "art/ArtTable.h"
#include "engine/platform/Renderer.h"
#include "engine/render/AtlasBuilder.h"
#include "engine/render/SpriteAtlas.h"

#include <cstdint>
#include <string>
#include <vector>

// Every model that does not depend on the data tables, one row each: the traffic cars
// (art/CarArt.h), the props (art/PropArt.h), the race's models (art/RaceMeshes.h) and the
// showroom's (art/ShowroomMeshes.h). The car levels "car_<level>" come on top of these.
const std::vector<MeshRow>& MeshTable();

// What the art depends on in the data tables, as plain values (core/ArtSources.h reads them).
struct GameArtSources {
  int carLevels = 0;                      // Shop rows
  std::vector<std::string> flagColours;   // City column 3, each text once
  std::vector<std::string> titleSprites;  // City column 5, each text once
};

// Every model. Needs no renderer, so headless runs and logic tests can use it alone.
void PrepareGameMeshes(int carLevels);

// Every picture of the game, in packing order: the interface's, the data tables' and the cars'.
// The car pictures come from the MeshLibrary, so PrepareGameMeshes runs first.
std::vector<SpriteJob> GameSpriteJobs(const GameArtSources& sources);

// Every picture drawn into `atlas` (on `threads` threads, 0: ArtThreads()), unpacked.
void DrawGameSprites(engine::AtlasBuilder& atlas, const GameArtSources& sources, int threads = 0);

// The key of the art cache for these sources: what the pictures are made from.
uint64_t GameArtKey(const GameArtSources& sources);

// Models and pictures, uploaded through `renderer` and registered in `atlas`. The pictures come
// from `cacheFile` when it holds this art, else from `shippedFile` (made with the build) when
// that does, and are drawn and written to `cacheFile` otherwise; a stale or damaged file is
// drawn again (a damaged one with an error line) and a file that can't be written costs only
// the next start's time. False, with the reason logged, when the pictures cannot be packed.
bool PrepareGameArt(engine::Renderer& renderer, engine::SpriteAtlas& atlas, const GameArtSources& sources,
                    const std::string& cacheFile = {}, const std::string& shippedFile = {});

// Draws every picture and writes the cache file of that art; false with `error` when the pictures
// can't be packed or the file can't be written. What the build ships beside the program.
bool WriteGameArtCache(const GameArtSources& sources, const std::string& file, std::string& error);
