#include "app/Assets.h"

#include <algorithm>
#include <vector>

#include "art/GameArt.h"
#include "core/DataCheck.h"
#include "core/GameTables.h"
#include "core/SoundBank.h"
#include "engine/Log.h"

bool PrepareAssets(engine::Renderer& renderer, engine::SpriteAtlas& atlas, const std::string& assetRoot) {
  PrepareGameSounds();

  GameTables tables;
  if (auto error = LoadTables(assetRoot + "/Excel", 2, tables)) {
    engine::LogError(*error);
    return false;
  }
  std::vector<std::string> flags, titles;
  for (const auto& [level, row] : tables.CitysData) {
    if (row.size() > 3) flags.push_back(row[3]);
    if (row.size() > 5) titles.push_back(row[5]);
  }
  for (auto* list : {&flags, &titles}) {
    std::sort(list->begin(), list->end());
    list->erase(std::unique(list->begin(), list->end()), list->end());
  }
  return PrepareGameArt(renderer, atlas, static_cast<int>(tables.shopData.size()), flags, titles);
}
