#include "app/Assets.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "art/GameArt.h"
#include "art/SoundBank.h"
#include "core/DataCheck.h"
#include "core/GameTables.h"
#include "core/TableColumns.h"
#include "engine/audio/AudioClips.h"

bool PrepareAssets(engine::Renderer& renderer, engine::SpriteAtlas& atlas, const std::string& assetRoot,
                   const std::string& artCache) {
  // The sounds share nothing with the pictures: made alongside them and the first frames.
  engine::AudioClips::Shared().AddLater(MakeGameSounds);

  GameTables tables;
  // A broken file is the controller's to report, on screen, when it loads the tables; the art
  // then draws nothing from them.
  if (LoadTables(assetRoot + "/Excel", 2, tables)) tables.Clear();
  std::vector<std::string> flags, titles;
  for (const auto& [level, row] : tables.CitysData) {
    if (row.size() > CityCol::flagSprite) flags.push_back(row[CityCol::flagSprite]);
    if (row.size() > CityCol::titleSprite) titles.push_back(row[CityCol::titleSprite]);
  }
  for (auto* list : {&flags, &titles}) {
    std::sort(list->begin(), list->end());
    list->erase(std::unique(list->begin(), list->end()), list->end());
  }
  return PrepareGameArt(renderer, atlas, static_cast<int>(tables.shopData.size()), flags, titles, artCache);
}

std::string ArtCacheBeside(const std::string& savePath) {
  const std::filesystem::path folder = std::filesystem::path(savePath).parent_path();
  return (folder.empty() ? std::filesystem::path("art.cache") : folder / "art.cache").string();
}
