/*
 * Turns the game's data-driven sources into models and texture pages. PrepareGameArt and
 * WriteGameArtCache both build the models first, because the car pictures are rendered from meshes
 * in the shared MeshLibrary. The pictures then exist as a list of named jobs, which are drawn,
 * packed onto pages and written to a cache file, or skipped when a cache file with the same key
 * can be loaded. Jobs, images, sizes and placements are parallel lists: index i means the same
 * picture in each, so none may be reordered alone.
 */
#include "art/GameArt.h"

#include "art/ArtCache.h"
#include "art/ArtWorkers.h"
#include "art/CarArt.h"
#include "art/CarSprite.h"
#include "art/PropArt.h"
#include "art/RaceMeshes.h"
#include "art/ShowroomMeshes.h"
#include "art/UiArt.h"
#include "engine/base/Log.h"
#include "engine/base/PlainFile.h"
#include "engine/render/MeshLibrary.h"

#include <memory>
#include <utility>

namespace {

constexpr int kCarSpriteSize = 256;
// The atlas pages: square, with room between pictures for filtering.
constexpr int kPageSize = 2048;
// This and the page size are written into the art key, so changing either gives a new key for the
// same sources.
constexpr int kPadding = 2;

}  // namespace

// The table is put together on the first call and lives until the program ends, so callers may
// keep the reference. Rows keep the order of the four parts: traffic, props, race, showroom.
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

// Levels count from 1, so the first car is "car_1"; a count of 0 adds no cars but still adds the
// table's models. The total goes along with each level because a car's tier depends on both.
void PrepareGameMeshes(int carLevels) {
  engine::MeshLibrary& library = engine::MeshLibrary::Instance();
  for (int level = 1; level <= carLevels; ++level)
    library.Add("car_" + std::to_string(level), BuildCarMesh(level, carLevels));
  for (const MeshRow& row : MeshTable()) library.Add(row.name, row.build());
}

std::vector<SpriteJob> GameSpriteJobs(const GameArtSources& sources) {
  std::vector<SpriteJob> jobs = UiSpriteJobs(sources.flagColours, sources.titleSprites);
  const engine::MeshLibrary& library = engine::MeshLibrary::Instance();
  const int levels = sources.carLevels;
  for (int level = 1; level <= levels; ++level) {
    std::shared_ptr<const engine::Mesh> mesh = library.Find("car_" + std::to_string(level));
    // A level that the library does not hold is built on the spot, so its job still has a mesh to
    // draw.
    if (!mesh) mesh = std::make_shared<const engine::Mesh>(BuildCarMesh(level, levels));
    // The job keeps its own shared pointer and a glow worked out here, so it needs neither the
    // library nor `sources` when a worker thread runs it later.
    jobs.push_back({std::to_string(level), [mesh, glow = CarGlow(level, levels)] {
                      return RenderCarSprite(*mesh, kCarSpriteSize, glow);
                    }});
  }
  return jobs;
}

void DrawGameSprites(engine::AtlasBuilder& atlas, const GameArtSources& sources, int threads) {
  const std::vector<SpriteJob> jobs = GameSpriteJobs(sources);
  std::vector<engine::Image> images = DrawSprites(jobs, threads);
  for (size_t i = 0; i < jobs.size(); ++i) atlas.Add(jobs[i].name, std::move(images[i]), jobs[i].borders);
}

uint64_t GameArtKey(const GameArtSources& sources) {
  // Every value the pictures are drawn from, each list ended so that no two differ alike.
  std::string inputs = "page " + std::to_string(kPageSize) + " padding " + std::to_string(kPadding) +
                       "\ncar levels " + std::to_string(sources.carLevels) + "\nflags";
  // The separator goes before each entry: the flags "a" and "b" give a different text from the
  // single flag "ab".
  for (const std::string& flag : sources.flagColours) inputs += '\x1f' + flag;
  inputs += "\ntitles";
  for (const std::string& title : sources.titleSprites) inputs += '\x1f' + title;
  return ArtCacheKey(inputs);
}

namespace {

// Draws and packs the pictures; false with `error` when one does not fit a page. Each picture
// is freed once it is on its page, so the pictures and the pages are not all held at once.
bool DrawPackedArt(const GameArtSources& sources, PackedArt& art, std::string& error) {
  const std::vector<SpriteJob> jobs = GameSpriteJobs(sources);
  std::vector<engine::Image> images = DrawSprites(jobs);
  std::vector<engine::AtlasSize> sizes;
  sizes.reserve(images.size());
  // The sizes are noted now because the images are emptied one by one below, while the sprite
  // rectangles still need them.
  for (const engine::Image& image : images) sizes.push_back({image.width(), image.height()});
  const engine::AtlasPacking packing = engine::AtlasBuilder::Pack(sizes, kPageSize, kPadding);
  if (!packing.ok()) {
    error = "sprite \"" + jobs[static_cast<size_t>(packing.failed)].name + "\": " + packing.error;
    return false;
  }
  // The caller's `art` is replaced only after the packing succeeded; a failure leaves it as it
  // was.
  art = {};
  // Pages share one width, but each is only as tall as the packing made it.
  for (int height : packing.pageHeights) art.pages.emplace_back(kPageSize, height);
  for (size_t i = 0; i < images.size(); ++i) {
    const engine::AtlasPlacement& at = packing.placements[i];
    engine::AtlasBuilder::Place(art.pages[static_cast<size_t>(at.page)], images[i], at, kPadding);
    art.sprites.push_back({jobs[i].name,
                           at.page,
                           {static_cast<float>(at.x), static_cast<float>(at.y),
                            static_cast<float>(sizes[i].width), static_cast<float>(sizes[i].height)},
                           jobs[i].borders});
    images[i] = engine::Image();
  }
  return true;
}

// The cached pictures, when the file holds this art, made into textures; logs why not otherwise,
// and what is done `instead`.
bool LoadCachedArt(const std::string& cacheFile, uint64_t key, engine::Renderer& renderer,
                   engine::SpriteAtlas& atlas, const std::string& instead) {
  std::string why;
  switch (LoadArtCache(cacheFile, key, renderer, atlas, &why)) {
    case ArtCacheRead::Loaded:
      return true;
    // A missing file is expected on a first start, so unlike the other two cases it is not logged.
    case ArtCacheRead::Missing:
      break;
    case ArtCacheRead::Stale:
      engine::LogInfo("Generated art: " + cacheFile + " holds other art; " + instead);
      break;
    case ArtCacheRead::Damaged:
      engine::LogError("Generated art: " + cacheFile + " is damaged (" + why + "); " + instead);
      break;
  }
  return false;
}

}  // namespace

bool PrepareGameArt(engine::Renderer& renderer, engine::SpriteAtlas& atlas, const GameArtSources& sources,
                    const std::string& cacheFile, const std::string& shippedFile) {
  PrepareGameMeshes(sources.carLevels);
  const uint64_t key = GameArtKey(sources);
  // The player's own cache first: it holds the art of a --data folder with other tables.
  const std::string drawing = "drawing it again";
  // The order of the tests matters: an empty path reaches neither call, and the file is read only
  // after the path check succeeds. The text passed along names the next step, which depends on
  // whether there is a shipped file.
  if (!cacheFile.empty() && engine::ClearSideFilePath(cacheFile, "Generated art") &&
      LoadCachedArt(cacheFile, key, renderer, atlas, shippedFile.empty() ? drawing : "taking the build's"))
    return true;
  // A hit here returns at once, so the shipped art is not copied into `cacheFile`.
  if (!shippedFile.empty() && LoadCachedArt(shippedFile, key, renderer, atlas, drawing)) return true;
  PackedArt art;
  std::string error;
  if (!DrawPackedArt(sources, art, error)) {
    engine::LogError("Generated art: " + error);
    return false;
  }
  std::string why;
  // A failed write is only logged, since the pages are in memory and can be registered anyway.
  if (!cacheFile.empty() && !WriteArtCache(cacheFile, key, art, &why))
    engine::LogError("Generated art: no cache (" + why + "); the next start draws it again");
  RegisterPackedArt(renderer, atlas, art);
  return true;
}

bool WriteGameArtCache(const GameArtSources& sources, const std::string& file, std::string& error) {
  PrepareGameMeshes(sources.carLevels);
  PackedArt art;
  if (!DrawPackedArt(sources, art, error)) return false;
  // Uses the same key function as PrepareGameArt, so equal sources at start-up ask for the key
  // stored here.
  return WriteArtCache(file, GameArtKey(sources), art, &error);
}
