#include "app/Assets.h"

#include <filesystem>

#include "art/SoundBank.h"
#include "core/ArtSources.h"
#include "core/DataCheck.h"
#include "core/GameTables.h"
#include "engine/audio/AudioClips.h"

GameArtSources ArtSourcesIn(const std::string& assetRoot) {
  GameTables tables;
  // A broken file is the controller's to report, on screen, when it loads the tables; the art
  // then draws nothing from them.
  if (LoadTables(assetRoot + "/Excel", 2, tables)) tables.Clear();
  return ArtSourcesFromTables(tables);
}

bool PrepareAssets(engine::Renderer& renderer, engine::SpriteAtlas& atlas, const std::string& assetRoot,
                   const std::string& artCache) {
  // The sounds share nothing with the pictures: made alongside them and the first frames.
  engine::AudioClips::Shared().AddLater(MakeGameSounds);
#ifdef GEARYARD_SHIPPED_ART
  const std::string shipped = GEARYARD_SHIPPED_ART;
#else
  const std::string shipped;  // the browser draws its art: a shipped copy would double its download
#endif
  return PrepareGameArt(renderer, atlas, ArtSourcesIn(assetRoot), artCache, shipped);
}

std::string ArtCacheBeside(const std::string& savePath) {
  const std::filesystem::path folder = std::filesystem::path(savePath).parent_path();
  return (folder.empty() ? std::filesystem::path("art.cache") : folder / "art.cache").string();
}
